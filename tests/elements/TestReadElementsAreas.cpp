// Continuum elements of areas: kind and shape words, the order rule between neighbours, the
// material and property checks of each kind, and the problem kinds that do not mix.
#include <cmath>

#include "../loads/PlainAreas.h"
#include "TestReadElementsFixture.h"
#include "elements/ElementKinds.h"
#include "elements/MaterialCatalogue.h"

using namespace talu;
using talu::testing::AddPlainArea;
using talu::testing::MessageCase;

namespace {

// Each test reads text into a model whose geometry is built beforehand in code. The layout offers
// both cases the neighbour rule needs: areas 1 and 2 touch, and area 3 touches neither.
class ReadAreaElements : public talu::testing::ReadElementsTest {
 protected:
  // Two unit squares side by side sharing line 2 (areas 1 and 2) and a triangle apart (area 3);
  // lines 10 and 11 are for bars.
  void BuildAreas() {
    AddPoint(1, {0, 0});
    AddPoint(2, {1, 0});
    AddPoint(3, {1, 1});
    AddPoint(4, {0, 1});
    AddPoint(5, {2, 0});
    AddPoint(6, {2, 1});
    AddPoint(7, {5, 0});
    AddPoint(8, {6, 0});
    AddPoint(9, {5, 1});
    for (const auto& [number, a, b] : std::vector<std::array<int, 3>>{
             {1, 1, 2}, {2, 2, 3}, {3, 3, 4}, {4, 4, 1}, {5, 2, 5}, {6, 5, 6}, {7, 6, 3}, {8, 7, 8}, {9, 8, 9},
             {10, 9, 7}, {11, 4, 9}})
      AddLine(number, {a, b});
    AddPlainArea(*fem, {FindLine(1), FindLine(2), FindLine(3), FindLine(4)}, 0);
    AddPlainArea(*fem, {FindLine(5), FindLine(6), FindLine(7), FindLine(2)}, 0);
    AddPlainArea(*fem, {FindLine(8), FindLine(9), FindLine(10)}, 0);
  }

  // Materials: 1 elastic, 2 a conductor, 3 a conductor with a density, 4 elastic with a
  // conductivity, 5 without Poisson's ratio; sets 1 to 4 of one value, 7 of two, 8 a point mass.
  static constexpr const char* kRecords =
      "MATERIALES\r\n1 YOUNG 2e11 POISSON 0.3\r\n2 CONDUCTIVIDAD 50\r\n3 CONDUCTIVIDAD 50 DENSIDAD 7800\r\n"
      "4 YOUNG 2e11 POISSON 0.3 CONDUCTIVIDAD 1\r\n5 YOUNG 2e11\r\n"
      "PROPIEDADES\r\n1 0.1\r\n2 0.2\r\n3 0.3\r\n4 0.4\r\n7 0.1 0.2\r\n8 10\r\n";

  // Builds a new model on each call, so references into the previous one must not be used
  // afterwards. The text is records, area section, rows, then whatever sections the caller appends
  // in after; the result is the error message, empty on success.
  std::string ReadRows(const std::string& rows, const std::string& after = "") {
    fem = std::make_unique<FemSectionsOnly>(0);
    BuildAreas();
    return ReadError(std::string(kRecords) + "ELEMENTOS_ÁREAS\r\n" + rows + "\r\n" + after);
  }

  void ExpectAreaMessages(const std::vector<MessageCase>& cases) {
    ExpectMessages(cases, std::string(kRecords) + "ELEMENTOS_ÁREAS\r\n", [&] { BuildAreas(); });
  }

  // Areas are numbered from 1 in the order BuildAreas adds them, hence the shift by one.
  const Area<double>& AreaNumber(int number) const { return *fem->Areas.at(static_cast<std::size_t>(number - 1)); }
};

TEST_F(ReadAreaElements, KindAndShapeWordsInEverySpelling) {
  // The shape word yields two results, the triangles flag and the order: linear 1, quadratic 2,
  // cubic 3.
  struct Case {
    const char* row;
    int kind;
    bool triangles;
    int order;
  };
  // Area 3 is a triangle, yet quadrangle words are accepted on it: the word describes the elements
  // to be made and not the contour. The rest of each row is what its kind needs to pass the final
  // checks: material 1 for the structural kinds, conductor 2 for the field, and a property set for
  // plane stress alone.
  const Case cases[] = {
      {"3 TENSIÓN_PLANA CUADRÁNGULO_LINEAL 1 1", ElementKindPlaneStress, false, 1},
      {"3 PLANE_STRESS QUADRANGULAR_LINEAL 1 1", ElementKindPlaneStress, false, 1},
      {"3 tension_plana cuadrangular_cuadratico 1 1", ElementKindPlaneStress, false, 2},
      {"3 DEFORMACIÓN_PLANA CUADRÁNGULO_CÚBICO 1 NO", ElementKindPlaneStrain, false, 3},
      {"3 PLANE_STRAIN QUADRANGLE_CUBIC 1", ElementKindPlaneStrain, false, 3},
      {"3 AXISIMÉTRICO TRIÁNGULO_LINEAL 1", ElementKindAxisymmetric, true, 1},
      {"3 AXISYMMETRIC TRIANGLE_QUADRATIC 1", ElementKindAxisymmetric, true, 2},
      {"3 CAMPO TRIANGULAR_CÚBICO 2 NO", ElementKindField, true, 3},
      {"3 FIELD TRIANGULAR_QUADRATIC 2", ElementKindField, true, 2},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(ReadRows(c.row), "") << c.row;
    const Area<double>& area = AreaNumber(3);
    EXPECT_EQ(area.ElementKind, c.kind) << c.row;
    EXPECT_EQ(area.Triangles, c.triangles) << c.row;
    EXPECT_EQ(area.ElementOrder, c.order) << c.row;
    // Area 1 is not named in the row, so it must keep kind 0, which stands for no elements.
    EXPECT_EQ(AreaNumber(1).ElementKind, 0) << c.row;
  }
}

TEST_F(ReadAreaElements, RowsWriteKindShapeMaterialAndSets) {
  ASSERT_EQ(ReadRows("1:2 TENSIÓN_PLANA CUADRÁNGULO_LINEAL 1 1"), "");
  for (const int number : {1, 2}) {
    const Area<double>& area = AreaNumber(number);
    EXPECT_EQ(area.ElementKind, ElementKindPlaneStress);
    EXPECT_EQ(area.ElementOrder, 1);
    EXPECT_FALSE(area.Triangles);
    // The front material is number 1, the first of the records; the area points to that object and
    // holds no copy.
    EXPECT_EQ(area.Material, fem->Materials.front().get());
    ASSERT_EQ(area.PropertySets.size(), 1u);
    EXPECT_EQ(area.PropertySets[0]->Number, 1);
  }
  // One thickness per contour line, in the order written; a later row replaces the sets but keeps
  // the material when it gives none.
  ASSERT_EQ(ReadRows("TODAS TENSIÓN_PLANA TRIÁNGULO_LINEAL 1 1\r\n1 TENSIÓN_PLANA TRIÁNGULO_LINEAL NO 4 3 2 1"), "");
  // Taken after the second ReadRows, because that call replaced the model the loop above looked
  // at.
  const Area<double>& area = AreaNumber(1);
  // The second row wrote "NO" for the material, so this one comes from the "TODAS" row before it.
  EXPECT_EQ(area.Material, fem->Materials.front().get());
  // Four sets because area 1 has four contour lines. They replace the single set of the first row
  // instead of being added to it, which would give five.
  ASSERT_EQ(area.PropertySets.size(), 4u);
  EXPECT_EQ(area.PropertySets[0]->Number, 4);
  EXPECT_EQ(area.PropertySets[3]->Number, 1);
  EXPECT_EQ(AreaNumber(3).ElementKind, ElementKindPlaneStress);
}

TEST_F(ReadAreaElements, CatalogueMaterialsAreMadeForEachArea) {
  ASSERT_EQ(ReadRows("1:2 TENSIÓN_PLANA CUADRÁNGULO_LINEAL ACERO 1"), "");
  std::vector<double> steel;
  ASSERT_TRUE(FindMaterialProperties("ACERO", steel));
  // Five materials come from the records, and each of the two areas adds one of its own, although
  // both rows name the same steel.
  ASSERT_EQ(fem->Materials.size(), 7u);
  // The number follows the position in the list: the sixth material gets 100006 and the seventh
  // 100007, well away from the numbers used in the records.
  EXPECT_EQ(fem->Materials[5]->Number, 100006);
  EXPECT_EQ(fem->Materials[6]->Number, 100007);
  EXPECT_EQ(AreaNumber(1).Material, fem->Materials[5].get());
  EXPECT_EQ(AreaNumber(2).Material, fem->Materials[6].get());
  EXPECT_EQ(AreaNumber(2).Material->Name, "ACERO");
  EXPECT_EQ(AreaNumber(2).Material->Young, steel.at(0));
  EXPECT_EQ(AreaNumber(2).Material->Poisson, steel.at(1));
  // The conductivity has to stay unset, since plane stress refuses a material that defines one.
  EXPECT_TRUE(Material<double>::IsUnset(AreaNumber(2).Material->Conductivity));
}

TEST_F(ReadAreaElements, AxisymmetricAreasMarkTheirLinesForGood) {
  ASSERT_EQ(ReadRows("1 AXISIMÉTRICO CUADRÁNGULO_LINEAL 1\r\n1 DEFORMACIÓN_PLANA CUADRÁNGULO_LINEAL 1"), "");
  for (const int line : {1, 2, 3, 4}) EXPECT_TRUE(FindLine(line)->Axisymmetric) << line;
  EXPECT_FALSE(FindLine(5)->Axisymmetric);
  EXPECT_EQ(AreaNumber(1).ElementKind, ElementKindPlaneStrain);
}

TEST_F(ReadAreaElements, NeighboursOfDifferentOrdersAreRefusedInEitherOrder) {
  // The message gives the lower area and its order first, then the neighbour: area 1 has order 2
  // and area 2 has order 3. The fault is found when the second row is read.
  EXPECT_EQ(ReadRows("1 TENSIÓN_PLANA TRIÁNGULO_CUADRÁTICO 1 1\r\n2 TENSIÓN_PLANA TRIÁNGULO_CÚBICO 1 1"),
            "Error en datos: Elementos en áreas [1 y 2] de diferente orden [2 y 3]");
  EXPECT_EQ(ReadRows("1 TENSIÓN_PLANA TRIANGLE_QUADRATIC 1 1\r\n2 TENSIÓN_PLANA TRIÁNGULO_LINEAL 1 1"),
            "Error en datos: Elementos en áreas [1 y 2] de diferente orden [2 y 1]");
  // A linear area first does not let a quadratic neighbour pass.
  EXPECT_EQ(ReadRows("1 TENSIÓN_PLANA TRIÁNGULO_LINEAL 1 1\r\n2 TENSIÓN_PLANA CUADRÁNGULO_CUADRÁTICO 1 1"),
            "Error en datos: Elementos en áreas [1 y 2] de diferente orden [1 y 2]");
  // Areas apart, areas of one order, and a neighbour without elements pass.
  EXPECT_EQ(ReadRows("1 TENSIÓN_PLANA TRIÁNGULO_LINEAL 1 1\r\n3 TENSIÓN_PLANA TRIÁNGULO_CÚBICO 1 1"), "");
  // A range assigns one order to both squares, so the shared line sees no conflict.
  EXPECT_EQ(ReadRows("1:2 TENSIÓN_PLANA CUADRÁNGULO_CUADRÁTICO 1 1"), "");
  // Area 1 has no elements yet, so there is no order to compare with.
  EXPECT_EQ(ReadRows("2 TENSIÓN_PLANA CUADRÁNGULO_CUADRÁTICO 1 1"), "");
}

TEST_F(ReadAreaElements, RowMessagesInTheOrderOfTheChecks) {
  // Each row is correct up to the field that its message names, which fixes the order of the
  // checks: area number, kind, existence of the area, shape, material, property sets. The range
  // 1:9 reports 4, the first number past the three areas. The records define materials 1 to 5 and
  // skip sets 5 and 6, so number 6 is well formed but missing in both lookups. A set number that
  // follows "NO" is refused as unexpected.
  ExpectAreaMessages({
      {"1.5 TENSIÓN_PLANA", "Error en datos: Elemento en área no válida [1.5]"},
      {"1", "Error en datos: Elemento en área [1] sin tipo definido"},
      {"9 TENSIÓN_PLANA CUADRÁNGULO_LINEAL 1 1", "Error en datos: Elemento en área inexistente [9]"},
      {"1:9 TENSIÓN_PLANA CUADRÁNGULO_LINEAL 1 1", "Error en datos: Elemento en área inexistente [4]"},
      {"1 MASA CUADRÁNGULO_LINEAL 1 1", "Error en datos: Elemento en área [1] con tipo no válido [MASA]"},
      {"1 TENSIÓN_PLANA CUADRADO 1 1", "Error en datos: Elemento en área [1] con forma no válida [CUADRADO]"},
      // The shape is looked for past the row end.
      {"1 TENSIÓN_PLANA\r\nPROPIEDADES", "Error en datos: Elemento en área [1] con forma no válida [PROPIEDADES]"},
      {"1 TENSIÓN_PLANA CUADRÁNGULO_LINEAL 2.5 1", "Error en datos: Elemento en área [1] con material no válido [2.5]"},
      {"1 TENSIÓN_PLANA CUADRÁNGULO_LINEAL 6 1", "Error en datos: Elemento en área [1] con material inexistente [6]"},
      {"1 TENSIÓN_PLANA CUADRÁNGULO_LINEAL MADERA 1",
       "Error en datos: Elemento en área [1] con material no válido [MADERA]"},
      {"1 CAMPO CUADRÁNGULO_LINEAL ACERO",
       "Error en datos: Elemento campo en área [1] con material predefinido (sólo se admite en problemas "
       "estructurales)"},
      {"1 TENSIÓN_PLANA CUADRÁNGULO_LINEAL 1 0.5", "Error en datos: Elemento en área [1] con propiedad no válida [0.5]"},
      {"1 TENSIÓN_PLANA CUADRÁNGULO_LINEAL 1 6", "Error en datos: Elemento en área [1] con propiedad inexistente [6]"},
      {"1 TENSIÓN_PLANA CUADRÁNGULO_LINEAL 1 GRUESA",
       "Error en datos: Elemento en área [1] con propiedad no válida [GRUESA]"},
      {"1 TENSIÓN_PLANA CUADRÁNGULO_LINEAL 1 1 NO 2",
       "Error en datos: Elemento en área [1] con propiedad inesperada [2]"},
  });
}

TEST_F(ReadAreaElements, FinalChecksOfEachKind) {
  // These rows name existing materials and sets and fail on what the kind requires. A field needs
  // a conductivity and takes neither an elastic modulus nor a density: material 4 has the
  // conductivity and is refused for its modulus, material 3 for its density. Plane stress needs
  // modulus and Poisson's ratio without a conductivity, and either one set or one per contour
  // line, each of a single value. Two sets on the four-sided area 1 fail by count, while three on
  // triangle 3 pass the count and fail on set 7, which holds two values.
  ExpectAreaMessages({
      {"1 CAMPO CUADRÁNGULO_LINEAL", "Error en datos: Elemento campo en área [1] sin material definido"},
      {"1 CAMPO CUADRÁNGULO_LINEAL 5",
       "Error en datos: Elemento campo en área [1] con material [5] sin conductividad definida"},
      {"1 CAMPO CUADRÁNGULO_LINEAL 4",
       "Error en datos: Elemento campo en área [1] con material [4] con módulo de elasticidad longitudinal definido "
       "innecesariamente"},
      {"1 CAMPO CUADRÁNGULO_LINEAL 3",
       "Error en datos: Elemento campo en área [1] con material [3] con densidad definida innecesariamente"},
      {"1 CAMPO CUADRÁNGULO_LINEAL 2 1",
       "Error en datos: Elemento campo en área [1] con propiedad definida innecesariamente (escribir 'NO' en la "
       "propiedad)"},
      {"1 TENSIÓN_PLANA CUADRÁNGULO_LINEAL NO 1", "Error en datos: Elemento tensión plana en área [1] sin material definido"},
      {"1 TENSIÓN_PLANA CUADRÁNGULO_LINEAL 2 1",
       "Error en datos: Elemento tensión plana en área [1] con material [2] sin módulo de elasticidad longitudinal "
       "definido"},
      {"1 TENSIÓN_PLANA CUADRÁNGULO_LINEAL 5 1",
       "Error en datos: Elemento tensión plana en área [1] con material [5] sin coeficiente de Poisson definido"},
      {"1 TENSIÓN_PLANA CUADRÁNGULO_LINEAL 4 1",
       "Error en datos: Elemento tensión plana en área [1] con material [4] con conductividad definida "
       "innecesariamente"},
      {"1 TENSIÓN_PLANA CUADRÁNGULO_LINEAL 1", "Error en datos: Elemento tensión plana en área [1] sin propiedad definida"},
      {"1 TENSIÓN_PLANA CUADRÁNGULO_LINEAL 1 1 2",
       "Error en datos: Elemento tensión plana en área [1] con número de conjuntos de propiedades [2] incorrecto"},
      {"1 TENSIÓN_PLANA CUADRÁNGULO_LINEAL 1 7",
       "Error en datos: Elemento tensión plana en área [1] con conjunto de propiedades [7] con número de propiedades "
       "incorrecto"},
      {"3 TENSIÓN_PLANA CUADRÁNGULO_LINEAL 1 1 2 7",
       "Error en datos: Elemento tensión plana en área [3] con conjunto de propiedades [7] con número de propiedades "
       "incorrecto"},
      {"1 DEFORMACIÓN_PLANA CUADRÁNGULO_LINEAL NO",
       "Error en datos: Elemento deformación plana en área [1] sin material definido"},
      {"1 DEFORMACIÓN_PLANA CUADRÁNGULO_LINEAL 5",
       "Error en datos: Elemento deformación plana en área [1] con material [5] sin coeficiente de Poisson definido"},
      {"1 AXISIMÉTRICO CUADRÁNGULO_LINEAL 4",
       "Error en datos: Elemento axisimétrico en área [1] con material [4] con conductividad definida "
       "innecesariamente"},
      {"1 AXISIMÉTRICO CUADRÁNGULO_LINEAL 1 1",
       "Error en datos: Elemento axisimétrico en área [1] con propiedad definida innecesariamente (escribir 'NO' en "
       "la propiedad)"},
  });
}

TEST_F(ReadAreaElements, SectionStartRefusals) {
  // The area section has no rows here, yet opening it is enough to fix the design model, so the
  // ELEMENTOS that follows is refused.
  EXPECT_EQ(ReadRows("", "ELEMENTOS\r\n"),
            "Error en datos: No se puede mezclar modelo de diseño con modelo de elementos finitos");
  fem = std::make_unique<FemSectionsOnly>(0);
  // One point of three coordinates makes the problem spatial, and the section is refused at its
  // first word, before a row is read.
  AddPoint(1, {0, 0, 0});
  EXPECT_EQ(ReadError("ELEMENTOS_ÁREAS\r\n"),
            "Error en datos: Elementos en áreas en problema tridimensional (no implementado)");
  // The second reading of a three-dimensional text takes the areas' elements.
  fem = std::make_unique<FemSectionsOnly>(0);
  AddPoint(1, {0, 0, 0});
  AddPoint(2, {1, 0, 0});
  AddPoint(3, {0, 1, 0});
  AddLine(1, {1, 2});
  AddLine(2, {2, 3});
  AddLine(3, {3, 1});
  AddPlainArea(*fem, {FindLine(1), FindLine(2), FindLine(3)}, 0);
  // Must be set before reading: with the first reading's value the same section would stop with
  // the message tested above.
  fem->SecondPass = 1;
  // A field needs just a material with a conductivity, so the text defines no property sets.
  EXPECT_EQ(ReadError("MATERIALES\r\n1 CONDUCTIVIDAD 1\r\nELEMENTOS_ÁREAS\r\n1 CAMPO TRIÁNGULO_LINEAL 1\r\n"), "");
  EXPECT_EQ(fem->Areas.front()->ElementKind, ElementKindField);
}

// The rules look at the whole model: whichever of two conflicting rows comes second is refused.
TEST_F(ReadAreaElements, ProblemKindsThatDoNotMix) {
  // The rows use different areas so that none overwrites another. Stress and strain sit on
  // neighbours 1 and 2 but are both linear, so the order rule cannot fire before the rule under
  // test; the other two rows use area 3, which stands apart.
  const char* const stress = "1 TENSIÓN_PLANA CUADRÁNGULO_LINEAL 1 1";
  const char* const strain = "2 DEFORMACIÓN_PLANA CUADRÁNGULO_LINEAL 1";
  const char* const axisymmetric = "3 AXISIMÉTRICO TRIÁNGULO_LINEAL 1";
  const std::string field = "3 CAMPO TRIÁNGULO_LINEAL 2";
  // rows is read inside the area section that ReadRows opens; after follows it and so has to name
  // its own section first.
  struct Case {
    std::string rows;
    std::string after;
    const char* message;
  };
  // In the cases with a mass or a spring, the field row is given again afterwards, so the area
  // check runs once the structural element is in the model. Set 8 serves both because it holds one
  // value. The rigid bars use set 7 with its two values and the hinged bar set 1 with its one, so
  // the bar rows pass their own checks and the message comes from the mixing rule.
  const Case cases[] = {
      {std::string(stress) + "\r\n" + strain, "",
       "Error en datos: No se pueden mezclar problemas de tensión plana con deformación plana"},
      {std::string(strain) + "\r\n" + stress, "",
       "Error en datos: No se pueden mezclar problemas de tensión plana con deformación plana"},
      {std::string(stress) + "\r\n" + axisymmetric, "",
       "Error en datos: No se pueden mezclar problemas de tensión plana con axisimétricos"},
      {std::string(strain) + "\r\n" + axisymmetric, "",
       "Error en datos: No se pueden mezclar problemas de deformación plana con axisimétricos"},
      {field, "ELEMENTOS_PUNTOS\r\n1 MASA NO 8\r\nELEMENTOS_ÁREAS\r\n3 CAMPO TRIÁNGULO_LINEAL 2\r\n",
       "Error en datos: No se pueden mezclar problemas de campos con estructurales"},
      {field, "ELEMENTOS_LÍNEAS\r\n11 MUELLE NO 8\r\nELEMENTOS_ÁREAS\r\n3 CAMPO TRIÁNGULO_LINEAL 2\r\n",
       "Error en datos: No se pueden mezclar problemas de campos con estructurales"},
      {std::string(stress) + "\r\n" + field, "", "Error en datos: No se pueden mezclar problemas de campos con estructurales"},
      {field + "\r\n" + stress, "",
       "Error en datos: No se pueden mezclar problemas de campos con estructurales"},
      {stress, "ELEMENTOS_LÍNEAS\r\n11 ARTICULADO 1 1\r\n",
       "Error en datos: No se pueden mezclar problemas de barras con tensión plana"},
      {strain, "ELEMENTOS_LÍNEAS\r\n11 RÍGIDO 1 7\r\n",
       "Error en datos: No se pueden mezclar problemas de barras con deformación plana"},
      {"", "ELEMENTOS_LÍNEAS\r\n11 RÍGIDO 1 7\r\nELEMENTOS_ÁREAS\r\n" + std::string(axisymmetric) + "\r\n",
       "Error en datos: No se pueden mezclar problemas de barras con axisimétricos"},
      // A spring is no bar; a field next to a field passes.
      {stress, "ELEMENTOS_LÍNEAS\r\n11 MUELLE NO 8\r\n", ""},
      {"1:3 CAMPO TRIÁNGULO_LINEAL 2", "", ""},
  };
  // Each case starts from a new model, so an earlier conflict cannot leak into the next; an empty
  // message means the text was read to its end.
  for (const Case& c : cases) EXPECT_EQ(ReadRows(c.rows, c.after), c.message) << c.rows << " | " << c.after;
}

}  // namespace
