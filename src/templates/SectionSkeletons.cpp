#include "templates/SectionSkeletons.h"

namespace talu {

// In each three-line skeleton the values of the example row start in the columns of the names of
// the "%" line above them.
const std::vector<SectionSkeletonGroup>& SectionSkeletonGroups() {
  static const std::vector<SectionSkeletonGroup> groups = {
    {nullptr, nullptr, {
      {"MenuTitle", "Título", {
        {"TÍTULO Título", true, 0, 0, true},
      }},
      {"MenuParameters", "Parámetros", {
        {"PARÁMETROS", true, 0, 0, true},
        {"% par val", true, 1, 3, false},
        {"  L   5.0  % m", false, 0, 0, false},
      }},
      {"MenuPoints", "Puntos", {
        {"PUNTOS", true, 0, 0, true},
        {"% pun X    Y    Z", true, 1, 3, false},
        {"  1   0.0  0.0", false, 0, 0, false},
      }},
      {"MenuLines", "Líneas", {
        {"LÍNEAS", true, 0, 0, true},
        {"% lín tipo        pun", true, 1, 3, false},
        {"  1   POLINOMIAL  1 2", true, 1, 0, false},
      }},
      {"MenuAreas", "Áreas", {
        {"ÁREAS", true, 0, 0, true},
        {"% áre tipo     lín", true, 1, 3, false},
        {"  1   MAPEADA  1:4", true, 1, 0, false},
      }},
      {"MenuVolumes", "Volúmenes", {
        {"VOLÚMENES", true, 0, 0, true},
        {"% vol tipo     áre", true, 1, 3, false},
        {"  1   MAPEADO  1:6", true, 1, 0, false},
      }},
      {"MenuNodes", "Nodos", {
        {"NODOS", true, 0, 0, true},
        {"% nod X    Y    Z", true, 1, 3, false},
        {"  1   0.0  0.0", false, 0, 0, false},
      }},
      {"MenuMaterials", "Materiales", {
        {"MATERIALES", true, 0, 0, true},
        {"% mat pro1  val1   pro2 val2", true, 1, 3, false},
        {"  1   YOUNG 210e6", true, 1, 0, false},
      }},
      {"MenuProperties", "Propiedades", {
        {"PROPIEDADES", true, 0, 0, true},
        {"% pro val1  val2", true, 1, 3, false},
        {"  1   1e-4", false, 0, 0, false},
      }},
    }},
    {"MenuElements", "Elementos", {
      {"MenuElementsPoints", "Elementos en puntos", {
        {"ELEMENTOS_PUNTOS", true, 0, 0, true},
        {"% pun tipo  mat pro", true, 1, 3, false},
        {"  1   MASA  NO  1", true, 1, 0, false},
      }},
      {"MenuElementsLines", "Elementos en líneas", {
        {"ELEMENTOS_LÍNEAS", true, 0, 0, true},
        {"% lín tipo        mat pro", true, 1, 3, false},
        {"  1   ARTICULADO  1   1", true, 1, 0, false},
      }},
      {"MenuElementsAreas", "Elementos en áreas", {
        {"ELEMENTOS_ÁREAS", true, 0, 0, true},
        {"% áre tipo           forma             mat pro", true, 1, 3, false},
        {"  1   TENSIÓN_PLANA  TRIÁNGULO_LINEAL  1   1", true, 1, 0, false},
      }},
      {"MenuElementsVolumes", "Elementos en volúmenes", {
        {"ELEMENTOS_VOLÚMENES", true, 0, 0, true},
        {"% vol tipo    forma             mat pro", true, 1, 3, false},
        {"  1   SÓLIDO  HEXAEDRO_LINEAL   1   NO", true, 1, 0, false},
      }},
      {"MenuElementsNodes", "Elementos", {
        {"ELEMENTOS", true, 0, 0, true},
        {"% ele tipo           forma             nod  mat pro", true, 1, 3, false},
        {"  1   TENSIÓN_PLANA  TRIÁNGULO_LINEAL  1:3  1   1", true, 1, 0, false},
      }},
    }},
    {"MenuMeshed", "Mallado", {
      {"MenuMeshedPoints", "Mallado en puntos", {
        {"MALLADO_PUNTOS", true, 0, 0, true},
        {"% pun tam", true, 1, 3, false},
        {"  1   0.1", false, 0, 0, false},
      }},
      {"MenuMeshedLines", "Mallado en líneas", {
        {"MALLADO_LÍNEAS", true, 0, 0, true},
        {"% lín div", true, 1, 3, false},
        {"  1   10", false, 0, 0, false},
      }},
      {"MenuMeshedAreas", "Mallado en áreas", {
        {"MALLADO_ÁREAS", true, 0, 0, true},
        {"% áre tam", true, 1, 3, false},
        {"  1   0.1", false, 0, 0, false},
      }},
    }},
    {"MenuCouplings", "Acoplamientos", {
      {"MenuCouplingsPoints", "Acoplamientos en puntos", {
        {"ACOPLAMIENTOS_PUNTOS", true, 0, 0, true},
        {"% pun  gdl1              gdl2", true, 1, 3, false},
        {"  1 2  DESPLAZAMIENTO_X", true, 1, 0, false},
      }},
      {"MenuCouplingsLines", "Acoplamientos en líneas", {
        {"ACOPLAMIENTOS_LÍNEAS", true, 0, 0, true},
        {"% lín gdl1              gdl2", true, 1, 3, false},
        {"  1   DESPLAZAMIENTO_X", true, 1, 0, false},
      }},
      {"MenuCouplingsAreas", "Acoplamientos en áreas", {
        {"ACOPLAMIENTOS_ÁREAS", true, 0, 0, true},
        {"% áre gdl1              gdl2", true, 1, 3, false},
        {"  1   DESPLAZAMIENTO_X", true, 1, 0, false},
      }},
      {"MenuCouplingsNodes", "Acoplamientos en nodos", {
        {"ACOPLAMIENTOS_NODOS", true, 0, 0, true},
        {"% nod  gdl1              gdl2", true, 1, 3, false},
        {"  1 2  DESPLAZAMIENTO_X", true, 1, 0, false},
      }},
      {"MenuCouplingsElements", "Acoplamientos en elementos", {
        {"ACOPLAMIENTOS_ELEMENTOS", true, 0, 0, true},
        {"% ele gdl1              gdl2", true, 1, 3, false},
        {"  1   DESPLAZAMIENTO_X", true, 1, 0, false},
      }},
    }},
    {"MenuDisplacements", "Desplazamientos", {
      {"MenuDisplacementsGlobalsPoints", "Desplazamientos globales en puntos", {
        {"DESPLAZAMIENTOS_GLOBALES_PUNTOS", true, 0, 0, true},
        {"% pun est DX   DY     GZ", true, 1, 3, false},
        {"  1   1   0.0  LIBRE", true, 1, 0, false},
      }},
      {"MenuDisplacementsLocalsPoints", "Desplazamientos locales en puntos", {
        {"DESPLAZAMIENTOS_LOCALES_PUNTOS", true, 0, 0, true},
        {"% pun est Dx   Dy     Gz  ángXx", true, 1, 32, false},
        {"  1   1   0.0  LIBRE      30*pi/180", true, 1, 0, false},
      }},
      {"MenuDisplacementsGlobalsLines", "Desplazamientos globales en líneas", {
        {"DESPLAZAMIENTOS_GLOBALES_LÍNEAS", true, 0, 0, true},
        {"% lín est DX   DY", true, 1, 3, false},
        {"  1   1   0.0  LIBRE", true, 1, 0, false},
      }},
      {"MenuDisplacementsLocalsLines", "Desplazamientos locales en líneas", {
        {"DESPLAZAMIENTOS_LOCALES_LÍNEAS", true, 0, 0, true},
        {"% lín est Dx   Dy", true, 1, 3, false},
        {"  1   1   0.0  LIBRE", true, 1, 0, false},
      }},
      {"MenuDisplacementsGlobalsAreas", "Desplazamientos globales en áreas", {
        {"DESPLAZAMIENTOS_GLOBALES_ÁREAS", true, 0, 0, true},
        {"% áre est DX   DY     DZ", true, 1, 3, false},
        {"  1   1   0.0  LIBRE  0.0", true, 1, 0, false},
      }},
      {"MenuDisplacementsLocalsAreas", "Desplazamientos locales en áreas", {
        {"DESPLAZAMIENTOS_LOCALES_ÁREAS", true, 0, 0, true},
        {"% áre est Dx   Dy     Dz", true, 1, 3, false},
        {"  1   1   0.0  LIBRE  0.0", true, 1, 0, false},
      }},
      {"MenuDisplacementsGlobalsNodes", "Desplazamientos globales en nodos", {
        {"DESPLAZAMIENTOS_GLOBALES_NODOS", true, 0, 0, true},
        {"% nod est DX   DY", true, 1, 3, false},
        {"  1   1   0.0  LIBRE", true, 1, 0, false},
      }},
      {"MenuDisplacementsLocalsNodes", "Desplazamientos locales en nodos", {
        {"DESPLAZAMIENTOS_LOCALES_NODOS", true, 0, 0, true},
        {"% nod est Dx   Dy     ángXx", true, 1, 32, false},
        {"  1   1   0.0  LIBRE  30*pi/180", true, 1, 0, false},
      }},
    }},
    {"MenuLoads", "Cargas", {
      {"MenuLoadsGlobalsPoints", "Cargas globales en puntos", {
        {"CARGAS_GLOBALES_PUNTOS", true, 0, 0, true},
        {"% pun est FX   FY    MZ", true, 1, 3, false},
        {"  1   1   0.0  -5.0", false, 0, 0, false},
      }},
      {"MenuLoadsLocalsPoints", "Cargas locales en puntos", {
        {"CARGAS_LOCALES_PUNTOS", true, 0, 0, true},
        {"% pun est Fx   Fy    Mz  ángXx", true, 1, 32, false},
        {"  1   1   0.0  -5.0      30*pi/180", false, 0, 0, false},
      }},
      {"MenuLoadsGlobalsLines", "Cargas globales en líneas", {
        {"CARGAS_GLOBALES_LÍNEAS", true, 0, 0, true},
        {"% lín est tipo      pX   pY    disI disF", true, 1, 31, false},
        {"  1   1   UNIFORME  0.0  -5.0", true, 1, 0, false},
      }},
      {"MenuLoadsLocalsLines", "Cargas locales en líneas", {
        {"CARGAS_LOCALES_LÍNEAS", true, 0, 0, true},
        {"% lín est tipo      px   py    disI disF", true, 1, 31, false},
        {"  1   1   UNIFORME  0.0  -5.0", true, 1, 0, false},
      }},
      {"MenuLoadsTemperatureLines", "Cargas térmicas en líneas", {
        {"CARGAS_TÉRMICAS_LÍNEAS", true, 0, 0, true},
        {"% lín est incT", true, 1, 31, false},
        {"  1   1   20.0", false, 0, 0, false},
      }},
      {"MenuLoadsAdjustingLines", "Cargas por falta de ajuste en líneas", {
        {"CARGAS_AJUSTE_LÍNEAS", true, 0, 0, true},
        {"% lín est falA", true, 1, 31, false},
        {"  1   1   0.01", false, 0, 0, false},
      }},
      {"MenuLoadsGlobalsAreas", "Cargas globales en áreas", {
        {"CARGAS_GLOBALES_ÁREAS", true, 0, 0, true},
        {"% áre est tipo      pX   pY    pZ", true, 1, 3, false},
        {"  1   1   UNIFORME  0.0  -5.0  0.0", true, 1, 0, false},
      }},
      {"MenuLoadsLocalsAreas", "Cargas locales en áreas", {
        {"CARGAS_LOCALES_ÁREAS", true, 0, 0, true},
        {"% áre est tipo      px   py    pz", true, 1, 3, false},
        {"  1   1   UNIFORME  0.0  -5.0  0.0", true, 1, 0, false},
      }},
      {"MenuLoadsHydrostaticsAreas", "Cargas hidrostáticas en áreas", {
        {"CARGAS_HIDROSTÁTICAS_ÁREAS", true, 0, 0, true},
        {"% áre est pre/Y", true, 1, 31, false},
        {"  1   1   5.0", false, 0, 0, false},
      }},
      {"MenuLoadsCircumferentialsAreas", "Cargas circunferenciales en áreas", {
        {"CARGAS_CIRCUNFERENCIALES_ÁREAS", true, 0, 0, true},
        {"% áre est tipo      pc", true, 1, 31, false},
        {"  1   1   UNIFORME  5.0", false, 0, 0, false},
      }},
      {"MenuLoadsVolumetricsAreas", "Cargas volumétricas en áreas", {
        {"CARGAS_VOLUMÉTRICAS_ÁREAS", true, 0, 0, true},
        {"% áre est bX   bY", true, 1, 3, false},
        {"  1   1   0.0  -5.0", false, 0, 0, false},
      }},
      {"MenuLoadsTemperatureAreas", "Cargas térmicas en áreas", {
        {"CARGAS_TÉRMICAS_ÁREAS", true, 0, 0, true},
        {"% áre est incT", true, 1, 31, false},
        {"  1   1   20.0", false, 0, 0, false},
      }},
      {"MenuLoadsAngularAreas", "Cargas centrífugas en áreas", {
        {"CARGAS_CENTRÍFUGAS_ÁREAS", true, 0, 0, true},
        {"% áre est velA", true, 1, 31, false},
        {"  1   1   1000*pi/30", false, 0, 0, false},
      }},
      {"MenuLoadsVolumetricsVolumes", "Cargas volumétricas en volúmenes", {
        {"CARGAS_VOLUMÉTRICAS_VOLÚMENES", true, 0, 0, true},
        {"% vol est bX   bY    bZ", true, 1, 3, false},
        {"  1   1   0.0  -5.0  0.0", false, 0, 0, false},
      }},
      {"MenuLoadsTemperatureVolumes", "Cargas térmicas en volúmenes", {
        {"CARGAS_TÉRMICAS_VOLÚMENES", true, 0, 0, true},
        {"% vol est incT", true, 1, 31, false},
        {"  1   1   20.0", false, 0, 0, false},
      }},
      {"MenuLoadsAcceleration", "Cargas gravitatorias", {
        {"CARGAS_GRAVITATORIAS", true, 0, 0, true},
        {"% est aX   aY", true, 1, 3, false},
        {"  1   0.0  -9.81", false, 0, 0, false},
      }},
      {"MenuLoadsGlobalsNodes", "Cargas globales en nodos", {
        {"CARGAS_GLOBALES_NODOS", true, 0, 0, true},
        {"% nod est FX   FY", true, 1, 3, false},
        {"  1   1   0.0  -5.0", false, 0, 0, false},
      }},
      {"MenuLoadsLocalsNodes", "Cargas locales en nodos", {
        {"CARGAS_LOCALES_NODOS", true, 0, 0, true},
        {"% nod est Fx   Fy    ángXx", true, 1, 32, false},
        {"  1   1   0.0  -5.0  30*pi/180", false, 0, 0, false},
      }},
      {"MenuLoadsSuperficialsElements", "Cargas superficiales en elementos", {
        {"CARGAS_SUPERFICIALES_ELEMENTOS", true, 0, 0, true},
        {"% ele cara est tipo      px   py", true, 1, 3, false},
        {"  1   1    1   UNIFORME  0.0  -5.0", true, 1, 0, false},
      }},
      {"MenuLoadsVolumetricsElements", "Cargas volumétricas en elementos", {
        {"CARGAS_VOLUMÉTRICAS_ELEMENTOS", true, 0, 0, true},
        {"% ele est pX   pY", true, 1, 3, false},
        {"  1   1   5.0  0.0", false, 0, 0, false},
      }},
      {"MenuLoadsTemperatureElements", "Cargas térmicas en elementos", {
        {"CARGAS_TÉRMICAS_ELEMENTOS", true, 0, 0, true},
        {"% ele est incT", true, 1, 31, false},
        {"  1   1   20.0", false, 0, 0, false},
      }},
      {"MenuLoadsAngularElements", "Cargas centrífugas en elementos", {
        {"CARGAS_CENTRÍFUGAS_ELEMENTOS", true, 0, 0, true},
        {"% ele est velA", true, 1, 31, false},
        {"  1   1   1000*pi/30", false, 0, 0, false},
      }},
      {"MenuLoadsCombines", "Combinaciones de estados de cargas", {
        {"COMBINACIONES_ESTADOS_CARGAS", true, 0, 0, true},
        {"% estC est1 coe1 est2 coe2", true, 1, 31, false},
        {"  3    1    1.1  2    1.33", false, 0, 0, false},
      }},
      {"MenuLoadsEnvelopes", "Envolventes de estados de cargas", {
        {"ENVOLVENTES_ESTADOS_CARGAS", true, 0, 0, true},
        {"% estE est1 est2", true, 1, 31, false},
        {"  3    1    2", false, 0, 0, false},
      }},
    }},
  };
  return groups;
}

}  // namespace talu
