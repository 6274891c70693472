// The areas section of the geometry reader: one area per instruction, built by the program itself
// from numbers (figures), from lines (mapped and free areas) or from earlier areas (Booleans and
// fillets). Instructions that only Gmsh builds start the reading again in the second pass, where
// every area is built through Gmsh and the design entities are rebuilt from the Gmsh model.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

#include "base/DataStream.h"
#include "base/Error.h"
#include "base/MatrixHelpers.h"
#include "geometry/AreaFree.h"
#include "geometry/AreaGmsh.h"
#include "geometry/AreaMapped.h"
#include "geometry/GeometryKindForms.h"
#include "geometry/GeometryReading.h"
#include "geometry/Line.h"
#include "geometry/Point.h"
#include "model/Fem.h"
#include "model/KeywordRecognition.h"

namespace talu {

namespace {

using Raise = Error<std::string>;

enum AreaKind {
  KindMapped,
  KindFree,
  KindTriangle,
  KindQuadrangle,
  KindRectangle,
  KindPolygon,
  KindCircle,
  KindUnion,
  KindDifference,
  KindIntersection,
  KindFillet,
  KindExtrusion,
  KindNone
};

// When the first pass hands an instruction over to Gmsh by reading the text again.
enum GmshRestart { RestartNever, RestartAlways, RestartInSpace };

struct AreaKindRow {
  const char* Keyword;
  const char* OtherKeyword;  // a second spelling, or null
  const char* Head;          // of the kind's own messages, up to the area number
  bool PlaneOnly;            // the program builds it in plane problems only
  bool Counted;              // refused before it is made once the plane limit of areas is reached
  GmshRestart Restart;
  GeometryKindForm OwnForm;   // how the help writes it
  GeometryKindForm GmshForm;  // where Gmsh takes other values
};

// By kind, in the order the first pass compares them.
const AreaKindRow kAreaKinds[] = {
    {"MAPEADA", nullptr, "Error en datos: Área mapeada [", false, false, RestartNever, {"L ...", "1 1:4"}, {}},
    {"LIBRE", nullptr, "Error en datos: Área libre [", false, false, RestartInSpace, {"L ...", "1 1:4 5:8"}, {}},
    {"TRIÁNGULO", "TRIANGULAR", "Error en datos: Área triángulo [", true, false, RestartNever,
     {"x1 y1 x2 y2 x3 y3", "1 0 0 2 0 0 1"}, {}},
    {"CUADRÁNGULO", "CUADRANGULAR", "Error en datos: Área cuadrángulo [", true, false, RestartNever,
     {"x1 y1 x2 y2 x3 y3 x4 y4", "1 0 0 2 0 2 1 0 1"}, {}},
    {"RECTÁNGULO", "RECTANGULAR", "Error en datos: Área rectángulo [", true, false, RestartNever,
     {"x y dx dy", "1 0 0 2 1"}, {"x y dx dy [r] | x y z dx dy dz [r]", "1 0 0 0 2 0 1"}},
    {"POLÍGONO", "POLIGONAL", "Error en datos: Área polígono [", true, false, RestartNever,
     {"xc yc r ang n", "1 0 0 1 0 6"}, {}},
    {"CÍRCULO", "CIRCULAR", "Error en datos: Área círculo [", true, false, RestartNever, {"xc yc r", "2 1 0.5 0.25"},
     {"xc yc r [sec] | xc yc zc rx ry rz", "2 1 0.5 0.25 4"}},
    {"SUMA", nullptr, "Error en datos: Área suma [", true, true, RestartNever, {"A A ...", "3 1 2"}, {}},
    {"RESTA", nullptr, "Error en datos: Área resta [", true, true, RestartNever, {"A A ...", "3 1 2"}, {}},
    {"INTERSECCIÓN", nullptr, "Error en datos: Área intersección [", true, true, RestartNever, {"A A ...", "3 1 2"},
     {}},
    {"RADIO_ACUERDO", nullptr, "Error en datos: Área radio de acuerdo [", true, false, RestartNever,
     {"A P r", "2 1 1:4 0.1"}, {}},
    {"EXTRUSIÓN", nullptr, "Error en datos: Área extrusión [", false, false, RestartAlways, {},
     {"L dx dy | L dx dy dz | L ax ay az px py pz ang", "1 1 0 1"}},
};

const AreaKind kFirstPassOrder[] = {KindMapped,     KindFree,         KindTriangle, KindQuadrangle,
                                    KindRectangle,  KindPolygon,      KindCircle,   KindUnion,
                                    KindDifference, KindIntersection, KindFillet,   KindExtrusion};
// The Gmsh reading has no triangles, quadrangles, polygons or fillets, and asks for an extrusion
// before a circle.
const AreaKind kSecondPassOrder[] = {KindMapped, KindFree,  KindRectangle,  KindExtrusion,
                                     KindCircle, KindUnion, KindDifference, KindIntersection};

template <std::size_t N>
AreaKind FindAreaKind(const std::string& word, const AreaKind (&order)[N]) {
  for (const AreaKind kind : order) {
    const AreaKindRow& row = kAreaKinds[kind];
    if (MatchKeyword(word, row.Keyword) || (row.OtherKeyword != nullptr && MatchKeyword(word, row.OtherKeyword)))
      return kind;
  }
  return KindNone;
}

// A plane problem holds fewer areas than this.
constexpr std::size_t kAreaLimit = 65;
// Values this close are one; a length or a radius this large is positive.
constexpr double kEqualTolerance = std::numeric_limits<double>::epsilon();
constexpr double kPositiveLength = 1e-6;

bool IsWhole(double value) { return std::fabs(value - std::round(value)) < 0.001; }

template <class T>
std::unique_ptr<Area<T>> MakeArea(AreaKind kind, GeometryGmsh<T>* gmsh) {
  if (gmsh != nullptr) return std::make_unique<AreaGmsh<T>>(gmsh);
  switch (kind) {
    case KindMapped:
    case KindQuadrangle:
      return std::make_unique<AreaMapped<T>>();
    case KindRectangle: {
      auto area = std::make_unique<AreaMapped<T>>();
      area->IdenticalElements = true;
      area->CollectEdgePositions = true;
      return area;
    }
    default:
      return std::make_unique<AreaFree<T>>(true);
  }
}

}  // namespace

std::vector<GeometryKindHelp> AreaKindHelp() {
  std::vector<GeometryKindHelp> kinds;
  for (const AreaKind kind : kFirstPassOrder) {
    const AreaKindRow& row = kAreaKinds[kind];
    const auto* second = std::find(std::begin(kSecondPassOrder), std::end(kSecondPassOrder), kind);
    const bool gmsh = second != std::end(kSecondPassOrder);
    kinds.push_back({row.Keyword, row.OtherKeyword, row.Restart != RestartAlways, gmsh, row.OwnForm, row.GmshForm});
  }
  return kinds;
}

// One pass over the instructions of an "ÁREAS" section; the area of the instruction being read is
// the last of the model's areas until its instruction is complete.
template <class T>
class AreaInstructionReader {
 public:
  AreaInstructionReader(Fem<T>& fem, std::istream& stream, std::string& word)
      : fem_(fem), stream_(stream), word_(word) {}

  void Read() {
    while (fem_.PeekToken(stream_, true) & (TokenNumber | TokenExpression))
      if (!ReadInstruction()) return;
    EndSection();
  }

 private:
  // False when the reading starts again for Gmsh.
  bool ReadInstruction() {
    const typename Fem<T>::GmshInstructionMark mark = fem_.MarkGmshInstruction(stream_);
    const AreaKind kind = ReadHead();
    const AreaKindRow& row = kAreaKinds[kind];
    head_ = row.Head;
    if (!fem_.SecondPass) {
      const int dimension = fem_.GetDimension();
      if (row.Restart == RestartAlways || (row.Restart == RestartInSpace && dimension == 3)) {
        fem_.RestartReadingWithGmsh(stream_);
        return false;
      }
      if (row.PlaneOnly && dimension == 3)
        throw Raise(ErrorCodeData, row.Head, number_, "] en problema tridimensional (no implementado)");
      if (row.Counted) RefuseBeyondLimit();
    }
    fem_.Areas.push_back(MakeArea<T>(kind, fem_.SecondPass ? fem_.Gmsh.get() : nullptr));
    Area<T>& area = *fem_.Areas.back();
    area.Number = number_;
    fem_.template DefineNewestEntity<Area<T>>(stream_, mark, fem_.Areas, [&] {
      if (fem_.SecondPass) {
        DefineThroughGmsh(kind, area);
        CompleteThroughGmsh(kind);
      } else {
        Define(kind, area);
        Complete();
      }
    });
    return true;
  }

  // The number and the kind; a refusal of either on the Gmsh road first makes the model conformal.
  AreaKind ReadHead() {
    try {
      static const typename Fem<T>::EntityWords words{"Área", "no válida", " no positiva [", " repetida ["};
      number_ = fem_.ReadEntityNumber(stream_, words, fem_.Areas);
      if (AtRowEnd(stream_)) throw Raise(ErrorCodeData, "Error en datos: Área [", number_, "] sin tipo definido");
      fem_.ReadWord(stream_, word_, false);
      const AreaKind kind =
          fem_.SecondPass ? FindAreaKind(word_, kSecondPassOrder) : FindAreaKind(word_, kFirstPassOrder);
      if (kind == KindNone)
        throw Raise(ErrorCodeData, "Error en datos: Área [", number_, "] con tipo no válido [", word_, "]");
      return kind;
    } catch (const Raise&) {
      if (fem_.SecondPass) fem_.ApplyGmshCoherence();
      throw;
    }
  }

  void Define(AreaKind kind, Area<T>& area) {
    switch (kind) {
      case KindMapped:
      case KindFree:
        ReadLines(area);
        CheckLineCount(area);
        CheckContourPoints(area);
        break;
      case KindTriangle:
        ReadCorners(3, "seis", [&](const std::vector<T>& values) { fem_.CreateAreaTriangle(values); });
        break;
      case KindQuadrangle:
        ReadCorners(4, "ocho", [&](const std::vector<T>& values) { fem_.CreateAreaQuadrangle(values); });
        break;
      case KindRectangle:
        ReadRectangle();
        break;
      case KindPolygon:
        ReadPolygon();
        break;
      case KindCircle:
        ReadCircle();
        break;
      case KindUnion:
        fem_.CreateAreaUnion(ReadOperands());
        break;
      case KindDifference:
        fem_.CreateAreaDifference(ReadOperands());
        break;
      case KindIntersection:
        fem_.CreateAreaIntersection(ReadOperands());
        break;
      case KindFillet:
        ReadFillet();
        break;
      default:  // only Gmsh builds the others: the reading has started again before
        break;
    }
  }

  // The checks every new area ends with, on the newest area (a Boolean operation has replaced its
  // operands by then).
  void Complete() {
    Area<T>& area = *fem_.Areas.back();
    // Asked once the area is built: a figure that opens the text gives the problem its dimension.
    area.OnContour = fem_.GetDimension() == 2;
    if (area.MeshKind == AreaMeshFree) area.CheckFreeContours();
    area.PrepareGeometry(0);
    if (area.MeshKind == AreaMeshMapped) static_cast<AreaMapped<T>&>(area).CheckDistortion();
  }

  void EndSection() {
    RefuseBeyondLimit();
    fem_.ResolveAreaIntersections();
    if (fem_.SecondPass && fem_.GetDimension() == 2) fem_.ApplyGmshCoherence();
  }

  // The Gmsh road: every kind of the second reading has its Gmsh builder, which rebuilds the
  // design entities (area included) from the Gmsh model.
  void DefineThroughGmsh(AreaKind kind, Area<T>& area) {
    switch (kind) {
      case KindMapped:
      case KindFree:
        ReadLines(area);
        // A surface needs a contour; the line count is Gmsh's to judge otherwise.
        if (area.Lines.empty())
          throw Raise(ErrorCodeData, head_, number_, "] con número de líneas incorrecto [0] (deben ser al menos dos)");
        CheckContourPoints(area);
        fem_.AddGeoSurface(number_, area.Lines);
        break;
      case KindRectangle:
        ReadGmshRectangle();
        break;
      case KindCircle:
        ReadGmshCircle();
        break;
      case KindUnion:
        fem_.AddGeoAreaUnion(number_, ReadOperands());
        break;
      case KindDifference:
        fem_.AddGeoAreaDifference(number_, ReadOperands());
        break;
      case KindIntersection:
        fem_.AddGeoAreaIntersection(number_, ReadOperands());
        break;
      case KindExtrusion:
        ReadExtrusion();
        break;
      default:  // the second reading compares no other kind
        break;
    }
  }

  // The area the instruction built, its contours oriented and its geometry prepared again.
  void CompleteThroughGmsh(AreaKind kind) {
    Area<T>* area = fem_.FindByNumber(fem_.Areas, number_);
    // Gmsh read the chunk without a complaint and yet left no surface under the number: an
    // operation with an empty result, or a failure nobody foresaw.
    const bool boolean = kind == KindUnion || kind == KindDifference || kind == KindIntersection;
    if (area == nullptr && boolean)
      throw Raise(ErrorCodeData, head_, number_, "] sin área resultante");
    if (area == nullptr) throw Raise(ErrorCodeData, ModelNotGeneratedMessage());
    area->OrientContours();
    area->PrepareGeometry(0);
  }

  void RefuseBeyondLimit() const {
    if (fem_.GetDimension() == 2 && fem_.Areas.size() >= kAreaLimit)
      throw Raise(ErrorCodeData, "Error en datos: Número máximo de áreas alcanzado");
  }

  // Lists of entity numbers up to the end of the row, the word for all standing for allNumbers;
  // each number goes to take. A list refused raises the head, the area number and refusal.
  template <class AllNumbers, class Take>
  void ReadNumberLists(const char* head, const char* refusal, const char* defaultWords, AllNumbers allNumbers,
                       Take take) {
    std::vector<int> numbers;
    while (!AtRowEnd(stream_)) {
      numbers.clear();
      bool all = false;
      if (fem_.ReadNumberList(stream_, numbers, text_, all)) {
        fem_.DescribeInvalidValue(text_, defaultWords);
        throw Raise(ErrorCodeData, head, number_, refusal, text_);
      }
      if (all) numbers = allNumbers();
      for (const int number : numbers) {
        fem_.ReportReadProgress();
        take(number);
      }
    }
  }

  // The other areas: every area but the one being made.
  std::vector<int> EarlierAreaNumbers() const {
    std::vector<int> numbers;
    for (std::size_t i = 0; i + 1 < fem_.Areas.size(); ++i) numbers.push_back(fem_.Areas[i]->Number);
    return numbers;
  }

  Area<T>* FindEarlierArea(int number) {
    Area<T>* area = fem_.FindByNumber(fem_.Areas, number);
    return area == fem_.Areas.back().get() ? nullptr : area;
  }

  void ReadLines(Area<T>& area) {
    const bool plane = fem_.GetDimension() == 2;
    auto allLines = [&] {
      std::vector<int> numbers;
      for (const auto& line : fem_.Lines) numbers.push_back(line->Number);
      return numbers;
    };
    ReadNumberLists("Error en datos: Área [", "] con línea", "no válida", allLines, [&](int number) {
      Line<T>* line = &FindLine("Error en datos: Área [", number);
      for (const Line<T>* taken : area.Lines)
        if (taken == line)
          throw Raise(ErrorCodeData, "Error en datos: Área [", number_, "] con línea repetida [", number, "]");
      area.Lines.push_back(line);
      if (area.MeshKind == AreaMeshMapped && line->Type != LineTypePolynomial) area.PolynomialLines = false;
      // A line two areas share ends off the contour of the model.
      if (plane) line->BoundaryMark = !line->BoundaryMark;
    });
  }

  Line<T>& FindLine(const char* head, int number) {
    Line<T>* line = fem_.FindByNumber(fem_.Lines, number);
    if (line == nullptr) throw Raise(ErrorCodeData, head, number_, "] con línea inexistente [", number, "]");
    return *line;
  }

  void CheckLineCount(const Area<T>& area) const {
    const std::size_t count = area.Lines.size();
    if (area.MeshKind == AreaMeshFree) {
      if (count < 2 && !(count == 1 && area.Lines[0]->Type == LineTypeSpline))
        throw Raise(ErrorCodeData, head_, number_, "] con número de líneas incorrecto [", count,
                    "] (deben ser al menos dos)");
    } else if (area.PolynomialLines) {
      if (count != 3 && count != 4)
        throw Raise(ErrorCodeData, head_, number_, "] con número de líneas incorrecto [", count,
                    "] (deben ser tres o cuatro)");
    } else if (count != 4) {
      throw Raise(ErrorCodeData, head_, number_, "] con número de líneas incorrecto [", count, "] (deben ser cuatro)");
    }
  }

  // No point where three lines of the contour meet, and no two points at one place; the centre of
  // an arc is no point of the contour.
  void CheckContourPoints(const Area<T>& area) const {
    std::vector<const Point<T>*> points;
    for (const Line<T>* line : area.Lines)
      for (std::size_t i = 0; i < line->Points.size(); ++i)
        if (!(line->Type == LineTypeArc && i == 1)) points.push_back(line->Points[i]);
    for (std::size_t i = 1; i < points.size(); ++i) {
      int meetings = 0;
      for (std::size_t j = 0; j < i; ++j)
        if (points[j] == points[i] && ++meetings == 2)
          throw Raise(ErrorCodeData, "Error en datos: Área [", number_, "] con contorno no válido");
      for (std::size_t j = 0; j < i; ++j)
        if (points[j] != points[i] && points[j]->Coordinates == points[i]->Coordinates)
          throw Raise(ErrorCodeData, "Error en datos: Área [", number_, "] con dos puntos coincidentes [",
                      points[i]->Number, " y ", points[j]->Number, "]");
    }
  }

  // The values up to the end of the row; coordinates or parameters by the kind.
  std::vector<T> ReadValues(bool coordinates) {
    std::vector<T> values;
    while (!AtRowEnd(stream_)) {
      T value = 0;
      if (!fem_.ReadFiniteValue(stream_, value, text_, coordinates ? "no válida" : "no válido"))
        throw Raise(ErrorCodeData, head_, number_, coordinates ? "] con coordenada" : "] con parámetro", text_);
      values.push_back(value);
    }
    return values;
  }

  void RequireCount(const std::vector<T>& values, std::size_t count, bool coordinates, const char* countWords) const {
    if (values.size() != count)
      throw Raise(ErrorCodeData, head_, number_,
                  coordinates ? "] con número de coordenadas no válido [" : "] con número de parámetros no válido [",
                  values.size(), "] (deben ser ", countWords, ")");
  }

  // Corner coordinates x1 y1 x2 y2 ..., no two corners at one place.
  template <class Build>
  void ReadCorners(std::size_t corners, const char* countWords, Build build) {
    const std::vector<T> values = ReadValues(true);
    RequireCount(values, 2 * corners, true, countWords);
    for (std::size_t a = 0; a < corners; ++a)
      for (std::size_t b = a + 1; b < corners; ++b)
        if (std::fabs(values[2 * a] - values[2 * b]) <= kEqualTolerance &&
            std::fabs(values[2 * a + 1] - values[2 * b + 1]) <= kEqualTolerance)
          throw Raise(ErrorCodeData, head_, number_, "] con dos puntos coincidentes");
    build(values);
  }

  void ReadRectangle() {
    const std::vector<T> values = ReadValues(false);
    RequireCount(values, 4, false, "cuatro");
    for (const T size : {values[2], values[3]})
      if (!(size >= kPositiveLength))
        throw Raise(ErrorCodeData, head_, number_, "] con alguna dimensión no positiva [", size, "]");
    fem_.CreateAreaRectangle({values[0], values[1]}, {values[2], values[3]});
  }

  void RequirePositiveRadius(T radius) const {
    if (!(radius >= kPositiveLength))
      throw Raise(ErrorCodeData, head_, number_, "] con radio no positivo [", radius, "]");
  }

  void ReadPolygon() {
    const std::vector<T> values = ReadValues(false);
    RequireCount(values, 5, false, "cinco");
    RequirePositiveRadius(values[2]);
    const T sides = values[4];
    if (!IsWhole(sides)) throw Raise(ErrorCodeData, head_, number_, "] con número de lados no entero [", sides, "]");
    constexpr int mostSides = 32;
    if (sides < 3.0 || sides > mostSides)
      throw Raise(ErrorCodeData, head_, number_, "] con número de lados no válido [", sides, "] (deben ser de tres a ",
                  mostSides, ")");
    // The whole number the count was taken for: 4.9995 sides are five.
    fem_.CreateAreaPolygon({values[0], values[1]}, values[2], values[3], static_cast<int>(std::round(sides)));
  }

  void ReadCircle() {
    const std::vector<T> values = ReadValues(false);
    RequireCount(values, 3, false, "tres");
    RequirePositiveRadius(values[2]);
    fem_.CreateAreaCircle({values[0], values[1]}, values[2]);
  }

  // Four to seven values: a plane corner and sizes, a corner and sizes in space with one size zero,
  // either followed by the radius that rounds the corners.
  void ReadGmshRectangle() {
    const std::vector<T> values = ReadValues(false);
    const std::size_t count = values.size();
    if (count < 4 || count > 7)
      throw Raise(ErrorCodeData, head_, number_, "] con número de parámetros no válido [", count,
                  "] (deben ser de cuatro a siete)");
    const std::size_t corner = count < 6 ? 2 : 3;
    const auto first = values.begin();
    const std::vector<T> sizes(first + static_cast<std::ptrdiff_t>(corner),
                               first + static_cast<std::ptrdiff_t>(2 * corner));
    if (corner == 3 && std::count_if(sizes.begin(), sizes.end(), [](T size) {
                         return std::fabs(size) <= kEqualTolerance;
                       }) != 1)
      throw Raise(ErrorCodeData, head_, number_,
                  "] en problema tridimensional con ninguna dimensión nula (debe serlo una)");
    const T radius = count == 2 * corner + 1 ? values.back() : 0;
    if (radius < 0) throw Raise(ErrorCodeData, head_, number_, "] con radio de acuerdo negativo");
    fem_.AddGeoRectangle(number_, std::vector<T>(first, first + static_cast<std::ptrdiff_t>(corner)), sizes, radius);
  }

  // Centre and radius, with the number of equal arcs that bound it, or a centre in space and one
  // radius along the normal of the circle's coordinate plane.
  void ReadGmshCircle() {
    const std::vector<T> values = ReadValues(false);
    switch (values.size()) {
      case 3:
      case 4: {
        RequirePositiveRadius(values[2]);
        int sectors = 1;
        if (values.size() == 4) {
          const T count = values[3];
          if (!IsWhole(count))
            throw Raise(ErrorCodeData, head_, number_, "] con número de sectores no entero [", count, "]");
          if (count < 1.0 || count > 8.0)
            throw Raise(ErrorCodeData, head_, number_, "] con número de sectores no válido [", count,
                        "] (deben ser de uno a ocho)");
          sectors = static_cast<int>(std::round(count));
        }
        fem_.AddGeoDisk(number_, {values[0], values[1]}, {values[2]}, sectors);
        break;
      }
      case 6: {
        // The sign of the radius only turns the circle's normal: its size picks the plane.
        std::vector<T> radii;
        for (std::size_t i = 3; i < 6; ++i) radii.push_back(std::fabs(values[i]));
        if (std::count_if(radii.begin(), radii.end(), [](T radius) { return radius > kEqualTolerance; }) != 1)
          throw Raise(ErrorCodeData, head_, number_,
                      "] en problema tridimensional con ningún radio no nulo (debe serlo uno)");
        fem_.AddGeoDisk(number_, {values[0], values[1], values[2]}, radii, 1);
        break;
      }
      default:
        throw Raise(ErrorCodeData, head_, number_, "] con número de parámetros no válido [", values.size(),
                    "] (deben ser tres, cuatro o seis)");
    }
  }

  // A line swept by a translation (one value per coordinate) or by a rotation (axis direction,
  // a point of the axis, the angle in radians) into the area. Gmsh knows the line by its curve's
  // tag, which after a coherence step need not be the line's number.
  void ReadExtrusion() {
    if (AtRowEnd(stream_)) throw Raise(ErrorCodeData, head_, number_, "] sin línea definida");
    int number = 0;
    if (!fem_.ReadRecordNumber(stream_, text_, &number)) {
      fem_.DescribeInvalidValue(text_, "no válida");
      throw Raise(ErrorCodeData, head_, number_, "] con línea", text_);
    }
    const Line<T>& line = FindLine(head_, number);
    const int curve = line.GmshTag;
    const std::vector<T> values = ReadValues(false);
    const std::size_t dimension = fem_.GetDimension() == 3 ? 3 : 2;
    const auto first = values.begin();
    const auto at = [&](std::size_t position) { return first + static_cast<std::ptrdiff_t>(position); };
    if (values.size() == dimension) {
      // A line swept along itself sweeps no area: Gmsh would build a flat sliver whose elements
      // fail only when meshed.
      if (LiesAlong(line, values)) throw Raise(ErrorCodeData, head_, number_, "] con dirección paralela a la línea");
      fem_.AddGeoExtrudeLines(number_, curve, values);
    } else if (values.size() == 2 * dimension + 1) {
      // The axis of a plane model lies in its plane, and a line turned about it leaves the plane:
      // Gmsh would build a surface in space that the plane model cannot hold.
      if (dimension == 2)
        throw Raise(ErrorCodeData, head_, number_, "] con dirección de eje no válida [", values[0], ", ", values[1],
                    ", 0]");
      fem_.AddGeoRevolveLines(number_, curve, std::vector<T>(first, at(dimension)),
                              std::vector<T>(at(dimension), at(2 * dimension)), values.back());
    } else {
      throw Raise(ErrorCodeData, head_, number_, "] con número de parámetros no válido [", values.size(),
                  dimension == 2 ? "] (deben ser dos o cinco)" : "] (deben ser tres o siete)");
    }
  }

  // Whether a polynomial line lies straight along the direction (a zero direction sweeps nothing
  // either): the sine of each point's angle below the geometric tolerance. Arcs and splines always
  // sweep an area.
  static bool LiesAlong(const Line<T>& line, const std::vector<T>& direction) {
    if (!(Norm(direction) > 0)) return true;
    if (line.Type != LineTypePolynomial || line.Points.empty()) return false;
    const std::vector<T>& origin = line.Points.front()->Coordinates;
    for (const Point<T>* point : line.Points) {
      std::vector<T> chord(origin.size());
      for (std::size_t k = 0; k < origin.size(); ++k) chord[k] = point->Coordinates.at(k) - origin[k];
      if (CrossProductNorm(chord, direction) > T(1e-6) * Norm(chord) * Norm(direction)) return false;
    }
    return true;
  }


  // The areas a Boolean operation combines, in the order written.
  std::vector<Area<T>*> ReadOperands() {
    std::vector<Area<T>*> operands;
    ReadNumberLists(
        head_, "] con área", "no válida", [&] { return EarlierAreaNumbers(); },
        [&](int number) {
          Area<T>* operand = FindEarlierArea(number);
          if (operand == nullptr) throw Raise(ErrorCodeData, head_, number_, "] con área inexistente [", number, "]");
          operands.push_back(operand);
        });
    if (operands.size() < 2) throw Raise(ErrorCodeData, head_, number_, "] con menos de dos áreas");
    for (std::size_t i = 0; i < operands.size(); ++i)
      for (std::size_t j = i + 1; j < operands.size(); ++j)
        if (operands[i] == operands[j])
          throw Raise(ErrorCodeData, head_, number_, "] con área repetida [", operands[i]->Number, "]");
    return operands;
  }

  // The area to round, the contour points where it is rounded, the radius.
  void ReadFillet() {
    if (AtRowEnd(stream_)) throw Raise(ErrorCodeData, head_, number_, "] sin área definida");
    int sourceNumber = 0;
    if (!fem_.ReadRecordNumber(stream_, text_, &sourceNumber)) {
      fem_.DescribeInvalidValue(text_, "no válida");
      throw Raise(ErrorCodeData, head_, number_, "] con área", text_);
    }
    Area<T>* source = FindEarlierArea(sourceNumber);
    if (source == nullptr) throw Raise(ErrorCodeData, head_, number_, "] con área inexistente [", sourceNumber, "]");
    if (AtRowEnd(stream_)) throw Raise(ErrorCodeData, head_, number_, "] sin punto definido");
    std::vector<int> numbers;
    bool all = false;
    if (fem_.ReadNumberList(stream_, numbers, text_, all)) {
      fem_.DescribeInvalidValue(text_, "no válido");
      throw Raise(ErrorCodeData, head_, number_, "] con punto", text_);
    }
    if (all)
      for (const auto& point : fem_.Points) numbers.push_back(point->Number);
    std::vector<Point<T>*> corners;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
      fem_.ReportReadProgress();
      Point<T>* corner = fem_.FindByNumber(fem_.Points, numbers[i]);
      if (corner == nullptr) throw Raise(ErrorCodeData, head_, number_, "] con punto inexistente [", numbers[i], "]");
      for (std::size_t j = 0; j < i; ++j)
        if (numbers[j] == numbers[i])
          throw Raise(ErrorCodeData, head_, number_, "] con punto repetido [", numbers[i], "]");
      bool onContour = false;
      for (const Line<T>* line : source->Lines)
        onContour = onContour || line->EndsAt(corner);
      if (!onContour)
        throw Raise(ErrorCodeData, head_, number_, "] con punto no incluido en el contorno [", numbers[i], "]");
      corners.push_back(corner);
    }
    if (AtRowEnd(stream_)) throw Raise(ErrorCodeData, head_, number_, "] sin radio definido");
    T radius = 0;
    if (!fem_.ReadFiniteValue(stream_, radius, text_, "no válido"))
      throw Raise(ErrorCodeData, head_, number_, "] con radio", text_);
    if (!(radius > 0)) throw Raise(ErrorCodeData, head_, number_, "] con radio no positivo [", radius, "]");
    if (!AtRowEnd(stream_)) throw Raise(ErrorCodeData, head_, number_, "] con número de parámetros excesivo");
    fem_.FilletArea(*source, corners, radius);
  }

  Fem<T>& fem_;
  std::istream& stream_;
  std::string& word_;           // the caller's word buffer, which takes the kind keyword
  std::string text_;            // a refused value, then the phrase that describes it
  int number_ = 0;              // of the area being read
  const char* head_ = nullptr;  // of the messages of its kind
};

template <class T>
void Fem<T>::ReadAreaInstructions(std::istream& stream, std::string& word) {
  AreaInstructionReader<T>(*this, stream, word).Read();
}

template void Fem<double>::ReadAreaInstructions(std::istream&, std::string&);

}  // namespace talu
