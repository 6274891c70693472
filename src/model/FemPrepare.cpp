// Finishing a read model: the state shown, the order of the entity lists, the points' mesh sizes,
// the areas each line bounds, merged coincident line loads, the automatic divisions of bars, the
// divisions lent across mapped areas and their coordinate planes.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_set>

#include "base/Error.h"
#include "elements/Element.h"
#include "elements/PropertySet.h"
#include "geometry/AreaMapped.h"
#include "geometry/Line.h"
#include "geometry/Point.h"
#include "model/Fem.h"

namespace talu {

namespace {

// Later concentrated loads of a state at the same position are added into the first and emptied.
template <class T>
void MergePointLoads(std::vector<std::vector<T>>& loads, std::size_t components) {
  for (std::size_t i = 0; i < loads.size(); ++i) {
    if (loads[i].size() != components + 1) continue;
    for (std::size_t j = i + 1; j < loads.size(); ++j) {
      if (loads[j].size() != components + 1 || loads[j][components] != loads[i][components]) continue;
      for (std::size_t k = 0; k < components; ++k) loads[i][k] += loads[j][k];
      loads[j].clear();
    }
  }
}

// The same for constant and linear distributed loads with equal extents.
template <class T>
void MergeDistributedLoads(std::vector<std::vector<std::vector<T>>>& loads, std::size_t components) {
  for (std::size_t i = 0; i < loads.size(); ++i) {
    auto& a = loads[i];
    if (a.size() != components + 2 || a.at(0).size() >= 3) continue;
    for (std::size_t j = i + 1; j < loads.size(); ++j) {
      auto& b = loads[j];
      if (b.size() != a.size() || b.at(0).size() != a[0].size()) continue;
      if (b.at(components).at(0) != a.at(components).at(0) ||
          b.at(components + 1).at(0) != a.at(components + 1).at(0))
        continue;
      for (std::size_t k = 0; k < components; ++k)
        for (std::size_t v = 0; v < a[k].size(); ++v) a[k][v] += b[k].at(v);
      b.clear();
    }
  }
}

template <class T>
bool HasParabolicLoad(const Line<T>& line, int states, std::size_t dim) {
  for (const auto* list : {&line.DistributedLoadsGlobal, &line.DistributedLoadsLocal})
    for (std::size_t s = 0; s < list->size() && static_cast<int>(s) < states; ++s)
      for (const auto& load : (*list)[s])
        for (std::size_t r = 0; r < dim && r < load.size(); ++r)
          if (load[r].size() > 2) return true;
  return false;
}

}  // namespace

template <class T>
void Fem<T>::PrepareGmshMeshing() {
  if (LoadStateCount > 0) StateShown = LoadStateCount - 1;

  const auto byNumber = [](const auto& a, const auto& b) { return a->Number < b->Number; };
  std::stable_sort(Points.begin(), Points.end(), byNumber);
  std::stable_sort(Lines.begin(), Lines.end(), byNumber);
  ResetEntityIndexes();

  // Each point of the list takes its size from the first line, in the sorted order, with
  // divisions that holds it.
  // Every line, then every area, of each pass is a step of the progress.
  const std::size_t steps = 2 * Lines.size() + 2 * Areas.size();
  std::unordered_set<const Point<T>*> unsized;
  for (const auto& point : Points) unsized.insert(point.get());
  for (std::size_t k = 0; k < Lines.size(); ++k) {
    ReportCheckProgress(k, steps);
    const Line<T>& line = *Lines[k];
    if (line.Divisions == UnsetInteger) continue;
    std::optional<T> size;
    for (Point<T>* point : line.Points) {
      if (unsized.erase(point) == 0) continue;
      if (!size) size = line.SizeFromDivisions();
      if (Point<T>::IsUnsetSize(point->Size) || point->Size > *size) point->Size = *size;
    }
  }
  // A sized area gives its size to the points of its boundary, so that Gmsh, which meshes by the
  // sizes of the points, follows it; an arc's centre lies off the area and takes nothing.
  for (std::size_t k = 0; k < Areas.size(); ++k) {
    ReportCheckProgress(Lines.size() + k, steps);
    const auto& area = Areas[k];
    if (Point<T>::IsUnsetSize(area->Size)) continue;
    std::unordered_set<const Point<T>*> given;
    for (const Line<T>* line : area->Lines)
      for (std::size_t k = 0; k < line->Points.size(); ++k) {
        Point<T>* point = line->Points[k];
        if ((line->Type == LineTypeArc && k == 1) || !given.insert(point).second) continue;
        if (Point<T>::IsUnsetSize(point->Size) || point->Size > area->Size) point->Size = area->Size;
      }
  }

  AddGmshMeshingDirectives();

  // Every line learns the areas it bounds, once per slot of their contours.
  for (const auto& line : Lines) line->Areas.clear();
  for (const auto& area : Areas)
    for (Line<T>* line : area->Lines) line->Areas.push_back(area.get());

  const int primaryStates = LoadStateCount - static_cast<int>(CombinationStates.size());
  const std::size_t dim = static_cast<std::size_t>(std::max(GetDimension(), 0));
  std::optional<T> diagonal;
  for (std::size_t k = 0; k < Lines.size(); ++k) {
    ReportCheckProgress(Lines.size() + Areas.size() + k, steps);
    const auto& line = Lines[k];
    const std::size_t n = static_cast<std::size_t>(GetLineDofCount(line.get(), true));
    const std::size_t m = static_cast<std::size_t>(GetLineDofCount(line.get(), false));
    for (int s = 0; s < primaryStates; ++s) {
      const std::size_t state = static_cast<std::size_t>(s);
      if (state < line->PointLoadsGlobal.size()) MergePointLoads(line->PointLoadsGlobal[state], n);
      if (state < line->PointLoadsLocal.size()) MergePointLoads(line->PointLoadsLocal[state], n);
      if (state < line->DistributedLoadsGlobal.size()) MergeDistributedLoads(line->DistributedLoadsGlobal[state], m);
      if (state < line->DistributedLoadsLocal.size()) MergeDistributedLoads(line->DistributedLoadsLocal[state], m);
    }

    if (line->Divisions != UnsetInteger) continue;
    const int kind = line->ElementKind;
    if (IsLinkBar(kind) || IsSpring(kind)) {
      line->Divisions = 1;
    } else if (IsFrame(kind)) {
      const int p = static_cast<int>(line->Points.size());
      const bool parabolic = HasParabolicLoad(*line, primaryStates, dim);
      const auto& sets = line->PropertySets;
      if (!parabolic && p == 2 && sets.size() == 1 && !sets[0]->DependsOnX1) {
        line->Divisions = 1;
      } else if (p == 3 && line->Type == LineTypePolynomial && line->IsStraight(NegligibleLength())) {
        line->Divisions = 2;
      } else if (line->Type == LineTypeSpline && line->IsStraight(NegligibleLength())) {
        line->Divisions = p - 1;
      } else {
        if (!diagonal) diagonal = ComputeBoundingDiagonal();
        const T ratio = 200 * line->ComputeLength(1) / *diagonal;
        // A line without length (or a model without extent) gives no count; after a reading
        // failure the line stays without divisions, as the mesh is never made then.
        if (!(std::isfinite(ratio) && ratio > 0)) {
          if (DataError) continue;
          throw Error<std::string>(ErrorCodeData, "Error en datos: Línea [", line->Number, "] con longitud nula");
        }
        int d = static_cast<int>(std::clamp<T>(std::round(ratio), 25, 200));
        if ((line->Type == LineTypePolynomial || line->Type == LineTypeSpline) && p > 1)
          d = (d + p - 2) / (p - 1) * (p - 1);
        line->Divisions = d;
      }
    }
  }

  // A count given on one line reaches every line joined to it through opposite sides of mapped
  // areas, face after face: the round ends when a pass lends no count any more.
  const bool solid = !Volumes.empty();
  const auto countedLines = [&] {
    return std::count_if(Lines.begin(), Lines.end(), [](const auto& line) { return line->Divisions != UnsetInteger; });
  };
  const auto reportArea = [&](std::size_t k) { ReportCheckProgress(2 * Lines.size() + Areas.size() + k, steps); };
  for (auto counted = countedLines();;) {
    for (std::size_t k = 0; k < Areas.size(); ++k) {
      reportArea(k);
      Area<T>& area = *Areas[k];
      if (area.MeshKind == AreaMeshMapped && (area.ElementKind != 0 || solid))
        static_cast<AreaMapped<T>&>(area).TransferDivisions(false);
    }
    const auto now = countedLines();
    if (now == counted) break;
    counted = now;
  }
  for (std::size_t k = 0; k < Areas.size(); ++k) {
    reportArea(k);
    if (Areas[k]->MeshKind == AreaMeshMapped) static_cast<AreaMapped<T>&>(*Areas[k]).FindCoordinatePlane();
  }
}

template void Fem<double>::PrepareGmshMeshing();

}  // namespace talu
