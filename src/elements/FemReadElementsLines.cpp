// The bar and spring elements of lines, with the catalogue sections and the semi-rigid joints.
#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/DataStream.h"
#include "base/Error.h"
#include "base/SpanishLetters.h"
#include "elements/Element.h"
#include "elements/ElementKindForms.h"
#include "elements/MaterialCatalogue.h"
#include "elements/SectionDrawing.h"
#include "geometry/LineCoupling.h"
#include "geometry/LinePolynomial.h"
#include "model/Fem.h"
#include "model/KeywordRecognition.h"

namespace talu {

namespace {

using Raise = Error<std::string>;

constexpr int kValueStart = TokenNumber | TokenExpression;
constexpr const char* kLinePrefix = "Error en datos: Elemento en línea";
constexpr const char* kSemirigidPrefix = "Error en datos: Elemento semirrígido en línea [";
constexpr const char* kEnvironmentPrefix = "Error en datos: Elemento rígido-medio en línea [";
constexpr const char* kSpringPrefix = "Error en datos: Elemento muelle en línea [";
constexpr const char* kNeedlessMaterial = "] con material definido innecesariamente (escribir 'NO' en el material)";

constexpr const char* kConcreteNames[] = {"HORMIGÓN20", "HORMIGÓN25", "HORMIGÓN30", "HORMIGÓN35",
                                          "HORMIGÓN40", "HORMIGÓN45", "HORMIGÓN50"};

bool IsSemirigid(int kind) { return kind >= ElementKindSemirigid && kind <= ElementKindSemirigidRigid; }

// What the final checks require of a bar kind's material and property sets.
struct BarRules {
  const char* Prefix;
  std::size_t MaxSets;
  std::size_t MinValues;
  std::size_t MaxValues;
  // A set with this shape name (or none) must hold the kind's value count; other names come with
  // values of their own.
  const char* CountedShape;
};

const BarRules& BarRulesOf(int kind) {
  static const BarRules link{"Error en datos: Elemento articulado en línea [", 2, 1, 1, "RECTANGULAR"};
  static const BarRules rigid{"Error en datos: Elemento rígido en línea [", 2, 2, 2, "CIRCULAR"};
  static const BarRules semirigid{kSemirigidPrefix, 2, 3, 4, "CIRCULAR"};
  static const BarRules environment{kEnvironmentPrefix, 1, 3, 3, "CIRCULAR"};
  if (kind == ElementKindLink) return link;
  if (IsSemirigid(kind)) return semirigid;
  if (kind == ElementKindRigidEnvironment) return environment;
  return rigid;
}

// The bar needs a modulus and must have no conductivity.
template <class T>
void CheckBarMaterial(const Line<T>& line, const char* prefix) {
  if (!line.Material) throw Raise(ErrorCodeData, prefix, line.Number, "] sin material definido");
  const Material<T>& material = *line.Material;
  if (Material<T>::IsUnset(material.Young))
    throw Raise(ErrorCodeData, prefix, line.Number, "] con material [", material.Number,
                "] sin módulo de elasticidad longitudinal definido");
  if (!Material<T>::IsUnset(material.Conductivity))
    throw Raise(ErrorCodeData, prefix, line.Number, "] con material [", material.Number,
                "] con conductividad definida innecesariamente");
}

// Words left on the row: an upper bound of the values still to be read from it.
std::size_t CountRowWords(std::istream& stream) {
  const std::streampos start = ReadingPosition(stream);
  std::size_t count = 0;
  for (SkipSpaces(stream); !IsRowEnd(stream.peek()); SkipSpaces(stream)) {
    ++count;
    while (!IsRowEnd(stream.peek()) && stream.peek() != ' ' && stream.peek() != '\t') stream.get();
  }
  stream.clear();
  stream.seekg(start);
  return count;
}

// The kind words a line takes, named when a row gives none of them.
std::string LineKindList() {
  std::string list;
  for (const ElementKindWord& kind : LineKindWords) list += (list.empty() ? "" : ", ") + std::string(kind.Word);
  return list;
}

}  // namespace

template <class T>
void Fem<T>::AssignLineElement(std::istream& stream, Line<T>& line) {
  const int n = line.Number;
  line.PropertySets.clear();
  std::string word;
  ReadWord(stream, word, false);
  int kind = 0;
  for (int k = 0; k < static_cast<int>(std::size(LineKindWords)) && kind == 0; ++k)
    if (MatchKeyword(word, LineKindWords[k].Word)) kind = ElementKindLink + k;
  if (kind == 0)
    throw Raise(ErrorCodeData, kLinePrefix, " [", n, "] con tipo no válido [", word, "] (tipos: ", LineKindList(), ")");
  LineKinds.Assign(line, kind);

  if (kind == ElementKindSemirigid || kind == ElementKindSemirigidLink || kind == ElementKindSemirigidRigid)
    CreateSemirigidJointPoint(line.Points.front());
  if (kind == ElementKindSemirigid || kind == ElementKindLinkSemirigid || kind == ElementKindRigidSemirigid)
    CreateSemirigidJointPoint(line.Points.back());
  if (kind == ElementKindSpring && line.Points.at(0)->Coordinates == line.Points.at(1)->Coordinates)
    CoupleSpringPoints(line);

  if (kind != ElementKindSpring)
    for (std::size_t i = 0; i < line.Points.size(); ++i)
      for (std::size_t j = i + 1; j < line.Points.size(); ++j) {
        const std::vector<T>& a = line.Points[i]->Coordinates;
        const std::vector<T>& b = line.Points[j]->Coordinates;
        bool apart = false;
        for (std::size_t k = 0; k < a.size() && !apart; ++k) apart = !(std::fabs(a[k] - b.at(k)) < 1e-6);
        if (!apart)
          throw Raise(ErrorCodeData, kLinePrefix, " [", n, "] con puntos coincidentes [", line.Points[i]->Number, " y ",
                      line.Points[j]->Number, "]");
      }

  if (ReadElementMaterial(stream, kLinePrefix, n, line.Material, word)) {
    const std::string name = ToUpperSpanish(word);
    std::vector<double> constants;
    if (FindMaterialProperties(name, constants)) {
      if (kind == ElementKindSpring) throw Raise(ErrorCodeData, kSpringPrefix, n, kNeedlessMaterial);
      line.Material = &AppendPredefinedMaterial(name, constants);
    } else if (MatchKeyword(word, "NO")) {
      line.Material = nullptr;
    } else {
      throw Raise(ErrorCodeData, kLinePrefix, " [", n, "] con material no válido [", word, "]");
    }
  }

  ReadLineProperties(stream, line);

  if (kind == ElementKindSpring) {
    if (line.Points.size() >= 3) throw Raise(ErrorCodeData, kSpringPrefix, n, "] con más de dos puntos");
    if (line.Material) throw Raise(ErrorCodeData, kSpringPrefix, n, kNeedlessMaterial);
    if (line.PropertySets.empty()) throw Raise(ErrorCodeData, kSpringPrefix, n, "] sin propiedad definida");
    if (line.PropertySets.size() != 1)
      throw Raise(ErrorCodeData, kSpringPrefix, n, "] con número de propiedades incorrecto");
    if (line.PropertySets.front()->Values.size() != 1)
      throw Raise(ErrorCodeData, kSpringPrefix, n, "] con conjunto de propiedades [", line.PropertySets.front()->Number,
                  "] con número de propiedades incorrecto");
    RefuseMixedProblems(5, 7);
    return;
  }
  const BarRules& rules = BarRulesOf(kind);
  if (kind == ElementKindLink && line.Points.size() >= 3)
    throw Raise(ErrorCodeData, rules.Prefix, n, "] con más de dos puntos");
  if (kind == ElementKindRigidEnvironment && !line.IsStraight(NegligibleLength())) throw Raise(ErrorCodeData, rules.Prefix, n, "] curva");
  CheckBarMaterial(line, rules.Prefix);
  if (kind == ElementKindLink && !line.Material->Name.empty())
    for (const char* concrete : kConcreteNames)
      if (MatchKeyword(line.Material->Name, concrete))
        throw Raise(ErrorCodeData, rules.Prefix, n, "] con material de hormigón");
  if (line.PropertySets.empty()) throw Raise(ErrorCodeData, rules.Prefix, n, "] sin propiedad definida");
  if (line.PropertySets.size() > rules.MaxSets)
    throw Raise(ErrorCodeData, rules.Prefix, n, "] con número de conjuntos de propiedades incorrecto [",
                line.PropertySets.size(), "]");
  for (const PropertySet<T>* set : line.PropertySets) {
    const std::size_t count = set->Values.size();
    if ((count < rules.MinValues || count > rules.MaxValues) && (set->Name.empty() || set->Name == rules.CountedShape))
      throw Raise(ErrorCodeData, rules.Prefix, n, "] con conjunto de propiedades [", set->Number,
                  "] con número de propiedades incorrecto");
  }
  // The drawing needs a shape: a set keeps the one the first line that used it gave.
  PropertySet<T>& first = *line.PropertySets.front();
  if (first.Name.empty()) {
    first.Name = kind == ElementKindLink ? "CIRCULAR" : "RECTANGULAR";
    ComputeSectionDimensions(first, first.Values);
  }
  RefuseMixedProblems(5, 7);
}

template <class T>
void Fem<T>::ReadLineProperties(std::istream& stream, Line<T>& line) {
  const int n = line.Number;
  std::string word;
  while (!AtRowEnd(stream)) {
    if (PeekToken(stream, true) & kValueStart) {
      PropertySet<T>* set = ReadElementPropertyNumber(stream, kLinePrefix, n);
      line.PropertySets.push_back(set);
      if (IsSemirigid(line.ElementKind)) ApplyStiffnessDegrees(line, *set, false);
      continue;
    }
    ReadWord(stream, word, false);
    std::vector<double> values;
    if (line.ElementKind != ElementKindSpring && FindSectionProperties(ToUpperSpanish(word), values)) {
      ReadLineSection(stream, line, word, values);
      return;
    }
    if (!MatchKeyword(word, "NO"))
      throw Raise(ErrorCodeData, kLinePrefix, " [", n, "] con propiedad no válida [", word, "]");
    RefuseTextAfterProperty(stream, kLinePrefix, n);
    return;
  }
}

template <class T>
void Fem<T>::ReadLineSection(std::istream& stream, Line<T>& line, const std::string& word,
                             std::vector<double>& values) {
  const int n = line.Number;
  const int kind = line.ElementKind;
  if (!line.PropertySets.empty())
    throw Raise(ErrorCodeData, kLinePrefix, " [", n, "] con propiedad inesperada [", word, "]");
  if (kind == ElementKindLink) values.resize(1);
  Properties.push_back(std::make_unique<PropertySet<T>>());
  PropertySet<T>& set = *Properties.back();
  set.Number = 100000 + static_cast<int>(Properties.size());
  set.Name = ToUpperSpanish(word);
  set.Values.assign(values.begin(), values.end());
  ComputeSectionDimensions(set, set.Values);
  if (line.Material && !line.Material->Name.empty() && !MatchKeyword(line.Material->Name, "ACERO"))
    throw Raise(ErrorCodeData, kLinePrefix, " [", n, "] con propiedad predefinida [", line.Material->Name,
                "] que no es de acero");
  line.PropertySets.push_back(&set);
  if (!IsSemirigid(kind) && kind != ElementKindRigidEnvironment) {
    RefuseTextAfterProperty(stream, kLinePrefix, n);
    return;
  }

  // Values written with names stay registered by their address: the values must never move, so
  // room for every word of the row is made before the first is read.
  set.Values.reserve(set.Values.size() + CountRowWords(stream));
  const char* prefix = IsSemirigid(kind) ? kSemirigidPrefix : kEnvironmentPrefix;
  const char* what = IsSemirigid(kind) ? "] con grado de rigidez" : "] con módulo de balasto";
  std::string text;
  auto readValue = [&] {
    if (!(PeekToken(stream, true) & kValueStart)) {
      ReadWord(stream, text, false);
      throw Raise(ErrorCodeData, prefix, n, what, " no válido [", text, "]");
    }
    set.Values.push_back(0);
    const int valueKind = ReadValue(stream, &set.Values.back(), text, true, true, false);
    if (valueKind & ValueKindVariable) {
      set.DependsOnX1 = true;
      set.Evaluator = &Evaluator;
    } else if (!(valueKind & (ValueKindNumber | ValueKindParametric))) {
      DescribeInvalidValue(text, "no válido");
      throw Raise(ErrorCodeData, prefix, n, what, " con valor", text);
    }
  };
  if (IsSemirigid(kind)) {
    while (!AtRowEnd(stream)) readValue();
    ApplyStiffnessDegrees(line, set, true);
    return;
  }
  if (AtRowEnd(stream)) throw Raise(ErrorCodeData, prefix, n, what, " no definido");
  readValue();
  if (!AtRowEnd(stream))
    throw Raise(ErrorCodeData, prefix, n, "] con con propiedad inesperada [", set.Values.back(), "]");
}

template <class T>
void Fem<T>::ApplyStiffnessDegrees(Line<T>& line, const PropertySet<T>& set, bool written) {
  const int n = line.Number;
  const std::size_t count = set.Values.size();
  for (std::size_t i = 2; i < count; ++i) {
    const T degree = set.Values[i];
    if (written && degree < 0)
      throw Raise(ErrorCodeData, kSemirigidPrefix, n, "] con grado de rigidez negativo [", degree, "]");
    if (degree > 1)
      throw Raise(ErrorCodeData, kSemirigidPrefix, n, "] con grado de rigidez mayor que 1 [", degree, "]");
    // The stiffness is made from the bar's modulus: the material is checked first.
    CheckBarMaterial(line, kSemirigidPrefix);
    const T bending = 2 * line.Material->Young * set.Values[1] / line.ComputeLength(1.0);
    const T stiffness = degree == 0 ? T(0) : degree >= 1 ? T(1e6) * bending : bending / (1 / degree - 1);
    SemirigidJointProperties.push_back(std::make_unique<PropertySet<T>>());
    PropertySet<T>& joint = *SemirigidJointProperties.back();
    joint.Values.push_back(stiffness);
    // The degrees of a set go to the last joints made, in order.
    const long index =
        static_cast<long>(SemirigidJointSprings.size()) - static_cast<long>(count) + static_cast<long>(i);
    if (index < 0 || !SemirigidJointSprings.at(index)->PropertySets.empty())
      throw Raise(ErrorCodeData, kSemirigidPrefix, n, "] con número de grados de rigidez excesivo");
    SemirigidJointSprings.at(index)->PropertySets.push_back(&joint);
  }
  // Every spring must have its set; those below the mark were seen with one.
  if (jointSpringsWithSet_ > SemirigidJointSprings.size()) jointSpringsWithSet_ = 0;
  while (jointSpringsWithSet_ < SemirigidJointSprings.size() &&
         !SemirigidJointSprings[jointSpringsWithSet_]->PropertySets.empty())
    ++jointSpringsWithSet_;
  if (jointSpringsWithSet_ < SemirigidJointSprings.size())
    throw Raise(ErrorCodeData, kSemirigidPrefix, n, "] con número de grados de rigidez insuficiente");
}

template <class T>
void Fem<T>::CreateSemirigidJointPoint(Point<T>*& end) {
  SemirigidJointPoints.push_back(std::make_unique<Point<T>>());
  Point<T>* twin = SemirigidJointPoints.back().get();
  twin->Number = end->Number;
  twin->Coordinates = end->Coordinates;
  std::size_t position = PointGroups.Find(end);
  if (position == PointGroups.None) {
    position = CouplingPoints.size();
    CouplingPoints.push_back(std::make_unique<LineCoupling<T>>());
    CouplingPoints.back()->Points.push_back(end);
  }
  LineCoupling<T>* group = CouplingPoints[position].get();
  group->Points.push_back(twin);
  PointGroups.TakeAdded(position);
  group->CoupledDofs.push_back(0);
  group->CoupledDofs.push_back(1);
  end = twin;
  SemirigidJointSprings.push_back(std::make_unique<LinePolynomial<T>>());
  Line<T>& spring = *SemirigidJointSprings.back();
  spring.ElementKind = ElementKindSpring;
  spring.Divisions = 1;
  spring.Points = group->Points;
}

template <class T>
void Fem<T>::CoupleSpringPoints(Line<T>& line) {
  Point<T>* first = line.Points.at(0);
  Point<T>* second = line.Points.at(1);
  // The first group that holds either point takes the other one.
  const std::size_t withFirst = PointGroups.Find(first);
  const std::size_t withSecond = PointGroups.Find(second);
  if (withFirst != PointGroups.None || withSecond != PointGroups.None) {
    const bool firstHeld = withFirst <= withSecond;
    const std::size_t position = firstHeld ? withFirst : withSecond;
    CouplingPoints[position]->Points.push_back(firstHeld ? second : first);
    PointGroups.TakeAdded(position);
    return;
  }
  CouplingPoints.push_back(std::make_unique<LineCoupling<T>>());
  CouplingPoints.back()->Points = {first, second};
  CouplingPoints.back()->CoupledDofs = {0, 1};
}

template void Fem<double>::AssignLineElement(std::istream&, Line<double>&);
template void Fem<double>::ReadLineProperties(std::istream&, Line<double>&);
template void Fem<double>::ReadLineSection(std::istream&, Line<double>&, const std::string&, std::vector<double>&);
template void Fem<double>::ApplyStiffnessDegrees(Line<double>&, const PropertySet<double>&, bool);
template void Fem<double>::CreateSemirigidJointPoint(Point<double>*&);
template void Fem<double>::CoupleSpringPoints(Line<double>&);

}  // namespace talu
