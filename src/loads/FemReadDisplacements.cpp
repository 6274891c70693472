// Prescribed displacements of points, nodes, lines and areas, global or in a local system.
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/DataStream.h"
#include "base/Error.h"
#include "geometry/Area.h"
#include "geometry/Line.h"
#include "geometry/Point.h"
#include "loads/LoadRowFrame.h"
#include "model/Fem.h"
#include "model/KeywordRecognition.h"

namespace talu {

namespace {

using Raise = Error<std::string>;

enum DisplacementEntity { EntityPoint, EntityNode, EntityLine, EntityArea };

struct DisplacementSection {
  const char* Keyword;
  DisplacementEntity Entity;
  bool Local;
};

const DisplacementSection kDisplacementSections[] = {
    {"DESPLAZAMIENTOS_GLOBALES_PUNTOS", EntityPoint, false}, {"DESPLAZAMIENTOS_GLOBALES_NODOS", EntityNode, false},
    {"DESPLAZAMIENTOS_LOCALES_PUNTOS", EntityPoint, true},   {"DESPLAZAMIENTOS_LOCALES_NODOS", EntityNode, true},
    {"DESPLAZAMIENTOS_GLOBALES_LÍNEAS", EntityLine, false},  {"DESPLAZAMIENTOS_LOCALES_LÍNEAS", EntityLine, true},
    {"DESPLAZAMIENTOS_GLOBALES_ÁREAS", EntityArea, false},   {"DESPLAZAMIENTOS_LOCALES_ÁREAS", EntityArea, true},
};

// By entity: the word of the messages.
const char* const kEntityWords[] = {"punto", "nodo", "línea", "área"};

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

// What every displacement row shares: its message texts and the reading of its components.
template <class T>
class DisplacementRowReader {
 protected:
  DisplacementRowReader(Fem<T>& fem, std::istream& stream, const DisplacementSection& section)
      : fem_(fem), stream_(stream), local_(section.Local), word_(kEntityWords[section.Entity]),
        value_(section.Local ? "Error en datos: Desplazamiento local" : "Error en datos: Desplazamiento global"),
        texts_{value_ + " en " + word_, "no válido", "no válido", " sin valores definidos", false} {}

 public:
  const LoadRowTexts& Texts() const { return texts_; }

 protected:
  // Per-state storage of an entity grown to hold state, with room for a whole row in a new state.
  template <class Values, class Flags>
  static void GrowStates(Values& values, Flags& flags, std::size_t state, std::size_t room) {
    if (values.size() > state) return;
    values.resize(state + 1);
    flags.resize(state + 1);
    values[state].reserve(room);
    flags[state].reserve(room);
  }

  // Reads the components up to the row end from index 0: a global value adds to what the state
  // holds, a local one replaces it, and "LIBRE" leaves both value and flag as they were.
  void ReadComponents(int number, std::vector<T>& values, std::vector<char>& flags) {
    std::string text;
    for (std::size_t i = 0; !AtRowEnd(stream_); ++i) {
      // Values beyond the flags are the distances of a partial row read before.
      if (i >= flags.size() && values.size() > flags.size())
        throw Raise(ErrorCodeData, value_, " parcial en ", word_, " repetida [", number, "]");
      if (values.size() <= i) {
        values.push_back(0);
        flags.push_back(0);
      }
      if (fem_.PeekToken(stream_, true) & (TokenNumber | TokenExpression)) {
        const T value = ReadRowValue(fem_, stream_, "no válido", value_, " en ", word_, " [", number, "]");
        values[i] = local_ ? value : values[i] + value;
        flags[i] = 1;
      } else {
        fem_.ReadWord(stream_, text, false);
        if (!MatchKeyword(text, "LIBRE"))
          throw Raise(ErrorCodeData, value_, " no válido [", text, "] en ", word_, " [", number, "]");
      }
    }
  }

  // The checks every row of an entity with elements ends with; the entity's degrees of freedom.
  std::size_t CheckModelPart(int number, int dofs) const {
    if (!fem_.HasAssignedElements())
      throw Raise(ErrorCodeData, texts_.Entity, " [", number, "]", NoElementKindYet);
    if (dofs == 0) throw Raise(ErrorCodeData, texts_.Entity, " [", number, "] que no forma parte del modelo");
    return static_cast<std::size_t>(dofs);
  }

  [[noreturn]] void RaiseComponentCount(int number) const {
    throw Raise(ErrorCodeData, texts_.Entity, " [", number, "] con número de componentes incorrecto");
  }

  // Grows the state lists of a line or an area to hold the state, with room for a whole row in a
  // new state, and refuses a global row after a local one, or a local row after a global one, in
  // the same state.
  template <class Entity>
  void OpenState(Entity& entity, std::size_t state, std::size_t room) const {
    GrowStates(entity.PrescribedValues, entity.PrescribedFlags, state, room);
    if (entity.PrescribedLocal.size() <= state) entity.PrescribedLocal.resize(state + 1, 0);
    const std::vector<char>& flags = entity.PrescribedFlags[state];
    const bool localState = entity.PrescribedLocal[state] != 0;
    if (!local_ && localState)
      throw Raise(ErrorCodeData, texts_.Entity, " [", entity.Number, "] con desplazamiento local (no implementado)");
    if (local_ && !localState && std::find(flags.begin(), flags.end(), 1) != flags.end())
      throw Raise(ErrorCodeData, texts_.Entity, " [", entity.Number, "] con desplazamiento global (no implementado)");
  }

  // Of a global row: the component count, and the distances a partial row ends with, a pair along
  // each side given (none for an entity that takes no distances). The flags are cut to the
  // components once the distances are found right.
  void CheckDistances(int number, std::vector<T>& values, std::vector<char>& flags, std::size_t count,
                      const std::vector<const Line<T>*>& sides) const {
    if (values.size() <= count) {
      if (flags.size() != count) RaiseComponentCount(number);
      return;
    }
    if (values.size() != count + 2 * sides.size()) RaiseComponentCount(number);
    for (std::size_t k = 0; k < sides.size(); ++k) {
      const T initial = values[count + 2 * k];
      const T final = values[count + 2 * k + 1];
      // Up to 0.999, not to the end: a distance must leave some of the side.
      const T reach = sides[k]->ComputeLength(T(0.999));
      if (initial < 0 || initial > reach)
        throw Raise(ErrorCodeData, texts_.Entity, " [", number, "] con distancia inicial incorrecta [", initial, "]");
      if (final < 0 || final > reach)
        throw Raise(ErrorCodeData, texts_.Entity, " [", number, "] con distancia final incorrecta [", final, "]");
      if (initial + final > sides[k]->ComputeLength(1))
        throw Raise(ErrorCodeData, texts_.Entity, " [", number, "] con distancias incorrectas [", initial, " y ",
                    final, "]");
    }
    flags.resize(count);
  }

  // Runs read on the state's values and flags; a row refused leaves the state empty.
  template <class Read>
  static void EmptiedOnFailure(std::vector<T>& values, std::vector<char>& flags, Read read) {
    try {
      read();
    } catch (...) {
      values.clear();
      flags.clear();
      throw;
    }
  }

  Fem<T>& fem_;
  std::istream& stream_;
  bool local_;
  std::string word_;
  std::string value_;
  LoadRowTexts texts_;
};

template <class T>
class PointDisplacementReader : public DisplacementRowReader<T> {
  using Base = DisplacementRowReader<T>;

 public:
  PointDisplacementReader(Fem<T>& fem, std::istream& stream, const DisplacementSection& section)
      : Base(fem, stream, section) {}

  void Read(Point<T>& point, int state) {
    const int number = point.Number;
    const auto s = static_cast<std::size_t>(state);
    Base::GrowStates(point.PrescribedValues, point.PrescribedFlags, s, 3);
    if (point.PrescribedLocal.size() <= s) point.PrescribedLocal.resize(s + 1);
    std::vector<T>& values = point.PrescribedValues[s];
    std::vector<char>& flags = point.PrescribedFlags[s];
    std::vector<T>& angles = point.PrescribedLocal[s];
    // Global components added to components of a local system would mean neither.
    if (!this->local_ && !angles.empty())
      throw Raise(ErrorCodeData, this->texts_.Entity, " [", number, "] con desplazamiento local (no implementado)");
    const std::vector<T> earlierValues = values;
    const std::vector<char> earlierFlags = flags;
    const std::vector<T> earlierAngles = angles;
    bool field = false;
    Base::EmptiedOnFailure(values, flags, [&] {
      this->ReadComponents(number, values, flags);
      const std::size_t count = this->CheckModelPart(number, this->fem_.GetPointDofCount(&point));
      if (!this->local_) {
        if (values.size() != count) this->RaiseComponentCount(number);
        return;
      }
      // A potential has no direction: a local row of a field holds it alone, with no angle.
      field = this->fem_.IsFieldProblem();
      if (!field && values.size() == count)
        throw Raise(ErrorCodeData, this->texts_.Entity, " [", number, "] sin ángulos del sistema local definidos");
      if (values.size() != (field ? count : count + 1) || flags.back() != 1) this->RaiseComponentCount(number);
    });
    if (!this->local_ || field) return;
    const T angle = values.back();
    angles.assign(1, angle);
    values.pop_back();
    flags.pop_back();
    if (!earlierValues.empty()) MergeEarlierTranslation(earlierValues, earlierFlags, earlierAngles, angle, values, flags);
  }
};

template <class T>
class LineDisplacementReader : public DisplacementRowReader<T> {
  using Base = DisplacementRowReader<T>;

 public:
  LineDisplacementReader(Fem<T>& fem, std::istream& stream, const DisplacementSection& section)
      : Base(fem, stream, section) {}

  void Read(Line<T>& line, int state) {
    const int number = line.Number;
    const auto s = static_cast<std::size_t>(state);
    this->OpenState(line, s, 5);
    std::vector<T>& values = line.PrescribedValues[s];
    std::vector<char>& flags = line.PrescribedFlags[s];
    Base::EmptiedOnFailure(values, flags, [&] {
      this->ReadComponents(number, values, flags);
      // The supports of a bar are its points'.
      if (line.ElementKind != 0)
        throw Raise(ErrorCodeData, this->texts_.Entity, " no permitido [", number, "]");
      const std::size_t count = this->CheckModelPart(number, this->fem_.GetLineDofCount(&line, false));
      if (!this->local_)
        this->CheckDistances(number, values, flags, count, {&line});
      else if (flags.size() != count)
        this->RaiseComponentCount(number);
    });
    if (this->local_) line.PrescribedLocal[s] = 1;
  }
};

template <class T>
class AreaDisplacementReader : public DisplacementRowReader<T> {
  using Base = DisplacementRowReader<T>;

 public:
  AreaDisplacementReader(Fem<T>& fem, std::istream& stream, const DisplacementSection& section)
      : Base(fem, stream, section) {}

  void Read(Area<T>& area, int state) {
    const int number = area.Number;
    const auto s = static_cast<std::size_t>(state);
    this->OpenState(area, s, 7);
    std::vector<T>& values = area.PrescribedValues[s];
    std::vector<char>& flags = area.PrescribedFlags[s];
    if (this->local_) RefuseLocalNeighbourAtAngle(area, s);
    Base::EmptiedOnFailure(values, flags, [&] {
      this->ReadComponents(number, values, flags);
      const std::size_t count = this->CheckModelPart(number, this->fem_.GetAreaDofCount(&area));
      if (!this->local_) {
        std::vector<const Line<T>*> sides;
        if (area.CollectEdgePositions && area.Lines.size() >= 2) sides = {area.Lines[0], area.Lines[1]};
        const bool partial = values.size() == count + 4;
        this->CheckDistances(number, values, flags, count, sides);
        const bool somewhere = partial && std::any_of(values.begin() + static_cast<std::ptrdiff_t>(count),
                                                      values.end(), [](T d) { return d > 0; });
        // Only a mapped area or one in a coordinate plane can tell which nodes lie in the window.
        if (somewhere && area.MeshKind != AreaMeshMapped && area.CoordinatePlane < 0)
          throw Raise(ErrorCodeData, "Error en datos: Área libre [", number,
                      "] con desplazamientos no aplicados a toda la superficie (no implementado)");
        return;
      }
      if (flags.size() != count) this->RaiseComponentCount(number);
      // A potential has no normal to follow.
      if (count < 3)
        throw Raise(ErrorCodeData, this->texts_.Entity, " [", number, "] en problema de campos (no implementado)");
      if (flags[0] != 0 || flags[1] != 0)
        throw Raise(ErrorCodeData, this->texts_.Entity, " [", number, "] con componentes tangenciales (no implementado)");
    });
    if (this->local_) area.PrescribedLocal[s] = 1;
  }

 private:
  // A node on a line two areas share can follow one normal only: the areas' normals there must be
  // parallel (or opposite) when both give a local row in the state.
  void RefuseLocalNeighbourAtAngle(const Area<T>& area, std::size_t state) const {
    std::vector<T> place, normal, other;
    for (const auto& neighbour : this->fem_.Areas) {
      if (neighbour.get() == &area || state >= neighbour->PrescribedLocal.size() || neighbour->PrescribedLocal[state] == 0)
        continue;
      for (const Line<T>* line : area.Lines) {
        place.assign(line->Points.front()->Coordinates.size(), T(0));
        line->ComputePosition(0, place);
        area.ComputeNormal(0, 0, normal, place, false, -1);
        for (const Line<T>* shared : neighbour->Lines) {
          if (shared != line) continue;
          neighbour->ComputeNormal(0, 0, other, place, false, -1);
          if (CrossProductNorm(normal, other) > 0.001)
            throw Raise(ErrorCodeData, "Error en datos: Línea [", line->Number,
                        "] con más de un desplazamiento local (no implementado)");
        }
      }
    }
  }
};

}  // namespace

template <class T>
bool Fem<T>::ReadDisplacements(std::istream& stream, std::string& word) {
  for (const DisplacementSection& section : kDisplacementSections) {
    const bool nodes = section.Entity == EntityNode;
    if (nodes && SecondPass) continue;
    if (!MatchKeyword(word, section.Keyword)) continue;
    OpenModelSection(nodes);
    const int dimension = GetDimension();
    if (section.Entity == EntityArea) {
      if (section.Local && dimension == 2)
        throw Raise(ErrorCodeData, "Error en datos: Desplazamientos locales en áreas en problema bidimensional");
      if (section.Local && !SecondPass)
        throw Raise(ErrorCodeData, "Error en datos: Desplazamientos locales en áreas (no implementado)");
      AreaDisplacementReader<T> reader(*this, stream, section);
      ReadLoadRows<T, Area<T>>(*this, stream, Areas, reader.Texts(), nullptr,
                               [&](Area<T>& area, int state) { reader.Read(area, state); });
      return true;
    }
    if (section.Local && dimension == 3)
      throw Raise(ErrorCodeData, "Error en datos: Desplazamientos locales en ", kEntityWords[section.Entity],
                  "s en problema tridimensional (no implementado)");
    if (section.Entity == EntityLine) {
      LineDisplacementReader<T> reader(*this, stream, section);
      ReadLoadRows<T, Line<T>>(*this, stream, Lines, reader.Texts(), nullptr,
                               [&](Line<T>& line, int state) { reader.Read(line, state); });
      return true;
    }
    PointDisplacementReader<T> reader(*this, stream, section);
    ReadLoadRows<T, Point<T>>(*this, stream, Points, reader.Texts(), nullptr,
                              [&](Point<T>& point, int state) { reader.Read(point, state); });
    return true;
  }
  return false;
}

template bool Fem<double>::ReadDisplacements(std::istream&, std::string&);

}  // namespace talu
