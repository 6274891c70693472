/*
 * Reads the materials section of the data: a keyword, then rows that each start with a number and
 * go on with pairs of property keyword and value. Each row's material is added to the model first
 * and filled in place, one value at a time. A table ties every keyword to its field and its error
 * texts, while the limits on the values are checked in a switch. Bad input is reported by
 * throwing, and the row being read is then taken back out, leaving earlier rows in the model.
 */
#include <climits>
#include <cmath>

#include "base/DataStream.h"
#include "base/Error.h"
#include "model/Fem.h"
#include "model/KeywordRecognition.h"

namespace talu {

namespace {

using Raise = Error<std::string>;

// The constants of a material row, in the order their keywords are tried.
enum MaterialConstant { ConstantYoung, ConstantPoisson, ConstantDensity, ConstantExpansion, ConstantConductivity };

// Table rows must stand in the order of the enum above, since a row's index is also the case label
// that picks its limits.
template <class T>
struct MaterialConstantRow {
  const char* Keyword;
  T Material<T>::*Field;
  // The texts open with a closing bracket because the thrower writes the material number before
  // them. YOUNG without a value in material 3 gives "Error en datos: Material [3] sin módulo de
  // elasticidad longitudinal definido".
  const char* Missing;
  const char* Invalid;
  // Kept per row because the Spanish adjective has to agree with the noun: "no válida" for
  // densidad, "no válido" for coeficiente.
  const char* DefaultWords;
};

template <class T>
const MaterialConstantRow<T> kMaterialConstants[] = {
    {"YOUNG", &Material<T>::Young, "] sin módulo de elasticidad longitudinal definido",
     "] con módulo de elasticidad longitudinal", "no válido"},
    {"POISSON", &Material<T>::Poisson, "] sin coeficiente de Poisson definido", "] con coeficiente de Poisson",
     "no válido"},
    {"DENSIDAD", &Material<T>::Density, "] sin densidad definida", "] con densidad", "no válida"},
    {"DILATACIÓN", &Material<T>::Expansion, "] sin coeficiente de dilatación térmica definido",
     "] con coeficiente de dilatación térmica", "no válido"},
    {"CONDUCTIVIDAD", &Material<T>::Conductivity, "] sin conductividad definida", "] con conductividad", "no válida"},
};

}  // namespace

// Accepts a number or expression within 0.001 of a whole one: 2.9995 becomes 3, while 2.99 is
// refused. On refusal the output number is untouched and text is there for the caller's message.
template <class T>
bool Fem<T>::ReadRecordNumber(std::istream& stream, std::string& text, int* number) {
  T value = 0;
  if (!(ReadValueOnce(stream, &value, text, true, false) & (ValueKindNumber | ValueKindParametric))) return false;
  const T whole = std::round(value);
  // The range test is written as a negation so that a NaN, which fails every comparison, is
  // refused before the cast to int.
  if (std::fabs(value - whole) >= 0.001 || !(std::fabs(whole) <= INT_MAX)) return false;
  *number = static_cast<int>(whole);
  return true;
}

// False means the word opens some other section and nothing has been read from the stream. A
// section without rows still returns true.
template <class T>
bool Fem<T>::ReadMaterials(std::istream& stream, std::string& word) {
  if (!MatchKeyword(word, "MATERIALES")) return false;
  std::string text;
  while (PeekToken(stream, true) & (TokenNumber | TokenExpression)) {
    int number = 0;
    if (!ReadRecordNumber(stream, text, &number)) {
      DescribeInvalidValue(text, "no válido");
      throw Raise(ErrorCodeData, "Error en datos: Material", text);
    }
    // Checked before the new material joins the list, otherwise the row would find itself.
    if (FindByNumber(Materials, number) != nullptr)
      throw Raise(ErrorCodeData, "Error en datos: Material repetido [", number, "]");
    Materials.push_back(std::make_unique<Material<T>>());
    Material<T>& material = *Materials.back();
    material.Number = number;
    try {
      ReadMaterialProperties(stream, word, material);
    } catch (...) {
      // The row's material goes, and with it every registration of its constants.
      Evaluator.UnregisterRange(&material, &material + 1);
      // Must follow the unregistering, which needs the address of a material that still exists.
      Materials.pop_back();
      throw;
    }
  }
  return true;
}

// Pairs may come in any order, and a repeated property overwrites the earlier value. A row holding
// only a number is accepted and leaves the constants as constructed.
template <class T>
void Fem<T>::ReadMaterialProperties(std::istream& stream, std::string& word, Material<T>& material) {
  const int number = material.Number;
  std::string text;
  for (;;) {
    SkipSpaces(stream);
    if (IsRowEnd(stream.peek())) return;
    ReadWord(stream, word, false);
    // The bound 5 is the number of table rows; a new constant needs it raised here and in the test
    // below.
    int constant = 0;
    while (constant < 5 && !MatchKeyword(word, kMaterialConstants<T>[constant].Keyword)) ++constant;
    if (constant == 5)
      throw Raise(ErrorCodeData, "Error en datos: Material [", number, "] con propiedad no válida [", word, "]");
    const MaterialConstantRow<T>& row = kMaterialConstants<T>[constant];
    SkipSpaces(stream);
    if (IsRowEnd(stream.peek())) throw Raise(ErrorCodeData, "Error en datos: Material [", number, row.Missing);
    T& field = material.*row.Field;
    // The value goes straight into the material, so the limits below are tested after it is
    // stored. A refused value disappears with the material when the caller handles the exception.
    if (!(ReadValue(stream, &field, text, true, true, false) & (ValueKindNumber | ValueKindParametric))) {
      DescribeInvalidValue(text, row.DefaultWords);
      throw Raise(ErrorCodeData, "Error en datos: Material [", number, row.Invalid, text);
    }
    const T value = field;
    // Only peeks at the next token, so a keyword that follows is left for the next turn of the
    // loop.
    auto refuseSecondValue = [&](const char* message) {
      SkipSpaces(stream);
      if (!IsRowEnd(stream.peek()) && (PeekToken(stream, true) & (TokenNumber | TokenExpression)))
        throw Raise(ErrorCodeData, "Error en datos: Material [", number, message);
    };
    switch (constant) {
      case ConstantYoung:
        refuseSecondValue("] con módulo de elasticidad longitudinal con más de un valor");
        // Written as a negation so that NaN is refused along with zero and negative values.
        if (!(value > 0))
          throw Raise(ErrorCodeData, "Error en datos: Material [", number,
                      "] con módulo de elasticidad longitudinal no positivo [", value, "]");
        break;
      case ConstantPoisson:
        if (value < -1)
          throw Raise(ErrorCodeData, "Error en datos: Material [", number,
                      "] con coeficiente de Poisson menor que -1 [", value, "]");
        if (value > 0.5)
          throw Raise(ErrorCodeData, "Error en datos: Material [", number,
                      "] con coeficiente de Poisson mayor que 0.5 [", value, "]");
        // The limits themselves would make the elastic matrices singular.
        if (value == -1) field = -0.999;
        // An incompressible 0.5 would make 1 - 2ν zero, a divisor in the elastic matrix; the
        // stored value leaves about 2e-9.
        if (value == 0.5) field = 0.499999999;
        break;
      case ConstantDensity:
        if (value < 0)
          throw Raise(ErrorCodeData, "Error en datos: Material [", number, "] con densidad negativa [", value, "]");
        refuseSecondValue("] con densidad con más de un valor");
        break;
      case ConstantExpansion:
        if (value < 0)
          throw Raise(ErrorCodeData, "Error en datos: Material [", number,
                      "] con coeficiente de dilatación térmica negativo [", value, "]");
        break;
      case ConstantConductivity:
        if (!(value > 0))
          throw Raise(ErrorCodeData, "Error en datos: Material [", number, "] con conductividad no positiva [", value,
                      "]");
        break;
      default:
        break;
    }
  }
}

// ReadRecordNumber is not tied to materials, and this instantiation lets readers in other sources
// link to it.
template bool Fem<double>::ReadRecordNumber(std::istream&, std::string&, int*);
template bool Fem<double>::ReadMaterials(std::istream&, std::string&);
template void Fem<double>::ReadMaterialProperties(std::istream&, std::string&, Material<double>&);

}  // namespace talu
