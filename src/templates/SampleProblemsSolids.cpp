#include "templates/SampleProblemsSolids.h"

namespace talu {

// A slice of the wall from Ri to Re, as high as one element is wide, held axially on its two
// horizontal lines and pressed outwards on its inner line.
const std::vector<TemplateLine>& SampleProblemAxisymmetry() {
  static const std::vector<TemplateLine> lines = {
      {"TÍTULO Problema de axisimetría", true, 0, 0, false},
      {"", false, 0, 0, false},
      {"PARÁMETROS", true, 0, 0, false},
      {"% par val", true, 1, 3, false},
      {"  Ri  100e-3  % m", false, 0, 0, false},
      {"  Re  200e-3  % m", false, 0, 0, false},
      {"  E   210e6   % kPa", false, 0, 0, false},
      {"  nu  0.3", false, 0, 0, false},
      {"  p   100e3   % kN/m2", false, 0, 0, false},
      {"  dh  16", false, 0, 0, false},
      {"  dv  1", false, 0, 0, false},
      {"", false, 0, 0, false},
      {"ÁREAS", true, 0, 0, false},
      {"% áre tipo", true, 1, 3, false},
      {"  1   RECTÁNGULO  Ri 0.0  Re-Ri (Re-Ri)/dh", true, 1, 0, false},
      {"", false, 0, 0, false},
      {"MATERIALES", true, 0, 0, false},
      {"% mat pro1  val1 pro2    val2", true, 1, 3, false},
      {"  1   YOUNG E    POISSON nu", true, 1, 0, false},
      {"", false, 0, 0, false},
      {"ELEMENTOS_ÁREAS", true, 0, 0, false},
      {"% áre tipo          forma               mat pro", true, 1, 3, false},
      {"  1   AXISIMÉTRICO  CUADRÁNGULO_LINEAL  1   NO", true, 1, 0, false},
      {"", false, 0, 0, false},
      {"MALLADO_LÍNEAS", true, 0, 0, false},
      {"% lín div", true, 1, 3, false},
      {"  1   dh", false, 0, 0, false},
      {"  2   dv", false, 0, 0, false},
      {"", false, 0, 0, false},
      {"DESPLAZAMIENTOS_GLOBALES_LÍNEAS", true, 0, 0, false},
      {"% lín  est DR     DZ", true, 1, 3, false},
      {"  1,3  1   LIBRE  0.0", true, 1, 0, false},
      {"", false, 0, 0, false},
      {"CARGAS_GLOBALES_LÍNEAS", true, 0, 0, false},
      {"% lín est tipo      pR pZ   disI disF", true, 1, 31, false},
      {"  4   1   UNIFORME  p  0.0", true, 1, 0, false},
  };
  return lines;
}

// A quarter of the block standing on its base (area 2, held whole), held normal to two side faces
// (3 and 6) and loaded downwards on its top (4); the divisions give cubic elements.
const std::vector<TemplateLine>& SampleProblemSolid() {
  static const std::vector<TemplateLine> lines = {
      {"TÍTULO Problema de elasticidad tridimensional", true, 0, 0, false},
      {"", false, 0, 0, false},
      {"PARÁMETROS", true, 0, 0, false},
      {"% par val", true, 1, 3, false},
      {"  L   200e-3  % m", false, 0, 0, false},
      {"  H   100e-3  % m", false, 0, 0, false},
      {"  B   200e-3  % m", false, 0, 0, false},
      {"  E   210e6   % kPa", false, 0, 0, false},
      {"  nu  0.3", false, 0, 0, false},
      {"  p   100e3   % kN/m2", false, 0, 0, false},
      {"  dL  4", false, 0, 0, false},
      {"  dH  redon(dL*2*H/L)", false, 0, 0, false},
      {"  dB  redon(dL*B/L)", false, 0, 0, false},
      {"", false, 0, 0, false},
      {"VOLÚMENES", true, 0, 0, false},
      {"% vol tipo", true, 1, 3, false},
      {"  1   BLOQUE  0.0 0.0 0.0  L/2 H B/2", true, 1, 0, false},
      {"", false, 0, 0, false},
      {"MATERIALES", true, 0, 0, false},
      {"% mat pro1  val1 pro2    val2", true, 1, 3, false},
      {"  1   YOUNG E    POISSON nu", true, 1, 0, false},
      {"", false, 0, 0, false},
      {"ELEMENTOS_VOLÚMENES", true, 0, 0, false},
      {"% vol tipo    forma             mat pro", true, 1, 3, false},
      {"  1   SÓLIDO  HEXAEDRO_LINEAL   1   NO", true, 1, 0, false},
      {"", false, 0, 0, false},
      {"MALLADO_LÍNEAS", true, 0, 0, false},
      {"% lín div", true, 1, 3, false},
      {"  1   dL", false, 0, 0, false},
      {"  2   dH", false, 0, 0, false},
      {"  5   dB", false, 0, 0, false},
      {"", false, 0, 0, false},
      {"DESPLAZAMIENTOS_GLOBALES_ÁREAS", true, 0, 0, false},
      {"% áre est DX     DY     DZ", true, 1, 3, false},
      {"  2   1   0.0    0.0    0.0", false, 0, 0, false},
      {"  3   1   0.0    LIBRE  LIBRE", true, 1, 0, false},
      {"  6   1   LIBRE  LIBRE  0.0", true, 1, 0, false},
      {"", false, 0, 0, false},
      {"CARGAS_GLOBALES_ÁREAS", true, 0, 0, false},
      {"% áre est tipo      pX   pY  pZ", true, 1, 3, false},
      {"  4   1   UNIFORME  0.0  -p  0.0", true, 1, 0, false},
  };
  return lines;
}

}  // namespace talu
