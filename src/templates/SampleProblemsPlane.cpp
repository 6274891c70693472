#include "templates/SampleProblemsPlane.h"

namespace talu {

// The quarter of an L by H plate held on its two symmetry lines (1 along X, 4 along Y) and loaded
// on line 3 from its start to L/4. The two texts differ only where plane stress needs a thickness:
// the element comment's four extra blanks keep the shape, material and property values under
// their names after the longer "DEFORMACIÓN_PLANA".
const std::vector<TemplateLine>& SampleProblemPlaneStress() {
  static const std::vector<TemplateLine> lines = {
      {"TÍTULO Problema de tensión plana", true, 0, 0, false},
      {"", false, 0, 0, false},
      {"PARÁMETROS", true, 0, 0, false},
      {"% par val", true, 1, 3, false},
      {"  L   200e-3  % m", false, 0, 0, false},
      {"  H   100e-3  % m", false, 0, 0, false},
      {"  E   210e6   % kPa", false, 0, 0, false},
      {"  nu  0.3", false, 0, 0, false},
      {"  t   5e-3    % m", false, 0, 0, false},
      {"  p   500.0   % kN/m", false, 0, 0, false},
      {"  dL  16", false, 0, 0, false},
      {"  dH  redon(dL*H/L)", false, 0, 0, false},
      {"", false, 0, 0, false},
      {"ÁREAS", true, 0, 0, false},
      {"% áre tipo", true, 1, 3, false},
      {"  1   RECTÁNGULO  0.0 0.0  L/2 H/2", true, 1, 0, false},
      {"", false, 0, 0, false},
      {"MATERIALES", true, 0, 0, false},
      {"% mat pro1  val1 pro2    val2", true, 1, 3, false},
      {"  1   YOUNG E    POISSON nu", true, 1, 0, false},
      {"", false, 0, 0, false},
      {"PROPIEDADES", true, 0, 0, false},
      {"% pro espesor", true, 1, 3, false},
      {"  1   t", false, 0, 0, false},
      {"", false, 0, 0, false},
      {"ELEMENTOS_ÁREAS", true, 0, 0, false},
      {"% áre tipo           forma               mat pro", true, 1, 3, false},
      {"  1   TENSIÓN_PLANA  CUADRÁNGULO_LINEAL  1   1", true, 1, 0, false},
      {"", false, 0, 0, false},
      {"MALLADO_LÍNEAS", true, 0, 0, false},
      {"% lín div", true, 1, 3, false},
      {"  1   dL", false, 0, 0, false},
      {"  2   dH", false, 0, 0, false},
      {"", false, 0, 0, false},
      {"DESPLAZAMIENTOS_GLOBALES_LÍNEAS", true, 0, 0, false},
      {"% lín est DX     DY", true, 1, 3, false},
      {"  1   1   LIBRE  0.0", true, 1, 0, false},
      {"  4   1   0.0    LIBRE", true, 1, 0, false},
      {"", false, 0, 0, false},
      {"CARGAS_GLOBALES_LÍNEAS", true, 0, 0, false},
      {"% lín est tipo      pX   pY  disI disF", true, 1, 31, false},
      {"  3   1   UNIFORME  0.0  -p  0.0  L/4", true, 1, 0, false},
  };
  return lines;
}

const std::vector<TemplateLine>& SampleProblemPlaneStrain() {
  static const std::vector<TemplateLine> lines = {
      {"TÍTULO Problema de deformación plana", true, 0, 0, false},
      {"", false, 0, 0, false},
      {"PARÁMETROS", true, 0, 0, false},
      {"% par val", true, 1, 3, false},
      {"  L   200e-3  % m", false, 0, 0, false},
      {"  H   100e-3  % m", false, 0, 0, false},
      {"  E   210e6   % kPa", false, 0, 0, false},
      {"  nu  0.3", false, 0, 0, false},
      {"  p   100e3   % kN/m2", false, 0, 0, false},
      {"  dL  16", false, 0, 0, false},
      {"  dH  redon(dL*H/L)", false, 0, 0, false},
      {"", false, 0, 0, false},
      {"ÁREAS", true, 0, 0, false},
      {"% áre tipo", true, 1, 3, false},
      {"  1   RECTÁNGULO  0.0 0.0  L/2 H/2", true, 1, 0, false},
      {"", false, 0, 0, false},
      {"MATERIALES", true, 0, 0, false},
      {"% mat pro1  val1 pro2    val2", true, 1, 3, false},
      {"  1   YOUNG E    POISSON nu", true, 1, 0, false},
      {"", false, 0, 0, false},
      {"ELEMENTOS_ÁREAS", true, 0, 0, false},
      {"% áre tipo               forma               mat pro", true, 1, 3, false},
      {"  1   DEFORMACIÓN_PLANA  CUADRÁNGULO_LINEAL  1   NO", true, 1, 0, false},
      {"", false, 0, 0, false},
      {"MALLADO_LÍNEAS", true, 0, 0, false},
      {"% lín div", true, 1, 3, false},
      {"  1   dL", false, 0, 0, false},
      {"  2   dH", false, 0, 0, false},
      {"", false, 0, 0, false},
      {"DESPLAZAMIENTOS_GLOBALES_LÍNEAS", true, 0, 0, false},
      {"% lín est DX     DY", true, 1, 3, false},
      {"  1   1   LIBRE  0.0", true, 1, 0, false},
      {"  4   1   0.0    LIBRE", true, 1, 0, false},
      {"", false, 0, 0, false},
      {"CARGAS_GLOBALES_LÍNEAS", true, 0, 0, false},
      {"% lín est tipo      pX   pY  disI disF", true, 1, 31, false},
      {"  3   1   UNIFORME  0.0  -p  0.0  L/4", true, 1, 0, false},
  };
  return lines;
}

}  // namespace talu
