// The clean-up after an areas section of a plane model built by the program: areas defined one by
// one that overlap or touch are cut at their crossings so that they share points and lines.
#include <vector>

#include "base/Error.h"
#include "geometry/Area.h"
#include "geometry/Line.h"
#include "model/Fem.h"

namespace talu {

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
    if (Areas[j]->MeshKind == AreaMeshMapped) ReplaceByFreeArea(*Areas[j]);
    Areas[j]->CheckFreeContours();
  }
}

template void Fem<double>::ResolveAreaIntersections();

}  // namespace talu
