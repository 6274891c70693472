// The mesh-size sections: element sizes at points and areas, numbers of divisions and spacing
// ratios of lines.
#include <string>

#include "base/DataStream.h"
#include "base/Error.h"
#include "elements/Element.h"
#include "geometry/Area.h"
#include "geometry/Line.h"
#include "geometry/Point.h"
#include "model/Fem.h"
#include "model/KeywordRecognition.h"

namespace talu {

namespace {

using Raise = Error<std::string>;

enum MeshSectionKind { SectionPoints, SectionLines, SectionAreas };

struct MeshSection {
  const char* Keyword;
  MeshSectionKind Kind;
  const char* Prefix;         // heads every message of the section
  const char* ListWords;      // default words of a refused entity list
  const char* MissingValues;  // follows "Prefix [number" when the list ends the row
};

// In the order the instruction word is compared.
const MeshSection kMeshSections[] = {
    {"MALLADO_PUNTOS", SectionPoints, "Error en datos: Mallado en punto", "no válido", "] sin tamaño definido"},
    {"MALLADO_LÍNEAS", SectionLines, "Error en datos: Mallado en línea", "no válida",
     "] sin número de divisiones definido"},
    {"MALLADO_ÁREAS", SectionAreas, "Error en datos: Mallado en área", "no válida", "] sin tamaño definido"},
};

constexpr int kRowStart = TokenNumber | TokenExpression | TokenSubcommand;

// The values of one entity of a row. Each is read once, into the entity itself: a mesh size kept
// for re-evaluation would be written again while bars are meshed, with whatever its names hold
// then (a FOR variable, for one), and over the smaller size a point takes from its lines.
template <class T>
class MeshValueReader {
 public:
  MeshValueReader(Fem<T>& fem, std::istream& stream, const MeshSection& section)
      : fem_(fem), stream_(stream), section_(section) {}

  void ReadSize(int number, T& size) {
    T value = 0;
    if (!(fem_.ReadValueOnce(stream_, &value, text_, true, false) & (ValueKindNumber | ValueKindParametric))) {
      fem_.DescribeInvalidValue(text_, "no válido");
      throw Raise(ErrorCodeData, section_.Prefix, " [", number, "] con tamaño", text_);
    }
    size = value;
    if (!(value > 0))
      throw Raise(ErrorCodeData, section_.Prefix, " [", number, "] con tamaño no positivo [", value, "]");
    RefuseMoreValues(number);
  }

  void ReadLineValues(Line<T>& line) {
    const int number = line.Number;
    int divisions = 0;
    if (!fem_.ReadRecordNumber(stream_, text_, &divisions)) {
      fem_.DescribeInvalidValue(text_, "no válido");
      throw Raise(ErrorCodeData, section_.Prefix, " [", number, "] con número de divisiones", text_);
    }
    line.Divisions = divisions;
    if (divisions < 1)
      throw Raise(ErrorCodeData, section_.Prefix, " [", number, "] con número de divisiones no positivo [", divisions,
                  "]");
    if (!AtRowEnd(stream_)) {
      T ratio = 0;
      if (!(fem_.ReadValueOnce(stream_, &ratio, text_, true, false) & (ValueKindNumber | ValueKindParametric))) {
        fem_.DescribeInvalidValue(text_, "no válida");
        throw Raise(ErrorCodeData, section_.Prefix, " [", number, "] con relación de espaciado", text_);
      }
      line.SpacingRatio = ratio;
      if (!(ratio > 0))
        throw Raise(ErrorCodeData, section_.Prefix, " [", number, "] con relación de espaciado no positiva [", ratio,
                    "]");
      if (line.Type == LineTypeSpline)
        throw Raise(ErrorCodeData, "Error en datos: Mallado en línea spline [", number,
                    "] con relación de espaciado (no implementado)");
    }
    RefuseMoreValues(number);
    // Bars that take no divisions of their own; a kind assigned later is not seen here.
    if (line.ElementKind == ElementKindRigidEnvironment)
      throw Raise(ErrorCodeData, section_.Prefix, " [", number, "] con elemento rígido-medio");
    if (IsLinkBar(line.ElementKind))
      throw Raise(ErrorCodeData, section_.Prefix, " [", number, "] con elemento articulado");
  }

 private:
  void RefuseMoreValues(int number) {
    if (!AtRowEnd(stream_))
      throw Raise(ErrorCodeData, section_.Prefix, " [", number, "] con número de parámetros excesivo");
  }

  Fem<T>& fem_;
  std::istream& stream_;
  const MeshSection& section_;
  std::string text_;
};

}  // namespace

template <class T>
bool Fem<T>::ReadMeshing(std::istream& stream, std::string& word) {
  const MeshSection* section = nullptr;
  for (const MeshSection& candidate : kMeshSections)
    if (MatchKeyword(word, candidate.Keyword)) {
      section = &candidate;
      break;
    }
  if (section == nullptr) return false;
  OpenModelSection(false);

  if (section->Kind != SectionLines && GetDimension() == 3 && !SecondPass) {
    RestartReadingWithGmsh(stream);
    return true;
  }

  MeshValueReader<T> values(*this, stream, *section);
  const char* prefix = section->Prefix;
  switch (section->Kind) {
    case SectionPoints:
      ReadEntityRows<Point<T>>(stream, prefix, section->ListWords, section->MissingValues, Points,
                               [&](Point<T>& point) { values.ReadSize(point.Number, point.Size); });
      break;
    case SectionLines:
      ReadEntityRows<Line<T>>(stream, prefix, section->ListWords, section->MissingValues, Lines,
                              [&](Line<T>& line) { values.ReadLineValues(line); });
      break;
    case SectionAreas:
      ReadEntityRows<Area<T>>(stream, prefix, section->ListWords, section->MissingValues, Areas,
                              [&](Area<T>& area) { values.ReadSize(area.Number, area.Size); });
      break;
  }
  return true;
}

template bool Fem<double>::ReadMeshing(std::istream&, std::string&);

}  // namespace talu
