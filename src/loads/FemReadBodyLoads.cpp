// The body-load sections of plane models: the texts of each kind, one reader whose rows give body
// force components, a temperature increment or an angular velocity per area (or element) and
// state, and the gravity section whose rows name states only.
#include <string>
#include <vector>

#include "elements/ElementKinds.h"
#include "elements/Material.h"
#include "geometry/Area.h"
#include "geometry/Line.h"
#include "geometry/Volume.h"
#include "loads/LoadBody.h"
#include "loads/LoadRowFrame.h"
#include "loads/LoadState.h"
#include "model/DataStream.h"
#include "model/Error.h"

namespace talu {

namespace {

using Raise = Error<std::string>;

struct BodyLoadTexts {
  const char* Prefix;   // the row messages' prefix, before the entity word
  const char* Plural;   // the refusal in three dimensions, before the entity word
  const char* Solid;    // what follows the entity word in that refusal
  const char* NoValue;  // what follows "]" when nothing comes after the state
};

// By section, in the order of BodyLoadSection.
const BodyLoadTexts kBodyLoadTexts[] = {
    {"Error en datos: Carga volumétrica en ", "Error en datos: Cargas volumétricas en ",
     "s en problema tridimensional (no implementado)", " sin valores definidos"},
    {"Error en datos: Carga térmica en ", "Error en datos: Cargas térmicas en ",
     "s en problema tridimensional (no implementado)", " sin valor definido"},
    {"Error en datos: Carga centrífuga en ", "Error en datos: Cargas centrífugas en ", "s en problema tridimensional",
     " sin valor definido"},
};

template <class T>
void GrowTo(std::vector<T>& list, std::size_t s, const T& empty) {
  if (list.size() < s + 1) list.resize(s + 1, empty);
}

// The rows of one body-load section, area (or element) after area and state after state.
template <class T>
class BodyLoadReader {
 public:
  BodyLoadReader(Fem<T>& fem, std::istream& stream, BodyLoadSection section, const char* word)
      : fem_(fem), stream_(stream), section_(section), word_(word),
        entity_(std::string(kBodyLoadTexts[section].Prefix) + word) {}

  const std::string& Entity() const { return entity_; }

  void Read(Area<T>& area, int state) {
    const auto s = static_cast<std::size_t>(state);
    switch (section_) {
      case BodyLoadVolumetric:
        ReadBodyForce(area, s);
        return;
      case BodyLoadThermal:
        ReadTemperatureIncrement(area, s);
        return;
      case BodyLoadCentrifugal:
        ReadAngularVelocity(area, s);
        return;
    }
  }

 private:
  template <class... Pieces>
  [[noreturn]] void Refuse(int number, const Pieces&... rest) const {
    throw Raise(ErrorCodeData, entity_, " [", number, "]", rest...);
  }

  std::string Labelled(int number, const char* what) const {
    return entity_ + " [" + std::to_string(number) + "]" + what;
  }

  // The values of a row follow those that earlier rows of the area and state gave, so a second
  // row makes too many components.
  void ReadBodyForce(Area<T>& area, std::size_t s) {
    const int number = area.Number;
    if (area.VolumetricLoads.size() < s + 1) {
      area.VolumetricLoads.resize(s + 1);
      area.VolumetricLoads[s].reserve(3);
    }
    std::vector<T>& values = area.VolumetricLoads[s];
    while (!AtRowEnd(stream_)) {
      values.push_back(0);
      values.back() = ReadRowValue(fem_, stream_, "no válida", "Error en datos: Carga volumétrica", " en ", word_, " [",
                                    number, "]");
    }
    if (!fem_.HasAssignedElements()) Refuse(number, " sin haber definido ningún tipo de elemento previamente");
    const int dofs = fem_.GetAreaDofCount(&area);
    if (dofs == 0) Refuse(number, " que no forma parte del modelo");
    if (values.size() != static_cast<std::size_t>(dofs)) Refuse(number, " con número de componentes incorrecto");
  }

  // A refused row leaves no increment for the area and state, neither its own nor the earlier ones.
  void ReadTemperatureIncrement(Area<T>& area, std::size_t s) {
    const int number = area.Number;
    GrowTo(area.TemperatureIncrements, s, T(0));
    T& stored = area.TemperatureIncrements[s];
    stored += ReadRowValue(fem_, stream_, "no válido", Labelled(number, " con incremento de temperatura"));
    try {
      CheckSingleValueAndMechanics(number);
      const ::talu::Material<T>* material = RequireMaterial(area);
      if (Material<T>::IsUnset(material->Expansion))
        Refuse(number, " con material [", material->Number, "] sin coeficiente de dilatación térmica definido");
    } catch (...) {
      stored = 0;
      throw;
    }
  }

  // The last row of an area and state gives its angular velocity.
  void ReadAngularVelocity(Area<T>& area, std::size_t s) {
    const int number = area.Number;
    GrowTo(area.AngularVelocities, s, T(0));
    T& stored = area.AngularVelocities[s];
    stored = ReadRowValue(fem_, stream_, "no válida", Labelled(number, " con velocidad angular"));
    try {
      CheckSingleValueAndMechanics(number);
      if (!IsAxisymmetric(area.ElementKind)) Refuse(number, " con elemento no axisimétrico");
      const ::talu::Material<T>* material = RequireMaterial(area);
      if (Material<T>::IsUnset(material->Density))
        Refuse(number, " con material [", material->Number, "] sin densidad definida");
    } catch (...) {
      stored = 0;
      throw;
    }
  }

  void CheckSingleValueAndMechanics(int number) const {
    if (!AtRowEnd(stream_)) Refuse(number, " con más de un valor definido");
    if (fem_.IsFieldProblem()) Refuse(number, " en un problema de campos");
  }

  const ::talu::Material<T>* RequireMaterial(const Area<T>& area) const {
    if (area.Material == nullptr) Refuse(area.Number, " sin material definido");
    return area.Material;
  }

  Fem<T>& fem_;
  std::istream& stream_;
  BodyLoadSection section_;
  std::string word_;
  std::string entity_;
};

// Every entity that bears mass through its material must know the material's density.
template <class T, class Entity>
void RequireDensities(const std::vector<std::unique_ptr<Entity>>& entities, const char* word) {
  for (const auto& entity : entities)
    if (entity->ElementKind != 0 && entity->Material != nullptr && Material<T>::IsUnset(entity->Material->Density))
      throw Raise(ErrorCodeData, "Error en datos: Carga gravitatoria en ", word, " [", entity->Number, "] con material [",
                  entity->Material->Number, "] sin densidad definida");
}

}  // namespace

template <class T>
void ReadBodyLoadSection(Fem<T>& fem, std::istream& stream, BodyLoadSection section, bool elements) {
  const BodyLoadTexts& texts = kBodyLoadTexts[section];
  const char* const word = elements ? "elemento" : "área";
  fem.OpenModelSection(elements);
  if (fem.GetDimension() == 3) throw Raise(ErrorCodeData, texts.Plural, word, texts.Solid);
  BodyLoadReader<T> reader(fem, stream, section, word);
  const LoadRowTexts frame{reader.Entity(), "no válida", "no válido", texts.NoValue, false};
  ReadLoadRows<T, Area<T>>(fem, stream, fem.Areas, frame, nullptr,
                           [&](Area<T>& area, int state) { reader.Read(area, state); });
}

template <class T>
void ReadGravitySection(Fem<T>& fem, std::istream& stream) {
  std::string text;
  std::vector<int> states;
  bool all = false;
  // A row names states, never entities: "all" does not begin one.
  while (fem.PeekToken(stream, true) & (TokenNumber | TokenExpression)) {
    states.clear();
    if (fem.ReadNumberList(stream, states, text, all)) {
      fem.DescribeInvalidValue(text, "no válido");
      throw Raise(ErrorCodeData, "Error en datos: Carga gravitatoria con estado", text);
    }
    if (states.empty()) {
      SkipRestOfLine(stream);
      continue;
    }
    const std::streampos afterStates = ReadingPosition(stream);
    for (const int state : states) {
      stream.clear();
      stream.seekg(afterStates);
      if (state < 0) throw Raise(ErrorCodeData, "Error en datos: Carga gravitatoria con estado negativo [", state, "]");
      if (state >= LoadStateLimit)
        throw Raise(ErrorCodeData, "Error en datos: Carga gravitatoria con estado máximo alcanzado [", state, "]");
      // A combination's state is made of the others: it takes no acceleration of its own.
      const int combination = LowestCombinationState(fem);
      if (state >= combination)
        throw Raise(ErrorCodeData, "Error en datos: Carga gravitatoria con estado [", state,
                    "] >= combinación de estado de cargas [", combination, "]");
      NameLoadState(fem, state);
      const auto s = static_cast<std::size_t>(state);
      if (fem.GravityAccelerations.size() < s + 1) {
        fem.GravityAccelerations.resize(s + 1);
        fem.GravityAccelerations[s].reserve(3);
      }
      if (AtRowEnd(stream)) throw Raise(ErrorCodeData, "Error en datos: Carga gravitatoria sin aceleración definida");
      std::vector<T>& acceleration = fem.GravityAccelerations[s];
      while (!AtRowEnd(stream)) {
        acceleration.push_back(0);
        acceleration.back() = ReadRowValue(fem, stream, "no válida", "Error en datos: Carga gravitatoria con aceleración");
      }
      if (fem.IsFieldProblem()) throw Raise(ErrorCodeData, "Error en datos: Carga gravitatoria en un problema de campos");
      if (acceleration.size() != static_cast<std::size_t>(fem.GetDimension()))
        throw Raise(ErrorCodeData, "Error en datos: Carga gravitatoria con aceleración con número de componentes incorrecto");
      RequireDensities<T>(fem.Lines, "línea");
      RequireDensities<T>(fem.Areas, "área");
      RequireDensities<T>(fem.Volumes, "volumen");
    }
  }
}

template void ReadBodyLoadSection(Fem<double>&, std::istream&, BodyLoadSection, bool);
template void ReadGravitySection(Fem<double>&, std::istream&);

}  // namespace talu
