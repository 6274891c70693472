// Coupling groups of lines, areas and elements, and the names that depend on the model's areas.
#include "LoadsFixture.h"
#include "PlainAreas.h"
#include "elements/Element.h"
#include "geometry/AreaCoupling.h"
#include "geometry/LineCoupling.h"
#include "geometry/VolumeCoupling.h"

using namespace talu;
using talu::testing::AddPlainArea;
using talu::testing::AddPlainVolume;

namespace {

class CouplingGroups : public LoadsTest {
 protected:
  // Gives the numbers in stored order with repeats kept, so the tests can check both. A group that
  // does not exist throws through at() instead of reading past the end.
  std::vector<int> LineNumbers(std::size_t i) const {
    std::vector<int> numbers;
    for (const Line<double>* line : fem->CouplingLines.at(i)->Lines) numbers.push_back(line->Number);
    return numbers;
  }
  std::vector<int> AreaNumbers(std::size_t i) const {
    std::vector<int> numbers;
    for (const Area<double>* area : fem->CouplingAreas.at(i)->Areas) numbers.push_back(area->Number);
    return numbers;
  }

  // The unit square 1-2-3-4 bounded by lines 1 to 4, which carry no element kind, as area 1 of the
  // kind given; area 2 on the same lines carries none.
  void MakeSquare(int kind) {
    // The point and line numbers follow the order of these calls; the tests name them in their
    // texts.
    AddPoint({0, 0});
    AddPoint({1, 0});
    AddPoint({1, 1});
    AddPoint({0, 1});
    std::vector<Line<double>*> lines = {AddLine({1, 2}, 0), AddLine({2, 3}, 0), AddLine({3, 4}, 0), AddLine({4, 1}, 0)};
    for (Line<double>* line : lines) line->BoundaryMark = true;
    AddPlainArea(*fem, lines, kind);
    // An area that exists but does not belong to the model, needed to tell that refusal from the
    // one for a nonexistent number.
    AddPlainArea(*fem, lines, 0);
  }
};

}  // namespace

TEST_F(CouplingGroups, EachLineRowMakesOneGroup) {
  MakePlaneBars(3);
  // The rows cover a single line, a list, the word for all lines, short lower-case names, a second
  // heading in English and a descending range with step -1. Both headings add to the same list of
  // groups.
  ASSERT_EQ(Read("ACOPLAMIENTOS_LÍNEAS\r\n"
                 "  1   DESPLAZAMIENTO_Y\r\n"
                 "  1,2 DESPLAZAMIENTO_X GIRO_Z % both lines, two names\r\n"
                 "  TODAS des_y des_y\r\n"
                 "COUPLINGS_LINES\r\n"
                 "  2:1:-1 Y_DISPLACEMENT\r\n"),
            "");
  ASSERT_EQ(fem->CouplingLines.size(), 4u);
  EXPECT_EQ(LineNumbers(0), (std::vector<int>{1}));
  // In the plane the places are 0 for X, 1 for Y and 2 for the rotation.
  EXPECT_EQ(fem->CouplingLines[0]->CoupledDofs, (std::vector<int>{1}));
  EXPECT_EQ(LineNumbers(1), (std::vector<int>{1, 2}));
  EXPECT_EQ(fem->CouplingLines[1]->CoupledDofs, (std::vector<int>{0, 2}));
  EXPECT_EQ(LineNumbers(2), (std::vector<int>{1, 2}));
  // A name given twice is kept twice; repeats are not merged.
  EXPECT_EQ(fem->CouplingLines[2]->CoupledDofs, (std::vector<int>{1, 1}));
  EXPECT_EQ(LineNumbers(3), (std::vector<int>{2, 1}));
  // A line group can be used as an AreaCoupling. It keeps the unset number and kind 0, so it
  // cannot be taken for a numbered area with an element kind.
  const AreaCoupling<double>& group = *fem->CouplingLines[0];
  EXPECT_EQ(group.Number, Area<double>::UnsetNumber);
  EXPECT_EQ(group.ElementKind, 0);
  EXPECT_EQ(group.MeshKind, AreaMeshCoupling);
  EXPECT_EQ(fem->DesignModel, 1);
  // Line groups stay groups of lines: reading them does not create point groups.
  EXPECT_TRUE(fem->CouplingPoints.empty());
  fem->Clear();
  EXPECT_TRUE(fem->CouplingLines.empty());
}

TEST_F(CouplingGroups, RotationIndexFollowsTheDimension) {
  MakePlaneBars(3);
  ASSERT_EQ(Read("ACOPLAMIENTOS_LÍNEAS\r\n1 GIRO_Z\r\n"), "");
  // Two translations come first in the plane, so the rotation has index 2, the place that a Z
  // translation has in space.
  EXPECT_EQ(fem->CouplingLines.at(0)->CoupledDofs, (std::vector<int>{2}));
  // The third place of a plane frame's nodes is the rotation, not a Z translation.
  EXPECT_EQ(Read("ACOPLAMIENTOS_LÍNEAS\r\n1 DESPLAZAMIENTO_Z\r\n"),
            "Error en datos: Acoplamiento en línea [1] sin grado de libertad [DESPLAZAMIENTO_Z]");
  EXPECT_EQ(Read("ACOPLAMIENTOS_PUNTOS\r\n1 2 DESPLAZAMIENTO_Z\r\n"),
            "Error en datos: Acoplamiento en punto [1] sin grado de libertad [DESPLAZAMIENTO_Z]");
  // A new model is needed because the dimension follows from the coordinates, and the first one is
  // plane.
  fem = std::make_unique<FemSectionsOnly>(0);
  AddPoint({0, 0, 0});
  AddPoint({1, 0, 0});
  AddLine({1, 2}, 3);
  ASSERT_EQ(Read("ACOPLAMIENTOS_LÍNEAS\r\n1 GIRO_Z DESPLAZAMIENTO_Z\r\n"), "");
  // In space three translations precede the rotations, so GIRO_Z is 3 + 2 = 5, while
  // DESPLAZAMIENTO_Z is 2. The order of the names is kept.
  EXPECT_EQ(fem->CouplingLines.at(0)->CoupledDofs, (std::vector<int>{5, 2}));
}

TEST_F(CouplingGroups, LineRefusals) {
  // The messages show two separate tests on a name: one that is not known here, such as GIRO_X in
  // the plane, is refused for the lines in general, while a known one that the line lacks is
  // refused with that line's number. A row without names reports the first line of its list, 2 in
  // "2,1".
  ExpectMessages(
      {
          {"ACOPLAMIENTOS_LÍNEAS\r\n(2 DESPLAZAMIENTO_X", "Error en datos: Acoplamiento en línea no válida [(2]"},
          {"ACOPLAMIENTOS_LÍNEAS\r\n2,1 % nothing coupled",
           "Error en datos: Acoplamiento en línea [2] sin grados de libertad definidos"},
          {"ACOPLAMIENTOS_LÍNEAS\r\n1,9 DESPLAZAMIENTO_X", "Error en datos: Acoplamiento en línea inexistente [9]"},
          {"ACOPLAMIENTOS_LÍNEAS\r\n3 DESPLAZAMIENTO_X",
           "Error en datos: Acoplamiento en línea [3] que no forma parte del modelo"},
          {"ACOPLAMIENTOS_LÍNEAS\r\nTODAS DESPLAZAMIENTO_X",
           "Error en datos: Acoplamiento en línea [3] que no forma parte del modelo"},
          {"ACOPLAMIENTOS_LÍNEAS\r\n1 DESPLAZAMIENTO_R",
           "Error en datos: Acoplamiento en líneas con grado de libertad no válido [DESPLAZAMIENTO_R]"},
          {"ACOPLAMIENTOS_LÍNEAS\r\n1 DESPLAZAMIENTO_X GIRO_X",
           "Error en datos: Acoplamiento en líneas con grado de libertad no válido [GIRO_X]"},
          // A truss line has no rotation; a plane model no Z translation.
          {"ACOPLAMIENTOS_LÍNEAS\r\n1 GIRO_Z", "Error en datos: Acoplamiento en línea [1] sin grado de libertad [GIRO_Z]"},
          {"ACOPLAMIENTOS_LÍNEAS\r\n1 DESPLAZAMIENTO_Z",
           "Error en datos: Acoplamiento en línea [1] sin grado de libertad [DESPLAZAMIENTO_Z]"},
          {"ACOPLAMIENTOS_NODOS\r\nACOPLAMIENTOS_LÍNEAS\r\n",
           "Error en datos: No se puede mezclar modelo de diseño con modelo de elementos finitos"},
      },
      [&] {
        MakePlaneBars(2);
        AddLine({3, 4}, 0);
      });
  // With no element kind in the whole model the message points to the missing element section, not
  // to the line as above.
  fem = std::make_unique<FemSectionsOnly>(0);
  AddPoint({0, 0});
  AddPoint({1, 0});
  AddLine({1, 2}, 0);
  EXPECT_EQ(Read("ACOPLAMIENTOS_LÍNEAS\r\n1 DESPLAZAMIENTO_X"),
            "Error en datos: Acoplamiento en línea [1] sin haber definido ningún tipo de elemento previamente (falta una sección de elementos antes de esta)");
}

TEST_F(CouplingGroups, AnEmptyListMakesAnEmptyGroupAndReadsOn) {
  // The model is empty, so both words for all entities give empty lists. GIRO_X would be an
  // invalid name in the plane, and its passing without error shows that the names were skipped.
  ASSERT_EQ(Read("ACOPLAMIENTOS_LÍNEAS\r\n"
                 "TODAS DESPLAZAMIENTO_Y GIRO_X % no line: the rest of the line is not read\r\n"
                 "TODAS POTENCIAL\r\n"
                 "ACOPLAMIENTOS_ÁREAS\r\n"
                 "TODAS DESPLAZAMIENTO_X\r\n"
                 "3:1 DESPLAZAMIENTO_X\r\n"),
            "");
  // An empty list still takes a place in the list of groups, one for each row.
  ASSERT_EQ(fem->CouplingLines.size(), 2u);
  for (const auto& group : fem->CouplingLines) {
    EXPECT_TRUE(group->Lines.empty());
    EXPECT_TRUE(group->CoupledDofs.empty());
  }
  // One group comes from the word for all areas, the other from 3:1, which is empty for want of a
  // negative step.
  ASSERT_EQ(fem->CouplingAreas.size(), 2u);
  EXPECT_TRUE(fem->CouplingAreas[1]->Areas.empty());
  EXPECT_TRUE(fem->CouplingAreas[1]->CoupledDofs.empty());
  fem = std::make_unique<FemSectionsOnly>(0);
  MakePlaneBars(3);
  // Here lines do exist, so the empty first group comes from the range alone, and the row after it
  // must still be read normally.
  ASSERT_EQ(Read("ACOPLAMIENTOS_LÍNEAS\r\n3:1 DESPLAZAMIENTO_Y\r\n1 DESPLAZAMIENTO_Y\r\n"), "");
  ASSERT_EQ(fem->CouplingLines.size(), 2u);
  EXPECT_TRUE(fem->CouplingLines[0]->Lines.empty());
  EXPECT_EQ(LineNumbers(1), (std::vector<int>{1}));
}

TEST_F(CouplingGroups, AreaAndElementSectionsWithoutAreas) {
  // Element 1 does not exist either, but its row has no names and that is reported first. The
  // element and design sections exclude each other in both orders.
  ExpectMessages(
      {
          {"ACOPLAMIENTOS_ÁREAS\r\n1 DESPLAZAMIENTO_X", "Error en datos: Acoplamiento en área inexistente [1]"},
          {"ACOPLAMIENTOS_ELEMENTOS\r\n4 POTENCIAL", "Error en datos: Acoplamiento en elemento inexistente [4]"},
          {"ACOPLAMIENTOS_ÁREAS\r\n(1 POTENCIAL", "Error en datos: Acoplamiento en área no válida [(1]"},
          {"ACOPLAMIENTOS_ELEMENTOS\r\n1", "Error en datos: Acoplamiento en elemento [1] sin grados de libertad definidos"},
          {"ACOPLAMIENTOS_LÍNEAS\r\nACOPLAMIENTOS_ELEMENTOS\r\n",
           "Error en datos: No se puede mezclar modelo de diseño con modelo de elementos finitos"},
          {"ACOPLAMIENTOS_NODOS\r\nACOPLAMIENTOS_ÁREAS\r\n",
           "Error en datos: No se puede mezclar modelo de diseño con modelo de elementos finitos"},
      },
      [&] { MakePlaneBars(3); });
}

TEST_F(CouplingGroups, AreaRowsOfAFieldProblem) {
  MakeSquare(ElementKindField);
  // The first row is good and the second fails at its name, so the text ends in an error with both
  // groups left to look at.
  ASSERT_EQ(Read("ACOPLAMIENTOS_ÁREAS\r\n1 POTENCIAL\r\n1,1 TEMPERATURE\r\n"),
            "Error en datos: Acoplamiento en áreas con grado de libertad no válido [TEMPERATURE]");
  ASSERT_EQ(fem->CouplingAreas.size(), 2u);
  EXPECT_EQ(AreaNumbers(0), (std::vector<int>{1}));
  // A field has one unknown per node, the potential, at index 0.
  EXPECT_EQ(fem->CouplingAreas[0]->CoupledDofs, (std::vector<int>{0}));
  EXPECT_EQ(fem->CouplingAreas[0]->MeshKind, VolumeMeshCoupling);
  // The refused row had already stored its list, repeat included, before the name was examined.
  EXPECT_EQ(AreaNumbers(1), (std::vector<int>{1, 1}));

  // DESPLAZAMIENTO_Y is a known name that a field node lacks, so the entity's number is given;
  // DESPLAZAMIENTO_R is not accepted as a name for elements at all. TODAS fails at area 2, which
  // has no kind.
  ExpectMessages(
      {
          {"ACOPLAMIENTOS_ÁREAS\r\nTODAS POTENCIAL",
           "Error en datos: Acoplamiento en área [2] que no forma parte del modelo"},
          {"ACOPLAMIENTOS_ELEMENTOS\r\n1 DESPLAZAMIENTO_Y",
           "Error en datos: Acoplamiento en elemento [1] sin grado de libertad [DESPLAZAMIENTO_Y]"},
          {"ACOPLAMIENTOS_ELEMENTOS\r\n1 DESPLAZAMIENTO_R",
           "Error en datos: Acoplamiento en elementos con grado de libertad no válido [DESPLAZAMIENTO_R]"},
          {"ACOPLAMIENTOS_LÍNEAS\r\n2 DESPLAZAMIENTO_Y",
           "Error en datos: Acoplamiento en línea [2] sin grado de libertad [DESPLAZAMIENTO_Y]"},
      },
      [&] { MakeSquare(ElementKindField); });

  // The potential of every line's nodes in one group; the lines take their count from the area.
  fem = std::make_unique<FemSectionsOnly>(0);
  MakeSquare(ElementKindField);
  ASSERT_EQ(Read("ACOPLAMIENTOS_LÍNEAS\r\nTODAS POTENCIAL\r\n"), "");
  EXPECT_EQ(LineNumbers(0), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(fem->CouplingLines[0]->CoupledDofs, (std::vector<int>{0}));

  fem = std::make_unique<FemSectionsOnly>(0);
  MakeSquare(ElementKindField);
  // The element section finds area 1 by its number, as the area section does, and accepts the
  // short name POT; what differs is the model flag it sets.
  ASSERT_EQ(Read("ACOPLAMIENTOS_ELEMENTOS\r\n1 POT\r\n"), "");
  EXPECT_EQ(fem->ElementModel, 1);
  EXPECT_EQ(AreaNumbers(0), (std::vector<int>{1}));
}

TEST_F(CouplingGroups, SecondReadingLeavesTheElementSectionToTheReadLoop) {
  fem->SecondPass = 1;
  // The message is the read loop's own, for an instruction it does not know, so the section was
  // not entered.
  EXPECT_EQ(Read("ACOPLAMIENTOS_ELEMENTOS\r\n"), "Error en datos: Instrucción no válida [ACOPLAMIENTOS_ELEMENTOS]");
  fem = std::make_unique<Fem<double>>(0);
  fem->SecondPass = 1;
  // The line and area headings are still taken in the second reading, and they mark the design
  // model even without rows.
  EXPECT_EQ(Read("ACOPLAMIENTOS_LÍNEAS\r\nACOPLAMIENTOS_ÁREAS\r\n"), "");
  EXPECT_EQ(fem->DesignModel, 1);
}

TEST_F(CouplingGroups, AxisymmetricNamesOfPointsAndLines) {
  MakeSquare(ElementKindAxisymmetric);
  ASSERT_EQ(Read("ACOPLAMIENTOS_PUNTOS\r\n1 2 DESPLAZAMIENTO_Z DESPLAZAMIENTO_R\r\n"), "");
  // For points of an axisymmetric model R is index 0 and Z index 1. The cases below show that
  // lines and areas do not follow this naming.
  EXPECT_EQ(fem->CouplingPoints.at(0)->CoupledDofs, (std::vector<int>{1, 0}));
  ExpectMessages(
      {
          {"ACOPLAMIENTOS_LÍNEAS\r\n1 DESPLAZAMIENTO_R",
           "Error en datos: Acoplamiento en líneas con grado de libertad no válido [DESPLAZAMIENTO_R]"},
          {"ACOPLAMIENTOS_LÍNEAS\r\n1 DESPLAZAMIENTO_Z",
           "Error en datos: Acoplamiento en línea [1] sin grado de libertad [DESPLAZAMIENTO_Z]"},
          {"ACOPLAMIENTOS_ÁREAS\r\n1 DESPLAZAMIENTO_Z",
           "Error en datos: Acoplamiento en área [1] sin grado de libertad [DESPLAZAMIENTO_Z]"},
      },
      [&] { MakeSquare(ElementKindAxisymmetric); });
  // In plane stress the third name is no translation of the plane.
  fem = std::make_unique<FemSectionsOnly>(0);
  MakeSquare(ElementKindPlaneStress);
  // Z is accepted for points because of the axisymmetric kind, not because the problem is plane:
  // the same square in plane stress refuses it.
  EXPECT_EQ(Read("ACOPLAMIENTOS_PUNTOS\r\n1 2 DESPLAZAMIENTO_Z\r\n"),
            "Error en datos: Acoplamiento en punto [1] sin grado de libertad [DESPLAZAMIENTO_Z]");
}

TEST_F(CouplingGroups, AreasOfASolidTakeTheVolumesTranslations) {
  AddPoint({0, 0, 0});
  AddPoint({1, 0, 0});
  AddPoint({0, 1, 0});
  // The face has kind 0, so the unknowns of its coupling can come from the volume alone.
  Area<double>* face = AddPlainArea(*fem, {AddLine({1, 2}, 0), AddLine({2, 3}, 0), AddLine({3, 1}, 0)}, 0);
  AddPlainVolume(*fem, {face}, ElementKindSolid);
  ASSERT_EQ(Read("ACOPLAMIENTOS_ÁREAS\r\n1 DESPLAZAMIENTO_Z DESPLAZAMIENTO_X\r\n"), "");
  // The solid gives three translations, so Z is index 2 and X index 0, in the order written.
  EXPECT_EQ(fem->CouplingAreas.at(0)->CoupledDofs, (std::vector<int>{2, 0}));
  // GIRO_Z would be index 5 in space, beyond the three unknowns of a solid's node.
  EXPECT_EQ(Read("ACOPLAMIENTOS_ÁREAS\r\n1 GIRO_Z\r\n"),
            "Error en datos: Acoplamiento en área [1] sin grado de libertad [GIRO_Z]");
}
