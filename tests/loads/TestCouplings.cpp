// Coupling groups of points and nodes.
#include "LoadsFixture.h"
#include "geometry/LineCoupling.h"

using namespace talu;

namespace {

class Couplings : public LoadsTest {
 protected:
  const LineCoupling<double>& Group(std::size_t i) const { return *fem->CouplingPoints.at(i); }
  std::vector<int> PointNumbers(std::size_t i) const {
    std::vector<int> numbers;
    for (const Point<double>* point : Group(i).Points) numbers.push_back(point->Number);
    return numbers;
  }
};

}  // namespace

TEST_F(Couplings, EachRowMakesOneGroup) {
  MakePlaneBars(3);
  ASSERT_EQ(Read("ACOPLAMIENTOS_PUNTOS\r\n"
                 "  1 2  DESPLAZAMIENTO_X  DESPLAZAMIENTO_Y % both translations\r\n"
                 "  1 2 3 X_DISPLACEMENT\r\n"
                 "  1:3 GIRO_Z\r\n"
                 "  2,2 des_y\r\n"),
            "");
  ASSERT_EQ(fem->CouplingPoints.size(), 4u);
  EXPECT_EQ(PointNumbers(0), (std::vector<int>{1, 2}));
  EXPECT_EQ(Group(0).CoupledDofs, (std::vector<int>{0, 1}));
  EXPECT_EQ(PointNumbers(1), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(PointNumbers(2), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Group(2).CoupledDofs, (std::vector<int>{2}));
  EXPECT_EQ(PointNumbers(3), (std::vector<int>{2, 2}));
  EXPECT_EQ(Group(0).Number, Line<double>::UnsetNumber);
  EXPECT_EQ(Group(0).ElementKind, 0);
}

TEST_F(Couplings, RotationOfASpaceFrame) {
  AddPoint({0, 0, 0});
  AddPoint({1, 0, 0});
  AddLine({1, 2}, 3);
  ASSERT_EQ(Read("ACOPLAMIENTOS_NODOS\r\n1 2 GIRO_Z DESPLAZAMIENTO_Z\r\n"), "");
  EXPECT_EQ(Group(0).CoupledDofs, (std::vector<int>{5, 2}));
  EXPECT_EQ(fem->ElementModel, 1);
}

TEST_F(Couplings, Refusals) {
  ExpectMessages(
      {
          {"ACOPLAMIENTOS_PUNTOS\r\n1 (2 DESPLAZAMIENTO_X", "Error en datos: Acoplamiento en punto no válido [(2]"},
          {"ACOPLAMIENTOS_PUNTOS\r\n1 9 DESPLAZAMIENTO_X", "Error en datos: Acoplamiento en punto inexistente [9]"},
          {"ACOPLAMIENTOS_PUNTOS\r\n1 4 DESPLAZAMIENTO_X", "Error en datos: Acoplamiento en punto [4] que no forma parte del modelo"},
          {"ACOPLAMIENTOS_PUNTOS\r\n4 DESPLAZAMIENTO_X", "Error en datos: Acoplamiento en punto [4] que no forma parte del modelo"},
          {"ACOPLAMIENTOS_PUNTOS\r\n1 DESPLAZAMIENTO_X", "Error en datos: Acoplamiento en puntos con menos de dos puntos"},
          {"ACOPLAMIENTOS_NODOS\r\nTODOS DESPLAZAMIENTO_X", "Error en datos: Acoplamiento en nodos con menos de dos nodos"},
          {"ACOPLAMIENTOS_PUNTOS\r\n1 2 % nothing coupled", "Error en datos: Acoplamiento en puntos sin grados de libertad definidos"},
          {"ACOPLAMIENTOS_NODOS\r\n1 2 GIRO_X", "Error en datos: Acoplamiento en nodos con grado de libertad no válido [GIRO_X]"},
          // A pin-jointed truss node has no rotation, nor a third translation, to share.
          {"ACOPLAMIENTOS_PUNTOS\r\n1 2 DESPLAZAMIENTO_X GIRO_Z",
           "Error en datos: Acoplamiento en punto [1] sin grado de libertad [GIRO_Z]"},
          {"ACOPLAMIENTOS_PUNTOS\r\n1 2 DESPLAZAMIENTO_Z", "Error en datos: Acoplamiento en punto [1] sin grado de libertad [DESPLAZAMIENTO_Z]"},
      },
      [&] { MakePlaneBars(2); });
  fem = std::make_unique<Fem<double>>(0);
  AddPoint({0, 0});
  AddPoint({1, 0});
  AddLine({1, 2}, 0);
  EXPECT_EQ(Read("ACOPLAMIENTOS_PUNTOS\r\n1 2 DESPLAZAMIENTO_X"),
            "Error en datos: Acoplamiento en punto [1] sin haber definido ningún tipo de elemento previamente (falta una sección de elementos antes de esta)");
}

TEST_F(Couplings, GroupsAppendedBeforeAFailureStay) {
  MakePlaneBars(2);
  EXPECT_NE(Read("ACOPLAMIENTOS_PUNTOS\r\n1 2 DESPLAZAMIENTO_X\r\n2 3 GIRO_X\r\n"), "");
  ASSERT_EQ(fem->CouplingPoints.size(), 2u);
  EXPECT_EQ(Group(0).CoupledDofs, (std::vector<int>{0}));
  fem->Clear();
  EXPECT_TRUE(fem->CouplingPoints.empty());
}
