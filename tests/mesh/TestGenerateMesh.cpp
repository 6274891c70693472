#include <tuple>
#include <gtest/gtest.h>

#include "../model/TestFemMeshModel.h"
#include "elements/Element.h"
#include "elements/ElementMatrixMass.h"

using namespace talu;
using testing_support::ModelTest;
using testing_support::ProgressText;
using testing_support::RecordedProgress;
using testing_support::RecordProgress;

namespace {

class MeshingDriver : public ModelTest {
 protected:
  std::vector<const Node<double>*> NodeList() const {
    std::vector<const Node<double>*> nodes;
    for (const auto& node : fem->Nodes) nodes.push_back(node.get());
    return nodes;
  }
  std::vector<const Element<double>*> ElementList() const {
    std::vector<const Element<double>*> elements;
    for (const auto& element : fem->Elements) elements.push_back(element.get());
    return elements;
  }
};

TEST_F(MeshingDriver, ListsNodesByPointsThenLinesAndElementsByMassesThenBarsInLineOrder) {
  // A portal: two link columns, a rigid beam in 2 divisions and a point mass at the top left.
  Point<double>* base1 = AddPoint(1, {0, 0});
  Point<double>* top1 = AddPoint(2, {0, 3});
  Point<double>* top2 = AddPoint(3, {4, 3});
  Point<double>* base2 = AddPoint(4, {4, 0});
  Line<double>* column1 = AddLine(1, 2, {base1, top1}, 1);
  Line<double>* beam = AddLine(2, 3, {top1, top2}, 2);
  Line<double>* column2 = AddLine(3, 2, {base2, top2}, 1);
  column1->PropertySets = column2->PropertySets = {AddSet({0.01})};
  beam->PropertySets = {AddSet({0.02, 0.0003})};
  top1->ElementKind = 1;
  top1->PropertySet = AddSet({5});
  fem->LoadStateCount = 2;
  fem->GenerateMesh(RecordProgress);

  EXPECT_EQ(RecordedProgress(), (std::vector<ProgressText>{{"Finalizando mallado", 1, false},
                                                           {"Finalizado mallado (nod = 5, ele = 5)", 0, false}}));
  ASSERT_EQ(fem->Nodes.size(), 5u);
  const std::vector<const Node<double>*> nodes{base1->Node, top1->Node, top2->Node, base2->Node, beam->Nodes.at(1)};
  EXPECT_EQ(NodeList(), nodes);
  const std::vector<const Element<double>*> elements{top1->Element, column1->Elements.at(0), beam->Elements.at(0),
                                                     beam->Elements.at(1), column2->Elements.at(0)};
  EXPECT_EQ(ElementList(), elements);
  for (const auto& node : fem->Nodes) EXPECT_FALSE(node->Mark);

  // The frame bar meshed first gives its end points three degrees of freedom.
  EXPECT_EQ(top1->Node->Equations.size(), 3u);
  EXPECT_EQ(base1->Node->Equations.size(), 2u);
  EXPECT_EQ(top1->Node->Elements,
            (std::vector<Element<double>*>{top1->Element, column1->Elements[0], beam->Elements[0]}));
  EXPECT_EQ(beam->Nodes.at(1)->Elements, (std::vector<Element<double>*>{beam->Elements[0], beam->Elements[1]}));

  ASSERT_NE(top1->Element, nullptr);
  EXPECT_EQ(top1->Element->Kind, 1);
  EXPECT_EQ(top1->Element->Nodes, (std::vector<Node<double>*>{top1->Node}));
  EXPECT_EQ(top1->Element->Properties, (std::vector<double>{5}));

  // A second call finds the mesh in place and does nothing.
  RecordedProgress().clear();
  fem->GenerateMesh(RecordProgress);
  EXPECT_TRUE(RecordedProgress().empty());
  EXPECT_EQ(fem->Nodes.size(), 5u);
}

TEST_F(MeshingDriver, ArticulatedPointsMarkTheirNodes) {
  Point<double>* a = AddPoint(1, {0, 0});
  Point<double>* b = AddPoint(2, {4, 0});
  Point<double>* c = AddPoint(3, {8, 0});
  AddLine(1, 4, {a, b}, 1);
  AddLine(2, 4, {b, c}, 1);
  fem->CheckData();
  fem->GenerateMesh(nullptr);
  EXPECT_TRUE(b->Node->SkipThirdDof);
  EXPECT_EQ(b->Node->Equations.size(), 3u);
}

TEST_F(MeshingDriver, PointSizesBelowATenThousandthOfTheDiagonalAreRefused) {
  AddPoint(1, {0, 0})->Size = 0.001;  // exactly 0.0001 of the diagonal 10
  AddPoint(2, {6, 8});
  AddPoint(3, {3, 3})->Size = 0.000999;
  AddPoint(4, {3, 4})->Size = 0.0005;
  EXPECT_EQ(ErrorOf([&] { fem->GenerateMesh(nullptr); }),
            "Error en mallado: Punto [3] con tamaño demasiado pequeño [0.000999]");
  fem->Points[2]->Size = Point<double>::UnsetSize;
  EXPECT_EQ(ErrorOf([&] { fem->GenerateMesh(nullptr); }),
            "Error en mallado: Punto [4] con tamaño demasiado pequeño [0.0005]");
}

// A line whose divisions ask for elements that fine is named with its divisions, rather than
// the point that took its size from it (1e9 divisions once read as a point of size 1e-10).
TEST_F(MeshingDriver, DivisionsBelowATenThousandthOfTheDiagonalAreNamedOnTheirLine) {
  Point<double>* a = AddPoint(1, {0, 0});
  Point<double>* b = AddPoint(2, {6, 8});
  Line<double>* line = AddLine(7, 3, {a, b}, 9999);  // elements just above 0.0001 of the diagonal
  fem->PrepareGmshMeshing();
  EXPECT_EQ(ErrorOf([&] { fem->GenerateMesh(nullptr); }), "");
  fem->ClearMesh(true);
  line->Divisions = 1000000000;
  fem->PrepareGmshMeshing();
  EXPECT_EQ(ErrorOf([&] { fem->GenerateMesh(nullptr); }),
            "Error en mallado: Línea [7] con número de divisiones excesivo [1000000000]");
}

// Divisions that pass evenly spaced but not graded name the ratio: 100 divisions graded 10^4 make
// a first element of 10^-4 of the line, below the limit; 20 graded 10^5 one of 1.6 10^-4, above.
TEST_F(MeshingDriver, GradedDivisionsTooFineNameTheRatio) {
  for (const auto& [divisions, ratio, message] :
       {std::tuple{100, 10000.0, "Error en mallado: Línea [7] con relación de espaciado excesiva [10000]"},
        std::tuple{20, 100000.0, ""}}) {
    fem = std::make_unique<Fem<double>>(0);
    Point<double>* a = AddPoint(1, {0, 0});
    Point<double>* b = AddPoint(2, {1, 1});
    Line<double>* line = AddLine(7, 3, {a, b}, divisions);
    line->SpacingRatio = ratio;
    fem->PrepareGmshMeshing();
    EXPECT_EQ(ErrorOf([&] { fem->GenerateMesh(nullptr); }), message) << divisions;
  }
}

TEST_F(MeshingDriver, AModelWithoutPointsMeshesToNothing) {
  fem->GenerateMesh(RecordProgress);
  EXPECT_EQ(RecordedProgress().back(), (ProgressText{"Finalizado mallado (nod = 0, ele = 0)", 0, false}));
}

TEST_F(MeshingDriver, FreeCoupledPointsTakeTheLayoutOfTheRichestCoupledNode) {
  Point<double>* a = AddPoint(1, {0, 0});
  Point<double>* b = AddPoint(2, {4, 0});
  Point<double>* c = AddPoint(3, {8, 0});
  Point<double>* free = AddPoint(4, {4, 0});
  AddLine(1, 2, {a, b}, 1);
  AddLine(2, 3, {b, c}, 1);
  AddCoupling({a, free, b});
  fem->LoadStateCount = 1;
  fem->GenerateMesh(nullptr);
  ASSERT_NE(free->Node, nullptr);
  EXPECT_EQ(free->Node->Equations.size(), 3u);  // b's, not a's 2
  EXPECT_EQ(free->Node->Strains.at(0).size(), 3u);
  EXPECT_EQ(fem->Nodes.size(), 4u);
  EXPECT_EQ(fem->Nodes.back().get(), free->Node);  // placed with the points, in point order
  EXPECT_TRUE(free->Node->Elements.empty());
}

TEST_F(MeshingDriver, ACouplingOfUnmeshedPointsIsADataError) {
  Point<double>* a = AddPoint(1, {0, 0});
  Point<double>* b = AddPoint(2, {4, 0});
  AddLine(1, 3, {a, b}, 3);
  AddCoupling({AddPoint(5, {1, 1}), AddPoint(6, {2, 2})});
  EXPECT_EQ(ErrorOf([&] { fem->GenerateMesh(nullptr); }), "Error en datos: Acoplamiento en punto [5] no mallado");
  // The bar's nodes and elements stay owned by the model, which frees them when destroyed.
  EXPECT_EQ(fem->Nodes.size(), 4u);
  EXPECT_EQ(fem->Elements.size(), 3u);
}

TEST_F(MeshingDriver, OnlyPointMassesArePointElements) {
  AddPoint(1, {0, 0})->ElementKind = 2;
  EXPECT_EQ(ErrorOf([&] { fem->GenerateMesh(nullptr); }), "Error en datos: Punto [1] con tipo de elemento incorrecto");
}

TEST_F(MeshingDriver, SemirigidJointSpringsFollowTheBars) {
  Point<double>* a = AddPoint(1, {0, 0});
  Point<double>* b = AddPoint(2, {4, 0});
  fem->SemirigidJointPoints.push_back(std::make_unique<Point<double>>());
  Point<double>* twin = fem->SemirigidJointPoints.back().get();
  twin->Number = 2;
  twin->Coordinates = b->Coordinates;
  AddLine(1, 7, {a, twin}, 1);
  Line<double>* link = AddLine(2, 2, {b, AddPoint(3, {4, 4})}, 1);
  fem->SemirigidJointSprings.push_back(std::make_unique<LinePolynomial<double>>());
  Line<double>* spring = fem->SemirigidJointSprings.back().get();
  spring->ElementKind = 13;
  spring->Divisions = 1;
  spring->Points = {twin, b};
  fem->GenerateMesh(nullptr);
  ASSERT_EQ(fem->Elements.size(), 3u);
  EXPECT_EQ(fem->Elements[1].get(), link->Elements.at(0));
  EXPECT_EQ(fem->Elements[2].get(), spring->Elements.at(0));
  EXPECT_EQ(fem->Nodes.size(), 4u);
  EXPECT_EQ(fem->Nodes.back().get(), twin->Node);  // the only node no point of the model holds
}

}  // namespace
