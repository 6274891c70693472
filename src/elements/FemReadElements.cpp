// The element-assignment sections: their recognition, the row mechanics they share with the
// mesh-size sections, the material and property-set fields, the problem kinds that do not mix,
// and the point masses.
#include <algorithm>
#include <string>
#include <vector>

#include "base/DataStream.h"
#include "base/Error.h"
#include "elements/Element.h"
#include "elements/ElementKindForms.h"
#include "geometry/Area.h"
#include "geometry/Line.h"
#include "geometry/Point.h"
#include "geometry/Volume.h"
#include "model/Fem.h"
#include "model/KeywordRecognition.h"

namespace talu {

namespace {

using Raise = Error<std::string>;

constexpr int kRowStart = TokenNumber | TokenExpression | TokenSubcommand;
constexpr int kValueStart = TokenNumber | TokenExpression;

constexpr const char* kPointPrefix = "Error en datos: Elemento en punto";
constexpr const char* kLinePrefix = "Error en datos: Elemento en línea";
constexpr const char* kMassPrefix = "Error en datos: Elemento masa en punto [";
constexpr const char* kAreaPrefix = "Error en datos: Elemento en área";
constexpr const char* kVolumePrefix = "Error en datos: Elemento en volumen";

// The problem kinds that cannot stand in one model, in the order they are tested.
struct MixingRule {
  const char* Message;
  int First;   // an area kind, or 0 for bars
  int Second;  // an area kind
};

constexpr MixingRule kMixingRules[] = {
    {"Error en datos: No se pueden mezclar problemas de tensión plana con deformación plana", ElementKindPlaneStress,
     ElementKindPlaneStrain},
    {"Error en datos: No se pueden mezclar problemas de tensión plana con axisimétricos", ElementKindPlaneStress,
     ElementKindAxisymmetric},
    {"Error en datos: No se pueden mezclar problemas de deformación plana con axisimétricos", ElementKindPlaneStrain,
     ElementKindAxisymmetric},
    {"Error en datos: No se pueden mezclar problemas de barras con tensión plana", 0, ElementKindPlaneStress},
    {"Error en datos: No se pueden mezclar problemas de barras con deformación plana", 0, ElementKindPlaneStrain},
    {"Error en datos: No se pueden mezclar problemas de barras con axisimétricos", 0, ElementKindAxisymmetric},
};

}  // namespace

template <class T>
bool Fem<T>::ReadElements(std::istream& stream, std::string& word) {
  // The second reading of a three-dimensional text concerns areas and volumes only.
  if (!SecondPass && MatchKeyword(word, "ELEMENTOS_PUNTOS")) {
    OpenModelSection(false);
    ReadEntityRows<Point<T>>(stream, kPointPrefix, "no válido", "] sin tipo definido", Points,
                             [&](Point<T>& point) { AssignPointElement(stream, point); });
    return true;
  }
  if (!SecondPass && MatchKeyword(word, "ELEMENTOS_LÍNEAS")) {
    OpenModelSection(false);
    if (GetDimension() == 3)
      throw Raise(ErrorCodeData, "Error en datos: Elementos en líneas en problema tridimensional (no implementado)");
    ReadEntityRows<Line<T>>(stream, kLinePrefix, "no válida", "] sin tipo definido", Lines,
                            [&](Line<T>& line) { AssignLineElement(stream, line); });
    return true;
  }
  if (MatchKeyword(word, "ELEMENTOS_ÁREAS")) {
    OpenModelSection(false);
    if (!SecondPass && GetDimension() == 3)
      throw Raise(ErrorCodeData, "Error en datos: Elementos en áreas en problema tridimensional (no implementado)");
    ReadEntityRows<Area<T>>(stream, kAreaPrefix, "no válida", "] sin tipo definido", Areas,
                            [&](Area<T>& area) { AssignAreaElement(stream, area); });
    return true;
  }
  if (MatchKeyword(word, "ELEMENTOS_VOLÚMENES")) {
    OpenModelSection(false);
    if (GetDimension() == 2)
      throw Raise(ErrorCodeData, "Error en datos: Elementos en volúmenes en problema bidimensional");
    ReadEntityRows<Volume<T>>(stream, kVolumePrefix, "no válido", "] sin tipo definido", Volumes,
                              [&](Volume<T>& volume) { AssignVolumeElement(stream, volume); });
    return true;
  }
  if (!SecondPass && MatchKeyword(word, "ELEMENTOS")) {
    OpenModelSection(true);
    ReadNodeElements(stream);
    return true;
  }
  return false;
}

template <class T>
template <class Entity>
void Fem<T>::ReadEntityRows(std::istream& stream, const char* prefix, const char* listWords, const char* missingFields,
                            std::vector<std::unique_ptr<Entity>>& entities,
                            const std::function<void(Entity&)>& readFields) {
  std::string text;
  std::vector<int> numbers;
  while (PeekToken(stream, true) & kRowStart) {
    numbers.clear();
    bool all = false;
    if (ReadNumberList(stream, numbers, text, all)) {
      DescribeInvalidValue(text, listWords);
      throw Raise(ErrorCodeData, prefix, text);
    }
    if (all)
      for (const auto& entity : entities) numbers.push_back(entity->Number);
    if (numbers.empty()) {
      for (int c = stream.peek(); c != std::char_traits<char>::eof() && c != '\n' && c != '#'; c = stream.peek())
        stream.get();
      continue;
    }
    if (AtRowEnd(stream)) throw Raise(ErrorCodeData, prefix, " [", numbers.front(), missingFields);
    const std::streampos fields = ReadingPosition(stream);
    for (const int number : numbers) {
      ReportReadProgress();
      stream.clear();
      stream.seekg(fields);
      Entity* found = FindByNumber(entities, number);
      if (!found) throw Raise(ErrorCodeData, prefix, " inexistente [", number, "]");
      readFields(*found);
    }
  }
}

template <class T>
bool Fem<T>::ReadElementMaterial(std::istream& stream, const char* prefix, int number, Material<T>*& material,
                                 std::string& word) {
  if (AtRowEnd(stream)) return false;
  if (!(PeekToken(stream, true) & kValueStart)) {
    ReadWord(stream, word, false);
    return true;
  }
  std::string text;
  int wanted = 0;
  if (!ReadRecordNumber(stream, text, &wanted)) {
    DescribeInvalidValue(text, "no válido");
    throw Raise(ErrorCodeData, prefix, " [", number, "] con material", text);
  }
  material = FindByNumber(Materials, wanted);
  if (material != nullptr) return false;
  throw Raise(ErrorCodeData, prefix, " [", number, "] con material inexistente [", wanted, "]");
}

template <class T>
PropertySet<T>* Fem<T>::ReadElementPropertyNumber(std::istream& stream, const char* prefix, int number) {
  std::string text;
  int wanted = 0;
  if (!ReadRecordNumber(stream, text, &wanted)) {
    DescribeInvalidValue(text, "no válida");
    throw Raise(ErrorCodeData, prefix, " [", number, "] con propiedad", text);
  }
  if (PropertySet<T>* set = FindByNumber(Properties, wanted)) return set;
  throw Raise(ErrorCodeData, prefix, " [", number, "] con propiedad inexistente [", wanted, "]");
}

template <class T>
void Fem<T>::RefuseTextAfterProperty(std::istream& stream, const char* prefix, int number) {
  if (AtRowEnd(stream)) return;
  std::string word;
  ReadWord(stream, word, false);
  throw Raise(ErrorCodeData, prefix, " [", number, "] con propiedad inesperada [", word, "]");
}

template <class T>
Material<T>& Fem<T>::AppendPredefinedMaterial(const std::string& name, const std::vector<double>& constants) {
  Materials.push_back(std::make_unique<Material<T>>());
  Material<T>& material = *Materials.back();
  material.Number = 100000 + static_cast<int>(Materials.size());
  material.Name = name;
  material.Young = constants.at(0);
  material.Poisson = constants.at(1);
  material.Density = constants.at(2);
  material.Expansion = constants.at(3);
  return material;
}

template <class T>
void Fem<T>::RefuseMixedProblems(int first, int last) const {
  const auto areaOfKind = [&](int kind) { return AreaKinds.Count(kind) > 0; };
  if (first <= 1 && last >= 1) {
    if (IsFieldProblem() && HasMechanicalElements())
      throw Raise(ErrorCodeData, "Error en datos: No se pueden mezclar problemas de campos con estructurales");
  }
  // Springs and the joint springs of semi-rigid ends make no bar problem.
  const bool bars = HasLinkBars() || HasFrameBars();
  for (int rule = std::max(first, 2); rule <= std::min(last, 7); ++rule) {
    const MixingRule& mixing = kMixingRules[rule - 2];
    const bool firstPresent = mixing.First == 0 ? bars : areaOfKind(mixing.First);
    if (firstPresent && areaOfKind(mixing.Second)) throw Raise(ErrorCodeData, mixing.Message);
  }
}

template <class T>
void Fem<T>::AssignPointElement(std::istream& stream, Point<T>& point) {
  const int n = point.Number;
  std::string word;
  ReadWord(stream, word, false);
  if (!MatchKeyword(word, PointKindWord.Word))
    throw Raise(ErrorCodeData, kPointPrefix, " [", n, "] con tipo no válido [", word, "]");
  PointKinds.Assign(point, ElementKindMass);
  // "NO" keeps the material an earlier row gave, which the checks below then refuse.
  if (ReadElementMaterial(stream, kPointPrefix, n, point.Material, word) && !MatchKeyword(word, "NO"))
    throw Raise(ErrorCodeData, kPointPrefix, " [", n, "] con material no válido [", word, "]");
  // After a set number the rest of the text line is the next row.
  if (!AtRowEnd(stream)) {
    if (PeekToken(stream, true) & kValueStart) {
      point.PropertySet = ReadElementPropertyNumber(stream, kPointPrefix, n);
    } else {
      ReadWord(stream, word, false);
      if (!MatchKeyword(word, "NO"))
        throw Raise(ErrorCodeData, kPointPrefix, " [", n, "] con propiedad no válida [", word, "]");
      RefuseTextAfterProperty(stream, kPointPrefix, n);
    }
  }
  if (point.Material)
    throw Raise(ErrorCodeData, kMassPrefix, n,
                "] con material definido innecesariamente (escribir 'NO' en el material)");
  if (!point.PropertySet) throw Raise(ErrorCodeData, kMassPrefix, n, "] sin propiedad definida");
  if (point.PropertySet->Values.size() != 1)
    throw Raise(ErrorCodeData, kMassPrefix, n, "] con número de propiedades incorrecto");
}

template bool Fem<double>::ReadElements(std::istream&, std::string&);
template void Fem<double>::ReadEntityRows(std::istream&, const char*, const char*, const char*,
                                          std::vector<std::unique_ptr<Point<double>>>&,
                                          const std::function<void(Point<double>&)>&);
template void Fem<double>::ReadEntityRows(std::istream&, const char*, const char*, const char*,
                                          std::vector<std::unique_ptr<Line<double>>>&,
                                          const std::function<void(Line<double>&)>&);
template void Fem<double>::ReadEntityRows(std::istream&, const char*, const char*, const char*,
                                          std::vector<std::unique_ptr<Area<double>>>&,
                                          const std::function<void(Area<double>&)>&);
template bool Fem<double>::ReadElementMaterial(std::istream&, const char*, int, Material<double>*&, std::string&);
template PropertySet<double>* Fem<double>::ReadElementPropertyNumber(std::istream&, const char*, int);
template void Fem<double>::RefuseTextAfterProperty(std::istream&, const char*, int);
template void Fem<double>::ReadEntityRows(std::istream&, const char*, const char*, const char*,
                                          std::vector<std::unique_ptr<Volume<double>>>&,
                                          const std::function<void(Volume<double>&)>&);
template void Fem<double>::AssignPointElement(std::istream&, Point<double>&);
template Material<double>& Fem<double>::AppendPredefinedMaterial(const std::string&, const std::vector<double>&);
template void Fem<double>::RefuseMixedProblems(int, int) const;

}  // namespace talu
