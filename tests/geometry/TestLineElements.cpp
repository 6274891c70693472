#include <gtest/gtest.h>

#include <memory>

#include "LineTestSupport.h"
#include "elements/ElementMatrixBarLink.h"
#include "elements/ElementMatrixBarRigid.h"
#include "elements/ElementMatrixBarRigidEnvironment.h"
#include "elements/ElementMatrixSpring.h"
#include "elements/Material.h"
#include "geometry/LinePolynomial.h"
#include "base/Error.h"

using namespace talu;
using testing_support::PointSet;

namespace {

class LineElements : public testing::Test {
 protected:
  PointSet points;
  NodeOwnerList<double> nodes;
  ElementOwnerList<double> elements;

  // A line of the given kind and divisions from the origin to end, numbered 8.
  std::unique_ptr<LinePolynomial<double>> Make(int kind, int divisions, std::vector<double> end) {
    auto line = std::make_unique<LinePolynomial<double>>();
    line->Number = 8;
    line->ElementKind = kind;
    line->Divisions = divisions;
    PointSet::Through(*line, {points.Add(std::vector<double>(end.size(), 0.0)), points.Add(std::move(end))});
    return line;
  }
  std::vector<int> Codes(const Line<double>& line) const {
    std::vector<int> codes;
    for (const Element<double>* element : line.Elements) codes.push_back(element->Kind);
    return codes;
  }
};

}  // namespace

TEST_F(LineElements, FrameLinesGiveTheirEndJointsToTheirEndBars) {
  struct Case {
    int kind, divisions;
    std::vector<int> codes;
  };
  const Case cases[] = {
      {3, 2, {3, 3}},   {4, 1, {4}},      {4, 3, {5, 3, 6}}, {5, 3, {5, 3, 3}},  {6, 3, {3, 3, 6}},
      {7, 1, {7}},      {7, 2, {11, 10}}, {8, 2, {5, 10}},   {9, 3, {11, 3, 6}}, {10, 1, {10}},
      {10, 2, {3, 10}}, {11, 2, {11, 3}}, {12, 2, {12, 12}},
  };
  for (const auto& c : cases) {
    auto line = Make(c.kind, c.divisions, {6, 0});
    EXPECT_EQ(line->MeshElements(nodes, elements, 2), c.divisions);
    EXPECT_EQ(Codes(*line), c.codes) << "kind " << c.kind;
    for (Element<double>* element : line->Elements) {
      EXPECT_EQ(element->DofsPerNode, 3);
      EXPECT_EQ(element->Properties.size(), c.kind == 12 ? 3u : 2u);
      if (c.kind == 12)
        EXPECT_NE(dynamic_cast<ElementMatrixBarRigidEnvironment<double>*>(element), nullptr);
      else
        EXPECT_NE(dynamic_cast<ElementMatrixBarRigid<double>*>(element), nullptr);
    }
    EXPECT_EQ(line->Nodes.front()->Equations.size(), 3u);
    EXPECT_EQ(line->Nodes.front()->Properties.size(), 2u);
  }
}

TEST_F(LineElements, BarsTakeTheLinesNodesMaterialAndLength) {
  Material<double> steel;
  auto line = Make(3, 4, {0, 8, 0});
  line->Material = &steel;
  line->ElementOrder = 2;
  line->MeshElements(nodes, elements, 1);
  ASSERT_EQ(line->Elements.size(), 4u);
  EXPECT_EQ(elements.size(), 4u);
  EXPECT_EQ(nodes.size(), 9u);
  for (std::size_t e = 0; e < 4; ++e) {
    auto* bar = dynamic_cast<ElementMatrixBarRigid<double>*>(line->Elements[e]);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar, elements[e].get());
    EXPECT_EQ(bar->Material, &steel);
    EXPECT_EQ(bar->Nodes, line->ElementNodes[e]);
    EXPECT_NEAR(bar->Length, 2, 1e-12);
    EXPECT_EQ(bar->DofsPerNode, 6);
    EXPECT_EQ(bar->Properties.size(), 4u);
  }

  // Meshing again makes new elements on the same nodes; the old ones stay with their owner.
  const auto before = line->Elements;
  line->MeshElements(nodes, elements, 1);
  EXPECT_EQ(elements.size(), 8u);
  EXPECT_EQ(nodes.size(), 9u);
  EXPECT_NE(line->Elements[0], before[0]);
  EXPECT_EQ(line->Elements[0]->Nodes, before[0]->Nodes);
}

TEST_F(LineElements, PinJointedBarsInSpace) {
  auto line = Make(2, 2, {3, 4, 12});
  line->MeshElements(nodes, elements, 2);
  ASSERT_EQ(line->Elements.size(), 2u);
  for (Element<double>* element : line->Elements) {
    EXPECT_NE(dynamic_cast<ElementMatrixBarLink<double>*>(element), nullptr);
    EXPECT_EQ(element->Kind, 2);
    EXPECT_EQ(element->DofsPerNode, 3);
    EXPECT_EQ(element->Properties.size(), element->Nodes[0]->Properties.size());
  }
  const Node<double>* node = line->Nodes[1];
  EXPECT_EQ(node->Equations.size(), 3u);
  EXPECT_EQ(node->Strains.at(1).size(), 3u);
  EXPECT_EQ(node->Properties.size(), 1u);
  EXPECT_NEAR(dynamic_cast<ElementMatrixBar<double>*>(line->Elements[0])->Length, 6.5, 1e-12);
}

TEST_F(LineElements, SpringsAreRotationalBetweenPointsAtOnePlace) {
  struct Case {
    std::vector<double> end;
    int dofs;
  };
  const Case cases[] = {{{0, 0}, 3}, {{1, 0}, 2}, {{0, 0, 0}, 6}, {{0, 0, 1}, 3}};
  for (const auto& c : cases) {
    auto line = Make(13, 1, c.end);
    line->MeshElements(nodes, elements, 1);
    ASSERT_EQ(line->Elements.size(), 1u);
    Element<double>* spring = line->Elements[0];
    EXPECT_NE(dynamic_cast<ElementMatrixSpring<double>*>(spring), nullptr);
    EXPECT_EQ(spring->Kind, 13);
    EXPECT_EQ(spring->DofsPerNode, c.dofs);
    EXPECT_EQ(line->Nodes[0]->Equations.size(), static_cast<std::size_t>(c.dofs));
    EXPECT_EQ(spring->Properties.size(), 1u);
  }
}

TEST_F(LineElements, AKindWithoutLineElementsIsRefused) {
  for (int kind : {0, 1, 14, 18}) {
    auto line = Make(kind, 2, {1, 0});
    try {
      line->MeshElements(nodes, elements, 1);
      FAIL() << "kind " << kind << " accepted";
    } catch (const Error<std::string>& error) {
      EXPECT_EQ(error.code, 3);
      EXPECT_EQ(error.message, "Error en datos: Línea [8] con tipo de elemento incorrecto");
    }
    EXPECT_TRUE(nodes.empty());
    EXPECT_TRUE(elements.empty());
  }
}
