// Prescribed displacements of lines and areas as the reader stores them: components, the distances
// of partial rows, local rows and every refusal.
#include <memory>
#include <string>
#include <vector>

#include "LoadsFixture.h"
#include "geometry/Area.h"

using namespace talu;

namespace {

// A plate 10 x 4 in plane stress: line 1 along the bottom (10 long), 2 up the right side, 3 along
// the top, 4 up the left side.
const char* const kPlate =
    "ÁREAS\r\n"
    "  1   RECTÁNGULO  0 0 10 4\r\n"
    "MATERIALES\r\n"
    "  1   YOUNG 2e8  POISSON 0.3\r\n"
    "PROPIEDADES\r\n"
    "  1   0.1\r\n"
    "ELEMENTOS_ÁREAS\r\n"
    "  1   TENSIÓN_PLANA  CUADRÁNGULO_LINEAL  1  1\r\n";

// A solid block 2 x 1 x 1 whose six faces are areas 1 (z = 0) to 6 (z = 1).
const char* const kBlock =
    "VOLÚMENES\r\n"
    "  1   BLOQUE  0 0 0 2 1 1\r\n"
    "MATERIALES\r\n"
    "  1   YOUNG 2e8  POISSON 0.3\r\n"
    "ELEMENTOS_VOLÚMENES\r\n"
    "  1   SÓLIDO  HEXAEDRO_LINEAL  1\r\n";

// On the whole program: the checks after reading take part.
class LineAreaDisplacements : public LoadsTest {
 protected:
  LineAreaDisplacements() { fem = std::make_unique<Fem<double>>(0); }

  Line<double>& L(int number) { return *fem->Lines.at(number - 1); }
  Area<double>& A(int number) { return *fem->Areas.at(number - 1); }
};

}  // namespace

TEST_F(LineAreaDisplacements, PartialLineRowKeepsItsDistancesAfterTheComponents) {
  ASSERT_EQ(Read(std::string(kPlate) + "DESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n  1   1   LIBRE  0.0  1.5  2.0\r\n"), "");
  EXPECT_EQ(L(1).PrescribedValues.at(1), (std::vector<double>{0.0, 0.0, 1.5, 2.0}));
  EXPECT_EQ(L(1).PrescribedFlags.at(1), (std::vector<char>{0, 1}));
  EXPECT_EQ(L(1).PrescribedLocal.at(1), 0);
}

TEST_F(LineAreaDisplacements, GlobalRowsAddUpAndLocalRowsReplace) {
  ASSERT_EQ(Read(std::string(kPlate) +
                 "DESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n"
                 "  1   1   0.01  LIBRE\r\n"
                 "  1   1   0.02  LIBRE\r\n"
                 "  2   1   0.01  0.0  1.0  1.0\r\n"
                 "  2   1   0.01  LIBRE\r\n"
                 "DESPLAZAMIENTOS_LOCALES_LÍNEAS\r\n"
                 "  3   2   0.01  LIBRE\r\n"
                 "  3   2   0.02  LIBRE\r\n"),
            "");
  EXPECT_NEAR(L(1).PrescribedValues.at(1).at(0), 0.03, 1e-15);
  EXPECT_EQ(L(1).PrescribedFlags.at(1), (std::vector<char>{1, 0}));
  // A complete row after a partial one adds its components and keeps the distances.
  EXPECT_EQ(L(2).PrescribedValues.at(1), (std::vector<double>{0.02, 0.0, 1.0, 1.0}));
  EXPECT_EQ(L(3).PrescribedValues.at(2), (std::vector<double>{0.02, 0.0}));
  EXPECT_EQ(L(3).PrescribedLocal.at(2), 1);
}

TEST_F(LineAreaDisplacements, PartialRowAfterACompleteOneMakesTheStatePartial) {
  ASSERT_EQ(Read(std::string(kPlate) +
                 "DESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n"
                 "  1   1   0.01  0.0\r\n"
                 "  1   1   0.01  LIBRE  4  6\r\n"),  // the distances may meet
            "");
  EXPECT_EQ(L(1).PrescribedValues.at(1), (std::vector<double>{0.02, 0.0, 4, 6}));
  EXPECT_EQ(L(1).PrescribedFlags.at(1), (std::vector<char>{1, 1}));
}

TEST_F(LineAreaDisplacements, LineRowRefusals) {
  ExpectMessagesAfter(
      kPlate,
      {
          {"DESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n1 1 0 0 10 0",
           "Error en datos: Desplazamiento global en línea [1] con distancia inicial incorrecta [10]"},
          {"DESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n1 1 0 0 0 -1",
           "Error en datos: Desplazamiento global en línea [1] con distancia final incorrecta [-1]"},
          {"DESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n1 1 0 0 6 5",
           "Error en datos: Desplazamiento global en línea [1] con distancias incorrectas [6 y 5]"},
          {"DESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n1 1 0 0 1.5",
           "Error en datos: Desplazamiento global en línea [1] con número de componentes incorrecto"},
          {"DESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n1 1 0",
           "Error en datos: Desplazamiento global en línea [1] con número de componentes incorrecto"},
          {"DESPLAZAMIENTOS_LOCALES_LÍNEAS\r\n1 1 0 0 1 1",
           "Error en datos: Desplazamiento local en línea [1] con número de componentes incorrecto"},
          {"DESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n1 1 0 0 1 1\r\n1 1 0 0 1 1",
           "Error en datos: Desplazamiento global parcial en línea repetida [1]"},
          {"DESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n1 1 0 FIJO",
           "Error en datos: Desplazamiento global no válido [FIJO] en línea [1]"},
          {"DESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n7 1 0 0", "Error en datos: Desplazamiento global en línea inexistente [7]"},
          {"DESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n1", "Error en datos: Desplazamiento global en línea [1] sin estado definido"},
          {"DESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n1 1", "Error en datos: Desplazamiento global en línea [1] sin valores definidos"},
          // Global and local components of one state would mean neither.
          {"DESPLAZAMIENTOS_LOCALES_LÍNEAS\r\n1 1 0 LIBRE\r\nDESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n1 1 0 0",
           "Error en datos: Desplazamiento global en línea [1] con desplazamiento local (no implementado)"},
          {"DESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n1 1 0 LIBRE\r\nDESPLAZAMIENTOS_LOCALES_LÍNEAS\r\n1 1 0 0",
           "Error en datos: Desplazamiento local en línea [1] con desplazamiento global (no implementado)"},
      });
}

TEST_F(LineAreaDisplacements, LinesOfBarsAndLinesOutsideTheModelAreRefused) {
  const char* frame =
      "PUNTOS\r\n"
      "  1   0 0\r\n  2   4 0\r\n  3   4 3\r\n"
      "LÍNEAS\r\n"
      "  1   POLINOMIAL  1 2\r\n"
      "  2   POLINOMIAL  2 3\r\n"
      "  3   POLINOMIAL  3 1\r\n"
      "MATERIALES\r\n"
      "  1   YOUNG 2e8\r\n"
      "PROPIEDADES\r\n"
      "  1   0.01  1e-4\r\n"
      "ELEMENTOS_LÍNEAS\r\n"
      "  1:2   RÍGIDO  1  1\r\n";
  ExpectMessagesAfter(frame, {
                            {"DESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\nTODAS 1 0 0",
                             "Error en datos: Desplazamiento global en línea no permitido [1]"},
                            {"DESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n3 1 0 0",
                             "Error en datos: Desplazamiento global en línea [3] que no forma parte del modelo"},
                        });
  fem = std::make_unique<Fem<double>>(0);
  EXPECT_EQ(Read("PUNTOS\r\n  1   0 0\r\n  2   4 0\r\nLÍNEAS\r\n  1   POLINOMIAL  1 2\r\nDESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n1 1 0 0"),
            "Error en datos: Desplazamiento global en línea [1] sin haber definido ningún tipo de elemento previamente (falta una sección de elementos antes de esta)");
  fem = std::make_unique<Fem<double>>(0);
  EXPECT_EQ(Read(std::string(kBlock) + "DESPLAZAMIENTOS_LOCALES_LÍNEAS\r\n"),
            "Error en datos: Desplazamientos locales en líneas en problema tridimensional (no implementado)");
}

TEST_F(LineAreaDisplacements, PartialAreaRowOnARectangle) {
  ASSERT_EQ(Read(std::string(kPlate) + "DESPLAZAMIENTOS_GLOBALES_ÁREAS\r\n  1   1   LIBRE  0.0  1  2  0.5  0.5\r\n"), "");
  EXPECT_EQ(A(1).PrescribedValues.at(1), (std::vector<double>{0.0, 0.0, 1, 2, 0.5, 0.5}));
  EXPECT_EQ(A(1).PrescribedFlags.at(1), (std::vector<char>{0, 1}));
}

TEST_F(LineAreaDisplacements, AreaRowRefusals) {
  ExpectMessagesAfter(
      kPlate,
      {
          {"DESPLAZAMIENTOS_GLOBALES_ÁREAS\r\n1 1 0 0 1 2 3",
           "Error en datos: Desplazamiento global en área [1] con número de componentes incorrecto"},
          // The distances along the second line (4 long) are checked against it.
          {"DESPLAZAMIENTOS_GLOBALES_ÁREAS\r\n1 1 0 0 1 2 5 0",
           "Error en datos: Desplazamiento global en área [1] con distancia inicial incorrecta [5]"},
          {"DESPLAZAMIENTOS_GLOBALES_ÁREAS\r\n1 1 0 0 1 2 3 2",
           "Error en datos: Desplazamiento global en área [1] con distancias incorrectas [3 y 2]"},
          {"DESPLAZAMIENTOS_GLOBALES_ÁREAS\r\n1 1 0 0 1 1 1 1\r\n1 1 0 0 1 1 1 1",
           "Error en datos: Desplazamiento global parcial en área repetida [1]"},
          {"DESPLAZAMIENTOS_LOCALES_ÁREAS\r\n", "Error en datos: Desplazamientos locales en áreas en problema bidimensional"},
      });
  ExpectMessagesAfter(kBlock, {
                             {"DESPLAZAMIENTOS_LOCALES_ÁREAS\r\n",
                              "Error en datos: Desplazamientos locales en áreas (no implementado)"},
                         });
}

TEST_F(LineAreaDisplacements, DistancesOnlyWhereTheAreaCanTellThem) {
  // A triangle takes no distances.
  EXPECT_EQ(Read("ÁREAS\r\n  1   TRIÁNGULO  0 0 4 0 0 4\r\nMATERIALES\r\n  1   YOUNG 2e8  POISSON 0.3\r\n"
                 "PROPIEDADES\r\n  1   0.1\r\nELEMENTOS_ÁREAS\r\n  1   TENSIÓN_PLANA  TRIÁNGULO_LINEAL  1  1\r\n"
                 "DESPLAZAMIENTOS_GLOBALES_ÁREAS\r\n1 1 0 0 1 1 1 1"),
            "Error en datos: Desplazamiento global en área [1] con número de componentes incorrecto");
  // A quadrangle of the free mesher off the coordinate planes cannot place a window; distances all
  // 0 ask for the whole area and pass.
  fem = std::make_unique<Fem<double>>(0);
  ASSERT_EQ(Read(kPlate), "");
  A(1).MeshKind = AreaMeshFree;
  A(1).CoordinatePlane = -1;
  EXPECT_EQ(Read("DESPLAZAMIENTOS_GLOBALES_ÁREAS\r\n1 1 0 0 0 0 0 0"), "");
  EXPECT_EQ(Read("DESPLAZAMIENTOS_GLOBALES_ÁREAS\r\n1 2 0 0 0 0 0.5 0"),
            "Error en datos: Área libre [1] con desplazamientos no aplicados a toda la superficie (no implementado)");
}

// Local rows of areas are read in the second reading of a solid's text only.
TEST_F(LineAreaDisplacements, LocalAreaRowsFollowTheNormal) {
  ASSERT_EQ(Read(kBlock), "");
  fem->SecondPass = 1;
  ASSERT_EQ(Read("DESPLAZAMIENTOS_LOCALES_ÁREAS\r\n  1   1   LIBRE  LIBRE  0.0\r\n  6   1   LIBRE  LIBRE  0.5\r\n"), "");
  EXPECT_EQ(A(1).PrescribedFlags.at(1), (std::vector<char>{0, 0, 1}));
  EXPECT_EQ(A(1).PrescribedLocal.at(1), 1);
  EXPECT_EQ(A(6).PrescribedValues.at(1), (std::vector<double>{0, 0, 0.5}));
  EXPECT_EQ(Read("DESPLAZAMIENTOS_LOCALES_ÁREAS\r\n  1   2   0.0  LIBRE  0.0\r\n"),
            "Error en datos: Desplazamiento local en área [1] con componentes tangenciales (no implementado)");
  // Face 2 meets face 1 at a right angle along their shared edge.
  EXPECT_EQ(Read("DESPLAZAMIENTOS_LOCALES_ÁREAS\r\n  2   1   LIBRE  LIBRE  0.0\r\n"),
            "Error en datos: Línea [1] con más de un desplazamiento local (no implementado)");
  EXPECT_EQ(Read("DESPLAZAMIENTOS_GLOBALES_ÁREAS\r\n  1   1   0.0  0.0  0.0\r\n"),
            "Error en datos: Desplazamiento global en área [1] con desplazamiento local (no implementado)");
  EXPECT_EQ(Read("DESPLAZAMIENTOS_GLOBALES_ÁREAS\r\n  3   3   0.0  0.0  0.0\r\n"
                 "DESPLAZAMIENTOS_LOCALES_ÁREAS\r\n  3   3   LIBRE  LIBRE  0.0\r\n"),
            "Error en datos: Desplazamiento local en área [3] con desplazamiento global (no implementado)");
}
