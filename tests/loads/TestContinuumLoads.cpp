// Supports and loads of points and lines in models whose areas or volumes carry continuum elements:
// fields take potentials and fluxes, no forces.
#include "LoadsFixture.h"
#include "PlainAreas.h"
#include "elements/Element.h"

using namespace talu;
using talu::testing::AddPlainArea;
using talu::testing::AddPlainVolume;

namespace {

// The models are built by direct calls, so Read gets the load sections alone and the messages do
// not depend on reading geometry.
class ContinuumLoads : public LoadsTest {
 protected:
  // The square 1 (0, 0), 2 (4, 0), 3 (4, 4), 4 (0, 4) bounded by lines 1 to 4 as an area of the
  // kind given, point 5 apart, and a truss line 5 with a material from point 6 to point 7.
  void MakeSquare(int kind) {
    // Points are numbered in the order they are added, and the lines below refer to those numbers,
    // so this order must be kept.
    AddPoint({0, 0});
    AddPoint({4, 0});
    AddPoint({4, 4});
    AddPoint({0, 4});
    AddPoint({9, 9});
    AddPoint({10, 0});
    AddPoint({14, 0});
    // The edges have element kind 0: what loads they take must come from the area, not from a bar
    // on them.
    std::vector<Line<double>*> lines = {AddLine({1, 2}, 0), AddLine({2, 3}, 0), AddLine({3, 4}, 0), AddLine({4, 1}, 0)};
    for (Line<double>* line : lines) line->BoundaryMark = true;
    AddPlainArea(*fem, lines, kind);
    Material<double>* steel = AddMaterial(1);
    steel->Expansion = 1.2e-5;
    AddLine({6, 7}, ElementKindLink)->Material = steel;
  }
  // Position is number minus one, which holds because points and lines are added here from 1
  // without gaps.
  Point<double>& P(int number) { return *fem->Points.at(number - 1); }
  Line<double>& L(int number) { return *fem->Lines.at(number - 1); }
};

}  // namespace

TEST_F(ContinuumLoads, FieldRefusesForcesEvenWhereNoAreaIs) {
  ExpectMessages(
      {
          {"CARGAS_GLOBALES_PUNTOS\r\n1 1 5.0", "Error en datos: Carga global en punto [1] en un problema de campos"},
          {"CARGAS_GLOBALES_PUNTOS\r\n5 1 5.0", "Error en datos: Carga global en punto [5] en un problema de campos"},
          {"CARGAS_LOCALES_NODOS\r\n1 1 5.0 0.0", "Error en datos: Carga local en nodo [1] en un problema de campos"},
          {"CARGAS_TÉRMICAS_LÍNEAS\r\n5 1 20.0", "Error en datos: Carga térmica en línea [5] en un problema de campos"},
          {"CARGAS_AJUSTE_LÍNEAS\r\n5 1 0.01",
           "Error en datos: Carga por falta de ajuste en línea [5] en un problema de campos"},
          {"CARGAS_GLOBALES_LÍNEAS\r\n1 1 PUNTUAL 3.0 1.0",
           "Error en datos: Carga local puntual en línea [1] en un problema de campos"},
          {"CARGAS_LOCALES_LÍNEAS\r\n1 1 PUNTUAL 3.0 1.0",
           "Error en datos: Carga local puntual en línea [1] en un problema de campos"},
          {"CARGAS_GLOBALES_LÍNEAS\r\n1 1 UNIFORME 3.0 1.0 1.0 1.0",
           "Error en datos: Carga local distribuida en línea [1] con número de componentes incorrecto"},
      },
      [&] { MakeSquare(ElementKindField); });
}

TEST_F(ContinuumLoads, FieldLineLoadsAreFluxesWhicheverTheSection) {
  MakeSquare(ElementKindField);
  ASSERT_EQ(Read("CARGAS_LOCALES_LÍNEAS\r\n2 1 UNIFORME 7.5\r\nCARGAS_GLOBALES_LÍNEAS\r\n3 1 UNIFORME 7.5 1.0\r\n"), "");
  // One component is followed by two more places, zero when not given: a single 7.5 fills the
  // first of three.
  const std::vector<std::vector<double>> flux{{7.5}, {0}, {0}};
  // The first index is the load state, the second the load within that state.
  EXPECT_EQ(L(2).DistributedLoadsLocal.at(1).at(0), flux);
  EXPECT_EQ(L(3).DistributedLoadsLocal.at(1).at(0), (std::vector<std::vector<double>>{{7.5}, {1.0}, {0}}));
  EXPECT_TRUE(L(3).DistributedLoadsGlobal.empty());
  EXPECT_EQ(fem->DesignModel, 1);
}

TEST_F(ContinuumLoads, FieldLocalSupportHoldsThePotentialAlone) {
  MakeSquare(ElementKindField);
  ASSERT_EQ(Read("DESPLAZAMIENTOS_LOCALES_PUNTOS\r\n1 1 20.0\r\n"), "");
  EXPECT_EQ(P(1).PrescribedValues.at(1), (std::vector<double>{20}));
  EXPECT_EQ(P(1).PrescribedFlags.at(1), (std::vector<char>{1}));
  // The entry for state 1 exists but is empty: a potential has no direction, so no extra value is
  // kept with it.
  EXPECT_TRUE(P(1).PrescribedLocal.at(1).empty());
  // One value is the full row. A second one, which plane stress would take as a third value after
  // two components, is refused, and LIBRE alone is refused with the same message.
  ExpectMessages(
      {
          {"DESPLAZAMIENTOS_LOCALES_PUNTOS\r\n1 1 20.0 0.5",
           "Error en datos: Desplazamiento local en punto [1] con número de componentes incorrecto"},
          {"DESPLAZAMIENTOS_LOCALES_PUNTOS\r\n1 1 LIBRE",
           "Error en datos: Desplazamiento local en punto [1] con número de componentes incorrecto"},
      },
      [&] { MakeSquare(ElementKindField); });
}

TEST_F(ContinuumLoads, PlaneStressEdgesTakeTwoComponents) {
  MakeSquare(ElementKindPlaneStress);
  // Each row carries the two components of plane stress; the first and third add one value more,
  // 0.25 and 0.5.
  ASSERT_EQ(Read("CARGAS_LOCALES_LÍNEAS\r\n1 1 UNIFORME -5 0 0.25\r\n"
                 "CARGAS_GLOBALES_PUNTOS\r\n3 1 0.0 -5.0\r\n"
                 "DESPLAZAMIENTOS_LOCALES_PUNTOS\r\n1 1 0.0 LIBRE 0.5\r\n"),
            "");
  // Two components and two further places make four, against three in a field: -5 and 0, then the
  // given 0.25 and a zero.
  EXPECT_EQ(L(1).DistributedLoadsLocal.at(1).at(0), (std::vector<std::vector<double>>{{-5}, {0}, {0.25}, {0}}));
  EXPECT_EQ(P(3).Loads.at(1), (std::vector<double>{0, -5}));
  // The value after the two components is kept apart from them; LIBRE takes the place of a
  // component and does not end up here.
  EXPECT_EQ(P(1).PrescribedLocal.at(1), (std::vector<double>{0.5}));
  // One value would do for a field, but here it is one component short.
  EXPECT_EQ(Read("CARGAS_LOCALES_LÍNEAS\r\n1 1 UNIFORME -5\r\n"),
            "Error en datos: Carga local distribuida en línea [1] con número de componentes incorrecto");
  // In plane stress the isolated point is refused for lying outside the model, not for the kind of
  // problem as in a field.
  EXPECT_EQ(Read("CARGAS_GLOBALES_PUNTOS\r\n5 1 0.0 -5.0\r\n"),
            "Error en datos: Carga global en punto [5] que no forma parte del modelo");
}

TEST_F(ContinuumLoads, AFieldVolumeSendsGlobalLineLoadsToTheLocalSection) {
  // Three coordinates make the problem three-dimensional. The face has no kind, so the field is
  // known from the volume alone.
  AddPoint({0, 0, 0});
  AddPoint({1, 0, 0});
  Area<double>* face = AddPlainArea(*fem, {AddLine({1, 2}, 0)}, 0);
  AddPlainVolume(*fem, {face}, ElementKindField);
  // The heading is the global one but the message is that of the local section in three
  // dimensions, which shows the redirection without needing a row.
  EXPECT_EQ(Read("CARGAS_GLOBALES_LÍNEAS\r\n"),
            "Error en datos: Cargas locales en líneas en problema tridimensional (no implementado)");
}
