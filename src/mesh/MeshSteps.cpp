/*
 * Turns load and support distances into natural coordinates where a line must have nodes, and
 * gives a point mass its node and element. Both collecting functions gather distances from a
 * line's start, pass them through PositionsAtDistances and overwrite RequiredPositions, so
 * whichever runs last on a line decides its positions. The point-mass step is independent of them
 * and appends to the owner lists it receives.
 */
#include "mesh/MeshSteps.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "base/Error.h"
#include "elements/ElementFactory.h"
#include "elements/ElementMatrixMass.h"
#include "model/Fem.h"

namespace talu {

namespace {

// The natural coordinates of the distances along a line of the length, with both ends and, on a
// three-point line meshed in halves, its middle point; empty when no distance is given.
template <class T>
std::vector<T> PositionsAtDistances(const Line<T>& line, T length, std::vector<T> distances) {
  std::vector<T> positions;
  if (distances.empty()) return positions;
  distances.push_back(0);
  distances.push_back(length);
  // An odd division count puts no node at the middle when the line is meshed evenly, so the middle
  // point is forced only for even or unset counts.
  const bool evenOrUnset = line.Divisions == Line<T>::UnsetNumber || line.Divisions % 2 == 0;
  if (line.Type == LineTypePolynomial && line.Points.size() == 3 && evenOrUnset) distances.push_back(length * 0.5);
  std::sort(distances.begin(), distances.end());
  // Removing duplicates relies on the sort, as unique drops only neighbouring equals.
  distances.erase(std::unique(distances.begin(), distances.end()), distances.end());
  // Maps 0 to -1 and the length to 1: with length 4, distances 0, 1 and 4 become -1, -0.5 and 1.
  for (T v : distances) positions.push_back(2 * v / length - 1);
  return positions;
}

}  // namespace

template <class T>
void CollectRequiredNodePositions(Line<T>& line) {
  const T length = line.ComputeLength(1);
  std::vector<T> distances;
  const auto& points = line.Points;
  if (line.Type == LineTypeSpline && points.size() >= 3) {
    const auto& first = points.front()->Coordinates;
    // The end points are skipped because PositionsAtDistances adds both ends itself.
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
      const auto& c = points[i]->Coordinates;
      T squares = 0;
      for (std::size_t j = 0; j < c.size(); ++j) squares += (c[j] - first.at(j)) * (c[j] - first.at(j));
      for (const auto& load : points[i]->Loads)
        if (!load.empty()) distances.push_back(std::sqrt(squares));
    }
  }
  // A point load's last entry is its distance from the start; zero needs no entry of its own.
  for (const auto* list : {&line.PointLoadsGlobal, &line.PointLoadsLocal})
    for (const auto& state : *list)
      for (const auto& slot : state)
        if (!slot.empty() && slot.back() > 0) distances.push_back(slot.back());
  for (const auto* list : {&line.DistributedLoadsGlobal, &line.DistributedLoadsLocal})
    for (const auto& state : *list)
      for (const auto& slot : state) {
        if (slot.size() < 2) continue;
        // The last two entries hold the stretch's distances, the second measured back from the
        // line's far end: on length 10, start 2 and end 3 force nodes at 2 and 7.
        const T start = slot[slot.size() - 2].at(0);
        const T end = slot.back().at(0);
        if (start > 0) distances.push_back(start);
        if (end > 0) distances.push_back(length - end);
      }
  for (std::size_t s = 0; s < line.PrescribedValues.size() && s < line.PrescribedFlags.size(); ++s) {
    const std::size_t n = line.PrescribedFlags[s].size();
    const auto& values = line.PrescribedValues[s];
    // Only a row with exactly two values beyond its flags carries a stretch; other sizes are
    // passed over.
    if (n == 0 || values.size() != n + 2) continue;
    if (values[n] > 0) distances.push_back(values[n]);
    if (values[n + 1] > 0) distances.push_back(length - values[n + 1]);
  }
  // Assigned even when no distance was found, which clears positions from an earlier call.
  line.RequiredPositions = PositionsAtDistances(line, length, distances);
}

template <class T>
void CollectRequiredNodePositions(Area<T>& area) {
  if (!area.CollectEdgePositions || area.Lines.size() < 4) return;
  constexpr T positive = std::numeric_limits<T>::epsilon();
  for (std::size_t k = 0; k < 2; ++k) {
    Line<T>& side = *area.Lines[k];
    const T length = side.ComputeLength(1);
    std::vector<T> distances;
    const auto add = [&](T start, T end) {
      if (start > positive) distances.push_back(start);
      if (end > positive) distances.push_back(length - end);
    };
    // A partial load ends with its four distances.
    for (const auto* loads : {&area.GlobalLoads, &area.LocalLoads})
      for (const auto& values : *loads) {
        const std::size_t c = values.size();
        // Side 0 reads the first pair of the last four values and side 1 the second: with seven
        // values, indices 3 and 4, then 5 and 6.
        if (c > 4) add(values[c - 4 + 2 * k], values[c - 3 + 2 * k]);
      }
    for (std::size_t s = 0; s < area.PrescribedValues.size() && s < area.PrescribedFlags.size(); ++s) {
      const auto& values = area.PrescribedValues[s];
      if (values.size() <= 4) continue;
      const std::size_t n = area.PrescribedFlags[s].size();
      add(values.at(n + 2 * k), values.at(n + 2 * k + 1));
    }
    // Without a stretch along this direction, both opposite sides keep the positions they already
    // have.
    if (distances.empty()) continue;
    // Opposite sides of a quadrangle are meshed alike.
    const std::vector<T> positions = PositionsAtDistances(side, length, distances);
    side.RequiredPositions = positions;
    // Natural coordinates carry over to the opposite side even if its length differs.
    area.Lines[k + 2]->RequiredPositions = positions;
  }
}

template <class T>
void MeshPointMass(Point<T>& point, NodeOwnerList<T>& nodes, ElementOwnerList<T>& elements, int states) {
  // Checked before anything is appended, so a rejected point leaves both lists unchanged; the
  // downcast below also depends on it.
  if (!IsMass(point.ElementKind))
    throw Error<std::string>(ErrorCodeData, "Error en datos: Punto [", point.Number,
                             "] con tipo de elemento incorrecto");
  const int c = static_cast<int>(point.Coordinates.size());
  point.MeshNode(nodes, c, c, states, 1);
  elements.push_back(MakePointElement<T>(point.ElementKind, c, states));
  auto* mass = static_cast<ElementMatrixMass<T>*>(elements.back().get());
  mass->Material = point.Material;
  // MeshNode must have run by now, since it supplies point.Node.
  mass->Nodes = {point.Node};
  mass->UpdateFromNodes(false);
  // The point borrows the element, which the owner list keeps alive.
  point.Element = mass;
}

// The templates are defined here, so another scalar type needs its own instantiation to link.
template void CollectRequiredNodePositions<double>(Line<double>&);
template void CollectRequiredNodePositions<double>(Area<double>&);
template void MeshPointMass<double>(Point<double>&, NodeOwnerList<double>&, ElementOwnerList<double>&, int);

}  // namespace talu
