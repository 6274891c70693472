// Thermal and lack-of-fit loads of bars, and global and local point and distributed loads of lines.
#include "LoadsFixture.h"
#include "geometry/LineArc.h"

using namespace talu;

namespace {

class LineLoads : public LoadsTest {
 protected:
  // A plane frame: line 1 from (0, 0) to (5, 0), line 2 from (5, 0) to (5, 4), rigid bars.
  void MakeFrame(int kind = 3) {
    AddPoint({0, 0});
    AddPoint({5, 0});
    AddPoint({5, 4});
    AddLine({1, 2}, kind);
    AddLine({2, 3}, kind);
  }
  // A counter-clockwise arc through new points: initial, centre, final.
  Line<double>* AddArc(std::vector<double> initial, std::vector<double> centre, std::vector<double> final, int kind) {
    const int first = static_cast<int>(fem->Points.size()) + 1;
    AddPoint(std::move(initial));
    AddPoint(std::move(centre));
    AddPoint(std::move(final));
    fem->Lines.push_back(std::make_unique<LineArc<double>>());
    Line<double>* arc = fem->Lines.back().get();
    arc->Number = static_cast<int>(fem->Lines.size());
    arc->ElementKind = kind;
    for (int i = 0; i < 3; ++i) arc->Points.push_back(fem->Points.at(first - 1 + i).get());
    arc->PrepareGeometry(fem->NegligibleLength());
    return arc;
  }
  Line<double>& L(int number) { return *fem->Lines.at(number - 1); }
};

}  // namespace

TEST_F(LineLoads, ThermalAndLackOfFitRowsAddUpPerState) {
  MakeFrame(2);
  Material<double>* steel = AddMaterial(1);
  steel->Expansion = 1.2e-5;
  L(1).Material = steel;
  ASSERT_EQ(Read("CARGAS_TÉRMICAS_LÍNEAS\r\n1 1 20.0\r\n"), "");
  EXPECT_EQ(fem->LoadStateCount, 2);
  EXPECT_EQ(L(1).TemperatureIncrements, (std::vector<double>{0, 20}));
  ASSERT_EQ(Read("CARGAS_TÉRMICAS_LÍNEAS\r\n1 1 5.0\r\nCARGAS_AJUSTE_LÍNEAS\r\n2 0 0.01\r\n2 3 0.02\r\n"), "");
  EXPECT_EQ(L(1).TemperatureIncrements, (std::vector<double>{0, 25}));
  EXPECT_EQ(L(2).LacksOfFit, (std::vector<double>{0.01, 0, 0, 0.02}));
}

TEST_F(LineLoads, ThermalAndLackOfFitRefusals) {
  auto make = [&] {
    MakeFrame(2);
    fem->Lines[1]->ElementKind = 13;
    AddMaterial(7);
    fem->Lines[0]->Material = fem->Materials[0].get();
  };
  ExpectMessages(
      {
          {"CARGAS_TÉRMICAS_LÍNEAS\r\n1 1", "Error en datos: Carga térmica en línea [1] sin valor definido"},
          {"CARGAS_TÉRMICAS_LÍNEAS\r\n1 1 0.01 0.02", "Error en datos: Carga térmica en línea [1] con más de un valor definido"},
          {"CARGAS_TÉRMICAS_LÍNEAS\r\n1 1 1+q",
           "Error en datos: Carga térmica en línea [1] con incremento de temperatura con parámetro inexistente [q]"},
          {"CARGAS_AJUSTE_LÍNEAS\r\n1 1 LIBRE", "Error en datos: Carga por falta de ajuste en línea [1] con falta de ajuste no válida [LIBRE]"},
          {"CARGAS_AJUSTE_LÍNEAS\r\n5 1 0.1", "Error en datos: Carga por falta de ajuste en línea inexistente [5]"},
          {"CARGAS_AJUSTE_LÍNEAS\r\n1 -2 0.1", "Error en datos: Carga por falta de ajuste en línea [1] con estado negativo [-2]"},
          {"CARGAS_AJUSTE_LÍNEAS\r\nTODAS 1 0.1", "Error en datos: Carga por falta de ajuste en línea [2] sin barras"},
          {"CARGAS_TÉRMICAS_LÍNEAS\r\n1 1 20",
           "Error en datos: Carga térmica en línea [1] con material [7] sin coeficiente de dilatación térmica definido"},
          {"CARGAS_AJUSTE_LÍNEAS\r\n1 1 0.001", ""},
      },
      make);
  fem = std::make_unique<Fem<double>>(0);
  MakeFrame(2);
  EXPECT_EQ(Read("CARGAS_TÉRMICAS_LÍNEAS\r\n2 1 20"), "Error en datos: Carga térmica en línea [2] sin material definido");
}

TEST_F(LineLoads, PointLoadsTakeSlotsOfTheirOwn) {
  MakeFrame();
  ASSERT_EQ(Read("CARGAS_GLOBALES_LÍNEAS\r\n1 1 PUNTUAL 0 -10 0 2.5\r\n"), "");
  ASSERT_EQ(L(1).PointLoadsGlobal.size(), 2u);
  EXPECT_EQ(L(1).PointLoadsGlobal[0].size(), 50u);
  EXPECT_EQ(L(1).PointLoadsGlobal[1].size(), 50u);
  EXPECT_EQ(L(1).PointLoadsGlobal[1][0], (std::vector<double>{0, -10, 0, 2.5}));
  EXPECT_TRUE(L(1).PointLoadsGlobal[1][1].empty());
  EXPECT_TRUE(L(1).DistributedLoadsGlobal.empty());
  // 50 global and 50 local point loads, and 50 distributed ones, fit one line and state.
  std::string text = "CARGAS_GLOBALES_LÍNEAS\r\n";
  for (int i = 1; i < 50; ++i) text += "1 1 PUNTUAL 0 -1 0 2\r\n";
  for (int i = 0; i < 50; ++i) text += "1 1 UNIFORME 0 -1\r\n";
  text += "CARGAS_LOCALES_LÍNEAS\r\n";
  for (int i = 0; i < 50; ++i) text += "1 1 PUNTUAL 0 -1 0 2\r\n";
  ASSERT_EQ(Read(text), "");
  EXPECT_EQ(Read("CARGAS_GLOBALES_LÍNEAS\r\n1 1 PUNTUAL 0 -1 0 2\r\n"),
            "Error en datos: Línea [1] con más de 50 cargas globales puntuales");
  EXPECT_EQ(Read("CARGAS_GLOBALES_LÍNEAS\r\n1 1 UNIFORME 0 -1\r\n"),
            "Error en datos: Línea [1] con más de 50 cargas globales distribuidas");
  EXPECT_EQ(Read("CARGAS_LOCALES_LÍNEAS\r\n1 1 PUNTUAL 0 -1 0 2\r\n"),
            "Error en datos: Línea [1] con más de 50 cargas locales puntuales");
}

TEST_F(LineLoads, DistributedLoadsKeepTheirValuesAndDistances) {
  MakeFrame();
  ASSERT_EQ(Read("CARGAS_GLOBALES_LÍNEAS\r\n"
                 "1 1 TRAPEZOIDAL 0 0 -5 -10 1 1\r\n"
                 "1 1 UNIFORME 0 -5 1\r\n"
                 "2 1 UNIFORME 1 0 3\r\n"
                 "1 2 PARABÓLICA 0 0 0 -1 -2 -3\r\n"),
            "");
  const auto& state1 = L(1).DistributedLoadsGlobal.at(1);
  using Rows = std::vector<std::vector<double>>;
  EXPECT_EQ(state1[0], (Rows{{0, 0}, {-5, -10}, {1, 0}, {1, 0}}));
  EXPECT_EQ(state1[1], (Rows{{0}, {-5}, {1}, {0}}));
  EXPECT_TRUE(state1[2].empty());
  EXPECT_EQ(L(2).DistributedLoadsGlobal.at(1)[0], (Rows{{1}, {0}, {3}, {0}}));
  EXPECT_EQ(L(1).DistributedLoadsGlobal.at(2)[0], (Rows{{0, 0, 0}, {-1, -2, -3}, {0, 0, 0}, {0, 0, 0}}));
  EXPECT_EQ(L(1).DistributedLoadsGlobal.at(0).size(), 50u);
}

TEST_F(LineLoads, GlobalLineRefusals) {
  auto make = [&] {
    MakeFrame();
    AddPoint({9, 9});
    AddPoint({9, 12});
    AddLine({4, 5}, 0);  // no element kind, off the contour
    AddLine({1, 3}, 13);
    AddLine({1, 3}, 2);
    AddPoint({20, 0});
    AddPoint({25, 0});
    AddLine({6, 7}, 0)->BoundaryMark = true;  // on a contour that no element kind reaches
  };
  ExpectMessages(
      {
          {"CARGAS_GLOBALES_LÍNEAS\r\nLIBRE 1 UNIFORME 0 1", "Error en datos: Carga global en línea no válida [LIBRE]"},
          {"CARGAS_GLOBALES_LÍNEAS\r\n1", "Error en datos: Carga global en línea [1] sin estado definido"},
          {"CARGAS_GLOBALES_LÍNEAS\r\n9 1 UNIFORME 0 1", "Error en datos: Carga global en línea inexistente [9]"},
          {"CARGAS_GLOBALES_LÍNEAS\r\n3 1 UNIFORME 0 1", "Error en datos: Carga global en línea [3] que no forma parte del contorno"},
          {"CARGAS_GLOBALES_LÍNEAS\r\n1 x UNIFORME 0 1",
           "Error en datos: Carga global en línea [1] con estado con parámetro inexistente [x]"},
          {"CARGAS_GLOBALES_LÍNEAS\r\n1 1", "Error en datos: Carga global en línea [1] sin tipo definido"},
          {"CARGAS_GLOBALES_LÍNEAS\r\n1 1 LINEAL 0 1", "Error en datos: Carga global en línea [1] con tipo no válido [LINEAL]"},
          {"CARGAS_GLOBALES_LÍNEAS\r\n1 1 PUNTUAL", "Error en datos: Carga global puntual en línea [1] sin valores definidos"},
          {"CARGAS_GLOBALES_LÍNEAS\r\n1 1 PUNTUAL 0 LIBRE 0 1",
           "Error en datos: Carga global puntual no válida [LIBRE] en línea [1]"},
          {"CARGAS_GLOBALES_LÍNEAS\r\n6 1 PUNTUAL 0 -1 0 1",
           "Error en datos: Carga global puntual en línea [6] que no forma parte del modelo"},
          {"CARGAS_GLOBALES_LÍNEAS\r\n4 1 PUNTUAL 0 -1 0 1", "Error en datos: Carga global puntual en línea [4] con elemento muelle"},
          {"CARGAS_GLOBALES_LÍNEAS\r\n5 1 PUNTUAL 0 -1 0 1",
           "Error en datos: Carga global puntual en línea [5] con elemento articulado"},
          {"CARGAS_GLOBALES_LÍNEAS\r\n1 1 PUNTUAL 0 -1 1",
           "Error en datos: Carga global puntual en línea [1] con número de componentes incorrecto"},
          {"CARGAS_GLOBALES_LÍNEAS\r\n1 1 PUNTUAL 0 -10 0 0.0005",
           "Error en datos: Carga global puntual en línea [1] con distancia incorrecta [0.0005]"},
          {"CARGAS_GLOBALES_LÍNEAS\r\n1 1 PUNTUAL 0 -10 0 5", "Error en datos: Carga global puntual en línea [1] con distancia incorrecta [5]"},
          {"CARGAS_GLOBALES_LÍNEAS\r\n1 1 UNIFORME", "Error en datos: Carga global distribuida en línea [1] sin valores definidos"},
          {"CARGAS_GLOBALES_LÍNEAS\r\n6 1 UNIFORME 0 -1",
           "Error en datos: Carga global distribuida en línea [6] que no forma parte del modelo"},
          {"CARGAS_GLOBALES_LÍNEAS\r\n1 1 UNIFORME 0 1+q",
           "Error en datos: Carga global distribuida con parámetro inexistente [q] en línea [1]"},
          {"CARGAS_GLOBALES_LÍNEAS\r\n1 1 TRAPEZOIDAL 0 0 -5",
           "Error en datos: Carga global distribuida en línea [1] con número de componentes incorrecto"},
          {"CARGAS_GLOBALES_LÍNEAS\r\n1 1 UNIFORME 0",
           "Error en datos: Carga global distribuida en línea [1] con número de componentes incorrecto"},
          {"CARGAS_GLOBALES_LÍNEAS\r\n1 1 UNIFORME 0 -1 1 1 1",
           "Error en datos: Carga global distribuida en línea [1] con número de componentes incorrecto"},
          {"CARGAS_GLOBALES_LÍNEAS\r\n4 1 UNIFORME 0 -1", "Error en datos: Carga global distribuida en línea [4] con elemento muelle"},
          {"CARGAS_GLOBALES_LÍNEAS\r\n5 1 UNIFORME 0 -1",
           "Error en datos: Carga global distribuida en línea [5] con elemento articulado"},
          {"CARGAS_GLOBALES_LÍNEAS\r\n1 1 UNIFORME 0 -1 -0.5",
           "Error en datos: Carga global distribuida en línea [1] con distancia inicial incorrecta [-0.5]"},
          {"CARGAS_GLOBALES_LÍNEAS\r\n1 1 UNIFORME 0 -1 5",
           "Error en datos: Carga global distribuida en línea [1] con distancia inicial incorrecta [5]"},
          {"CARGAS_GLOBALES_LÍNEAS\r\n1 1 UNIFORME 0 -1 0 6",
           "Error en datos: Carga global distribuida en línea [1] con distancia final incorrecta [6]"},
          {"CARGAS_GLOBALES_LÍNEAS\r\n1 1 UNIFORME 0 -1 3 2.5",
           "Error en datos: Carga global distribuida en línea [1] con distancias incorrectas [3 y 2.5]"},
          {"CARGAS_GLOBALES_LÍNEAS\r\n1 1 UNIFORME 0 -1 2.5 2.49", ""},
          {"CARGAS_GLOBALES_LÍNEAS\r\n1 1 UNIFORME 1 0",
           "Error en datos: Carga global distribuida en línea [1] con dirección paralela a la línea"},
          {"CARGAS_GLOBALES_LÍNEAS\r\n2 1 UNIFORME 1 0", ""},
          {"CARGAS_GLOBALES_LÍNEAS\r\n2 1 UNIFORME 0 1",
           "Error en datos: Carga global distribuida en línea [2] con dirección paralela a la línea"},
          {"CARGAS_GLOBALES_LÍNEAS\r\nTODAS 1 UNIFORME 0 -1",
           "Error en datos: Carga global distribuida en línea [2] con dirección paralela a la línea"},
      },
      make);
}

TEST_F(LineLoads, GlobalDistributedLoadsNeedExtentAcrossTheirComponent) {
  auto make = [&] {
    AddArc({1, 0}, {0, 0}, {-1, 0}, 3);   // the upper half circle: x falls all along
    AddArc({0, -1}, {0, 0}, {0, 1}, 3);   // the right half circle: the chord has no x extent
    AddArc({1, 0}, {0, 0}, {0, -1}, 3);   // three quarters: x falls, then rises
  };
  ExpectMessages(
      {
          {"CARGAS_GLOBALES_LÍNEAS\r\n1 1 UNIFORME 0 -1", ""},
          {"CARGAS_GLOBALES_LÍNEAS\r\n2 1 UNIFORME 0 -1",
           "Error en datos: Carga global distribuida en línea [2] con dirección paralela a la línea"},
          {"CARGAS_GLOBALES_LÍNEAS\r\n3 1 UNIFORME 0 -1", "Error en datos: Carga global distribuida en línea [3] con doble cara"},
          // Local loads have no direction checks.
          {"CARGAS_LOCALES_LÍNEAS\r\n3 1 UNIFORME 0 -1", ""},
      },
      make);
}

TEST_F(LineLoads, LocalLines) {
  MakeFrame();
  ASSERT_EQ(Read("CARGAS_LOCALES_LÍNEAS\r\n2 1 UNIFORME -5 0 0.25\r\n1,2 1 PUNTUAL 1 2 3 2\r\n"), "");
  using Rows = std::vector<std::vector<double>>;
  EXPECT_EQ(L(2).DistributedLoadsLocal.at(1).at(0), (Rows{{-5}, {0}, {0.25}, {0}}));
  EXPECT_EQ(L(1).PointLoadsLocal.at(1).at(0), (std::vector<double>{1, 2, 3, 2}));
  EXPECT_EQ(L(2).PointLoadsLocal.at(1).at(0), (std::vector<double>{1, 2, 3, 2}));
  EXPECT_TRUE(L(1).PointLoadsGlobal.empty());
  ExpectMessages(
      {
          {"CARGAS_LOCALES_LÍNEAS\r\n1 1 UNIFORME -5",
           "Error en datos: Carga local distribuida en línea [1] con número de componentes incorrecto"},
          {"CARGAS_LOCALES_LÍNEAS\r\n1 1", "Error en datos: Carga local en línea [1] sin tipo definido"},
          {"CARGAS_LOCALES_LÍNEAS\r\n1 1 PUNTUAL 1 2 3 9",
           "Error en datos: Carga local puntual en línea [1] con distancia incorrecta [9]"},
          {"CARGAS_LOCALES_LÍNEAS\r\n1 1 PUNTUAL 1 2 3", "Error en datos: Carga local puntual en línea [1] con número de componentes incorrecto"},
          {"CARGAS_LOCALES_LÍNEAS\r\n1 1 PARABÓLICA 1 2 3 4 5",
           "Error en datos: Carga local distribuida en línea [1] con número de componentes incorrecto"},
      },
      [&] { MakeFrame(); });
  fem = std::make_unique<Fem<double>>(0);
  AddPoint({0, 0, 0});
  EXPECT_EQ(Read("CARGAS_LOCALES_LÍNEAS\r\n"),
            "Error en datos: Cargas locales en líneas en problema tridimensional (no implementado)");
}

TEST_F(LineLoads, AllLinesOfAModelWithoutLinesIsSkipped) {
  AddPoint({0, 0});
  EXPECT_EQ(Read("CARGAS_GLOBALES_LÍNEAS\r\nTODAS 1 UNIFORME 0 -1\r\n"), "");
  EXPECT_EQ(fem->LoadStateCount, 0);
}
