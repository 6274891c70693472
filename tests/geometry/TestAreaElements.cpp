/*
 * Runs an area's MeshElements on cells handed to it directly, so that the making of elements is
 * tested apart from any real mesher. A test prepares the area with Model and Row, sets the element
 * kind and options, and calls Mesh; CellArea then turns the cells into nodes and the base class
 * makes one element per cell. The results are read from the area's lists, the owner lists and the
 * recorded progress. A last test covers the coupling group, which gathers nodes from its lines and
 * makes none.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../base/ProgressRecorder.h"
#include "LineTestSupport.h"
#include "elements/Element.h"
#include "elements/ElementFiniteElasticityAxisymmetric.h"
#include "elements/ElementFiniteElasticityPlanestrain.h"
#include "elements/ElementFiniteElasticityPlanestress.h"
#include "elements/ElementFiniteField.h"
#include "elements/ElementKinds.h"
#include "geometry/AreaCoupling.h"
#include "geometry/LinePolynomial.h"
#include "geometry/Node.h"

using namespace talu;
using testing_support::MessageOf;
using testing_support::PointSet;

namespace {

// An area whose mesher makes the cells it is given, a node per corner, and records its arguments.
class CellArea : public Area<double> {
 public:
  // The values start at -1, which no call in these tests passes, so a mesher that was not reached
  // cannot look like a matching one.
  struct Arguments {
    int dofs = -1, results = -1, states = -1, properties = -1, order = -1;
    bool triangles = false;
  };
  std::vector<std::vector<std::vector<double>>> Cells;  // per cell, its nodes' coordinates
  int Calls = 0;
  Arguments Given;

  CellArea() : Area<double>(AreaMeshMapped) {}

  // Makes a separate node for each corner of each cell, so neighbouring cells share none: two
  // squares give 8 nodes. The owner list keeps the nodes alive, while Nodes and ElementNodes hold
  // plain pointers to them. ElementNodes gets one entry per cell in the order of Cells, the order
  // in which the elements are expected. The coordinate count of a cell's corner sets the dimension
  // of its node.
  void MeshNodes(NodeOwnerList<double>& nodes, int dofs, int results, int states, int properties, int order,
                 bool triangles, ProgressCallback, int) override {
    ++Calls;
    Given = {dofs, results, states, properties, order, triangles};
    for (const auto& cell : Cells) {
      std::vector<Node<double>*> made;
      for (const auto& coordinates : cell) {
        nodes.push_back(std::make_unique<Node<double>>(static_cast<int>(coordinates.size()), dofs, results, states,
                                                       properties));
        nodes.back()->Coordinates = coordinates;
        made.push_back(nodes.back().get());
        Nodes.push_back(made.back());
      }
      ElementNodes.push_back(made);
    }
  }
  void ComputePosition(double, double, std::vector<double>&) const override {}
  void ComputeAxes(double, double, DenseMatrix<double>&, const std::vector<double>&, bool) const override {}
  void ComputeNormal(double, double, std::vector<double>&, const std::vector<double>&, bool, int) const override {}
};

using talu::testing::ProgressRecord;
// Refers to the recorder's shared list, so it outlives a single test; Mesh clears it before each
// run.
std::vector<ProgressRecord>& reports = talu::testing::RecordedProgress();
constexpr auto Record = &talu::testing::RecordProgress;

class AreaElements : public ::testing::Test {
 protected:
  PointSet points;
  LinePolynomial<double> side;
  std::unique_ptr<CellArea> area = std::make_unique<CellArea>();
  NodeOwnerList<double> nodes;
  // Declared last and therefore destroyed first, while the nodes and the area its elements refer
  // to still exist.
  ElementOwnerList<double> elements;

  // A new area, its elements gone (the nodes stay with their owner list).
  void Fresh() {
    // With the owner list emptied, element i of the new area is again entry i of that list, which
    // the tests compare. Nodes of earlier cases stay in theirs, so its size says nothing about one
    // case.
    elements.clear();
    area = std::make_unique<CellArea>();
  }
  // A model of the given coordinate count: the area's first line says which.
  void Model(int coordinates) {
    // Also gives the area number 5, the one in the expected messages; a test that wants another
    // number has to set it after this call.
    side.Points = {points.Add(std::vector<double>(static_cast<std::size_t>(coordinates), 0.0)),
                   points.Add(std::vector<double>(static_cast<std::size_t>(coordinates), 1.0))};
    area->Lines = {&side};
    area->Number = 5;
  }
  // A row of count unit squares (quadrilaterals) or count triangles along x.
  void Row(int count, bool triangles, int coordinates = 2, double x0 = 0) {
    // Adds a zero third coordinate for a model in space. The cells are appended, so a second call
    // without Fresh would lengthen the row.
    auto at = [&](double x, double y) {
      std::vector<double> p{x, y};
      if (coordinates == 3) p.push_back(0);
      return p;
    };
    area->Triangles = triangles;
    for (int i = 0; i < count; ++i) {
      const double x = x0 + i;
      if (triangles) area->Cells.push_back({at(x, 0), at(x + 1, 0), at(x, 1)});
      else area->Cells.push_back({at(x, 0), at(x + 1, 0), at(x + 1, 1), at(x, 1)});
    }
  }
  // Returns the error text or "no error". The final 4 is the identifier the progress reports must
  // carry.
  std::string Mesh(ProgressCallback callback = nullptr, int states = 2) {
    reports.clear();
    return MessageOf([&] { area->MeshElements(nodes, elements, states, callback, 4); });
  }
};

}  // namespace

TEST_F(AreaElements, KindsOutsideTheContinuaAreRefusedBeforeAnyNode) {
  Model(2);
  Row(1, false);
  for (const int kind : {0, 13, 18}) {
    area->ElementKind = kind;
    EXPECT_EQ(Mesh(), "Error en datos: Área [5] con tipo de elemento incorrecto") << kind;
  }
  // Still zero after three attempts: the kind is tested before the mesher is called, so a refusal
  // leaves no nodes behind.
  EXPECT_EQ(area->Calls, 0);
  EXPECT_TRUE(nodes.empty());
  EXPECT_TRUE(elements.empty());
}

TEST_F(AreaElements, EachKindMakesItsElementClassWithItsNodeLayout) {
  struct Case {
    int kind;
    int coordinates;
    CellArea::Arguments given;
    int dimension, resultCount;
  };
  // The arguments stand in the order dofs, results, states, properties, order, triangles. A field
  // has one unknown per node and as many results as coordinates, while the elasticity kinds have
  // two unknowns; plane stress alone asks for a property. A dimension of 0 skips the check of the
  // element's own layout.
  const std::vector<Case> cases{
      {ElementKindField, 2, {1, 2, 2, 0, 2, false}, 2, 2},
      {ElementKindField, 3, {1, 3, 2, 0, 2, false}, 0, 0},  // the element's own layout in space: not asked here
      {ElementKindPlaneStress, 2, {2, 3, 2, 1, 2, false}, 2, 3},
      {ElementKindPlaneStrain, 2, {2, 4, 2, 0, 2, false}, 2, 4},
      {ElementKindAxisymmetric, 2, {2, 4, 2, 0, 2, false}, 2, 4},
  };
  for (const Case& c : cases) {
    Fresh();
    Model(c.coordinates);
    Row(2, false, c.coordinates);
    area->ElementKind = c.kind;
    area->ElementOrder = 2;
    ASSERT_EQ(Mesh(), "no error") << c.kind;
    const auto& g = area->Given;
    EXPECT_EQ((std::vector{g.dofs, g.results, g.states, g.properties, g.order}),
              (std::vector{c.given.dofs, c.given.results, c.given.states, c.given.properties, c.given.order}))
        << c.kind << " in " << c.coordinates;
    ASSERT_EQ(area->Elements.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
      const Element<double>* e = area->Elements[i];
      EXPECT_EQ(e, elements[i].get());
      EXPECT_EQ(e->Kind, c.kind);
      if (c.dimension != 0) {
        EXPECT_EQ(e->Dimension, c.dimension) << c.kind;
        EXPECT_EQ(e->ResultCount, c.resultCount) << c.kind;
      }
      EXPECT_EQ(e->Nodes, area->ElementNodes[i]);
      EXPECT_EQ(e->SharedSource, nullptr);
    }
    const Element<double>* e = area->Elements[0];
    switch (c.kind) {
      case ElementKindField: EXPECT_NE(dynamic_cast<const ElementFiniteField<double>*>(e), nullptr); break;
      case ElementKindPlaneStress:
        EXPECT_NE(dynamic_cast<const ElementFiniteElasticityPlanestress<double>*>(e), nullptr);
        break;
      case ElementKindPlaneStrain:
        EXPECT_NE(dynamic_cast<const ElementFiniteElasticityPlanestrain<double>*>(e), nullptr);
        break;
      default: {
        auto* ring = dynamic_cast<const ElementFiniteElasticityAxisymmetric<double>*>(e);
        ASSERT_NE(ring, nullptr);
        EXPECT_EQ(ring->AngularVelocities, (std::vector<double>{0, 0}));
      }
    }
  }
}

// With squares, every later element takes the first as its source. With triangles there are two
// sources, and the index decides: elements 2 and 4 take 0, elements 3 and 5 take 1. Row's
// triangles are all of one shape, yet element 1 is still a source of its own.
TEST_F(AreaElements, IdenticalCellsShareTheMatricesOfTheirShape) {
  Model(2);
  area->ElementKind = ElementKindPlaneStrain;
  area->IdenticalElements = true;
  Row(3, false);
  ASSERT_EQ(Mesh(), "no error");
  EXPECT_EQ(area->Elements[0]->SharedSource, nullptr);
  EXPECT_EQ(area->Elements[1]->SharedSource, area->Elements[0]);
  EXPECT_EQ(area->Elements[2]->SharedSource, area->Elements[0]);

  Fresh();
  Model(2);
  area->ElementKind = ElementKindPlaneStrain;
  area->IdenticalElements = true;
  Row(6, true);
  ASSERT_EQ(Mesh(), "no error");
  const std::vector<Element<double>*> expected{nullptr,           nullptr,           area->Elements[0],
                                               area->Elements[1], area->Elements[0], area->Elements[1]};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(area->Elements[i]->SharedSource, expected[i]) << i;
}

TEST_F(AreaElements, AxisymmetricRadiusBelowTheToleranceFailsAfterAllElements) {
  struct Case {
    double radius;
    bool byNodes;
    const char* message;
  };
  // The radius is where the row starts along x, so only the first cell reaches below zero. The
  // limit lies between 1e-13, which passes, and 2e-12, which fails. ElementByNodes changes the
  // wording of the error, not the condition.
  const std::vector<Case> cases{
      {-1e-13, false, "no error"},
      {-2e-12, false, "Error en datos: Área [5] con elemento axisimétrico y radio negativo"},
      {-2e-12, true, "Error en datos: Elemento axisimétrico [5] con radio negativo"},
  };
  for (const Case& c : cases) {
    Fresh();
    Model(2);
    area->ElementKind = ElementKindAxisymmetric;
    area->ElementByNodes = c.byNodes;
    Row(3, false, 2, c.radius);
    EXPECT_EQ(Mesh(), c.message) << c.radius;
    // All three elements exist even when the error is raised, although the offending cell is the
    // first.
    EXPECT_EQ(area->Elements.size(), 3u);
    EXPECT_EQ(elements.size(), 3u);
  }
}

TEST_F(AreaElements, NegativeNumberHidesTheElements) {
  for (const int number : {5, -3}) {
    Fresh();
    Model(2);
    area->Number = number;
    area->ElementKind = ElementKindField;
    Row(2, true);
    ASSERT_EQ(Mesh(), "no error");
    for (const Element<double>* e : area->Elements) EXPECT_EQ(e->ResultsEnabled, number > 0) << number;
  }
}

TEST_F(AreaElements, ProgressOnlyForDesignAreasOfPlaneModels) {
  struct Case {
    int coordinates;
    bool byNodes;
    bool callback;
    std::vector<std::string> texts;
  };
  // Reports need two coordinates, an area not meshed by nodes and a callback; each further row
  // drops one of these conditions. Two cells give a running report each and then a closing one.
  const std::vector<Case> cases{
      {2, false, true, {"Mallando elementos área 5 (1)", "Mallando elementos área 5 (2)", "Mallados elementos área 5 (2)"}},
      {3, false, true, {}},
      {2, true, true, {}},
      {2, false, false, {}},
  };
  for (const Case& c : cases) {
    Fresh();
    Model(c.coordinates);
    area->ElementKind = ElementKindField;
    area->ElementByNodes = c.byNodes;
    Row(2, false, c.coordinates);
    ASSERT_EQ(Mesh(c.callback ? Record : nullptr), "no error");
    std::vector<std::string> texts;
    for (const ProgressRecord& r : reports) {
      EXPECT_EQ(r.id, 4);
      texts.push_back(r.text);
    }
    EXPECT_EQ(texts, c.texts) << c.coordinates << " " << c.byNodes;
    for (std::size_t i = 0; i < reports.size(); ++i) {
      // The closing report is the one with busy 0 and no throttle; the running ones carry busy 1
      // and allow it.
      const bool last = i + 1 == reports.size();
      EXPECT_EQ(reports[i].busy, last ? 0 : 1) << i;
      EXPECT_EQ(reports[i].throttle, !last) << i;
    }
  }
}

TEST_F(AreaElements, CouplingGroupGathersSharedNodesOnce) {
  // Declared before the lines and the group, so these nodes outlive the plain pointers kept to
  // them.
  Node<double> a(2, 2, 0, 1, 0), b(2, 2, 0, 1, 0), c(2, 2, 0, 1, 0), d(2, 2, 0, 1, 0);
  LinePolynomial<double> first, second;
  first.Nodes = {&a, &b, &c};
  second.Nodes = {&c, &d};
  AreaCoupling<double> group;
  group.Lines = {&first, &second};
  group.MeshNodes(nodes, 2, 0, 1, 0, 1, false, nullptr, 0);
  EXPECT_EQ(group.Nodes, (std::vector<Node<double>*>{&a, &b, &c, &d}));
  // Now a and d each occur on both lines. The group keeps the order of first appearance, and the
  // second call yields four nodes again instead of adding to the earlier result.
  second.Nodes.push_back(&a);
  first.Nodes.push_back(&d);
  group.MeshNodes(nodes, 2, 0, 1, 0, 1, false, nullptr, 0);
  EXPECT_EQ(group.Nodes, (std::vector<Node<double>*>{&a, &b, &c, &d}));
  EXPECT_TRUE(nodes.empty());
}
