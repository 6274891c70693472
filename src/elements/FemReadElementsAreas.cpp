// Continuum elements of areas, and the material, property and kind checks that every continuum
// section (areas, volumes, elements given by their nodes) shares.
#include <algorithm>
#include <string>
#include <vector>

#include "base/DataStream.h"
#include "base/Error.h"
#include "base/SpanishLetters.h"
#include "elements/ContinuumWords.h"
#include "elements/Element.h"
#include "elements/MaterialCatalogue.h"
#include "geometry/Area.h"
#include "geometry/Line.h"
#include "model/Fem.h"
#include "model/KeywordRecognition.h"

namespace talu {

namespace {

using Raise = Error<std::string>;

// Mask for tokens that can begin a value. A token that matches it is read as a property set
// number, anything else as a word such as NO.
constexpr int kValueStart = TokenNumber | TokenExpression;
constexpr const char* kAreaPrefix = "Error en datos: Elemento en área";

// Lines are compared by address, so two areas touch only when they hold the same Line object.
// Lines with equal coordinates but separate objects do not count.
template <class T>
bool ShareLine(const Area<T>& a, const Area<T>& b) {
  return std::any_of(a.Lines.begin(), a.Lines.end(), [&](const Line<T>* line) {
    return std::find(b.Lines.begin(), b.Lines.end(), line) != b.Lines.end();
  });
}

}  // namespace

// Reads one element row in fixed order: kind, shape, material, properties. The shared checks come
// last because they compare the material and the sets with the kind. An error leaves by exception
// with the fields already read still assigned to the area.
template <class T>
void Fem<T>::AssignAreaElement(std::istream& stream, Area<T>& area) {
  const int n = area.Number;
  // Sets are appended further down, so those of an earlier assignment to the same area would be
  // counted again.
  area.PropertySets.clear();
  std::string word;
  ReadWord(stream, word, false);
  const int kind = MatchKindWord(word, AreaKindWords);
  if (kind == 0) throw Raise(ErrorCodeData, kAreaPrefix, " [", n, "] con tipo no válido [", word, "]");
  AreaKinds.Assign(area, kind);
  // The flag is put on the contour lines themselves, so a neighbouring area that uses the same
  // line sees it too.
  if (IsAxisymmetric(kind))
    for (Line<T>* line : area.Lines) line->Axisymmetric = true;

  // The shape is taken wherever the next word stands, also on the next text line.
  ReadWord(stream, word, false);
  const ContinuumShapeWord* shape = MatchShapeWord(word, AreaShapeWords);
  if (!shape) throw Raise(ErrorCodeData, kAreaPrefix, " [", n, "] con forma no válida [", word, "]");
  area.Triangles = shape->Simplices;
  area.ElementOrder = shape->Order;

  // Neighbours of different orders would not share their side nodes, whichever came first.
  for (const auto& other : Areas)
    if (other.get() != &area && other->ElementKind != 0 && other->ElementOrder != area.ElementOrder &&
        ShareLine(*other, area))
      throw Raise(ErrorCodeData, "Error en datos: Elementos en áreas [", other->Number, " y ", n,
                  "] de diferente orden [", other->ElementOrder, " y ", area.ElementOrder, "]");

  // The material is passed by reference to the pointer, so the shared reader can make the area
  // point to a new predefined material.
  ReadContinuumMaterial(stream, kAreaPrefix, n, kind, " en área", area.Material);
  // The false lets the row hold several set numbers, which a thickness for each contour line
  // needs.
  ReadContinuumProperties(stream, kAreaPrefix, n, false, area.PropertySets);
  CheckContinuumElement(kind, " en área", n, area.Material, area.PropertySets, area.Lines.size());
  RefuseMixedProblems(1, 7);
}

// ReadElementMaterial returning false means that nothing is left to interpret here. Otherwise the
// word is tried as a predefined material name and then as NO; other text is an error. Whether the
// element may lack a material is decided later, in CheckContinuumElement.
template <class T>
void Fem<T>::ReadContinuumMaterial(std::istream& stream, const char* prefix, int number, int kind, const char* place,
                                   Material<T>*& material) {
  std::string word;
  if (!ReadElementMaterial(stream, prefix, number, material, word)) return;
  const std::string name = ToUpperSpanish(word);
  std::vector<double> constants;
  if (FindMaterialProperties(name, constants)) {
    // Tested before the material is appended, so a refused row adds none to the model.
    if (IsField(kind))
      throw Raise(ErrorCodeData, "Error en datos: Elemento campo", place, " [", number,
                  "] con material predefinido (sólo se admite en problemas estructurales)");
    material = &AppendPredefinedMaterial(name, constants);
  } else if (!MatchKeyword(word, "NO")) {
    throw Raise(ErrorCodeData, prefix, " [", number, "] con material no válido [", word, "]");
  }
}

// Reads set numbers until the row ends or a word appears. With single false, the row "3 4 NO"
// stores sets 3 and 4 and stops at NO; with single true, reading stops after set 3 and the rest
// goes to RefuseTextAfterProperty. An empty row adds nothing and is no error here.
template <class T>
void Fem<T>::ReadContinuumProperties(std::istream& stream, const char* prefix, int number, bool single,
                                     std::vector<PropertySet<T>*>& sets) {
  while (!AtRowEnd(stream)) {
    if (PeekToken(stream, true) & kValueStart) {
      sets.push_back(ReadElementPropertyNumber(stream, prefix, number));
      if (!single) continue;
    } else {
      std::string word;
      ReadWord(stream, word, false);
      if (!MatchKeyword(word, "NO"))
        throw Raise(ErrorCodeData, prefix, " [", number, "] con propiedad no válida [", word, "]");
    }
    RefuseTextAfterProperty(stream, prefix, number);
    return;
  }
}

// Field kinds need a conductivity and refuse the structural constants; the other kinds need Young
// and Poisson and refuse a conductivity. Density and expansion stay optional for structural kinds.
// The first broken rule throws, so only one error is reported.
template <class T>
void Fem<T>::CheckContinuumElement(int kind, const char* place, int number, const Material<T>* material,
                                   const std::vector<PropertySet<T>*>& sets, std::size_t sides) const {
  const std::string prefix = std::string("Error en datos: Elemento ") + ContinuumKindName(kind) + place + " [";
  if (!material) throw Raise(ErrorCodeData, prefix, number, "] sin material definido");
  const Material<T>& m = *material;
  // Always throws, so the tests that use it need no return and the ones below can rely on those
  // above.
  const auto refuseConstant = [&](const char* text) {
    throw Raise(ErrorCodeData, prefix, number, "] con material [", m.Number, text);
  };
  const auto needlessSets = [&] {
    if (!sets.empty())
      throw Raise(ErrorCodeData, prefix, number,
                  "] con propiedad definida innecesariamente (escribir 'NO' en la propiedad)");
  };
  using M = Material<T>;
  if (IsField(kind)) {
    if (M::IsUnset(m.Conductivity)) refuseConstant("] sin conductividad definida");
    if (!M::IsUnset(m.Young))
      refuseConstant("] con módulo de elasticidad longitudinal definido innecesariamente");
    if (!M::IsUnset(m.Poisson)) refuseConstant("] con coeficiente de Poisson definido innecesariamente");
    if (!M::IsUnset(m.Density)) refuseConstant("] con densidad definida innecesariamente");
    if (!M::IsUnset(m.Expansion))
      refuseConstant("] con coeficiente de dilatación térmica definido innecesariamente");
    needlessSets();
    return;
  }
  if (M::IsUnset(m.Young)) refuseConstant("] sin módulo de elasticidad longitudinal definido");
  if (M::IsUnset(m.Poisson)) refuseConstant("] sin coeficiente de Poisson definido");
  if (!M::IsUnset(m.Conductivity)) refuseConstant("] con conductividad definida innecesariamente");
  // Only plane stress takes property sets, so sides has no effect for the other kinds.
  if (kind != ElementKindPlaneStress) {
    needlessSets();
    return;
  }
  // The thickness: one for the whole area, or one per contour line.
  if (sets.empty()) throw Raise(ErrorCodeData, prefix, number, "] sin propiedad definida");
  // With 4 contour lines, 1 or 4 sets pass, while 2, 3 or 5 are refused.
  if (sets.size() != 1 && sets.size() != sides)
    throw Raise(ErrorCodeData, prefix, number, "] con número de conjuntos de propiedades [", sets.size(), "] incorrecto");
  for (const PropertySet<T>* set : sets)
    if (set->Values.size() != 1)
      throw Raise(ErrorCodeData, prefix, number, "] con conjunto de propiedades [", set->Number,
                  "] con número de propiedades incorrecto");
}

// The template bodies are in this source file, so other sources can link only to the types
// instantiated here. A new scalar type needs its own lines.
template void Fem<double>::AssignAreaElement(std::istream&, Area<double>&);
template void Fem<double>::ReadContinuumMaterial(std::istream&, const char*, int, int, const char*, Material<double>*&);
template void Fem<double>::ReadContinuumProperties(std::istream&, const char*, int, bool,
                                                   std::vector<PropertySet<double>*>&);
template void Fem<double>::CheckContinuumElement(int, const char*, int, const Material<double>*,
                                                 const std::vector<PropertySet<double>*>&, std::size_t) const;

}  // namespace talu
