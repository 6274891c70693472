#include "templates/SampleProblemsFields.h"

namespace talu {

// Each section follows an empty line; in every section the values of a row start in the columns
// of the names of the "%" line above them. The quarter's sides on the axes carry no condition:
// there the field's natural condition is the symmetry of the whole rectangle.
const std::vector<TemplateLine>& SampleProblemHeat() {
  static const std::vector<TemplateLine> lines = {
      {"TÍTULO Problema de transmisión de calor", true, 0, 0, false},
      {"", false, 0, 0, false},
      {"PARÁMETROS", true, 0, 0, false},
      {"% par val", true, 1, 3, false},
      {"  L   200e-3  % m", false, 0, 0, false},
      {"  H   100e-3  % m", false, 0, 0, false},
      {"  k   50.0    % W/m/ºC", false, 0, 0, false},
      {"  T   20.0    % ºC", false, 0, 0, false},
      {"  q   -2e3    % W/m2", false, 0, 0, false},
      {"  dL  16", false, 0, 0, false},
      {"  dH  redon(dL*H/L)", false, 0, 0, false},
      {"", false, 0, 0, false},
      {"ÁREAS", true, 0, 0, false},
      {"% áre tipo", true, 1, 3, false},
      {"  1   RECTÁNGULO  0.0 0.0  L/2 H/2", true, 1, 0, false},
      {"", false, 0, 0, false},
      {"MATERIALES", true, 0, 0, false},
      {"% mat pro1          val1", true, 1, 3, false},
      {"  1   CONDUCTIVIDAD k", true, 1, 0, false},
      {"", false, 0, 0, false},
      {"ELEMENTOS_ÁREAS", true, 0, 0, false},
      {"% áre tipo   forma               mat pro", true, 1, 3, false},
      {"  1   CAMPO  CUADRÁNGULO_LINEAL  1   NO", true, 1, 0, false},
      {"", false, 0, 0, false},
      {"MALLADO_LÍNEAS", true, 0, 0, false},
      {"% lín div", true, 1, 3, false},
      {"  1   dL", false, 0, 0, false},
      {"  2   dH", false, 0, 0, false},
      {"", false, 0, 0, false},
      {"DESPLAZAMIENTOS_LOCALES_PUNTOS", true, 0, 0, false},
      {"% pun est tem", true, 1, 3, false},
      {"  1   1   T", false, 0, 0, false},
      {"", false, 0, 0, false},
      {"CARGAS_LOCALES_LÍNEAS", true, 0, 0, false},
      {"% lín  est tipo      flujo", true, 1, 3, false},
      {"  2,3  1   UNIFORME  q", true, 1, 0, false},
  };
  return lines;
}

// The stress function solves the conduction equation with conductivity 1/G and the source 2θ,
// held at zero on the contour.
const std::vector<TemplateLine>& SampleProblemTorsion() {
  static const std::vector<TemplateLine> lines = {
      {"TÍTULO Problema de torsión", true, 0, 0, false},
      {"", false, 0, 0, false},
      {"PARÁMETROS", true, 0, 0, false},
      {"% par val", true, 1, 3, false},
      {"  L   200e-3  % m", false, 0, 0, false},
      {"  H   100e-3  % m", false, 0, 0, false},
      {"  G   80e3    % MPa", false, 0, 0, false},
      {"  aL  0.02    % rad/m", false, 0, 0, false},
      {"  dh  20", false, 0, 0, false},
      {"  dv  10", false, 0, 0, false},
      {"", false, 0, 0, false},
      {"ÁREAS", true, 0, 0, false},
      {"% áre tipo", true, 1, 3, false},
      {"  1   RECTÁNGULO  0.0 0.0  L/2 H/2", true, 1, 0, false},
      {"", false, 0, 0, false},
      {"MATERIALES", true, 0, 0, false},
      {"% mat pro1          val1", true, 1, 3, false},
      {"  1   CONDUCTIVIDAD 1/G", true, 1, 0, false},
      {"", false, 0, 0, false},
      {"ELEMENTOS_ÁREAS", true, 0, 0, false},
      {"% áre tipo   forma               mat pro", true, 1, 3, false},
      {"  1   CAMPO  CUADRÁNGULO_LINEAL  1   NO", true, 1, 0, false},
      {"", false, 0, 0, false},
      {"MALLADO_LÍNEAS", true, 0, 0, false},
      {"% lín div", true, 1, 3, false},
      {"  1   dh", false, 0, 0, false},
      {"  2   dv", false, 0, 0, false},
      {"", false, 0, 0, false},
      {"DESPLAZAMIENTOS_LOCALES_LÍNEAS", true, 0, 0, false},
      {"% lín  est funT", true, 1, 31, false},
      {"  2,3  1   0.0", false, 0, 0, false},
      {"", false, 0, 0, false},
      {"CARGAS_VOLUMÉTRICAS_ÁREAS", true, 0, 0, false},
      {"% áre est 2*ángL", true, 1, 31, false},
      {"  1   1   2*aL", false, 0, 0, false},
  };
  return lines;
}

}  // namespace talu
