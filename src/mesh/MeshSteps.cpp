#include "mesh/MeshSteps.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "elements/ElementFactory.h"
#include "elements/ElementMatrixMass.h"
#include "model/Error.h"
#include "model/Fem.h"

namespace talu {

template <class T>
void CollectRequiredNodePositions(Line<T>& line) {
  const T length = line.ComputeLength(1);
  std::vector<T> distances;
  const auto& points = line.Points;
  if (line.Type == LineTypeSpline && points.size() >= 3) {
    const auto& first = points.front()->Coordinates;
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
      const auto& c = points[i]->Coordinates;
      T squares = 0;
      for (std::size_t j = 0; j < c.size(); ++j) squares += (c[j] - first.at(j)) * (c[j] - first.at(j));
      for (const auto& load : points[i]->Loads)
        if (!load.empty()) distances.push_back(std::sqrt(squares));
    }
  }
  for (const auto* list : {&line.PointLoadsGlobal, &line.PointLoadsLocal})
    for (const auto& state : *list)
      for (const auto& slot : state)
        if (!slot.empty() && slot.back() > 0) distances.push_back(slot.back());
  for (const auto* list : {&line.DistributedLoadsGlobal, &line.DistributedLoadsLocal})
    for (const auto& state : *list)
      for (const auto& slot : state) {
        if (slot.size() < 2) continue;
        const T start = slot[slot.size() - 2].at(0);
        const T end = slot.back().at(0);
        if (start > 0) distances.push_back(start);
        if (end > 0) distances.push_back(length - end);
      }
  for (std::size_t s = 0; s < line.PrescribedValues.size() && s < line.PrescribedFlags.size(); ++s) {
    const std::size_t n = line.PrescribedFlags[s].size();
    const auto& values = line.PrescribedValues[s];
    if (n == 0 || values.size() != n + 2) continue;
    if (values[n] > 0) distances.push_back(values[n]);
    if (values[n + 1] > 0) distances.push_back(length - values[n + 1]);
  }
  line.RequiredPositions.clear();
  if (distances.empty()) return;
  distances.push_back(0);
  distances.push_back(length);
  const bool evenOrUnset = line.Divisions == Line<T>::UnsetNumber || line.Divisions % 2 == 0;
  if (line.Type == LineTypePolynomial && points.size() == 3 && evenOrUnset) distances.push_back(length * 0.5);
  std::sort(distances.begin(), distances.end());
  distances.erase(std::unique(distances.begin(), distances.end()), distances.end());
  for (T v : distances) line.RequiredPositions.push_back(2 * v / length - 1);
}

template <class T>
void MeshPointMass(Point<T>& point, NodeOwnerList<T>& nodes, ElementOwnerList<T>& elements, int states) {
  if (!IsMass(point.ElementKind))
    throw Error<std::string>(ErrorCodeData, "Error en datos: Punto [", point.Number,
                             "] con tipo de elemento incorrecto");
  const int c = static_cast<int>(point.Coordinates.size());
  point.MeshNode(nodes, c, c, states, 1);
  elements.push_back(MakePointElement<T>(point.ElementKind, c, states));
  auto* mass = static_cast<ElementMatrixMass<T>*>(elements.back().get());
  mass->Material = point.Material;
  mass->Nodes = {point.Node};
  mass->UpdateFromNodes(false);
  point.Element = mass;
}

template void CollectRequiredNodePositions<double>(Line<double>&);
template void MeshPointMass<double>(Point<double>&, NodeOwnerList<double>&, ElementOwnerList<double>&, int);

}  // namespace talu
