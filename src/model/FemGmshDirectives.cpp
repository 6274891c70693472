// How Gmsh is to mesh a model whose geometry it built: either the characteristic lengths of its
// points, or transfinite lines, surfaces and volumes from the lines' divisions, and quadrangles
// when the first volume or area asks for them.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/Error.h"
#include "base/NumberFormat.h"
#include "geometry/Area.h"
#include "geometry/Line.h"
#include "geometry/Point.h"
#include "geometry/Volume.h"
#include "model/Fem.h"

namespace talu {

namespace {

// One statement per group of equal values, groups in the order of their first entries: the
// statement's head, the tags after ", ", then "} = " and the value.
template <class V, class Same, class Write>
std::string GroupedStatements(const char* head, const std::vector<int>& tags, const std::vector<V>& values,
                              Same same, Write write) {
  std::string text;
  std::vector<char> used(tags.size(), 0);
  for (std::size_t i = 0; i < tags.size(); ++i) {
    if (used[i]) continue;
    used[i] = 1;
    text += head + FormatNumber(tags[i]);
    for (std::size_t j = i + 1; j < tags.size(); ++j)
      if (!used[j] && same(values[j], values[i])) {
        used[j] = 1;
        text += ", " + FormatNumber(tags[j]);
      }
    text += "} = " + write(values[i]) + ";\r\n";
  }
  return text;
}

}  // namespace

template <class T>
std::string Fem<T>::ComposeGmshMeshingDirectives() {
  // Only geometry Gmsh holds can be meshed by it: with nothing sent to the holder yet, there is
  // no Gmsh model to direct.
  if (!SecondPass || DataError || Gmsh == nullptr || Gmsh->GeoText.empty()) return "";
  std::string text;
  const bool transfinite =
      std::any_of(Lines.begin(), Lines.end(), [](const auto& line) { return line->Divisions != UnsetInteger; });
  if (transfinite) {
    for (const auto& volume : Volumes)
      if (volume->Areas.size() != 6)
        throw Error<std::string>(ErrorCodeData, "Error en datos: Volumen mapeado [", volume->Number,
                                 "] con número de áreas incorrecto [", static_cast<int>(volume->Areas.size()),
                                 "] (deben ser seis)");
    for (const auto& area : Areas)
      if (area->Lines.size() != 4)
        throw Error<std::string>(ErrorCodeData, "Error en datos: Área mapeada [", area->Number,
                                 "] con número de líneas incorrecto [", static_cast<int>(area->Lines.size()),
                                 "] (deben ser cuatro)");
    // As many rounds as areas let a count travel across a chain of them.
    for (std::size_t round = 0; round < Areas.size(); ++round)
      for (const auto& area : Areas)
        for (std::size_t k = 0; k < 4; ++k) {
          const Line<T>* from = area->Lines[k];
          Line<T>* to = area->Lines[(k + 2) % 4];
          if (from->Divisions != UnsetInteger && to->Divisions == UnsetInteger) to->Divisions = from->Divisions;
        }
    std::vector<int> tags;
    std::vector<int> counts;
    for (std::size_t c = 0; c < Gmsh->LinePoints.size(); ++c) {
      const Line<T>* line = FindLineOfGmshCurve(Gmsh->LinePoints[c]);
      // A line still without divisions leaves its curve to Gmsh.
      if (line == nullptr || line->Divisions == UnsetInteger) continue;
      tags.push_back(Gmsh->LineTags.at(c));
      counts.push_back(line->Divisions + 1);
    }
    text += GroupedStatements(
        "Transfinite Line {", tags, counts, [](int a, int b) { return a == b; },
        [](int count) { return FormatNumber(count); });
    text += "Transfinite Surface \"*\";\r\nTransfinite Volume \"*\";\r\n";
  } else {
    for (const auto& volume : Volumes)
      if (volume->ElementKind != 0 && !volume->Tetrahedra)
        throw Error<std::string>(ErrorCodeData,
                                 "Error en datos: Elemento hexaédrico en volumen no mapeado (no implementado)");
    std::vector<int> tags;
    std::vector<T> sizes;
    std::vector<const Point<T>*> taken;
    for (std::size_t g = 0; g < Gmsh->PointCoordinates.size(); ++g) {
      const Point<T>* point = FindPointOfGmshPoint(Gmsh->PointCoordinates[g]);
      if (point == nullptr || point->Construction || point->Number == UnsetInteger ||
          Point<T>::IsUnsetSize(point->Size) || !IsPointOnContour(point))
        continue;
      if (std::find(taken.begin(), taken.end(), point) != taken.end()) continue;
      taken.push_back(point);
      tags.push_back(Gmsh->PointTags.at(g));
      sizes.push_back(point->Size);
    }
    text += GroupedStatements(
        "Characteristic Length {", tags, sizes, [](T a, T b) { return std::fabs(a - b) <= 2.220446049250313e-16; },
        [](T size) { return FormatNumber(static_cast<double>(size), 0, 16); });
  }
  if (GmshRecombines()) text += "Recombine Surface \"*\";\r\n";
  return text;
}

template <class T>
bool Fem<T>::GmshRecombines() const {
  return (!Volumes.empty() && Volumes.front()->ElementKind != 0 && !Volumes.front()->Tetrahedra) ||
         (!Areas.empty() && Areas.front()->ElementKind != 0 && !Areas.front()->Triangles);
}

template <class T>
void Fem<T>::AddGmshMeshingDirectives() {
  const std::string text = ComposeGmshMeshingDirectives();
  if (!text.empty()) Gmsh->AddGeoText(text, false);
}

template std::string Fem<double>::ComposeGmshMeshingDirectives();
template void Fem<double>::AddGmshMeshingDirectives();
template bool Fem<double>::GmshRecombines() const;

}  // namespace talu
