// The reading frame shared by the supports and loads sections: keywords, model flags, the entity and
// state columns with their messages, and the load-state bookkeeping.
#include "LoadsFixture.h"

using namespace talu;

namespace {

class LoadRowFrame : public LoadsTest {};

}  // namespace

TEST_F(LoadRowFrame, FrameMessagesOfAPointSection) {
  ExpectMessages(
      {
          {"DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\nLIBRE 1 0 0", "Error en datos: Desplazamiento global en punto no válido [LIBRE]"},
          {"DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n2.998 1 0 0", "Error en datos: Desplazamiento global en punto no válido [2.998]"},
          {"DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n1 % nada", "Error en datos: Desplazamiento global en punto [1] sin estado definido"},
          {"DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n9 1 0 0", "Error en datos: Desplazamiento global en punto inexistente [9]"},
          {"DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n1 LIBRE 0 0",
           "Error en datos: Desplazamiento global en punto [1] con estado no válido [LIBRE]"},
          {"DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n1 -1 0 0",
           "Error en datos: Desplazamiento global en punto [1] con estado negativo [-1]"},
          {"DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n1 120 0 0",
           "Error en datos: Desplazamiento global en punto [1] con estado máximo alcanzado [120]"},
          {"DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n1 99 0 0",
           "Error en datos: Desplazamiento global en punto [1] con estado máximo alcanzado [99]"},
          {"DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n1 1\r\n2 1 0 0",
           "Error en datos: Desplazamiento global en punto [1] sin valores definidos"},
          {"DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n1 1 0 1+q",
           "Error en datos: Desplazamiento global con parámetro inexistente [q] en punto [1]"},
          {"DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n1 1 0 abc", "Error en datos: Desplazamiento global no válido [abc] en punto [1]"},
          {"DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n4 1 0 0",
           "Error en datos: Desplazamiento global en punto [4] que no forma parte del modelo"},
          {"DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n1 1 0 0 0",
           "Error en datos: Desplazamiento global en punto [1] con número de componentes incorrecto"},
          {"DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n1 1 0", "Error en datos: Desplazamiento global en punto [1] con número de componentes incorrecto"},
          {"DESPLAZAMIENTOS_GLOBALES_NODOS\r\n12 1 0 0", "Error en datos: Desplazamiento global en nodo inexistente [12]"},
          {"CARGAS_LOCALES_NODOS\r\n12 1 0 0 0", "Error en datos: Carga local en nodo inexistente [12]"},
          {"CARGAS_GLOBALES_PUNTOS\r\n1 1 LIBRE 0", "Error en datos: Carga global no válida [LIBRE] en punto [1]"},
          {"DESPLAZAMIENTOS_GLOBALES_NODOS\r\nCARGAS_GLOBALES_PUNTOS\r\n",
           "Error en datos: No se puede mezclar modelo de diseño con modelo de elementos finitos"},
          {"CARGAS_GLOBALES_PUNTOS\r\nACOPLAMIENTOS_NODOS\r\n",
           "Error en datos: No se puede mezclar modelo de diseño con modelo de elementos finitos"},
      },
      [&] { MakePlaneBars(2); });
}

TEST_F(LoadRowFrame, NoElementKindYet) {
  AddPoint({0, 0});
  AddPoint({1, 0});
  AddLine({1, 2}, 0);
  EXPECT_EQ(Read("CARGAS_GLOBALES_PUNTOS\r\n1 1 0 0"),
            "Error en datos: Carga global en punto [1] sin haber definido ningún tipo de elemento previamente (falta una sección de elementos antes de esta)");
}

TEST_F(LoadRowFrame, KeywordsInEveryDictionaryForm) {
  for (const char* keyword : {"DESPLAZAMIENTOS_GLOBALES_PUNTOS", "GLOBAL_DISPLACEMENTS_POINTS", "des_glo_pun",
                              "GLO_DIS_POI", "desplazamientos_globales_puntos"}) {
    fem = std::make_unique<Fem<double>>(0);
    MakePlaneBars(2);
    ASSERT_EQ(Read(std::string(keyword) + "\r\n1 1 0 0"), "") << keyword;
    EXPECT_EQ(fem->Points[0]->PrescribedFlags.at(1), (std::vector<char>{1, 1})) << keyword;
  }
  fem = std::make_unique<Fem<double>>(0);
  MakePlaneBars(3);
  fem->Lines[0]->BoundaryMark = true;
  EXPECT_EQ(Read("CARGAS_GLOBALES_LINEAS\r\n1 1 PUNTUAL 0 -10 0 2"), "");
  EXPECT_EQ(fem->Lines[0]->PointLoadsGlobal.at(1).at(0), (std::vector<double>{0, -10, 0, 2}));
}

TEST_F(LoadRowFrame, SecondReadingLeavesNodeAndLocalSectionsToTheReadLoop) {
  for (const char* keyword : {"CARGAS_GLOBALES_NODOS", "CARGAS_LOCALES_PUNTOS", "DESPLAZAMIENTOS_LOCALES_NODOS",
                              "CARGAS_TÉRMICAS_LÍNEAS", "ACOPLAMIENTOS_NODOS"}) {
    fem = std::make_unique<Fem<double>>(0);
    fem->SecondPass = 1;
    EXPECT_EQ(Read(keyword), std::string("Error en datos: Instrucción no válida [") + keyword + "]");
  }
  fem = std::make_unique<Fem<double>>(0);
  fem->SecondPass = 1;
  EXPECT_EQ(Read("CARGAS_GLOBALES_PUNTOS\r\n"), "");
}

TEST_F(LoadRowFrame, StatesAreCountedAndMarked) {
  MakePlaneBars(2);
  ASSERT_EQ(Read("DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n1 4 0 0\r\n"), "");
  EXPECT_EQ(fem->LoadStateCount, 5);
  EXPECT_EQ(fem->StateDerived, (std::vector<char>{0, 0, 0, 0, 1}));
  ASSERT_EQ(Read("CARGAS_GLOBALES_PUNTOS\r\n2 98 1 0\r\n3 TODOS 0 1\r\n"), "");
  EXPECT_EQ(fem->LoadStateCount, 99);
  EXPECT_EQ(fem->StateDerived.at(98), 1);
  EXPECT_EQ(fem->StateDerived.at(0), 1);
  EXPECT_EQ(fem->Points[2]->Loads.at(0), (std::vector<double>{0, 1}));
}

TEST_F(LoadRowFrame, EntityAndStateLists) {
  MakePlaneBars(2);
  fem->Points[3]->ElementKind = 1;  // a point mass: two degrees of freedom
  ASSERT_EQ(Read("DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n"
                 "TODOS TODOS 0.0 0.0\r\n"
                 "3:1 1 5 5 % an empty range is skipped\r\n"
                 "2.9996,1,1 2,3 0.01 LIBRE\r\n"),
            "");
  for (const auto& point : fem->Points) {
    EXPECT_EQ(point->PrescribedValues.at(0), (std::vector<double>{0, 0}));
    EXPECT_EQ(point->PrescribedFlags.at(0), (std::vector<char>{1, 1}));
  }
  EXPECT_EQ(fem->Points[2]->PrescribedValues.at(2), (std::vector<double>{0.01, 0}));
  EXPECT_EQ(fem->Points[2]->PrescribedFlags.at(3), (std::vector<char>{1, 0}));
  // Listed twice, added twice.
  EXPECT_DOUBLE_EQ(fem->Points[0]->PrescribedValues.at(2).at(0), 0.02);
  EXPECT_EQ(fem->Points[1]->PrescribedValues.size(), 1u);
  EXPECT_EQ(fem->LoadStateCount, 4);
}

TEST_F(LoadRowFrame, AllStopsAtThePointThatNoElementUses) {
  MakePlaneBars(2);
  EXPECT_EQ(Read("DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\nTODOS TODOS 0.0 0.0\r\n"),
            "Error en datos: Desplazamiento global en punto [4] que no forma parte del modelo");
  EXPECT_EQ(fem->Points[2]->PrescribedFlags.at(0), (std::vector<char>{1, 1}));
  EXPECT_TRUE(fem->Points[3]->PrescribedValues.at(0).empty());
}

TEST_F(LoadRowFrame, ParametersAndStatementsBetweenRows) {
  MakePlaneBars(2);
  ASSERT_EQ(Read("PARÁMETROS\r\nP 10\r\nCARGAS_GLOBALES_PUNTOS\r\n"
                 "FOR i = 2, 3\r\n i 1 P*i 0\r\nEND\r\n"),
            "");
  EXPECT_EQ(fem->Points[1]->Loads.at(1), (std::vector<double>{20, 0}));
  EXPECT_EQ(fem->Points[2]->Loads.at(1), (std::vector<double>{30, 0}));
}
