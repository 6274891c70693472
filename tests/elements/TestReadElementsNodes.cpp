// Plane elements given by their nodes: the element areas and their shared side lines, the node
// list, the removal of a half-read element, and the messages of the section.
#include <algorithm>

#include "TestReadElementsFixture.h"
#include "elements/ElementKinds.h"
#include "geometry/AreaMapped.h"

using namespace talu;
using talu::testing::MessageCase;

namespace {

class ReadNodeElements : public talu::testing::ReadElementsTest {
 protected:
  // Two unit squares side by side (corners 1 to 6), the middles of the first square's sides
  // (7 to 10), node 11 far off its side's middle, the first square's centre (12) and the middles
  // of the sides of the triangle 2 5 6 (13 to 15).
  void BuildNodes() {
    const double coordinates[][2] = {{0, 0},   {1, 0},   {1, 1},   {0, 1},   {2, 0},     {2, 1},   {0.5, 0}, {1, 0.5},
                                     {0.5, 1}, {0, 0.5}, {0.9, 0}, {0.5, 0.5}, {1.5, 0}, {2, 0.5}, {1.5, 0.5}};
    int number = 1;
    for (const auto& xy : coordinates) AddPoint(number++, {xy[0], xy[1]});
  }

  static constexpr const char* kRecords =
      "MATERIALES\r\n1 YOUNG 2e11 POISSON 0.3\r\n2 CONDUCTIVIDAD 50\r\nPROPIEDADES\r\n1 0.1\r\n2 0.1 0.2\r\n3 0.2\r\n";

  std::string ReadRows(const std::string& rows) {
    fem = std::make_unique<FemSectionsOnly>(0);
    BuildNodes();
    return ReadError(std::string(kRecords) + "ELEMENTOS\r\n" + rows + "\r\n");
  }

  const Area<double>* ElementArea(int number) const {
    for (const auto& area : fem->Areas)
      if (area->Number == number) return area.get();
    return nullptr;
  }
};

TEST_F(ReadNodeElements, NeighboursShareTheirCommonSide) {
  ASSERT_EQ(ReadRows("1 TENSIÓN_PLANA CUADRÁNGULO_LINEAL 1 2 3 4 1 1\r\n"
                     "2 TENSIÓN_PLANA CUADRÁNGULO_LINEAL 2 5 6 3 1 1"),
            "");
  ASSERT_EQ(fem->Areas.size(), 2u);
  const Area<double>& first = *ElementArea(1);
  EXPECT_TRUE(first.ElementByNodes);
  EXPECT_EQ(first.MeshKind, AreaMeshMapped);
  EXPECT_EQ(first.ElementKind, ElementKindPlaneStress);
  EXPECT_EQ(first.ElementOrder, 1);
  EXPECT_FALSE(first.Triangles);
  EXPECT_EQ(first.Material, fem->Materials.front().get());
  ASSERT_EQ(first.PropertySets.size(), 1u);
  // Seven sides: the one between nodes 2 and 3 serves both, written 3 to 2 in the second.
  ASSERT_EQ(fem->Lines.size(), 7u);
  for (const auto& line : fem->Lines) {
    EXPECT_EQ(line->Divisions, 1);
    EXPECT_EQ(line->Number, Line<double>::UnsetNumber);
    ASSERT_EQ(line->Points.size(), 2u);
    const bool shared = (line->Points[0]->Number == 2 && line->Points[1]->Number == 3);
    EXPECT_EQ(line->BoundaryMark, !shared) << line->Points[0]->Number << "-" << line->Points[1]->Number;
  }
  const Area<double>& second = *ElementArea(2);
  ASSERT_EQ(second.Lines.size(), 4u);
  const Line<double>* shared = fem->Lines[1].get();
  EXPECT_NE(std::find(first.Lines.begin(), first.Lines.end(), shared), first.Lines.end());
  EXPECT_NE(std::find(second.Lines.begin(), second.Lines.end(), shared), second.Lines.end());
  EXPECT_FALSE(first.Lines[0]->Axisymmetric);
}

TEST_F(ReadNodeElements, QuadraticSidesPassThroughTheirMiddleNodes) {
  ASSERT_EQ(ReadRows("1 AXISIMÉTRICO CUADRÁNGULO_CUADRÁTICO 1 2 3 4 7:10 1"), "");
  const Area<double>& area = *ElementArea(1);
  EXPECT_EQ(area.ElementOrder, 2);
  ASSERT_EQ(fem->Lines.size(), 4u);
  const int expected[][3] = {{1, 7, 2}, {2, 8, 3}, {3, 9, 4}, {4, 10, 1}};
  for (std::size_t i = 0; i < 4; ++i) {
    const Line<double>& line = *fem->Lines[i];
    ASSERT_EQ(line.Points.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(line.Points[k]->Number, expected[i][k]) << i;
    EXPECT_TRUE(line.Axisymmetric);
  }
  EXPECT_EQ(ReadRows("1 CAMPO TRIÁNGULO_LINEAL 1 2 3 2"), "");
  EXPECT_TRUE(ElementArea(1)->Triangles);
}

TEST_F(ReadNodeElements, DifferentOrdersAcrossASideInEitherOrder) {
  EXPECT_EQ(ReadRows("1 CAMPO TRIÁNGULO_LINEAL 1 2 3 2\r\n2 CAMPO TRIÁNGULO_CUADRÁTICO 1 3 4 12 9 10 2"),
            "Error en datos: Elementos [1 y 2] de diferente orden [1 y 2]");
  EXPECT_EQ(ReadRows("2 CAMPO TRIÁNGULO_CUADRÁTICO 1 2 3 7 8 12 2\r\n1 CAMPO TRIÁNGULO_LINEAL 1 3 4 2"),
            "Error en datos: Elementos [2 y 1] de diferente orden [2 y 1]");
  // The element stays after a fault of its order, material or checks.
  EXPECT_NE(ElementArea(1), nullptr);
  // Only a common side counts, not a common corner.
  EXPECT_EQ(ReadRows("1 CAMPO TRIÁNGULO_LINEAL 1 2 3 2\r\n2 CAMPO TRIÁNGULO_CUADRÁTICO 2 5 6 13 14 15 2"), "");
}

TEST_F(ReadNodeElements, AHalfReadElementLeavesTheModel) {
  struct Case {
    const char* rows;
    const char* message;
    bool kept;
  };
  const Case cases[] = {
      {"5 TENSIÓN_PLANA CUADRÁNGULO_LINEAL 1 2 3 99 1 1", "Error en datos: Elemento [5] con nodo inexistente [99]", false},
      {"5 TENSIÓN_PLANA CUADRÁNGULO_LINEAL 1 2 3 4 9 1",
       "Error en datos: Elemento [5] con material inexistente [9]", true},
      {"5 TENSIÓN_PLANA CUADRÁNGULO_LINEAL 1 2 3 4 1 2",
       "Error en datos: Elemento tensión plana [5] con conjunto de propiedades [2] con número de propiedades incorrecto",
       true},
      // Too many nodes: the distortion of a side point is refused while preparing.
      {"5 TENSIÓN_PLANA CUADRÁNGULO_CUADRÁTICO 1 2 3 4 11 8 9 10 1 1",
       "Error en datos: Elemento [5] con demasiada distorsión por la posición de los nodos laterales", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadRows(c.rows), c.message) << c.rows;
    EXPECT_EQ(ElementArea(5) != nullptr, c.kept) << c.rows;
  }
}

TEST_F(ReadNodeElements, Messages) {
  ExpectMessages(
      {
          {"1.5 CAMPO", "Error en datos: Elemento no válido [1.5]"},
          {"1 CAMPO TRIÁNGULO_LINEAL 1 2 3 2\r\n1 CAMPO TRIÁNGULO_LINEAL 2 3 4 2", "Error en datos: Elemento repetido [1]"},
          {"1", "Error en datos: Elemento [1] sin tipo definido"},
          {"1 SÓLIDO TRIÁNGULO_LINEAL 1 2 3", "Error en datos: Elemento [1] con tipo no válido [SÓLIDO]"},
          {"1 CAMPO", "Error en datos: Elemento [1] sin forma definida"},
          {"1 CAMPO TRIÁNGULO_CÚBICO 1 2 3", "Error en datos: Elemento [1] con forma no válida [TRIÁNGULO_CÚBICO]"},
          {"1 CAMPO TETRAEDRO_LINEAL 1 2 3", "Error en datos: Elemento [1] con forma no válida [TETRAEDRO_LINEAL]"},
          {"1 CAMPO TRIÁNGULO_LINEAL 1 2", "Error en datos: Elemento [1] con número de nodos incorrecto [2]"},
          {"1 CAMPO TRIÁNGULO_LINEAL 1 2 NO", "Error en datos: Elemento [1] con nodo no válido [NO]"},
          {"1 CAMPO TRIÁNGULO_LINEAL 1:4", "Error en datos: Elemento [1] con número de nodos incorrecto [4]"},
          // A row that ends at the shape gives an element without sides.
          {"1 CAMPO TRIÁNGULO_LINEAL", "Error en datos: Elemento [1] con número de nodos incorrecto [0]"},
          {"1 CAMPO TRIÁNGULO_LINEAL 1 2 2", "Error en datos: Elemento [1] con nodo repetido [2]"},
          {"1 CAMPO TRIÁNGULO_LINEAL 1 2 \"x\"", "Error en datos: Elemento [1] con nodo no válido [\"x\"]"},
          {"1 CAMPO TRIÁNGULO_LINEAL 1 2 3 ACERO",
           "Error en datos: Elemento campo [1] con material predefinido (sólo se admite en problemas estructurales)"},
          {"1 CAMPO TRIÁNGULO_LINEAL 1 2 3 LATÓN", "Error en datos: Elemento [1] con material no válido [LATÓN]"},
          {"1 TENSIÓN_PLANA TRIÁNGULO_LINEAL 1 2 3 1 7", "Error en datos: Elemento [1] con propiedad inexistente [7]"},
          {"1 TENSIÓN_PLANA TRIÁNGULO_LINEAL 1 2 3 1 1 3", "Error en datos: Elemento [1] con propiedad inesperada [3]"},
          {"1 TENSIÓN_PLANA TRIÁNGULO_LINEAL 1 2 3 1 GRUESA",
           "Error en datos: Elemento [1] con propiedad no válida [GRUESA]"},
          {"1 TENSIÓN_PLANA TRIÁNGULO_LINEAL 1 2 3 1", "Error en datos: Elemento tensión plana [1] sin propiedad definida"},
          {"1 DEFORMACIÓN_PLANA TRIÁNGULO_LINEAL 1 2 3 NO NO",
           "Error en datos: Elemento deformación plana [1] sin material definido"},
          {"1 CAMPO TRIÁNGULO_LINEAL 1 2 3 1", "Error en datos: Elemento campo [1] con material [1] sin conductividad definida"},
          // Plane stress next to plane strain.
          {"1 TENSIÓN_PLANA TRIÁNGULO_LINEAL 1 2 3 1 1\r\n2 DEFORMACIÓN_PLANA TRIÁNGULO_LINEAL 1 3 4 1",
           "Error en datos: No se pueden mezclar problemas de tensión plana con deformación plana"},
      },
      std::string(kRecords) + "ELEMENTOS\r\n", [&] { BuildNodes(); });
}

TEST_F(ReadNodeElements, OnlyPlaneFiniteElementModels) {
  EXPECT_EQ(ReadRows("1 CAMPO TRIÁNGULO_LINEAL 1 2 3 2\r\nELEMENTOS_ÁREAS\r\n"),
            "Error en datos: No se puede mezclar modelo de diseño con modelo de elementos finitos");
  // Solids are not given by their nodes: a model in space, or one without nodes, is refused per row.
  fem = std::make_unique<FemSectionsOnly>(0);
  for (int number = 1; number <= 4; ++number) AddPoint(number, {0, 0, double(number)});
  EXPECT_EQ(ReadError("MATERIALES\r\n1 YOUNG 1 POISSON 0.3\r\nELEMENTOS\r\n1 SÓLIDO TETRAEDRO_LINEAL 1 2 3 4 1\r\n"),
            "Error en datos: Elementos en problema tridimensional (no implementado)");
  fem = std::make_unique<FemSectionsOnly>(0);
  EXPECT_EQ(ReadError("ELEMENTOS\r\n1 CAMPO\r\n"),
            "Error en datos: Elementos en problema tridimensional (no implementado)");
  fem = std::make_unique<FemSectionsOnly>(0);
  EXPECT_EQ(ReadError("ELEMENTOS\r\nMATERIALES\r\n"), "");
}

}  // namespace
