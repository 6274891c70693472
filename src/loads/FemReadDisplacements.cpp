// Prescribed displacements of points and nodes, global or in a local system of the plane.
#include <cmath>
#include <vector>

#include "geometry/Point.h"
#include "loads/LoadRowFrame.h"
#include "model/DataStream.h"
#include "model/Error.h"
#include "model/Fem.h"
#include "model/KeywordRecognition.h"

namespace talu {

namespace {

using Raise = Error<std::string>;

struct DisplacementSection {
  const char* Keyword;
  bool Nodes;
  bool Local;
};

const DisplacementSection kDisplacementSections[] = {
    {"DESPLAZAMIENTOS_GLOBALES_PUNTOS", false, false},
    {"DESPLAZAMIENTOS_GLOBALES_NODOS", true, false},
    {"DESPLAZAMIENTOS_LOCALES_PUNTOS", false, true},
    {"DESPLAZAMIENTOS_LOCALES_NODOS", true, true},
};

// Sections of lines and areas: they come with the supports of lines and areas.
const char* const kDeferredDisplacementSections[] = {
    "DESPLAZAMIENTOS_GLOBALES_LÍNEAS",
    "DESPLAZAMIENTOS_LOCALES_LÍNEAS",
    "DESPLAZAMIENTOS_GLOBALES_ÁREAS",
    "DESPLAZAMIENTOS_LOCALES_ÁREAS",
};

// Carries the earlier prescribed translation into the new local system for the component the new
// row leaves free.
template <class T>
void MergeEarlierTranslation(const std::vector<T>& earlierValues, const std::vector<char>& earlierFlags,
                             const std::vector<T>& earlierAngles, T angle, std::vector<T>& values,
                             std::vector<char>& flags) {
  if (earlierValues.size() < 2 || earlierFlags.size() < 2 || values.size() < 2) return;
  const T t = (earlierAngles.empty() ? T(0) : earlierAngles.front()) - angle;
  const T c = std::cos(t);
  const T s = std::sin(t);
  const T u = earlierValues[0];
  const T v = earlierValues[1];
  const bool gu = earlierFlags[0] == 1;
  const bool gv = earlierFlags[1] == 1;
  if (flags[0] == 1 && flags[1] == 0) {
    if ((std::fabs(s) > 1e-6 && gu) || (std::fabs(c) > 1e-6 && gv)) {
      values[1] = s * u + c * v;
      flags[1] = 1;
    }
  } else if (flags[0] == 0 && flags[1] == 1) {
    if ((std::fabs(c) > 1e-6 && gu) || (std::fabs(s) > 1e-6 && gv)) {
      values[0] = c * u - s * v;
      flags[0] = 1;
    }
  }
}

template <class T>
class PointDisplacementReader {
 public:
  PointDisplacementReader(Fem<T>& fem, std::istream& stream, const DisplacementSection& section)
      : fem_(fem), stream_(stream), local_(section.Local), word_(section.Nodes ? "nodo" : "punto"),
        value_(section.Local ? "Error en datos: Desplazamiento local" : "Error en datos: Desplazamiento global"),
        texts_{value_ + " en " + word_, "no válido", "no válido", " sin valores definidos", false} {}

  void Read(Point<T>& point, int state) {
    const int number = point.Number;
    if (point.PrescribedValues.size() < static_cast<std::size_t>(state) + 1) {
      point.PrescribedValues.resize(state + 1);
      point.PrescribedFlags.resize(state + 1);
      point.PrescribedLocal.resize(state + 1);
    }
    std::vector<T>& values = point.PrescribedValues[state];
    std::vector<char>& flags = point.PrescribedFlags[state];
    std::vector<T>& angles = point.PrescribedLocal[state];
    // Global components added to components of a local system would mean neither.
    if (!local_ && !angles.empty())
      throw Raise(ErrorCodeData, texts_.Entity, " [", number, "] con desplazamiento local (no implementado)");
    const std::vector<T> earlierValues = values;
    const std::vector<char> earlierFlags = flags;
    const std::vector<T> earlierAngles = angles;
    try {
      ReadComponents(number, values, flags);
      if (!fem_.HasAssignedElements())
        throw Raise(ErrorCodeData, texts_.Entity, " [", number,
                    "] sin haber definido ningún tipo de elemento previamente");
      const int dofs = fem_.GetPointDofCount(&point);
      if (dofs == 0) throw Raise(ErrorCodeData, texts_.Entity, " [", number, "] que no forma parte del modelo");
      const auto count = static_cast<std::size_t>(dofs);
      if (!local_) {
        if (values.size() != count) RaiseComponentCount(number);
        return;
      }
      // A potential has no direction: a local row of a field holds it alone, with no angle.
      const bool field = fem_.IsFieldProblem();
      if (!field && values.size() == count)
        throw Raise(ErrorCodeData, texts_.Entity, " [", number, "] sin ángulos del sistema local definidos");
      if (values.size() != (field ? count : count + 1) || flags.back() != 1) RaiseComponentCount(number);
      if (field) return;
    } catch (...) {
      values.clear();
      flags.clear();
      throw;
    }
    const T angle = values.back();
    angles.assign(1, angle);
    values.pop_back();
    flags.pop_back();
    if (!earlierValues.empty()) MergeEarlierTranslation(earlierValues, earlierFlags, earlierAngles, angle, values, flags);
  }

  const LoadRowTexts& Texts() const { return texts_; }

 private:
  void ReadComponents(int number, std::vector<T>& values, std::vector<char>& flags) {
    std::string text;
    for (std::size_t i = 0; !AtRowEnd(stream_); ++i) {
      if (values.size() <= i) {
        values.push_back(0);
        flags.push_back(0);
      }
      if (fem_.PeekToken(stream_, true) & (TokenNumber | TokenExpression)) {
        T value = 0;
        if (!(fem_.ReadValueOnce(stream_, &value, text, true, false) & (ValueKindNumber | ValueKindParametric))) {
          fem_.DescribeInvalidValue(text, "no válido");
          throw Raise(ErrorCodeData, value_, text, " en ", word_, " [", number, "]");
        }
        values[i] = local_ ? value : values[i] + value;
        flags[i] = 1;
      } else {
        fem_.ReadWord(stream_, text, false);
        if (!MatchKeyword(text, "LIBRE"))
          throw Raise(ErrorCodeData, value_, " no válido [", text, "] en ", word_, " [", number, "]");
      }
    }
  }

  [[noreturn]] void RaiseComponentCount(int number) const {
    throw Raise(ErrorCodeData, texts_.Entity, " [", number, "] con número de componentes incorrecto");
  }

  Fem<T>& fem_;
  std::istream& stream_;
  bool local_;
  std::string word_;
  std::string value_;
  LoadRowTexts texts_;
};

}  // namespace

template <class T>
bool Fem<T>::ReadDisplacements(std::istream& stream, std::string& word) {
  for (const char* keyword : kDeferredDisplacementSections)
    if (MatchKeyword(word, keyword)) RefuseLoadSection(word);
  for (const DisplacementSection& section : kDisplacementSections) {
    if (section.Nodes && SecondPass) continue;
    if (!MatchKeyword(word, section.Keyword)) continue;
    OpenModelSection(section.Nodes);
    if (section.Local && GetDimension() == 3)
      throw Raise(ErrorCodeData, "Error en datos: Desplazamientos locales en ", section.Nodes ? "nodo" : "punto",
                  "s en problema tridimensional (no implementado)");
    PointDisplacementReader<T> reader(*this, stream, section);
    ReadLoadRows<T, Point<T>>(*this, stream, Points, reader.Texts(), nullptr,
                              [&](Point<T>& point, int state) { reader.Read(point, state); });
    return true;
  }
  return false;
}

template bool Fem<double>::ReadDisplacements(std::istream&, std::string&);

}  // namespace talu
