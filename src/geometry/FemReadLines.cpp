/*
 * Reads the line instructions of the data stream, adding an entry at the end of Lines before its
 * definition is read. In the first reading the program prepares the geometry itself; in the
 * second, flagged by SecondPass, the checked points go to Gmsh. The kind keyword picks both the
 * class of the new entry and the code that fills it. Polynomials, arcs and splines share a point
 * reader and then a check, in that order, while straight and fillet lines have their own readers
 * and are accepted in the first reading alone.
 */
#include <algorithm>
#include <cmath>
#include <memory>

#include "base/DataStream.h"
#include "base/Error.h"
#include "geometry/GeometryReading.h"
#include "geometry/LineArc.h"
#include "geometry/LinePolynomial.h"
#include "geometry/LineSpline.h"
#include "model/Fem.h"
#include "model/KeywordRecognition.h"

namespace talu {

namespace {

using Raise = Error<std::string>;

// The values double as indices into kLineKinds, so a new kind needs its row at the same position,
// ahead of KindNone, which ends the search.
enum LineKind { KindPolynomial, KindArc, KindSpline, KindStraight, KindFillet, KindNone };

struct LineKindRow {
  const char* Keyword;
  const char* OtherKeyword;  // a second spelling, or null
  bool FirstPassOnly;        // built by the program's own construction only
};

// In the order the kind keyword is compared.
const LineKindRow kLineKinds[] = {
    {"POLINOMIAL", "POLINÓMICA", false}, {"ARCO", nullptr, false}, {"SPLINE", nullptr, false}, {"RECTA", nullptr, true},
    {"RADIO_ACUERDO", nullptr, true},
};

// Returns the first kind in table order whose keyword matches, else KindNone. With secondPass set,
// RECTA and RADIO_ACUERDO are skipped, so there they end as KindNone and the caller reports an
// invalid type.
int FindLineKind(const std::string& word, bool secondPass) {
  int kind = KindPolynomial;
  for (; kind != KindNone; ++kind) {
    const LineKindRow& row = kLineKinds[kind];
    if (secondPass && row.FirstPassOnly) continue;
    if (MatchKeyword(word, row.Keyword) || (row.OtherKeyword != nullptr && MatchKeyword(word, row.OtherKeyword))) break;
  }
  return kind;
}

// A straight line shares the polynomial class and a fillet the arc class, so the caller keeps kind
// to choose the right reader.
template <class T>
std::unique_ptr<Line<T>> MakeLine(int kind) {
  switch (kind) {
    case KindArc:
    case KindFillet:
      return std::make_unique<LineArc<T>>();
    case KindSpline:
      return std::make_unique<LineSpline<T>>();
    default:
      return std::make_unique<LinePolynomial<T>>();
  }
}

}  // namespace

template <class T>
void Fem<T>::ReadLineInstructions(std::istream& stream, std::string& word) {
  static const EntityWords words{"Línea", "no válida", " no positiva [", " repetida ["};
  while (PeekToken(stream, true) & (TokenNumber | TokenExpression)) {
    // Must come before the number is consumed, so that it marks the start of the instruction.
    const GmshInstructionMark mark = MarkGmshInstruction(stream);
    const int number = ReadEntityNumber(stream, words, Lines);
    if (AtRowEnd(stream)) throw Raise(ErrorCodeData, "Error en datos: Línea [", number, "] sin tipo definido");
    ReadWord(stream, word, false);
    const int kind = FindLineKind(word, SecondPass);
    if (kind == KindNone)
      throw Raise(ErrorCodeData, "Error en datos: Línea [", number, "] con tipo no válido [", word, "]");
    if (kind == KindStraight && GetDimension() == 3)
      throw Raise(ErrorCodeData, "Error en datos: Línea recta [", number,
                  "] en problema tridimensional (no implementado)");
    // The entry has to exist before its definition is read: the fillet reader relies on the line
    // being defined standing last in Lines.
    Lines.push_back(MakeLine<T>(kind));
    Line<T>& line = *Lines.back();
    line.Number = number;
    // In the first reading the preparation goes through Lines.back() and not through line, so it
    // acts on whichever entry is last once the reader has run.
    DefineNewestEntity<Line<T>>(stream, mark, Lines, [&] {
      switch (kind) {
        case KindStraight:
          ReadStraightLine(stream, number);
          break;
        case KindFillet:
          ReadFilletLine(stream, number);
          break;
        default:
          ReadLinePoints(stream, line);
          CheckLinePoints(line);
          break;
      }
      // The Gmsh road's import has made and prepared every line anew.
      if (SecondPass)
        SendLineToGmsh(line);
      else
        Lines.back()->PrepareGeometry(NegligibleLength());
    });
  }
}

template <class T>
void Fem<T>::ReadLinePoints(std::istream& stream, Line<T>& line) {
  const bool spline = line.Type == LineTypeSpline;
  std::string text;
  std::vector<int> numbers;
  while (!AtRowEnd(stream)) {
    numbers.clear();
    bool all = false;
    // A true result means an invalid value, the opposite of ReadRecordNumber. The text then
    // becomes the tail of the message.
    if (ReadNumberList(stream, numbers, text, all)) {
      DescribeInvalidValue(text, "no válido");
      throw Raise(ErrorCodeData, "Error en datos: Línea [", line.Number, "] con punto", text);
    }
    if (all)
      for (const auto& point : Points) numbers.push_back(point->Number);
    for (const int number : numbers) {
      ReportReadProgress();
      Point<T>* point = FindByNumber(Points, number);
      if (point == nullptr)
        throw Raise(ErrorCodeData, "Error en datos: Línea [", line.Number, "] con punto inexistente [", number, "]");
      // A spline closes by coming back to its first point.
      const auto from = line.Points.begin() + (spline && !line.Points.empty() ? 1 : 0);
      // For a spline 1 2 3 1 the search starts after the first point, so the closing 1 passes,
      // while in 1 2 3 2 the second 2 is found and refused. Other kinds search from the start, so
      // 1 2 1 fails.
      if (std::find(from, line.Points.end(), point) != line.Points.end())
        throw Raise(ErrorCodeData, "Error en datos: Línea [", line.Number, "] con punto repetido [", number, "]");
      line.Points.push_back(point);
    }
  }
}

// The count is checked first because the comparisons below index points 0 and 1, which the switch
// guarantees to exist.
template <class T>
void Fem<T>::CheckLinePoints(Line<T>& line) {
  auto& points = line.Points;
  const int count = static_cast<int>(points.size());
  switch (line.Type) {
    case LineTypePolynomial:
      if (count != 2 && count != 3)
        throw Raise(ErrorCodeData, "Error en datos: Línea polinomial [", line.Number,
                    "] con número de puntos incorrecto [", count, "] (deben ser dos o tres)");
      break;
    // An arc written 5 4 6 has its centre at 5; the swap leaves 4 5 6, the order in which the
    // points are later sent to Gmsh.
    case LineTypeArc:
      if (count != 3)
        throw Raise(ErrorCodeData, "Error en datos: Arco [", line.Number, "] con número de puntos incorrecto [", count,
                    "] (deben ser tres)");
      // Written centre first, kept as initial point, centre, final point.
      std::swap(points[0], points[1]);
      break;
    default:
      if (count < 3)
        throw Raise(ErrorCodeData, "Error en datos: Spline [", line.Number, "] con número de puntos incorrecto [",
                    count, "] (deben ser al menos tres)");
      break;
  }
  auto refuse = [&](std::size_t a, std::size_t b) {
    // One point given twice stands at one place with itself.
    if (points[a] == points[b] || PointsCoincide(points[a]->Coordinates, points[b]->Coordinates, NegligibleLength()))
      throw Raise(ErrorCodeData, "Error en datos: Línea [", line.Number, "] con puntos coincidentes [",
                  points[a]->Number, " y ", points[b]->Number, "]");
  };
  // Three points are compared in pairs whatever the type. A spline 1 2 1, let through by the
  // reader as closed, is refused here by the pair 0 and 2.
  if (count == 3) {
    refuse(0, 1);
    refuse(0, 2);
    refuse(1, 2);
  } else if (count == 2 && SecondPass) {
    // The own road's checks refuse this segment later; Gmsh, which makes it as it is read on this
    // road, would only say that it could not create it.
    line.RefuseCoincidentPoints(0, 1, NegligibleLength());
  } else if (points[0] == points[1]) {
    // A longer spline that closes at once has no first segment, and its own preparation would
    // leave it without a shape.
    refuse(0, 1);
  }
}

// Expects points that CheckLinePoints has already counted and, for an arc, reordered.
template <class T>
void Fem<T>::SendLineToGmsh(const Line<T>& line) {
  switch (line.Type) {
    case LineTypePolynomial:
      AddGeoLine(line.Number, line.Points);
      break;
    case LineTypeArc:
      AddGeoCircle(line.Number, line.Points);
      break;
    default:
      AddGeoSpline(line.Number, line.Points);
      break;
  }
}

template <class T>
void Fem<T>::ReadStraightLine(std::istream& stream, int number) {
  std::vector<T> ends;
  std::string text;
  while (!AtRowEnd(stream)) {
    T coordinate = 0;
    if (!ReadFiniteValue(stream, coordinate, text, "no válida"))
      throw Raise(ErrorCodeData, "Error en datos: Línea recta [", number, "] con coordenada", text);
    ends.push_back(coordinate);
  }
  // The row is read to its end before counting, so the message gives the full number of
  // coordinates found.
  if (ends.size() != 4)
    throw Raise(ErrorCodeData, "Error en datos: Línea recta [", number, "] con número de coordenadas no válido [",
                ends.size(), "] (deben ser cuatro)");
  constexpr T zero = 2.220446049250313e-16;
  // The ends coincide when both differences are within the tolerance: 0 0 0 1 is a line although
  // its first coordinates agree.
  if (std::fabs(ends[0] - ends[2]) <= zero && std::fabs(ends[1] - ends[3]) <= zero)
    throw Raise(ErrorCodeData, "Error en datos: Línea recta [", number, "] con puntos coincidentes");
  CreateStraightLineEnds(ends[0], ends[1], ends[2], ends[3]);
}

// The corner and the lines meeting there are checked before the radius is read, so a bad corner is
// reported first.
template <class T>
void Fem<T>::ReadFilletLine(std::istream& stream, int number) {
  if (AtRowEnd(stream))
    throw Raise(ErrorCodeData, "Error en datos: Línea radio de acuerdo [", number, "] sin punto definido");
  std::string text;
  int pointNumber = 0;
  if (!ReadRecordNumber(stream, text, &pointNumber)) {
    DescribeInvalidValue(text, "no válido");
    throw Raise(ErrorCodeData, "Error en datos: Línea radio de acuerdo [", number, "] con punto", text);
  }
  Point<T>* corner = FindByNumber(Points, pointNumber);
  if (corner == nullptr)
    throw Raise(ErrorCodeData, "Error en datos: Línea radio de acuerdo [", number, "] con punto inexistente [",
                pointNumber, "]");
  int meeting = 0;
  // Stops short of the last entry, which is the fillet being defined. Adding to i instead of
  // subtracting from the unsigned size avoids a wrap on an empty list.
  for (std::size_t i = 0; i + 1 < Lines.size(); ++i) {
    const Line<T>& other = *Lines[i];
    // Lines count by their end points alone: one with the corner as its middle point is passed
    // over.
    if (other.Points.empty() || (other.Points.front() != corner && other.Points.back() != corner)) continue;
    if (!other.IsStraight(NegligibleLength()))
      throw Raise(ErrorCodeData, "Error en datos: Línea radio de acuerdo [", number, "] con punto [", pointNumber,
                  "] con alguna línea no recta [", other.Number, "]");
    ++meeting;
  }
  if (meeting != 2)
    throw Raise(ErrorCodeData, "Error en datos: Línea radio de acuerdo [", number, "] con punto [", pointNumber,
                "] sin dos líneas [", meeting, "]");
  if (AtRowEnd(stream))
    throw Raise(ErrorCodeData, "Error en datos: Línea radio de acuerdo [", number, "] sin radio definido");
  T radius = 0;
  if (!ReadFiniteValue(stream, radius, text, "no válido"))
    throw Raise(ErrorCodeData, "Error en datos: Línea radio de acuerdo [", number, "] con radio", text);
  if (!(radius > 0))
    throw Raise(ErrorCodeData, "Error en datos: Línea radio de acuerdo [", number, "] con radio no positivo [", radius,
                "]");
  if (!AtRowEnd(stream))
    throw Raise(ErrorCodeData, "Error en datos: Línea radio de acuerdo [", number,
                "] con número de parámetros excesivo");
  FilletLines({corner}, radius);
}

// The template bodies live in this source file, so other sources can link only to the
// instantiations made explicitly.
template void Fem<double>::ReadLineInstructions(std::istream&, std::string&);
template void Fem<double>::ReadLinePoints(std::istream&, Line<double>&);
template void Fem<double>::CheckLinePoints(Line<double>&);
template void Fem<double>::SendLineToGmsh(const Line<double>&);
template void Fem<double>::ReadStraightLine(std::istream&, int);
template void Fem<double>::ReadFilletLine(std::istream&, int);

}  // namespace talu
