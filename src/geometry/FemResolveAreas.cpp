// The clean-up after an areas section of a plane model built by the program: areas defined one by
// one that overlap or touch are cut at their crossings so that they share points and lines.
#include <algorithm>
#include <memory>
#include <utility>

#include "base/Error.h"
#include "geometry/Area.h"
#include "geometry/AreaFree.h"
#include "geometry/Line.h"
#include "geometry/Volume.h"
#include "geometry/VolumeCoupling.h"
#include "model/Fem.h"

namespace talu {

namespace {

template <class T>
void Repoint(std::vector<Area<T>*>& list, Area<T>* old, Area<T>* replacement) {
  std::replace(list.begin(), list.end(), old, replacement);
}

// The mapped area at position j becomes a free area of the same lines. What the data gave the
// area stays with it; only the mesh kind and the contour form are the free area's own. Every
// reference to the mapped area is turned to its replacement before the mapped area is deleted.
template <class T>
void ReplaceByFreeArea(Fem<T>& fem, std::size_t j) {
  Area<T>& mapped = *fem.Areas[j];
  auto free = std::make_unique<AreaFree<T>>(true);
  free->Number = mapped.Number;
  free->ElementKind = mapped.ElementKind;
  free->ElementOrder = mapped.ElementOrder;
  free->Triangles = mapped.Triangles;
  free->OnContour = mapped.OnContour;
  free->PolynomialLines = mapped.PolynomialLines;
  free->Size = mapped.Size;
  free->CollectEdgePositions = mapped.CollectEdgePositions;
  free->Material = mapped.Material;
  // Moved, not copied: the values keep the storage they were read into.
  free->PropertySets = std::move(mapped.PropertySets);
  free->Lines = std::move(mapped.Lines);
  free->PrescribedValues = std::move(mapped.PrescribedValues);
  free->PrescribedFlags = std::move(mapped.PrescribedFlags);
  free->PrescribedLocal = std::move(mapped.PrescribedLocal);
  free->Accelerations = std::move(mapped.Accelerations);
  Area<T>* replacement = free.get();
  for (const auto& line : fem.Lines) Repoint(line->Areas, &mapped, replacement);
  for (const auto& volume : fem.Volumes) Repoint(volume->Areas, &mapped, replacement);
  for (const auto& group : fem.CouplingAreas) Repoint(group->Areas, &mapped, replacement);
  fem.Evaluator.UnregisterRange(&mapped, &mapped + 1);
  fem.Areas[j] = std::move(free);
}

}  // namespace

template <class T>
void Fem<T>::ResolveAreaIntersections() {
  if (SecondPass || GetDimension() == 3) return;
  std::vector<std::size_t> counts;
  std::vector<Area<T>*> all;
  for (const auto& area : Areas) {
    counts.push_back(area->Lines.size());
    all.push_back(area.get());
  }
  // Areas left crossing would mesh into overlapping elements: a curved line crossed inside is
  // refused rather than left as it is.
  if (SplitIntersectingLines(all))
    throw Error<std::string>(ErrorCodeData,
                             "Error en datos: Áreas con intersección de líneas de tipo no válido (no implementado)");
  for (std::size_t j = 0; j < counts.size(); ++j) {
    if (Areas[j]->Lines.size() <= counts[j]) continue;
    if (Areas[j]->MeshKind == AreaMeshMapped) ReplaceByFreeArea(*this, j);
    Areas[j]->CheckFreeContours();
  }
}

template void Fem<double>::ResolveAreaIntersections();

}  // namespace talu
