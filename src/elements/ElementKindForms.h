// How each element kind is written, so that the help shows what the element readers take; the
// kind word of points, and the kind words of lines, which the line reader tries in this order.
#pragma once

namespace talu {

// What the kind's material must define (its constants' keywords, or "NO"), what its property set
// holds (values by symbols that read alike in either language, or null for "NO"), and an example
// row: its first word is the entity's number, written before the kind keyword.
struct ElementKindForm {
  const char* Material;
  const char* Values;
  const char* Example;
};

struct ElementKindWord {
  const char* Word;
  ElementKindForm Form;
};

// m the mass.
inline constexpr ElementKindWord PointKindWord = {"MASA", {"NO", "m", "1 NO 1"}};

// In the order of their codes, from ElementKindLink on. A area, I second moment, g1 g2 the
// stiffness degrees of the start and the end, g the one of the semi-rigid end, kb the ballast
// modulus, k the spring's stiffness.
inline constexpr ElementKindWord LineKindWords[] = {
    {"ARTICULADO", {"YOUNG", "A", "1 1 1"}},
    {"RÍGIDO", {"YOUNG", "A I", "1 1 1"}},
    {"ARTICULADO_ARTICULADO", {"YOUNG", "A I", "1 1 1"}},
    {"ARTICULADO_RÍGIDO", {"YOUNG", "A I", "1 1 1"}},
    {"RÍGIDO_ARTICULADO", {"YOUNG", "A I", "1 1 1"}},
    {"SEMIRRÍGIDO", {"YOUNG", "A I g1 g2", "1 1 1"}},
    {"ARTICULADO_SEMIRRÍGIDO", {"YOUNG", "A I g", "1 1 1"}},
    {"SEMIRRÍGIDO_ARTICULADO", {"YOUNG", "A I g", "1 1 1"}},
    {"RÍGIDO_SEMIRRÍGIDO", {"YOUNG", "A I g", "1 1 1"}},
    {"SEMIRRÍGIDO_RÍGIDO", {"YOUNG", "A I g", "1 1 1"}},
    {"RÍGIDO_MEDIO", {"YOUNG", "A I kb", "1 1 1"}},
    {"MUELLE", {"NO", "k", "1 NO 1"}},
};

}  // namespace talu
