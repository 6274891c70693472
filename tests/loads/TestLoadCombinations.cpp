// Combined and envelope load states, and their place in the load-state count.
#include "LoadsFixture.h"

using namespace talu;

namespace {

class LoadCombinations : public LoadsTest {
 protected:
  // Loads in states 1 and 2 of a plane truss: the count is 3.
  void SetUp() override { MakeLoadedTruss(); }
  void MakeLoadedTruss() {
    MakePlaneBars(2);
    ASSERT_EQ(Read("CARGAS_GLOBALES_PUNTOS\r\n2 1 1 0\r\n2 2 0 1\r\n"), "");
  }
};

}  // namespace

TEST_F(LoadCombinations, SkeletonRow) {
  ASSERT_EQ(Read("COMBINACIONES_ESTADOS_CARGAS\r\n  3    1    1.1  2    1.33\r\n"), "");
  EXPECT_EQ(fem->CombinationStates, (std::vector<std::vector<int>>{{3, 1, 2}}));
  EXPECT_EQ(fem->CombinationCoefficients, (std::vector<std::vector<double>>{{0, 1.1, 1.33}}));
  EXPECT_EQ(fem->LoadStateCount, 4);
  EXPECT_EQ(fem->StateDerived, (std::vector<char>{0, 1, 1, 1}));
}

TEST_F(LoadCombinations, MemberListsAndTheirCoefficients) {
  ASSERT_EQ(Read("COMBINACIONES_ESTADOS_CARGAS\r\n3 1,2 0.5\r\n4 1:2 2 TODOS -1 1 3\r\n"), "");
  EXPECT_EQ(fem->CombinationStates.at(0), (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(fem->CombinationCoefficients.at(0), (std::vector<double>{0, 0.5, 0.5}));
  EXPECT_EQ(fem->CombinationStates.at(1), (std::vector<int>{4, 1, 2, 1, 2, 3, 1}));
  EXPECT_EQ(fem->CombinationCoefficients.at(1), (std::vector<double>{0, 2, 2, -1, -1, -1, 3}));
  EXPECT_EQ(fem->LoadStateCount, 5);
}

TEST_F(LoadCombinations, AGapLeavesStatesWithoutData) {
  ASSERT_EQ(Read("COMBINACIONES_ESTADOS_CARGAS\r\n5 1 1\r\n98 1 1\r\n"), "");
  EXPECT_EQ(fem->LoadStateCount, 99);
  EXPECT_EQ(fem->StateDerived.at(3), 0);
  EXPECT_EQ(fem->StateDerived.at(4), 0);
  EXPECT_EQ(fem->StateDerived.at(5), 1);
}

TEST_F(LoadCombinations, Refusals) {
  ExpectMessages(
      {
          {"COMBINACIONES_ESTADOS_CARGAS\r\n2.5 1 1", "Error en datos: Combinación de estado de cargas no válido [2.5]"},
          {"COMBINACIONES_ESTADOS_CARGAS\r\n2 1 1",
           "Error en datos: Combinación de estado de cargas [2] <= número de estados de cargas [2]"},
          {"COMBINACIONES_ESTADOS_CARGAS\r\n3 1 1\r\n3 1 1",
           "Error en datos: Combinación de estado de cargas [3] <= número de estados de cargas [3]"},
          {"COMBINACIONES_ESTADOS_CARGAS\r\n99 1 1", "Error en datos: Combinación de estado de cargas [99] con estado máximo alcanzado"},
          {"COMBINACIONES_ESTADOS_CARGAS\r\n3 % nada", "Error en datos: Combinación de estado de cargas [3] sin estados definidos"},
          {"COMBINACIONES_ESTADOS_CARGAS\r\n3 LIBRE 1",
           "Error en datos: Combinación de estado de cargas [3] con estado no válido [LIBRE]"},
          {"COMBINACIONES_ESTADOS_CARGAS\r\n3 0 1", "Error en datos: Combinación de estado de cargas [3] con estado no válido [0]"},
          {"COMBINACIONES_ESTADOS_CARGAS\r\n3 1,3 1",
           "Error en datos: Combinación de estado de cargas [3] con estado no válido [3]"},
          {"COMBINACIONES_ESTADOS_CARGAS\r\n3 1 1 2",
           "Error en datos: Combinación de estado de cargas [3] sin coeficiente definido en algún estado"},
          {"COMBINACIONES_ESTADOS_CARGAS\r\n3 1 1+q",
           "Error en datos: Combinación de estado de cargas [3] con coeficiente con parámetro inexistente [q] en algún estado"},
          {"ENVOLVENTES_ESTADOS_CARGAS\r\n1.5 1 2", "Error en datos: Envolvente de estado de cargas no válido [1.5]"},
          {"ENVOLVENTES_ESTADOS_CARGAS\r\n2 1 2",
           "Error en datos: Envolvente de estado de cargas [2] <= número de estados de cargas [2]"},
          {"ENVOLVENTES_ESTADOS_CARGAS\r\n99 1 2", "Error en datos: Envolvente de estado de cargas [99] con estado máximo alcanzado"},
          {"ENVOLVENTES_ESTADOS_CARGAS\r\n3 1 3", "Error en datos: Envolvente de estado de cargas [3] con estado no válido [3]"},
          {"ENVOLVENTES_ESTADOS_CARGAS\r\n3 1 x", "Error en datos: Envolvente de estado de cargas [3] con estado con parámetro inexistente [x]"},
          {"ENVOLVENTES_ESTADOS_CARGAS\r\n3 1", "Error en datos: Envolvente de estado de cargas [3] con menos de dos estados definidos"},
          {"ENVOLVENTES_ESTADOS_CARGAS\r\n3", "Error en datos: Envolvente de estado de cargas [3] con menos de dos estados definidos"},
          {"ENVOLVENTES_ESTADOS_CARGAS\r\n3 1 2 1", "Error en datos: Envolvente de estado de cargas [3] con estado repetido [1]"},
          // An envelope given twice, or below one before it, would be listed as a state the data
          // never defines.
          {"ENVOLVENTES_ESTADOS_CARGAS\r\n3 1 2\r\n3 1 2",
           "Error en datos: Envolvente de estado de cargas [3] <= número de estados de cargas [3]"},
          {"ENVOLVENTES_ESTADOS_CARGAS\r\n3 1 2\r\nENVOLVENTES_ESTADOS_CARGAS\r\n5 1 2\r\n4 2 1",
           "Error en datos: Envolvente de estado de cargas [4] <= número de estados de cargas [5]"},
      },
      [&] { MakeLoadedTruss(); });
}

TEST_F(LoadCombinations, EnvelopesDoNotCountThemselves) {
  ASSERT_EQ(Read("ENVOLVENTES_ESTADOS_CARGAS\r\n  3    1    2\r\n4 TODOS\r\n"), "");
  EXPECT_EQ(fem->LoadStateCount, 3);
  EXPECT_EQ(fem->StateDerived, (std::vector<char>{0, 1, 1, 1, 1}));
  EXPECT_EQ(fem->EnvelopeStates, (std::vector<std::vector<int>>{{3, 1, 2}, {4, 1, 2}}));
  fem = std::make_unique<FemSectionsOnly>(0);
  MakeLoadedTruss();
  ASSERT_EQ(Read("ENVOLVENTES_ESTADOS_CARGAS\r\n5 1 2\r\n"), "");
  EXPECT_EQ(fem->LoadStateCount, 5);
  fem = std::make_unique<FemSectionsOnly>(0);
  AddPoint({0, 0, 0});
  EXPECT_EQ(Read("ENVOLVENTES_ESTADOS_CARGAS\r\n"),
            "Error en datos: Envolventes de estados de cargas en problema tridimensional (no implementado)");
}

TEST_F(LoadCombinations, DefinedStatesAreNeverDropped) {
  ASSERT_EQ(Read("ENVOLVENTES_ESTADOS_CARGAS\r\n5 1 2\r\n8 1 2\r\nCOMBINACIONES_ESTADOS_CARGAS\r\n6 1 1\r\n"), "");
  EXPECT_EQ(fem->LoadStateCount, 7);
  ASSERT_EQ(fem->StateDerived.size(), 9u);
  EXPECT_EQ(fem->StateDerived[8], 1);
  EXPECT_EQ(fem->StateDerived[6], 1);
  EXPECT_EQ(fem->StateDerived[5], 1);
}

// The analysis solves directly only the states below the combinations: a support or load in a
// combined state or above it would be solved neither way.
TEST_F(LoadCombinations, LoadsAboveACombinationAreRefused) {
  ASSERT_EQ(Read("COMBINACIONES_ESTADOS_CARGAS\r\n4 1 1 2 1\r\nCARGAS_GLOBALES_PUNTOS\r\n3 2 1 0\r\n"), "");
  EXPECT_EQ(fem->Points[2]->Loads.at(2), (std::vector<double>{1, 0}));
  ExpectMessages(
      {
          {"COMBINACIONES_ESTADOS_CARGAS\r\n4 1 1\r\nCARGAS_GLOBALES_PUNTOS\r\n3 5 1 0",
           "Error en datos: Carga global en punto [3] con estado [5] >= combinación de estado de cargas [4]"},
          {"COMBINACIONES_ESTADOS_CARGAS\r\n4 1 1\r\nDESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n1 4 0 0",
           "Error en datos: Desplazamiento global en punto [1] con estado [4] >= combinación de estado de cargas [4]"},
          {"COMBINACIONES_ESTADOS_CARGAS\r\n4 1 1\r\nCARGAS_AJUSTE_LÍNEAS\r\n1 6 0.1",
           "Error en datos: Carga por falta de ajuste en línea [1] con estado [6] >= combinación de estado de cargas [4]"},
      },
      [&] { MakeLoadedTruss(); });
}

TEST_F(LoadCombinations, AWordEndsTheSection) {
  EXPECT_EQ(Read("COMBINACIONES_ESTADOS_CARGAS\r\n3 1 1\r\nTODOS 1 1\r\n"), "Error en datos: Instrucción incorrecta [TODOS] (es una subinstrucción)");
  fem = std::make_unique<FemSectionsOnly>(0);
  MakeLoadedTruss();
  EXPECT_EQ(Read("ENVOLVENTES_ESTADOS_CARGAS\r\n3 1 2\r\nMATERIALES\r\n1\r\n"), "");
  EXPECT_EQ(fem->Materials.size(), 1u);
}
