// The surface-load sections of areas: the texts of each section, then one reader for the rows
// of a type and components (global and local loads) and one for each of the two loads of their
// own (hydrostatic, circumferential).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/DataStream.h"
#include "base/Error.h"
#include "geometry/Area.h"
#include "geometry/AreaMapped.h"
#include "geometry/Line.h"
#include "loads/LoadArea.h"
#include "loads/LoadRowFrame.h"
#include "model/KeywordRecognition.h"

namespace talu {

namespace {

using Raise = Error<std::string>;

struct AreaLoadTexts {
  const char* Entity;  // the prefix of the row messages, up to the area number
  const char* Plane;   // the refusal of the section in a two-dimensional problem
  const char* Field;   // the refusal of the section in a field problem, tested at the keyword
  const char* NoValues;
  bool CountBeforeValues;
};

// By section, in the order of AreaLoadSection.
const AreaLoadTexts kAreaLoadTexts[] = {
    {"Error en datos: Carga global en área", "Error en datos: Cargas globales en áreas en problema bidimensional",
     nullptr, " sin tipo definido", true},
    {"Error en datos: Carga local en área", "Error en datos: Cargas locales en áreas en problema bidimensional",
     nullptr, " sin tipo definido", true},
    {"Error en datos: Carga hidrostática en área",
     "Error en datos: Cargas hidrostáticas en áreas en problema bidimensional",
     "Error en datos: Carga hidrostática en áreas en un problema de campos", " sin valor definido", false},
    {"Error en datos: Carga circunferencial en área",
     "Error en datos: Cargas circunferenciales en áreas en problema bidimensional",
     "Error en datos: Carga circunferencial en áreas en un problema de campos", " sin tipo definido", true},
};

constexpr double kNegligible = 1e-6;

// A surface load's rows share the area's entry for the state: on failure it is left empty.
template <class T, class Read>
void EmptiedOnFailure(std::vector<T>& entry, Read read) {
  try {
    read();
  } catch (...) {
    entry.clear();
    throw;
  }
}

// The rows of one area section: the type column, the values and the checks that tie them to the
// area's geometry, state by state.
template <class T>
class AreaLoadReader {
 public:
  AreaLoadReader(Fem<T>& fem, std::istream& stream, AreaLoadSection section)
      : fem_(fem), stream_(stream), section_(section), entity_(kAreaLoadTexts[section].Entity) {}

  void Read(Area<T>& area, int state) {
    const auto s = static_cast<std::size_t>(state);
    switch (section_) {
      case AreaLoadGlobal:
      case AreaLoadLocal:
        ReadSurfaceLoad(area, s, section_ == AreaLoadLocal);
        return;
      case AreaLoadHydrostatic:
        ReadHydrostaticLoad(area, s);
        return;
      case AreaLoadCircumferential:
        ReadCircumferentialLoad(area, s);
        return;
    }
  }

 private:
  template <class... Pieces>
  [[noreturn]] void Refuse(int number, const Pieces&... rest) const {
    throw Raise(ErrorCodeData, entity_, " [", number, "]", rest...);
  }

  // Only "UNIFORME" among the distributions; then at least one value must follow.
  void ReadUniformType(int number) {
    std::string word;
    fem_.ReadWord(stream_, word, false);
    if (!MatchKeyword(word, "UNIFORME")) Refuse(number, " con tipo no válido [", word, "]");
    if (AtRowEnd(stream_)) Refuse(number, " sin valores definidos");
  }

  template <class... After>
  T ReadValue(const char* defaultWords, const std::string& before, const After&... after) {
    return ReadRowValue(fem_, stream_, defaultWords, before, after...);
  }

  std::size_t CheckModelPart(const Area<T>& area) const {
    if (!fem_.HasAssignedElements()) Refuse(area.Number, NoElementKindYet);
    const int dofs = fem_.GetAreaDofCount(&area);
    if (dofs == 0) Refuse(area.Number, " que no forma parte del modelo");
    return static_cast<std::size_t>(dofs);
  }

  // The previous entry of the state, the entry itself emptied for the row's values.
  template <class Rows>
  static std::vector<T> TakeEntry(Rows& rows, std::size_t s) {
    if (rows.size() < s + 1) rows.resize(s + 1);
    std::vector<T> previous;
    previous.swap(rows[s]);
    return previous;
  }

  void ReadSurfaceLoad(Area<T>& area, std::size_t s, bool local) {
    const int number = area.Number;
    ReadUniformType(number);
    auto& rows = local ? area.LocalLoads : area.GlobalLoads;
    const std::vector<T> previous = TakeEntry(rows, s);
    std::vector<T>& values = rows[s];
    const std::string kind = local ? "Error en datos: Carga local" : "Error en datos: Carga global";
    std::size_t dofs = 0;
    EmptiedOnFailure(values, [&] {
      while (!AtRowEnd(stream_)) values.push_back(ReadValue("no válida", kind, " en área [", number, "]"));
      if (!local && fem_.IsFieldProblem()) Refuse(number, " en un problema de campos");
      dofs = CheckModelPart(area);
      const std::size_t c = values.size();
      const bool partial = area.CollectEdgePositions && c > dofs;
      if (partial ? c != dofs + 4 : c != (local ? dofs : static_cast<std::size_t>(fem_.GetDimension())))
        Refuse(number, " con número de componentes incorrecto");
      if (partial) CheckDistances(area, values, dofs);
      if (local)
        RefuseTangentialOnDoubleCurvature(area, values, dofs);
      else
        CheckDirection(area, values, dofs);
    });
    // Whole-area rows of a state add up; a partial row, or one after it, stands alone.
    if (previous.size() == dofs && values.size() == dofs)
      for (std::size_t k = 0; k < values.size(); ++k) values[k] += previous[k];
  }

  // The distances of a partial row, each pair along its line, up to the line's length to 0.999.
  void CheckDistances(const Area<T>& area, const std::vector<T>& values, std::size_t dofs) const {
    for (std::size_t k = 0; k < 2; ++k) {
      const T reach = area.Lines.at(k)->ComputeLength(T(0.999));
      const T initial = values[dofs + 2 * k], final = values[dofs + 2 * k + 1];
      if (initial < 0 || initial > reach) Refuse(area.Number, " con distancia inicial incorrecta [", initial, "]");
      if (final < 0 || final > reach) Refuse(area.Number, " con distancia final incorrecta [", final, "]");
      if (initial + final > reach)
        Refuse(area.Number, " con distancias incorrectas [", initial, " y ", final, "]");
    }
  }

  // A global component acts per unit of the area's projection across its axis: on a plane area in
  // a coordinate plane the load must cross the plane, and the projection must be one-to-one.
  void CheckDirection(Area<T>& area, const std::vector<T>& values, std::size_t dofs) const {
    const int number = area.Number;
    std::vector<T> normal;
    area.ComputeNormal(0, 0, normal, {}, false, -1);
    normal.resize(3, T(0));
    if (area.MeshKind == AreaMeshMapped)
      if (auto* mapped = dynamic_cast<AreaMapped<T>*>(&area)) mapped->FindCoordinatePlane();
    const bool anyComponent = std::any_of(values.begin(), values.begin() + 3, [](T p) { return p != 0; });
    if (area.CoordinatePlane >= 0) {
      T across = 0;
      for (std::size_t k = 0; k < 3; ++k) across += values[k] * normal[k];
      if (std::fabs(across) < kNegligible && (values.size() == 3 || anyComponent))
        Refuse(number, " con dirección paralela al área");
    }
    const bool somewhere = values.size() == dofs + 4 &&
                           std::any_of(values.begin() + static_cast<std::ptrdiff_t>(dofs), values.end(),
                                       [](T d) { return d > 0; });
    if (area.MeshKind != AreaMeshMapped && area.CoordinatePlane < 0 && somewhere)
      throw Raise(ErrorCodeData, "Error en datos: Área no mapeada [", number,
                  "] con carga global no aplicada a toda la superficie (no implementado)");
    const auto at = std::find_if(fem_.Areas.begin(), fem_.Areas.end(), [&](const auto& a) { return a.get() == &area; });
    const int position = static_cast<int>(at - fem_.Areas.begin());
    for (int axis = 0; axis < 3; ++axis)
      if (std::fabs(values[static_cast<std::size_t>(axis)]) > kNegligible && !fem_.IsSurfaceNormalUniform(position, axis))
        Refuse(number, " sin proyección única sobre el plano normal a su dirección (use una carga local o divida el área)");
  }

  void RefuseTangentialOnDoubleCurvature(const Area<T>& area, const std::vector<T>& values, std::size_t dofs) const {
    if (area.Curvature != 2) return;
    for (std::size_t k = 0; k < 2 && k < dofs; ++k)
      if (std::fabs(values[k]) > kNegligible)
        throw Raise(ErrorCodeData, "Error en datos: Carga local tangencial en área [", area.Number,
                    "] con doble curvatura (no implementado)");
  }

  // The later row of an area and state replaces the earlier one.
  void ReadHydrostaticLoad(Area<T>& area, std::size_t s) {
    const int number = area.Number;
    if (area.HydrostaticLoads.size() < s + 1) area.HydrostaticLoads.resize(s + 1, T(0));
    area.HydrostaticLoads[s] = ReadValue("no válido", entity_ + " [" + std::to_string(number) + "] con valor");
    if (!AtRowEnd(stream_)) Refuse(number, " con más de un valor definido");
  }

  // pc and the axis direction; rows of an area and state add up, axis included.
  void ReadCircumferentialLoad(Area<T>& area, std::size_t s) {
    const int number = area.Number;
    ReadUniformType(number);
    const std::vector<T> previous = TakeEntry(area.CircumferentialLoads, s);
    std::vector<T>& values = area.CircumferentialLoads[s];
    EmptiedOnFailure(values, [&] {
      while (!AtRowEnd(stream_))
        values.push_back(values.empty()
                             ? ReadValue("no válido", "Error en datos: Carga circunferencial con valor", " en área [",
                                         number, "]")
                             : ReadValue("no válida", "Error en datos: Carga circunferencial con dirección de eje",
                                         " en área [", number, "]"));
      CheckModelPart(area);
      if (values.size() != 4) Refuse(number, " con número de componentes incorrecto");
      if (previous.size() == 4)
        for (std::size_t k = 0; k < 4; ++k) values[k] += previous[k];
      if (std::hypot(values[1], values[2], values[3]) < kNegligible)
        Refuse(number, " con dirección de eje no válida [0, 0, 0]");
    });
  }

  Fem<T>& fem_;
  std::istream& stream_;
  AreaLoadSection section_;
  std::string entity_;
};

}  // namespace

template <class T>
void ReadAreaLoadSection(Fem<T>& fem, std::istream& stream, AreaLoadSection section) {
  const AreaLoadTexts& texts = kAreaLoadTexts[section];
  fem.OpenModelSection(false);
  if (fem.GetDimension() == 2) throw Raise(ErrorCodeData, texts.Plane);
  if (texts.Field != nullptr && fem.IsFieldProblem()) throw Raise(ErrorCodeData, texts.Field);
  const LoadRowTexts frame{texts.Entity, "no válida", "no válido", texts.NoValues, texts.CountBeforeValues};
  AreaLoadReader<T> reader(fem, stream, section);
  ReadLoadRows<T, Area<T>>(
      fem, stream, fem.Areas, frame,
      [&](Area<T>& area) {
        // An area between two volumes is inside the body: no surface load reaches it.
        if (!area.OnContour) throw Raise(ErrorCodeData, texts.Entity, " [", area.Number, "] que no forma parte del contorno");
      },
      [&](Area<T>& area, int state) { reader.Read(area, state); });
}

template void ReadAreaLoadSection(Fem<double>&, std::istream&, AreaLoadSection);

}  // namespace talu
