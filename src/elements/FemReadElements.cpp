// The element-assignment sections: their recognition, the row mechanics they share with the
// mesh-size sections, the material and property-set fields, and the point masses.
#include <string>
#include <vector>

#include "elements/Element.h"
#include "geometry/Area.h"
#include "geometry/Line.h"
#include "geometry/Point.h"
#include "model/DataStream.h"
#include "model/Error.h"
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

// Sections whose entities have no element assignment to receive yet: an empty section is read,
// a row is refused rather than dropped.
void RefuseRows(int nextToken, const char* message) {
  if (nextToken & kRowStart) throw Raise(ErrorCodeData, message);
}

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
    RefuseRows(PeekToken(stream, true), "Error en datos: Elementos en áreas (no implementado)");
    return true;
  }
  if (MatchKeyword(word, "ELEMENTOS_VOLÚMENES")) {
    OpenModelSection(false);
    if (GetDimension() == 2)
      throw Raise(ErrorCodeData, "Error en datos: Elementos en volúmenes en problema bidimensional");
    RefuseRows(PeekToken(stream, true), "Error en datos: Elementos en volúmenes (no implementado)");
    return true;
  }
  if (!SecondPass && MatchKeyword(word, "ELEMENTOS")) {
    OpenModelSection(true);
    RefuseRows(PeekToken(stream, true), "Error en datos: Elementos definidos por nodos (no implementado)");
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
void Fem<T>::AssignPointElement(std::istream& stream, Point<T>& point) {
  const int n = point.Number;
  std::string word;
  ReadWord(stream, word, false);
  if (!MatchKeyword(word, "MASA"))
    throw Raise(ErrorCodeData, kPointPrefix, " [", n, "] con tipo no válido [", word, "]");
  point.ElementKind = ElementKindMass;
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
template void Fem<double>::AssignPointElement(std::istream&, Point<double>&);

}  // namespace talu
