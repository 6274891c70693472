// The volumes section. The program builds mapped volumes itself: from six mapped areas, as blocks
// and as mapped areas swept along a line. Every other solid is Gmsh's, so the first of them met
// while the program builds sends the reading back to the start, where Gmsh builds every volume.
#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/DataStream.h"
#include "base/Error.h"
#include "geometry/Area.h"
#include "geometry/GeometryKindForms.h"
#include "geometry/GeometryReading.h"
#include "geometry/Line.h"
#include "geometry/VolumeGmsh.h"
#include "geometry/VolumeMapped.h"
#include "model/Fem.h"
#include "model/KeywordRecognition.h"

namespace talu {

namespace {

using Raise = Error<std::string>;

// The order must follow kVolumeKinds, because a kind is used as the index of its row. KindNone
// stands one past the last row and means that no keyword matched.
enum VolumeKind {
  KindMapped,
  KindFree,
  KindBlock,
  KindExtrusion,
  KindWedge,
  KindSphere,
  KindCylinder,
  KindCone,
  KindTorus,
  KindTranslation,
  KindRotation,
  KindUnion,
  KindDifference,
  KindIntersection,
  KindFillet,
  KindNone
};

// What a kind keyword does in the reading where the program builds (first) and in the one where
// Gmsh does (second).
enum FirstPassRole { FirstPassBuilt, FirstPassRefused, FirstPassRestarts };

// FirstPass and SecondPass are independent: BLOQUE is built in both readings, MAPEADO in the first
// alone, and ESFERA is absent from the first except as the trigger of a restart.
struct VolumeKindRow {
  const char* Keyword;
  FirstPassRole FirstPass;
  bool SecondPass;  // a kind of Gmsh's reading
  GeometryKindForm OwnForm;   // how the help writes it
  GeometryKindForm GmshForm;  // where Gmsh takes other values
};

// In the order the kind keyword is compared; the kinds that restart are compared only once no
// kind of the program's own reading matched.
const VolumeKindRow kVolumeKinds[] = {
    {"MAPEADO", FirstPassBuilt, false, {"A ...", "1 1:6"}, {}},
    {"LIBRE", FirstPassRefused, false, {}, {}},
    {"BLOQUE", FirstPassBuilt, true, {"x y z dx dy dz", "1 0 0 0 2 1 1"}, {}},
    {"EXTRUSIÓN", FirstPassBuilt, true, {"A L", "2 1 9"}, {"A dx dy dz | A ax ay az px py pz ang", "2 1 0 0 1"}},
    {"CUÑA", FirstPassRestarts, true, {}, {"x y z dx dy dz [ltx]", "1 0 0 0 2 1 1"}},
    {"ESFERA", FirstPassRestarts, true, {}, {"xc yc zc r [ang [sec]] | xc yc zc r ang1 ang2 ang3", "1 0 0 0 1"}},
    {"CILINDRO", FirstPassRestarts, true, {}, {"x y z dx dy dz r [ang [sec]]", "2 1 0.5 0 0 0 1 0.25"}},
    {"CONO", FirstPassRestarts, true, {}, {"x y z dx dy dz r1 r2 [ang [sec]]", "1 0 0 0 0 0 2 1 0.5"}},
    {"TORO", FirstPassRestarts, true, {}, {"xc yc zc R r [ang [sec [m]]]", "1 0 0 0 2 0.5"}},
    {"TRASLACIÓN", FirstPassRestarts, true, {}, {"V dx dy dz", "2 1 3 0 0"}},
    {"ROTACIÓN", FirstPassRestarts, true, {}, {"V ax ay az px py pz ang", "2 1 0 0 1 0 0 0 pi/2"}},
    {"SUMA", FirstPassRestarts, true, {}, {"V V ...", "3 1 2"}},
    {"RESTA", FirstPassRestarts, true, {}, {"V V ...", "3 1 2"}},
    {"INTERSECCIÓN", FirstPassRestarts, true, {}, {"V V ...", "3 1 2"}},
    {"RADIO_ACUERDO", FirstPassRestarts, true, {}, {"V L r", "2 1 1,2 0.1"}},
};

// In the second reading MAPEADO and LIBRE are left out, so they come back as KindNone. In the
// first, a word that matches both one of the program's own kinds and a restarting one is taken as
// the own kind, which avoids a restart.
int FindVolumeKind(const std::string& word, bool secondPass) {
  auto find = [&](auto taken) {
    for (int kind = KindMapped; kind != KindNone; ++kind)
      if (taken(kVolumeKinds[kind]) && MatchKeyword(word, kVolumeKinds[kind].Keyword)) return kind;
    // The cast is needed because both returns of the lambda must deduce the same type, and the
    // loop returns an int.
    return static_cast<int>(KindNone);
  };
  if (secondPass) return find([](const VolumeKindRow& row) { return row.SecondPass; });
  const int own = find([](const VolumeKindRow& row) { return row.FirstPass != FirstPassRestarts; });
  if (own != KindNone) return own;
  return find([](const VolumeKindRow& row) { return row.FirstPass == FirstPassRestarts; });
}

// Whether value lies within 0.001 of a whole number; the number is then its nearest.
template <class T>
bool IsWhole(T value) {
  // For 2.9995 the nearest whole number is 3 and the difference 0.0005, so it passes; 2.5 does
  // not. The INT_MAX bound lets callers cast the rounded value to int without overflow. NaN fails
  // the comparison.
  return std::fabs(value - std::round(value)) < 0.001 && std::fabs(std::round(value)) <= INT_MAX;
}

}  // namespace

// Lists the kinds that can be used in at least one reading, which leaves out LIBRE: it is
// recognised only to be refused with its own message. The two flags tell the help which of the
// readings takes the kind.
std::vector<GeometryKindHelp> VolumeKindHelp() {
  std::vector<GeometryKindHelp> kinds;
  for (const VolumeKindRow& row : kVolumeKinds)
    if (row.FirstPass == FirstPassBuilt || row.SecondPass)
      kinds.push_back({row.Keyword, nullptr, row.FirstPass == FirstPassBuilt, row.SecondPass, row.OwnForm, row.GmshForm});
  return kinds;
}

// One volume instruction of the second reading, where Gmsh builds every volume. The definition is
// read and checked in full while a stand-in volume with the instruction's number is the newest;
// then the stand-in goes and Gmsh builds, rebuilding every design entity from its model.
template <class T>
class GmshVolumeReader {
 public:
  // Keeps references to the model and the stream, so a reader must not outlive either. One is made
  // for a single instruction and dropped after Read.
  GmshVolumeReader(Fem<T>& fem, std::istream& stream, int number) : fem_(fem), stream_(stream), number_(number) {}

  // mark: the model as it stood before the instruction, to which a failed Gmsh step returns.
  void Read(int kind, const typename Fem<T>::GmshInstructionMark& mark) {
    fem_.Volumes.push_back(std::make_unique<VolumeGmsh<T>>(fem_.Gmsh.get()));
    fem_.Volumes.back()->Number = number_;
    std::function<void()> build;
    // Only reading and checking happen here. The returned function holds copies of the values it
    // needs, since the locals of the ReadX methods are gone when it runs; it also holds this,
    // which is valid because it runs before Read returns.
    DefineNewest(fem_.Volumes, [&] { build = ReadDefinition(kind); });
    fem_.Volumes.pop_back();
    // The word template is required because the type of fem_ depends on T; without it the angle
    // bracket would be parsed as a comparison.
    fem_.template DefineNewestEntity<Volume<T>>(stream_, mark, fem_.Volumes, build);
  }

 private:
  using Values = std::vector<T>;
  static constexpr T kFullTurn = T(6.283185307179586);

  // Maps a kind to the method that reads its definition. The default serves the fillet, the one
  // kind of the second reading not named above it; a new kind therefore needs its own case or it
  // would be read as a fillet.
  std::function<void()> ReadDefinition(int kind) {
    switch (kind) {
      case KindBlock: {
        // The six values are the corner followed by the dimensions. ReadVolumeBlock has already
        // checked their count, so both Part calls stay in range.
        const Values values = fem_.ReadVolumeBlock(stream_, number_);
        return [this, values] { fem_.AddGeoBlock(number_, Part(values, 0, 3), Part(values, 3, 6)); };
      }
      case KindExtrusion:
        return ReadExtrusion();
      case KindWedge:
        return ReadWedge();
      case KindSphere:
        return ReadSphere();
      case KindCylinder:
        return ReadCylinder();
      case KindCone:
        return ReadCone();
      case KindTorus:
        return ReadTorus();
      case KindTranslation:
        return ReadTranslation();
      case KindRotation:
        return ReadRotation();
      case KindUnion:
      case KindDifference:
      case KindIntersection:
        return ReadBoolean(kind);
      default:
        return ReadFillet();
    }
  }

  // Copies the half-open range from from up to but not including to: Part(values, 3, 6) gives the
  // values at 3, 4 and 5. The caller must have checked that the vector is that long.
  static Values Part(const Values& values, std::size_t from, std::size_t to) {
    return Values(values.begin() + static_cast<std::ptrdiff_t>(from), values.begin() + static_cast<std::ptrdiff_t>(to));
  }

  // Builds the message as head, number, parts. The heads end in an opening bracket, so the first
  // part has to begin with the closing one.
  [[noreturn]] void Refuse(const char* head, auto... parts) const {
    throw Raise(ErrorCodeData, head, number_, parts...);
  }

  // Reads the rest of the row and accepts fewest to most values, both included. Methods may then
  // index up to fewest - 1 freely, while later positions are optional and need a size check, as
  // AngleAt and SectorsAt do.
  Values ReadValues(const char* head, std::size_t fewest, std::size_t most, const char* counts) {
    Values values = fem_.ReadVolumeParameters(stream_, head, number_);
    if (values.size() < fewest || values.size() > most)
      Refuse(head, "] con número de parámetros no válido [", values.size(), "]", counts);
    return values;
  }

  // Tests the length of the vector made of the three values starting at from. Being a length, it
  // accepts an axis with two zero components, such as 0 0 1, and refuses one shorter than a
  // millionth.
  void CheckAxis(const char* head, const Values& values, std::size_t from) const {
    const T x = values[from], y = values[from + 1], z = values[from + 2];
    if (std::sqrt(x * x + y * y + z * z) < T(0.000001)) Refuse(head, "] con dirección de eje no válida [0, 0, 0]");
  }

  // The angle at index from when given, else the whole turn.
  T AngleAt(const char* head, const Values& values, std::size_t at) const {
    if (values.size() <= at) return kFullTurn;
    const T angle = values[at];
    // The upper limit is the whole turn plus 0.001, so a turn typed in rounded form as 6.2832 is
    // accepted, while 6.29 is refused. The value is passed on as read, without being trimmed to
    // the turn.
    if (angle < T(-0.000001) || angle > T(6.284185307179587)) Refuse(head, "] con ángulo no válido [", angle, "]");
    return angle;
  }

  // The sector count at index at when given, else 1.
  int SectorsAt(const char* head, const Values& values, std::size_t at) const {
    if (values.size() <= at) return 1;
    const T sectors = values[at];
    if (!IsWhole(sectors)) Refuse(head, "] con número de sectores no entero [", sectors, "]");
    // The limits apply to the value before rounding: 7.9996 is accepted and becomes 8, whereas
    // 8.0004 counts as whole but is refused here.
    if (sectors < 1 || sectors > 8)
      Refuse(head, "] con número de sectores no válido [", sectors, "] (deben ser de uno a ocho)");
    return static_cast<int>(std::round(sectors));
  }

  std::function<void()> ReadExtrusion() {
    const char* head = "Error en datos: Volumen extrusión [";
    // The tag is copied out at once, so the build function holds a plain number and no reference
    // to an area, which matters because the build remakes the design entities.
    const int area = fem_.ReadVolumeExtrusionBase(stream_, number_).GmshTag;
    const Values values = fem_.ReadVolumeParameters(stream_, head, number_);
    // ReadValues does not fit here, since it accepts a continuous range and four, five or six
    // values must be refused.
    if (values.size() != 3 && values.size() != 7)
      Refuse(head, "] con número de parámetros no válido [", values.size(), "] (deben ser tres o siete)");
    if (values.size() == 7 && !(values[6] > 0)) Refuse(head, "] con ángulo no positivo [", values[6], "]");
    // Three values are a displacement and seven a revolution: axis, point and angle. In 2 1 0 0 1,
    // volume 2 is area 1 moved by 0 0 1.
    if (values.size() == 3) return [this, area, values] { fem_.AddGeoExtrudeAreas(number_, area, values); };
    return [this, area, values] {
      fem_.AddGeoRevolveAreas(number_, area, Part(values, 0, 3), Part(values, 3, 6), values[6]);
    };
  }

  std::function<void()> ReadWedge() {
    const char* head = "Error en datos: Volumen cuña [";
    const Values values = ReadValues(head, 6, 7, " (deben ser seis o siete)");
    for (std::size_t i = 3; i < 6; ++i)
      if (!(values[i] > T(0.000001))) Refuse(head, "] con dimensión no positiva [", values[i], "]");
    // The seventh value may be left out and then counts as zero. Unlike the three dimensions, zero
    // is accepted when it is given too.
    const T top = values.size() == 7 ? values[6] : T(0);
    if (top < 0) Refuse(head, "] con dimensión negativa [", top, "]");
    return [this, values, top] { fem_.AddGeoWedge(number_, Part(values, 0, 3), Part(values, 3, 6), top); };
  }

  // The number of values decides their meaning. Four give a whole sphere with no angles, five or
  // six add one angle and perhaps a sector count, and seven add three angles, in which case the
  // sector count stays at 1.
  std::function<void()> ReadSphere() {
    const char* head = "Error en datos: Volumen esfera [";
    const Values values = ReadValues(head, 4, 7, " (deben ser de cuatro a siete)");
    const T radius = values[3];
    if (radius < T(0.000001)) Refuse(head, "] con radio no positivo [", radius, "]");
    Values angles;
    int sectors = 1;
    if (values.size() == 7) {
      angles = Part(values, 4, 7);
    } else if (values.size() > 4) {
      angles = {AngleAt(head, values, 4)};
      sectors = SectorsAt(head, values, 5);
    }
    return [this, values, radius, angles, sectors] {
      fem_.AddGeoSphere(number_, Part(values, 0, 3), radius, angles, sectors);
    };
  }

  std::function<void()> ReadCylinder() {
    const char* head = "Error en datos: Volumen cilindro [";
    const Values values = ReadValues(head, 7, 9, " (deben ser de siete a nueve)");
    // The axis sits at positions 3 to 5, after the base point. In 2 1 0.5 0 0 0 1 0.25, the
    // leading 2 is the volume number, the axis is 0 0 1 and the radius 0.25.
    CheckAxis(head, values, 3);
    const T radius = values[6];
    if (radius < T(0.000001)) Refuse(head, "] con radio no positivo [", radius, "]");
    const T angle = AngleAt(head, values, 7);
    const int sectors = SectorsAt(head, values, 8);
    return [this, values, radius, angle, sectors] {
      fem_.AddGeoCylinder(number_, Part(values, 0, 3), Part(values, 3, 6), radius, angle, sectors);
    };
  }

  std::function<void()> ReadCone() {
    const char* head = "Error en datos: Volumen cono [";
    const Values values = ReadValues(head, 8, 10, " (deben ser de ocho a diez)");
    CheckAxis(head, values, 3);
    const T r1 = values[6], r2 = values[7];
    if (r1 < 0) Refuse(head, "] con radio inicial negativo [", r1, "]");
    if (r2 < 0) Refuse(head, "] con radio final negativo [", r2, "]");
    // One of the radii may be zero, which gives a pointed cone; both together may not, as no solid
    // would be left. The sum is a sufficient test because neither is negative by now.
    if (r1 + r2 < T(0.000001)) Refuse(head, "] con radios inicial y final nulos");
    const T angle = AngleAt(head, values, 8);
    const int sectors = SectorsAt(head, values, 9);
    // With equal radii the solid is a cylinder and is built as one. Radii 1 and 0.5 differ by more
    // than the tolerance and go to the cone.
    if (std::fabs(r1 - r2) <= T(0.000001))
      return [this, values, r1, angle, sectors] {
        fem_.AddGeoCylinder(number_, Part(values, 0, 3), Part(values, 3, 6), r1, angle, sectors);
      };
    return [this, values, r1, r2, angle, sectors] {
      fem_.AddGeoCone(number_, Part(values, 0, 3), Part(values, 3, 6), r1, r2, angle, sectors);
    };
  }

  std::function<void()> ReadTorus() {
    const char* head = "Error en datos: Volumen toro [";
    const Values values = ReadValues(head, 5, 8, " (deben ser de cinco a ocho)");
    const T major = values[3], minor = values[4];
    if (major < T(0.000001)) Refuse(head, "] con radio mayor no positivo [", major, "]");
    if (minor < T(0.000001)) Refuse(head, "] con radio menor no positivo [", minor, "]");
    // The tube must be thinner than the distance from its centre to the axis, otherwise it would
    // reach the axis and the torus would meet itself.
    if (major - minor < T(0.000001))
      Refuse(head, "] con radio mayor [", major, "] menor o igual al radio menor [", minor, "]");
    const T angle = AngleAt(head, values, 5);
    // With eight values, the last selects a half: 3 becomes 1, -2 becomes -1, and anything
    // strictly between -1 and 1 becomes 0, the same as when it is left out.
    const int sectors = SectorsAt(head, values, 6);
    // Only the sign of the half selector counts; one beyond any int is still that sign.
    const int half = values.size() == 8 ? (values[7] >= 1 ? 1 : values[7] <= -1 ? -1 : 0) : 0;
    return [this, values, major, minor, angle, sectors, half] {
      fem_.AddGeoTorus(number_, Part(values, 0, 3), major, minor, angle, sectors, half);
    };
  }

  // The volume a move or a fillet works on, among every volume the section holds, the stand-in
  // included.
  int ReadOperandVolume(const char* head) {
    if (AtRowEnd(stream_)) Refuse(head, "] sin volumen definido");
    std::string text;
    int volume = 0;
    // Here false means an invalid value, whereas ReadNumberList returns true for one.
    if (!fem_.ReadRecordNumber(stream_, text, &volume)) {
      fem_.DescribeInvalidValue(text, "no válido");
      Refuse(head, "] con volumen", text);
    }
    if (fem_.FindByNumber(fem_.Volumes, volume) == nullptr) Refuse(head, "] con volumen inexistente [", volume, "]");
    return volume;
  }

  std::function<void()> ReadTranslation() {
    const char* head = "Error en datos: Volumen traslación [";
    const int volume = ReadOperandVolume(head);
    const Values values = fem_.ReadVolumeParameters(stream_, head, number_, "] con coordenada", "no válida");
    // The message adds one for the operand volume, already consumed: a row with V dx dy leaves two
    // values and is reported as three where four are due.
    if (values.size() != 3)
      Refuse(head, "] con número de parámetros no válido [", values.size() + 1, "] (deben ser cuatro)");
    return [this, volume, values] { fem_.AddGeoTranslateVolumes(number_, volume, values); };
  }

  std::function<void()> ReadRotation() {
    const char* head = "Error en datos: Volumen rotación [";
    const int volume = ReadOperandVolume(head);
    const Values values = fem_.ReadVolumeParameters(stream_, head, number_);
    if (values.size() != 7)
      Refuse(head, "] con número de parámetros no válido [", values.size() + 1, "] (deben ser ocho)");
    // Comes after the count check, because CheckAxis reads the first three values without testing
    // the size. The axis leads here, followed by the point and the angle, so it starts at position
    // 0.
    CheckAxis(head, values, 0);
    return [this, volume, values] {
      fem_.AddGeoRotateVolumes(number_, volume, Part(values, 0, 3), Part(values, 3, 6), values[6]);
    };
  }

  std::function<void()> ReadBoolean(int kind) {
    const char* head = kind == KindUnion        ? "Error en datos: Volumen suma ["
                       : kind == KindDifference ? "Error en datos: Volumen resta ["
                                                : "Error en datos: Volumen intersección [";
    // The volumes made by earlier instructions: all but the stand-in.
    const auto earlier = std::span(fem_.Volumes).first(fem_.Volumes.size() - 1);
    std::vector<Volume<T>*> operands;
    std::string text;
    std::vector<int> numbers;
    while (!AtRowEnd(stream_)) {
      numbers.clear();
      bool all = false;
      if (fem_.ReadNumberList(stream_, numbers, text, all)) {
        fem_.DescribeInvalidValue(text, "no válido");
        Refuse(head, "] con volumen", text);
      }
      // Asking for all the volumes adds them to whatever was listed before, so naming one first
      // and then all of them ends in the repeated volume error below.
      if (all)
        for (const auto& volume : earlier) numbers.push_back(volume->Number);
      for (const int wanted : numbers) {
        fem_.ReportReadProgress();
        const auto found =
            std::find_if(earlier.begin(), earlier.end(), [&](const auto& volume) { return volume->Number == wanted; });
        if (found == earlier.end()) Refuse(head, "] con volumen inexistente [", wanted, "]");
        operands.push_back(found->get());
      }
    }
    if (operands.size() < 2) Refuse(head, "] con menos de dos volúmenes");
    // Comparing pointers finds the same volume given twice anywhere in the row: in 1 2 1 the pair
    // 0 and 2 is refused.
    for (std::size_t i = 0; i < operands.size(); ++i)
      for (std::size_t j = i + 1; j < operands.size(); ++j)
        if (operands[i] == operands[j]) Refuse(head, "] con volumen repetido [", operands[i]->Number, "]");
    return [this, kind, operands] {
      if (kind == KindUnion)
        fem_.AddGeoVolumeUnion(number_, operands);
      else if (kind == KindDifference)
        fem_.AddGeoVolumeDifference(number_, operands);
      else
        fem_.AddGeoVolumeIntersection(number_, operands);
    };
  }

  std::function<void()> ReadFillet() {
    const char* head = "Error en datos: Volumen radio de acuerdo [";
    const int volume = ReadOperandVolume(head);
    if (AtRowEnd(stream_)) Refuse(head, "] sin línea definida");
    std::string text;
    std::vector<int> lines;
    bool all = false;
    if (fem_.ReadNumberList(stream_, lines, text, all)) {
      fem_.DescribeInvalidValue(text, "no válida");
      Refuse(head, "] con línea", text);
    }
    if (all)
      for (const auto& line : fem_.Lines) lines.push_back(line->Number);
    // The existence of the lines is checked while reading, so a wrong number is reported before
    // any Gmsh step is tried.
    for (const int line : lines) {
      fem_.ReportReadProgress();
      if (fem_.FindByNumber(fem_.Lines, line) == nullptr) Refuse(head, "] con línea inexistente [", line, "]");
    }
    if (AtRowEnd(stream_)) Refuse(head, "] sin radio definido");
    T radius = 0;
    if (!fem_.ReadFiniteValue(stream_, radius, text, "no válido")) Refuse(head, "] con radio", text);
    if (radius <= 0) Refuse(head, "] con radio no positivo [", radius, "]");
    if (!AtRowEnd(stream_)) Refuse(head, "] con número de parámetros excesivo");
    return [this, head, volume, lines, radius] {
      // Measured before the call because the build remakes the design entities. With a shortest
      // line of 1, a failed radius of 1.5 is reported as too large and one of 0.2 as a fillet that
      // could not be built.
      const T shortest = ShortestLine(lines);
      try {
        fem_.AddGeoFilletVolumes(number_, volume, lines, radius);
      } catch (const Raise& error) {
        // Gmsh says only that the fillet failed: a radius up to the shortest of its lines fits
        // those lines, so the failure is not that the radius is too large.
        if (error.message == "Error en datos: Volumen radio de acuerdo con radio demasiado grande") {
          if (radius >= shortest) Refuse(head, "] con radio demasiado grande [", radius, "]");
          Refuse(head, "] no construido con radio [", radius, "]");
        }
        if (error.message != "Error en datos: Volumen radio de acuerdo con línea no adecuada") throw;
        if (lines.size() == 1) Refuse(head, "] con línea no adecuada [", lines.front(), "]");
        Refuse(head, "] con línea no adecuada");
      }
    };
  }

  // Returns infinity when none of the numbers is found, so that no finite radius counts as too
  // large.
  T ShortestLine(const std::vector<int>& numbers) const {
    T shortest = std::numeric_limits<T>::infinity();
    for (const int number : numbers)
      if (const Line<T>* line = fem_.FindByNumber(fem_.Lines, number)) shortest = std::min(shortest, line->ComputeLength(1));
    return shortest;
  }

  Fem<T>& fem_;
  std::istream& stream_;
  const int number_;
};

// Reads instructions while the next token is a number or an expression. In the first reading the
// program builds each volume or restarts; in the second each one goes through GmshVolumeReader,
// and coherence is applied once after the last.
template <class T>
void Fem<T>::ReadVolumeInstructions(std::istream& stream, std::string& word) {
  if (GetDimension() == 2) throw Raise(ErrorCodeData, "Error en datos: Volumen en problema bidimensional");
  static const EntityWords words{"Volumen", "no válido", " no positivo [", " repetido ["};
  while (PeekToken(stream, true) & (TokenNumber | TokenExpression)) {
    const GmshInstructionMark mark = MarkGmshInstruction(stream);
    // Declared outside the try block because they are needed after it. The block covers just the
    // heading of the instruction, so errors in the definition do not pass through its handler.
    int number = 0;
    int kind = KindNone;
    try {
      number = ReadEntityNumber(stream, words, Volumes);
      if (AtRowEnd(stream)) throw Raise(ErrorCodeData, "Error en datos: Volumen [", number, "] sin tipo definido");
      ReadWord(stream, word, false);
      kind = FindVolumeKind(word, SecondPass);
      if (kind == KindNone)
        throw Raise(ErrorCodeData, "Error en datos: Volumen [", number, "] con tipo no válido [", word, "]");
    } catch (const Raise&) {
      // The model shown is the one built so far, made conformal.
      if (SecondPass) ApplyGmshCoherence();
      throw;
    }
    if (SecondPass) {
      GmshVolumeReader<T>(*this, stream, number).Read(kind, mark);
      continue;
    }
    // Tested before anything is added to Volumes. The return is essential: the stream has been
    // handed over for a new reading, and going on with this loop would read it with the first
    // reading's rules.
    if (kVolumeKinds[kind].FirstPass == FirstPassRestarts) {
      RestartReadingWithGmsh(stream);
      return;
    }
    if (kind == KindFree)
      throw Raise(ErrorCodeData, "Error en datos: Volumen [", number, "] con mallador libre (no implementado)");
    // What is left at this point is a mapped volume, a block or an extrusion, and the program's
    // own mesh of them is a mapped one, so one class serves all three.
    Volumes.push_back(std::make_unique<VolumeMapped<T>>());
    Volume<T>& volume = *Volumes.back();
    volume.Number = number;
    DefineNewest(Volumes, [&] {
      switch (kind) {
        case KindMapped:
          ReadMappedVolume(stream, volume);
          break;
        case KindBlock: {
          // Six values are guaranteed on return, so the split into corner and dimensions below
          // stays within the vector.
          const std::vector<T> values = ReadVolumeBlock(stream, number);
          volume.IdenticalElements = true;
          CreateVolumeBlock({values.begin(), values.begin() + 3}, {values.begin() + 3, values.end()});
          break;
        }
        // The extrusion, the last of the kinds that the first reading builds.
        default:
          ReadVolumeExtrusion(stream, volume);
          break;
      }
    });
  }
  if (SecondPass) ApplyGmshCoherence();
}

// Takes areas from the whole row, links them to the volume and checks them one at a time. The
// total is checked only at the end, since lists and requests for all areas can be mixed in one
// row.
template <class T>
void Fem<T>::ReadMappedVolume(std::istream& stream, Volume<T>& volume) {
  const int number = volume.Number;
  std::string text;
  std::vector<int> numbers;
  while (!AtRowEnd(stream)) {
    numbers.clear();
    bool all = false;
    if (ReadNumberList(stream, numbers, text, all)) {
      DescribeInvalidValue(text, "no válida");
      throw Raise(ErrorCodeData, "Error en datos: Volumen [", number, "] con área", text);
    }
    if (all)
      for (const auto& area : Areas) numbers.push_back(area->Number);
    for (const int areaNumber : numbers) {
      ReportReadProgress();
      Area<T>* area = FindByNumber(Areas, areaNumber);
      if (area == nullptr)
        throw Raise(ErrorCodeData, "Error en datos: Volumen [", number, "] con área inexistente [", areaNumber, "]");
      // This must precede the change of OnContour: an area counted twice for the same volume would
      // flip back as if two volumes shared it.
      if (std::find(volume.Areas.begin(), volume.Areas.end(), area) != volume.Areas.end())
        throw Raise(ErrorCodeData, "Error en datos: Volumen [", number, "] con área repetida [", areaNumber, "]");
      volume.Areas.push_back(area);
      if (area->MeshKind != AreaMeshMapped)
        throw Raise(ErrorCodeData, "Error en datos: Volumen mapeado [", number, "] con área no mapeada [", areaNumber,
                    "]");
      // Twice taken, a face lies between two volumes: off the solid's boundary.
      area->OnContour = !area->OnContour;
    }
  }
  const int count = static_cast<int>(volume.Areas.size());
  // Four or five areas pass this test and fail the next one, which gives them a separate message
  // saying that the case is not implemented.
  if (count < 4 || count > 6)
    throw Raise(ErrorCodeData, "Error en datos: Volumen mapeado [", number, "] con número de áreas incorrecto [", count,
                "] (deben ser de cuatro a seis)");
  if (count != 6)
    throw Raise(ErrorCodeData, "Error en datos: Volumen mapeado [", number, "] con número de áreas no permitido [",
                count, "] (no implementado)");
  // One line that is not polynomial, such as an arc, is enough to clear the flag of its area. The
  // flags are settled before the volume prepares its geometry.
  for (Area<T>* area : volume.Areas)
    if (std::any_of(area->Lines.begin(), area->Lines.end(),
                    [](const Line<T>* line) { return line->Type != LineTypePolynomial; }))
      area->PolynomialLines = false;
  volume.PrepareGeometry(1);
}

// Reads values up to the end of the row and leaves their number to the caller; an empty row gives
// an empty vector. A bad value raises head, number, what and the description in that order, so
// what has to begin by closing the bracket opened in head.
template <class T>
std::vector<T> Fem<T>::ReadVolumeParameters(std::istream& stream, const char* head, int number, const char* what,
                                            const char* defaultWords) {
  std::vector<T> values;
  std::string text;
  while (!AtRowEnd(stream)) {
    T value = 0;
    if (!ReadFiniteValue(stream, value, text, defaultWords)) throw Raise(ErrorCodeData, head, number, what, text);
    values.push_back(value);
  }
  return values;
}

// Used in both readings, so a block obeys the same limits whether the program or Gmsh builds it.
template <class T>
std::vector<T> Fem<T>::ReadVolumeBlock(std::istream& stream, int number) {
  const char* head = "Error en datos: Volumen bloque [";
  const std::vector<T> values = ReadVolumeParameters(stream, head, number);
  if (values.size() != 6)
    throw Raise(ErrorCodeData, head, number, "] con número de parámetros no válido [", values.size(),
                "] (deben ser seis)");
  // Only the dimensions, positions 3 to 5, are limited; the corner may have any coordinates.
  // Negating the comparison also refuses a value that does not compare at all.
  for (std::size_t i = 3; i < 6; ++i)
    if (!(values[i] >= T(0.000001)))
      throw Raise(ErrorCodeData, head, number, "] con alguna dimensión no positiva [", values[i], "]");
  return values;
}

// Consumes just the area number, leaving the rest of the row to the caller, since the two readings
// expect different values there. The area returned is still owned by the model.
template <class T>
Area<T>& Fem<T>::ReadVolumeExtrusionBase(std::istream& stream, int number) {
  const char* head = "Error en datos: Volumen extrusión [";
  if (AtRowEnd(stream)) throw Raise(ErrorCodeData, head, number, "] sin área definida");
  std::string text;
  int areaNumber = 0;
  if (!ReadRecordNumber(stream, text, &areaNumber)) {
    DescribeInvalidValue(text, "no válida");
    throw Raise(ErrorCodeData, head, number, "] con área", text);
  }
  Area<T>* base = FindByNumber(Areas, areaNumber);
  if (base == nullptr) throw Raise(ErrorCodeData, head, number, "] con área inexistente [", areaNumber, "]");
  // In the first reading the base must have a mapped mesh and becomes the first area of the newest
  // volume, which therefore has to be in Volumes already. The second reading needs neither, as
  // Gmsh makes the volume from the tag.
  if (!SecondPass) {
    if (base->MeshKind != AreaMeshMapped)
      throw Raise(ErrorCodeData, head, number, "] con área no mapeada [", areaNumber, "] (no implementado)");
    Volumes.back()->Areas.push_back(base);
  }
  // Flipped and not simply cleared, so that an area already taken by one volume changes state
  // again when a second is swept from it.
  base->OnContour = !base->OnContour;
  base->PrepareGeometry(0);
  return *base;
}

template <class T>
void Fem<T>::ReadVolumeExtrusion(std::istream& stream, Volume<T>& volume) {
  const char* head = "Error en datos: Volumen extrusión [";
  const int number = volume.Number;
  Area<T>& base = ReadVolumeExtrusionBase(stream, number);
  const std::vector<T> values = ReadVolumeParameters(stream, head, number);
  if (values.empty()) throw Raise(ErrorCodeData, head, number, "] sin línea definida");
  if (values.size() > 1) throw Raise(ErrorCodeData, head, number, "] con más de una línea definida");
  const T value = values.front();
  if (!IsWhole(value)) throw Raise(ErrorCodeData, head, number, "] con número de línea no entero");
  Line<T>* path = FindByNumber(Lines, static_cast<int>(std::round(value)));
  if (path == nullptr) throw Raise(ErrorCodeData, head, number, "] con línea inexistente [", value, "]");
  const auto curved = [](const Line<T>* line) { return line->Type != LineTypePolynomial; };
  // The flag is cleared when either the path or an edge of the base is curved, and this is done
  // before the sweep is created from the base.
  if (curved(path) || std::any_of(base.Lines.begin(), base.Lines.end(), curved)) base.PolynomialLines = false;
  CreateVolumeExtrusionAlongLine(base, *path);
}

// GmshVolumeReader needs no entry of its own, because instantiating ReadVolumeInstructions
// instantiates it for the same type.
template void Fem<double>::ReadVolumeInstructions(std::istream&, std::string&);
template void Fem<double>::ReadMappedVolume(std::istream&, Volume<double>&);
template std::vector<double> Fem<double>::ReadVolumeParameters(std::istream&, const char*, int, const char*,
                                                                 const char*);
template std::vector<double> Fem<double>::ReadVolumeBlock(std::istream&, int);
template Area<double>& Fem<double>::ReadVolumeExtrusionBase(std::istream&, int);
template void Fem<double>::ReadVolumeExtrusion(std::istream&, Volume<double>&);

}  // namespace talu
