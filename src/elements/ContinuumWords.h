// The kind and shape words of the continuum sections (areas, volumes and elements given by their
// nodes), and the kinds' names in their messages.
#pragma once

#include <string>

#include "elements/ElementKindForms.h"
#include "elements/ElementKinds.h"
#include "model/KeywordRecognition.h"

namespace talu {

struct ContinuumKindWord {
  const char* Word;
  int Kind;
  ElementKindForm Form;  // e the thickness
};

inline constexpr ContinuumKindWord AreaKindWords[] = {
    {"CAMPO", ElementKindField, {"CONDUCTIVIDAD", nullptr, "1 TRIÁNGULO_LINEAL 1 NO"}},
    {"TENSIÓN_PLANA", ElementKindPlaneStress, {"YOUNG POISSON", "e", "1 CUADRÁNGULO_LINEAL 1 1"}},
    {"DEFORMACIÓN_PLANA", ElementKindPlaneStrain, {"YOUNG POISSON", nullptr, "1 TRIÁNGULO_CUADRÁTICO 1 NO"}},
    {"AXISIMÉTRICO", ElementKindAxisymmetric, {"YOUNG POISSON", nullptr, "1 CUADRÁNGULO_CUADRÁTICO 1 NO"}},
};

inline constexpr ContinuumKindWord VolumeKindWords[] = {
    {"CAMPO", ElementKindField, {"CONDUCTIVIDAD", nullptr, "1 TETRAEDRO_LINEAL 1 NO"}},
    {"SÓLIDO", ElementKindSolid, {"YOUNG POISSON", nullptr, "1 HEXAEDRO_LINEAL 1 NO"}},
};

// Each shape is written as a noun or as an adjective. Simplices: triangles or tetrahedra.
struct ContinuumShapeWord {
  const char* Noun;
  const char* Adjective;
  bool Simplices;
  int Order;
};

inline constexpr ContinuumShapeWord AreaShapeWords[] = {
    {"TRIÁNGULO_LINEAL", "TRIANGULAR_LINEAL", true, 1},
    {"TRIÁNGULO_CUADRÁTICO", "TRIANGULAR_CUADRÁTICO", true, 2},
    {"TRIÁNGULO_CÚBICO", "TRIANGULAR_CÚBICO", true, 3},
    {"CUADRÁNGULO_LINEAL", "CUADRANGULAR_LINEAL", false, 1},
    {"CUADRÁNGULO_CUADRÁTICO", "CUADRANGULAR_CUADRÁTICO", false, 2},
    {"CUADRÁNGULO_CÚBICO", "CUADRANGULAR_CÚBICO", false, 3},
};

inline constexpr ContinuumShapeWord VolumeShapeWords[] = {
    {"TETRAEDRO_LINEAL", "TETRAÉDRICO_LINEAL", true, 1},
    {"TETRAEDRO_CUADRÁTICO", "TETRAÉDRICO_CUADRÁTICO", true, 2},
    {"TETRAEDRO_CÚBICO", "TETRAÉDRICO_CÚBICO", true, 3},
    {"HEXAEDRO_LINEAL", "HEXAÉDRICO_LINEAL", false, 1},
    {"HEXAEDRO_CUADRÁTICO", "HEXAÉDRICO_CUADRÁTICO", false, 2},
    {"HEXAEDRO_CÚBICO", "HEXAÉDRICO_CÚBICO", false, 3},
};

// The kind of the word, or 0.
template <std::size_t N>
int MatchKindWord(const std::string& word, const ContinuumKindWord (&words)[N]) {
  for (const ContinuumKindWord& entry : words)
    if (MatchKeyword(word, entry.Word)) return entry.Kind;
  return 0;
}

// The shape of the word, or null.
template <std::size_t N>
const ContinuumShapeWord* MatchShapeWord(const std::string& word, const ContinuumShapeWord (&words)[N]) {
  for (const ContinuumShapeWord& entry : words)
    if (MatchKeyword(word, entry.Noun) || MatchKeyword(word, entry.Adjective)) return &entry;
  return nullptr;
}

// How a continuum kind is named after "Elemento" in its messages.
inline const char* ContinuumKindName(int kind) {
  switch (kind) {
    case ElementKindField: return "campo";
    case ElementKindPlaneStress: return "tensión plana";
    case ElementKindPlaneStrain: return "deformación plana";
    case ElementKindAxisymmetric: return "axisimétrico";
    default: return "sólido";
  }
}

}  // namespace talu
