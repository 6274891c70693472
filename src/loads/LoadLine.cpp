/*
 * Reads the load sections of lines and stores each load in the line itself, under its state.
 * Thermal and lack-of-fit rows add one number to a per-state sum on bars. The other rows start
 * with a distribution word and fill a free slot of the line's point or distributed loads, global
 * or local. ReadLoadRows drives both paths, handing each line and state to a callback. Values are
 * stored before most checks run, so an error can leave a partly filled entry behind.
 */
#include "loads/LoadLine.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/DataStream.h"
#include "base/Error.h"
#include "elements/ElementKinds.h"
#include "elements/Material.h"
#include "geometry/Line.h"
#include "loads/LoadRowFrame.h"
#include "model/KeywordRecognition.h"

namespace talu {

namespace {

using Raise = Error<std::string>;

// The spacing of doubles just above 1. Coordinate differences no larger than this count as zero
// when the direction of a chord is taken.
constexpr double kSignTolerance = 2.220446049250313e-16;

// Thermal increments and lacks of fit: one value per line and state, summed over the rows.
template <class T>
void ReadBarStrainLoad(Fem<T>& fem, std::istream& stream, Line<T>& line, int state, bool thermal,
                       const std::string& q) {
  const int number = line.Number;
  std::vector<T>& stored = thermal ? line.TemperatureIncrements : line.LacksOfFit;
  // The vector is indexed by state and grows on demand; new places start at zero, so the sum below
  // works for the first row too.
  if (stored.size() < static_cast<std::size_t>(state) + 1) stored.resize(state + 1, 0);
  const std::string invalid = q + " [" + std::to_string(number) + (thermal ? "] con incremento de temperatura"
                                                                           : "] con falta de ajuste");
  // Rows for the same line and state accumulate: increments of 20 and 15 leave 35.
  stored[state] += ReadRowValue(fem, stream, thermal ? "no válido" : "no válida", invalid);
  if (!AtRowEnd(stream)) throw Raise(ErrorCodeData, q, " [", number, "] con más de un valor definido");
  if (fem.IsFieldProblem()) throw Raise(ErrorCodeData, q, " [", number, "] en un problema de campos");
  if (!IsBar(line.ElementKind)) throw Raise(ErrorCodeData, q, " [", number, "] sin barras");
  // A lack of fit needs nothing more, whereas a temperature increment also requires a material
  // with an expansion coefficient.
  if (!thermal) return;
  if (line.Material == nullptr) throw Raise(ErrorCodeData, q, " [", number, "] sin material definido");
  if (Material<T>::IsUnset(line.Material->Expansion))
    throw Raise(ErrorCodeData, q, " [", number, "] con material [", line.Material->Number,
                "] sin coeficiente de dilatación térmica definido");
}

// Point and distributed loads of one line and state, global or in the line's axes.
template <class T>
class LineLoadReader {
 public:
  LineLoadReader(Fem<T>& fem, std::istream& stream, bool local)
      : fem_(fem), stream_(stream), local_(local), kind_(local ? "local" : "global") {}

  void Read(Line<T>& line, int state) {
    std::string word;
    fem_.ReadWord(stream_, word, false);
    // The number found is more than a label: for the distributed kinds it is also how many values
    // each component takes, 1 for uniform, 2 for trapezoidal and 3 for parabolic, and it is passed
    // on as such.
    const int distribution = MatchLoadDistribution(word);
    if (distribution < 0)
      throw Raise(ErrorCodeData, "Error en datos: Carga ", kind_, " en línea [", line.Number, "] con tipo no válido [",
                  word, "]");
    if (distribution == LoadDistributionPoint)
      ReadPointLoad(line, state);
    else
      ReadDistributedLoad(line, state, distribution);
  }

 private:
  template <class Slot>
  Slot& TakeSlot(std::vector<std::vector<Slot>>& list, const Line<T>& line, int state, const char* what,
                 std::size_t reserve) {
    Slot* free = FreeLineLoadSlot(list, state, reserve);
    // A null result means that the state has no free slot left on this line. The message forms its
    // plural by adding "es" to kind_, giving "globales" or "locales".
    if (free == nullptr)
      throw Raise(ErrorCodeData, "Error en datos: Línea [", line.Number, "] con más de ", LineLoadSlots, " cargas ",
                  kind_, "es ", what);
    return *free;
  }

  // Always throws, and callers count on not getting control back. The text in rest must begin with
  // the bracket that closes the line number.
  void RaiseLoad(const char* what, int number, const std::string& rest) const {
    throw Raise(ErrorCodeData, "Error en datos: Carga ", kind_, " ", what, " en línea [", number, rest);
  }

  void CheckModel(const char* what, int number) const {
    if (!fem_.HasAssignedElements())
      RaiseLoad(what, number, std::string("]") + NoElementKindYet);
  }

  void CheckBarKind(const char* what, const Line<T>& line) const {
    if (IsSpring(line.ElementKind)) RaiseLoad(what, line.Number, "] con elemento muelle");
    if (IsLinkBar(line.ElementKind)) RaiseLoad(what, line.Number, "] con elemento articulado");
  }

  T ReadValue(const char* what, int number) {
    return ReadRowValue(fem_, stream_, "no válida", "Error en datos: Carga " + kind_ + " " + what, " en línea [",
                        number, "]");
  }

  // A point load is one value per degree of freedom followed by its distance along the line, so a
  // line with 3 degrees of freedom takes 4 numbers. They stay in the slot in that order, with the
  // distance last.
  void ReadPointLoad(Line<T>& line, int state) {
    const int number = line.Number;
    if (AtRowEnd(stream_)) RaiseLoad("puntual", number, "] sin valores definidos");
    std::vector<T>& slot =
        TakeSlot(local_ ? line.PointLoadsLocal : line.PointLoadsGlobal, line, state, "puntuales", 6);
    while (!AtRowEnd(stream_)) slot.push_back(ReadValue("puntual", number));
    // A field carries no concentrated flux on a line; its line loads are distributed only.
    if (local_ && fem_.IsFieldProblem()) RaiseLoad("puntual", number, "] en un problema de campos");
    CheckModel("puntual", number);
    const int dofs = fem_.GetLineDofCount(&line, true);
    if (dofs == 0) RaiseLoad("puntual", number, "] que no forma parte del modelo");
    CheckBarKind("puntual", line);
    if (slot.size() != static_cast<std::size_t>(dofs) + 1)
      RaiseLoad("puntual", number, "] con número de componentes incorrecto");
    const T distance = slot.back();
    // Written as a negated range so that a NaN distance is refused along with those too near the
    // start or beyond the length.
    if (!(distance >= 0.001 && distance <= line.ComputeLength(0.999)))
      throw Raise(ErrorCodeData, "Error en datos: Carga ", kind_, " puntual en línea [", number,
                  "] con distancia incorrecta [", distance, "]");
  }

  // The slot is a table of m + 2 rows: one per component, each with the given number of values,
  // then the start distance and the end distance, each in the first place of its row. Both
  // distances are optional in the data.
  void ReadDistributedLoad(Line<T>& line, int state, int values) {
    const int number = line.Number;
    if (AtRowEnd(stream_)) RaiseLoad("distribuida", number, "] sin valores definidos");
    auto& slot = TakeSlot(local_ ? line.DistributedLoadsLocal : line.DistributedLoadsGlobal, line, state,
                          "distribuidas", 0);
    CheckModel("distribuida", number);
    const int components = fem_.GetLineDofCount(&line, false);
    if (components == 0) RaiseLoad("distribuida", number, "] que no forma parte del modelo");
    const auto m = static_cast<std::size_t>(components);
    // The zeros serve as defaults for distances left out. For a trapezoidal load with m = 2, the
    // row "1 2 3 4 0.5" gives {1, 2}, {3, 4}, {0.5, 0} and {0, 0}.
    slot.assign(m + 2, std::vector<T>(values, 0));
    // Global components are the problem's axes; local ones the line's degrees of freedom.
    const auto limit = local_ ? m : static_cast<std::size_t>(fem_.GetDimension());
    auto refuseCount = [&] { RaiseLoad("distribuida", number, "] con número de componentes incorrecto"); };
    std::size_t j = 0;
    while (!AtRowEnd(stream_)) {
      std::vector<T>& component = slot.at(j);
      for (int v = 0; v < values; ++v) {
        // The values of a component belong together, so a row may not end halfway through them.
        if (v > 0 && AtRowEnd(stream_)) refuseCount();
        component[v] = ReadValue("distribuida", number);
      }
      // Once the last component is in, what remains can only be the two distances. That pass
      // leaves the loop by a break or by an error, so no further component is read.
      if (++j < limit) continue;
      if (AtRowEnd(stream_)) break;
      slot[m][0] = ReadValue("distribuida", number);
      if (AtRowEnd(stream_)) break;
      slot[m + 1][0] = ReadValue("distribuida", number);
      if (!AtRowEnd(stream_)) refuseCount();
    }
    if (j < m) refuseCount();
    CheckBarKind("distribuida", line);
    const T reach = line.ComputeLength(0.999);
    const T start = slot[m][0];
    const T end = slot[m + 1][0];
    const std::string p = "Error en datos: Carga " + kind_ + " distribuida en línea [" + std::to_string(number);
    if (start < 0 || start > reach) throw Raise(ErrorCodeData, p, "] con distancia inicial incorrecta [", start, "]");
    if (end < 0 || end > reach) throw Raise(ErrorCodeData, p, "] con distancia final incorrecta [", end, "]");
    // Each distance may fit alone and still leave no room for the load: with a reach of 10, a
    // start of 4 and an end of 7 pass the separate tests, but their sum of 11 is refused.
    if (start + end > reach) throw Raise(ErrorCodeData, p, "] con distancias incorrectas [", start, " y ", end, "]");
    if (!local_) CheckDirections(line, slot, p);
  }

  // A global component acts on the line's extent across it: the line must advance, in the sense of
  // its chord, along one of the two other axes at every step.
  void CheckDirections(const Line<T>& line, const std::vector<std::vector<T>>& slot, const std::string& p) const {
    std::vector<T> first;
    std::vector<T> last;
    line.ComputePosition(-1, first);
    line.ComputePosition(1, last);
    // Plane lines may give only two coordinates; padding with zero makes the third chord sign 0,
    // so that axis never counts as an advance.
    first.resize(3, 0);
    last.resize(3, 0);
    auto sign = [](T value) { return value > kSignTolerance ? 1 : value < -kSignTolerance ? -1 : 0; };
    const int chord[3] = {sign(last[0] - first[0]), sign(last[1] - first[1]), sign(last[2] - first[2])};
    const int axes = fem_.GetDimension() == 3 ? 3 : 2;
    std::vector<T> previous;
    std::vector<T> position(3, 0);  // the lines write the coordinates they have into its places
    for (int axis = 0; axis < axes; ++axis) {
      const std::vector<T>& values = slot.at(axis);
      // A component whose values are all zero puts no load on the line, so its direction does not
      // matter.
      if (std::all_of(values.begin(), values.end(), [](T value) { return value == 0; })) continue;
      // a and b are the two axes other than the loaded one: 1 and 2 for axis 0, 0 and 2 for axis
      // 1, 0 and 1 for axis 2.
      const int a = axis == 0 ? 1 : 0;
      const int b = axis == 2 ? 1 : 2;
      // A line from (0, 0) to (5, 0) has no extent across x, so a global x component is refused,
      // while a y component finds the chord advancing along x.
      if (chord[a] == 0 && chord[b] == 0) throw Raise(ErrorCodeData, p, "] con dirección paralela a la línea");
      previous = first;
      // The line is sampled in 200 steps of 0.01 over its parameter from -1 to 1. Multiplying by
      // the chord's sign makes an advance positive whichever way the line runs; a step fails only
      // when neither axis advances, as where an arc turns back on itself.
      for (int i = 1; i <= 200; ++i) {
        line.ComputePosition(-1 + 0.01 * i, position);
        position.resize(3, 0);
        if (chord[a] * (position[a] - previous[a]) <= 0 && chord[b] * (position[b] - previous[b]) <= 0)
          throw Raise(ErrorCodeData, p, "] con doble cara");
        previous = position;
      }
    }
  }

  Fem<T>& fem_;
  std::istream& stream_;
  bool local_;
  std::string kind_;
};

}  // namespace

// Returns the position of the matching word, which ReadDistributedLoad relies on as the number of
// values per component; the order of the words therefore cannot change freely. An unknown word
// gives -1, left for the caller to report.
int MatchLoadDistribution(const std::string& word) {
  // In the order of LoadDistribution.
  const char* const words[] = {"PUNTUAL", "UNIFORME", "TRAPEZOIDAL", "PARABÓLICA"};
  for (int distribution = 0; distribution < 4; ++distribution)
    if (MatchKeyword(word, words[distribution])) return distribution;
  return -1;
}

template <class T>
void ReadLineLoadSection(Fem<T>& fem, std::istream& stream, LineLoadSection section) {
  fem.OpenModelSection(false);
  if (section == LineLoadThermal || section == LineLoadLackOfFit) {
    const bool thermal = section == LineLoadThermal;
    const LoadRowTexts texts{thermal ? "Error en datos: Carga térmica en línea"
                                     : "Error en datos: Carga por falta de ajuste en línea",
                             "no válida", "no válido", " sin valor definido", false};
    // The callback uses its captures by reference, which is sound because the rows are read before
    // this call returns.
    ReadLoadRows<T, Line<T>>(fem, stream, fem.Lines, texts, nullptr, [&](Line<T>& line, int state) {
      ReadBarStrainLoad(fem, stream, line, state, thermal, texts.Entity);
    });
    return;
  }
  const bool local = section == LineLoadLocal;
  if (local && fem.GetDimension() == 3)
    throw Raise(ErrorCodeData, "Error en datos: Cargas locales en líneas en problema tridimensional (no implementado)");
  const LoadRowTexts texts{local ? "Error en datos: Carga local en línea" : "Error en datos: Carga global en línea",
                           "no válida", "no válido", " sin tipo definido", true};
  // One reader serves every row of the section, since it holds only what the rows share; the line
  // and state come with each call.
  LineLoadReader<T> reader(fem, stream, local);
  ReadLoadRows<T, Line<T>>(
      fem, stream, fem.Lines, texts,
      [&](Line<T>& line) {
        // In the plane a load acts on a line of the model's contour, or on a line of elements.
        if (fem.GetDimension() == 2 && line.ElementKind == 0 && !line.BoundaryMark)
          throw Raise(ErrorCodeData, texts.Entity, " [", line.Number, "] que no forma parte del contorno");
      },
      [&](Line<T>& line, int state) { reader.Read(line, state); });
}

// The definition is in this source and not in the header, so each scalar type in use needs an
// instantiation here.
template void ReadLineLoadSection(Fem<double>&, std::istream&, LineLoadSection);

}  // namespace talu
