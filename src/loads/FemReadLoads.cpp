// The loads reader: the sections of point and node loads, and the routing of every other load
// section to its reader.
#include <cmath>
#include <vector>

#include "base/DataStream.h"
#include "base/Error.h"
#include "geometry/Point.h"
#include "loads/LoadArea.h"
#include "loads/LoadBody.h"
#include "loads/LoadElementFace.h"
#include "loads/LoadLine.h"
#include "loads/LoadRowFrame.h"
#include "model/Fem.h"
#include "model/KeywordRecognition.h"

namespace talu {

namespace {

using Raise = Error<std::string>;

// The order of these values matters: ReadLoads subtracts the first value of a run to get the
// section for the area and body readers. SectionAreaCentrifugal - SectionAreaVolumetric is 2,
// which is BodyLoadCentrifugal. Inserting or moving a value inside a run without changing the
// matching enum would send rows to the wrong kind of load.
enum LoadSectionKind : int {
  SectionPointsGlobal,
  SectionNodesGlobal,
  SectionPointsLocal,
  SectionNodesLocal,
  SectionLineThermal,
  SectionLineLackOfFit,
  SectionLineGlobal,
  SectionLineLocal,
  SectionAreaGlobal,  // the area sections in the order of AreaLoadSection
  SectionAreaLocal,
  SectionAreaHydrostatic,
  SectionAreaCircumferential,
  SectionAreaVolumetric,  // the body-load sections in the order of BodyLoadSection, areas then elements
  SectionAreaThermal,
  SectionAreaCentrifugal,
  SectionElementVolumetric,
  SectionElementThermal,
  SectionElementCentrifugal,
  SectionVolumeVolumetric,
  SectionVolumeThermal,
  SectionGravity,
  SectionElementFaces,
};

struct LoadSection {
  const char* Keyword;
  bool SecondPass;  // also recognised in the second reading, through Gmsh: its entities exist there, its nodes and elements not yet
  LoadSectionKind Kind;
};

// The rows need not follow the order of the enum, since each carries its Kind. They are tried from
// the top, and the first keyword that matches decides.
const LoadSection kLoadSections[] = {
    {"CARGAS_GLOBALES_PUNTOS", true, SectionPointsGlobal},
    {"CARGAS_GLOBALES_NODOS", false, SectionNodesGlobal},
    {"CARGAS_LOCALES_PUNTOS", false, SectionPointsLocal},
    {"CARGAS_LOCALES_NODOS", false, SectionNodesLocal},
    {"CARGAS_TÉRMICAS_LÍNEAS", false, SectionLineThermal},
    {"CARGAS_AJUSTE_LÍNEAS", false, SectionLineLackOfFit},
    {"CARGAS_GLOBALES_LÍNEAS", true, SectionLineGlobal},
    {"CARGAS_LOCALES_LÍNEAS", true, SectionLineLocal},
    {"CARGAS_GLOBALES_ÁREAS", true, SectionAreaGlobal},
    {"CARGAS_LOCALES_ÁREAS", true, SectionAreaLocal},
    {"CARGAS_HIDROSTÁTICAS_ÁREAS", true, SectionAreaHydrostatic},
    {"CARGAS_CIRCUNFERENCIALES_ÁREAS", true, SectionAreaCircumferential},
    {"CARGAS_TÉRMICAS_ÁREAS", true, SectionAreaThermal},
    {"CARGAS_TÉRMICAS_ELEMENTOS", false, SectionElementThermal},
    {"CARGAS_CENTRÍFUGAS_ÁREAS", true, SectionAreaCentrifugal},
    {"CARGAS_CENTRÍFUGAS_ELEMENTOS", false, SectionElementCentrifugal},
    {"CARGAS_VOLUMÉTRICAS_ÁREAS", true, SectionAreaVolumetric},
    {"CARGAS_VOLUMÉTRICAS_ELEMENTOS", false, SectionElementVolumetric},
    {"CARGAS_TÉRMICAS_VOLÚMENES", true, SectionVolumeThermal},
    {"CARGAS_VOLUMÉTRICAS_VOLÚMENES", true, SectionVolumeVolumetric},
    {"CARGAS_GRAVITATORIAS", true, SectionGravity},
    {"CARGAS_SUPERFICIALES_ELEMENTOS", false, SectionElementFaces},
};

// Concentrated loads of points and nodes; a local row is turned into global components and added
// to what earlier rows of the point and state gave.
template <class T>
class PointLoadReader {
 public:
  // texts_ is built from value_ and word_, which works because members are initialised in the
  // order of their declaration and those two are declared earlier.
  PointLoadReader(Fem<T>& fem, std::istream& stream, bool nodes, bool local)
      : fem_(fem), stream_(stream), local_(local), word_(nodes ? "nodo" : "punto"),
        value_(local ? "Error en datos: Carga local" : "Error en datos: Carga global"),
        texts_{value_ + " en " + word_, "no válida", "no válida", " sin valores definidos", false} {}

  // Reads one row's components into the slot of the given state, checks their number against the
  // point's degrees of freedom and, for a local row, turns the first two into global components.
  // The slot ends up holding global components only, which lets global and local rows of the same
  // point and state add up.
  void Read(Point<T>& point, int state) {
    const int number = point.Number;
    if (point.Loads.size() < static_cast<std::size_t>(state) + 1) point.Loads.resize(state + 1);
    std::vector<T>& values = point.Loads[state];
    // A local row overwrites the slot while it is being read, so the earlier sum is copied first.
    // Two zeros are enough for a fresh slot: the rotation needs two places, and the loop over
    // further components stops at the length of this copy.
    const std::vector<T> earlier = values.empty() ? std::vector<T>{0, 0} : values;
    // The values go into the slot before they are checked, so any failure empties it before the
    // error travels on. That also drops what earlier rows had put there.
    try {
      ReadComponents(number, values);
      if (fem_.IsFieldProblem()) throw Raise(ErrorCodeData, texts_.Entity, " [", number, "] en un problema de campos");
      if (!fem_.HasAssignedElements())
        throw Raise(ErrorCodeData, texts_.Entity, " [", number, "]", NoElementKindYet);
      const int dofs = fem_.GetPointDofCount(&point);
      if (dofs == 0) throw Raise(ErrorCodeData, texts_.Entity, " [", number, "] que no forma parte del modelo");
      const auto count = static_cast<std::size_t>(dofs);
      // A local row carries one value more than the point has degrees of freedom, the angle. With
      // 2 degrees of freedom it needs 3 values; finding exactly 2 is reported as a missing angle
      // rather than as a wrong count.
      if (local_ && values.size() == count)
        throw Raise(ErrorCodeData, texts_.Entity, " [", number, "] sin ángulo del sistema local definido");
      if (values.size() != (local_ ? count + 1 : count))
        throw Raise(ErrorCodeData, texts_.Entity, " [", number, "] con número de componentes incorrecto");
    } catch (...) {
      values.clear();
      throw;
    }
    if (!local_) return;
    // The angle, in radians as std::cos takes it, is the last value and is removed so that the
    // slot keeps one value per degree of freedom. Local components (10, 0) at an angle of pi/2
    // become (0, 10), up to rounding, before the earlier sum is added.
    const T angle = values.back();
    values.pop_back();
    const T c = std::cos(angle);
    const T s = std::sin(angle);
    // Both components are copied before either is written, because each result needs both of them.
    const T x = values.at(0);
    const T y = values.at(1);
    values[0] = c * x - s * y + earlier[0];
    values[1] = s * x + c * y + earlier[1];
    // A moment is the same in every system of the plane: it adds up like the forces.
    for (std::size_t k = 2; k < values.size() && k < earlier.size(); ++k) values[k] += earlier[k];
  }

  const LoadRowTexts& Texts() const { return texts_; }

 private:
  void ReadComponents(int number, std::vector<T>& values) {
    std::string text;
    for (std::size_t i = 0; !AtRowEnd(stream_); ++i) {
      // The slot grows as values arrive, so a row longer than expected is read in full and then
      // refused by the count check in Read.
      if (values.size() <= i) values.push_back(0);
      T value = 0;
      if (!(fem_.ReadValueOnce(stream_, &value, text, true, false) & (ValueKindNumber | ValueKindParametric))) {
        fem_.DescribeInvalidValue(text, "no válida");
        throw Raise(ErrorCodeData, value_, text, " en ", word_, " [", number, "]");
      }
      // A global value is added straight to the sum: rows "10 0" and "5 2" leave 15 and 2. A local
      // one replaces what is there, because it must be rotated before it can be added.
      values[i] = local_ ? value : values[i] + value;
    }
  }

  Fem<T>& fem_;
  std::istream& stream_;
  bool local_;
  std::string word_;
  std::string value_;
  // Must stay declared after word_ and value_, from which the constructor builds it.
  LoadRowTexts texts_;
};

}  // namespace

// Returns true once a section has been read and false when the word is no load keyword for the
// current pass; errors in the data leave as exceptions.
template <class T>
bool Fem<T>::ReadLoads(std::istream& stream, std::string& word) {
  for (const LoadSection& section : kLoadSections) {
    // In the second pass a section not marked for it is not even compared, so its keyword makes
    // this function return false.
    if (SecondPass && !section.SecondPass) continue;
    if (!MatchKeyword(word, section.Keyword)) continue;
    switch (section.Kind) {
      case SectionPointsGlobal:
      case SectionNodesGlobal:
      case SectionPointsLocal:
      case SectionNodesLocal: {
        const bool nodes = section.Kind == SectionNodesGlobal || section.Kind == SectionNodesLocal;
        const bool local = section.Kind == SectionPointsLocal || section.Kind == SectionNodesLocal;
        OpenModelSection(nodes);
        // The local system is given by a single angle in the plane, so the section is refused
        // before any row is read when the model has three dimensions.
        if (local && GetDimension() == 3)
          throw Raise(ErrorCodeData, "Error en datos: Cargas locales en ", nodes ? "nodo" : "punto",
                      "s en problema tridimensional (no implementado)");
        PointLoadReader<T> reader(*this, stream, nodes, local);
        // Points and nodes are both looked up in Points; the nodes flag affects only how the
        // section is opened and how errors name the entity.
        ReadLoadRows<T, Point<T>>(*this, stream, Points, reader.Texts(), nullptr,
                                  [&](Point<T>& point, int state) { reader.Read(point, state); });
        return true;
      }
      case SectionLineThermal:
        ReadLineLoadSection(*this, stream, LineLoadThermal);
        return true;
      case SectionLineLackOfFit:
        ReadLineLoadSection(*this, stream, LineLoadLackOfFit);
        return true;
      case SectionLineGlobal:
        // In a field a line load is a flux across the line: global and local mean the same.
        ReadLineLoadSection(*this, stream, IsFieldProblem() ? LineLoadLocal : LineLoadGlobal);
        return true;
      case SectionLineLocal:
        ReadLineLoadSection(*this, stream, LineLoadLocal);
        return true;
      case SectionAreaGlobal:
      case SectionAreaLocal:
      case SectionAreaHydrostatic:
      case SectionAreaCircumferential:
        // SectionAreaHydrostatic - SectionAreaGlobal is 2, the value of AreaLoadHydrostatic.
        ReadAreaLoadSection(*this, stream, static_cast<AreaLoadSection>(section.Kind - SectionAreaGlobal));
        return true;
      case SectionAreaVolumetric:
      case SectionAreaThermal:
      case SectionAreaCentrifugal:
        ReadBodyLoadSection(*this, stream, static_cast<BodyLoadSection>(section.Kind - SectionAreaVolumetric),
                            BodyLoadAreas);
        return true;
      case SectionElementVolumetric:
      case SectionElementThermal:
      case SectionElementCentrifugal:
        // The element run has its own base, so SectionElementThermal gives 1, BodyLoadThermal,
        // just as SectionAreaThermal does from the area base.
        ReadBodyLoadSection(*this, stream, static_cast<BodyLoadSection>(section.Kind - SectionElementVolumetric),
                            BodyLoadElements);
        return true;
      case SectionVolumeVolumetric:
        // Volumes have no centrifugal section and so no full run to subtract from; their two kinds
        // are named directly.
        ReadBodyLoadSection(*this, stream, BodyLoadVolumetric, BodyLoadVolumes);
        return true;
      case SectionVolumeThermal:
        ReadBodyLoadSection(*this, stream, BodyLoadThermal, BodyLoadVolumes);
        return true;
      case SectionGravity:
        ReadGravitySection(*this, stream);
        return true;
      case SectionElementFaces:
        ReadElementFaceLoadSection(*this, stream);
        return true;
    }
  }
  return false;
}

template bool Fem<double>::ReadLoads(std::istream&, std::string&);

}  // namespace talu
