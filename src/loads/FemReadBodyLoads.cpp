// The body-load sections: the texts of each kind, one reader whose rows give body force
// components, a temperature increment or an angular velocity per area, element or volume and
// state, and the gravity section whose rows name states only.
#include <string>
#include <type_traits>
#include <vector>

#include "base/DataStream.h"
#include "base/Error.h"
#include "elements/ElementKinds.h"
#include "elements/Material.h"
#include "geometry/Area.h"
#include "geometry/Line.h"
#include "geometry/Volume.h"
#include "loads/LoadBody.h"
#include "loads/LoadRowFrame.h"
#include "loads/LoadState.h"

namespace talu {

namespace {

using Raise = Error<std::string>;

struct BodyLoadTexts {
  const char* Prefix;   // the row messages' prefix, before the entity word
  const char* Plural;   // the refusal of the section's dimension, before the entity words
  const char* Solid;    // what follows the entity words when a plane section meets a solid model
  const char* NoValue;  // what follows "]" when nothing comes after the state
};

// By section, in the order of BodyLoadSection.
const BodyLoadTexts kBodyLoadTexts[] = {
    {"Error en datos: Carga volumétrica en ", "Error en datos: Cargas volumétricas en ",
     " en problema tridimensional (no implementado)", " sin valores definidos"},
    {"Error en datos: Carga térmica en ", "Error en datos: Cargas térmicas en ",
     " en problema tridimensional (no implementado)", " sin valor definido"},
    {"Error en datos: Carga centrífuga en ", "Error en datos: Cargas centrífugas en ", " en problema tridimensional",
     " sin valor definido"},
};

struct BodyLoadEntityWords {
  const char* Singular;
  const char* Plural;
  const char* Invalid;  // default words of a refused entity list
};

// By entity, in the order of BodyLoadEntity.
const BodyLoadEntityWords kBodyLoadEntityWords[] = {
    {"área", "áreas", "no válida"},
    {"elemento", "elementos", "no válida"},
    {"volumen", "volúmenes", "no válido"},
};

// Degrees of freedom per node that a body force row must give.
template <class T>
int BodyForceComponents(Fem<T>& fem, Area<T>& area) {
  return fem.GetAreaDofCount(&area);
}

// A volume's count follows its own element kind alone.
template <class T>
int BodyForceComponents(Fem<T>&, const Volume<T>& volume) {
  if (volume.ElementKind == 0) return 0;
  return volume.ElementKind == ElementKindField ? 1 : 3;
}

template <class T>
void GrowTo(std::vector<T>& list, std::size_t s, const T& empty) {
  if (list.size() < s + 1) list.resize(s + 1, empty);
}

// The rows of one body-load section, entity after entity and state after state.
template <class T, class Loaded>
class BodyLoadReader {
 public:
  BodyLoadReader(Fem<T>& fem, std::istream& stream, BodyLoadSection section, const char* word)
      : fem_(fem), stream_(stream), section_(section), word_(word),
        entity_(std::string(kBodyLoadTexts[section].Prefix) + word) {}

  const std::string& Entity() const { return entity_; }

  void Read(Loaded& loaded, int state) {
    const auto s = static_cast<std::size_t>(state);
    switch (section_) {
      case BodyLoadVolumetric:
        ReadBodyForce(loaded, s);
        return;
      case BodyLoadThermal:
        ReadTemperatureIncrement(loaded, s);
        return;
      case BodyLoadCentrifugal:
        // Volumes take no rotation: their sections name only the other two kinds.
        if constexpr (std::is_same_v<Loaded, Area<T>>) ReadAngularVelocity(loaded, s);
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

  // The values of a row follow those that earlier rows of the entity and state gave, so a second
  // row makes too many components.
  void ReadBodyForce(Loaded& loaded, std::size_t s) {
    const int number = loaded.Number;
    if (loaded.VolumetricLoads.size() < s + 1) {
      loaded.VolumetricLoads.resize(s + 1);
      loaded.VolumetricLoads[s].reserve(3);
    }
    std::vector<T>& values = loaded.VolumetricLoads[s];
    while (!AtRowEnd(stream_)) {
      values.push_back(0);
      values.back() = ReadRowValue(fem_, stream_, "no válida", "Error en datos: Carga volumétrica", " en ", word_, " [",
                                    number, "]");
    }
    if (!fem_.HasAssignedElements()) Refuse(number, NoElementKindYet);
    const int dofs = BodyForceComponents(fem_, loaded);
    if (dofs == 0) Refuse(number, " que no forma parte del modelo");
    if (values.size() != static_cast<std::size_t>(dofs)) Refuse(number, " con número de componentes incorrecto");
  }

  // A refused row leaves no increment for the entity and state, neither its own nor the earlier ones.
  void ReadTemperatureIncrement(Loaded& loaded, std::size_t s) {
    const int number = loaded.Number;
    GrowTo(loaded.TemperatureIncrements, s, T(0));
    T& stored = loaded.TemperatureIncrements[s];
    stored += ReadRowValue(fem_, stream_, "no válido", Labelled(number, " con incremento de temperatura"));
    try {
      CheckSingleValueAndMechanics(number);
      const ::talu::Material<T>* material = RequireMaterial(loaded);
      if (Material<T>::IsUnset(material->Expansion))
        Refuse(number, " con material [", material->Number, "] sin coeficiente de dilatación térmica definido");
    } catch (...) {
      stored = 0;
      throw;
    }
  }

  // The last row of an area and state gives its angular velocity.
  void ReadAngularVelocity(Loaded& loaded, std::size_t s) {
    const int number = loaded.Number;
    GrowTo(loaded.AngularVelocities, s, T(0));
    T& stored = loaded.AngularVelocities[s];
    stored = ReadRowValue(fem_, stream_, "no válida", Labelled(number, " con velocidad angular"));
    try {
      CheckSingleValueAndMechanics(number);
      if (!IsAxisymmetric(loaded.ElementKind)) Refuse(number, " con elemento no axisimétrico");
      const ::talu::Material<T>* material = RequireMaterial(loaded);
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

  const ::talu::Material<T>* RequireMaterial(const Loaded& loaded) const {
    if (loaded.Material == nullptr) Refuse(loaded.Number, " sin material definido");
    return loaded.Material;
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
void ReadBodyLoadSection(Fem<T>& fem, std::istream& stream, BodyLoadSection section, BodyLoadEntity entity) {
  const BodyLoadTexts& texts = kBodyLoadTexts[section];
  const BodyLoadEntityWords& words = kBodyLoadEntityWords[entity];
  fem.OpenModelSection(entity == BodyLoadElements);
  const auto readRows = [&](auto& entities) {
    using Entity = typename std::remove_reference_t<decltype(entities)>::value_type::element_type;
    BodyLoadReader<T, Entity> reader(fem, stream, section, words.Singular);
    const LoadRowTexts frame{reader.Entity(), words.Invalid, "no válido", texts.NoValue, false};
    ReadLoadRows<T, Entity>(fem, stream, entities, frame, nullptr,
                            [&](Entity& loaded, int state) { reader.Read(loaded, state); });
  };
  if (entity == BodyLoadVolumes) {
    // A model without points yet has no dimension and reads the rows.
    if (fem.GetDimension() == 2) throw Raise(ErrorCodeData, texts.Plural, words.Plural, " en problema bidimensional");
    readRows(fem.Volumes);
    return;
  }
  if (fem.GetDimension() == 3) throw Raise(ErrorCodeData, texts.Plural, words.Plural, texts.Solid);
  readRows(fem.Areas);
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

template void ReadBodyLoadSection(Fem<double>&, std::istream&, BodyLoadSection, BodyLoadEntity);
template void ReadGravitySection(Fem<double>&, std::istream&);

}  // namespace talu
