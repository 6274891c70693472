// The coupling step for groups of lines and of areas: every node of the group ends with one equation
// per coupled degree of freedom, and a data text whose beam is coupled along its whole line moves it
// as one piece.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../loads/PlainAreas.h"
#include "AnalysisModelFixture.h"
#include "analysis/AnalysisStaticLineal.h"
#include "analysis/StorageEstimate.h"
#include "geometry/AreaCoupling.h"
#include "geometry/LinePolynomial.h"
#include "geometry/VolumeCoupling.h"
#include "base/Error.h"

using namespace talu;
using talu::testing::AddPlainArea;
using talu::testing::BarModel;

namespace {

// A horizontal beam of four elements (a spline through five points on a line), hung at its left
// end from a vertical truss column; the beam's line shares its vertical displacement, so the load
// at the free right end only stretches the column: every beam node sinks by F H / (E A), without
// rotating.
const char* const kHungBeam =
    "PUNTOS\r\n"
    "  1  0.0  3.0\r\n"
    "  2  4.0  3.0\r\n"
    "  3  0.0  0.0\r\n"
    "  4  1.0  3.0\r\n  5  2.0  3.0\r\n  6  3.0  3.0\r\n"
    "LÍNEAS\r\n"
    "  1  SPLINE      1 4 5 6 2\r\n"
    "  2  POLINOMIAL  3 1\r\n"
    "MATERIALES\r\n"
    "  1  YOUNG 2e8\r\n"
    "PROPIEDADES\r\n"
    "  1  0.01  1e-4\r\n"
    "  2  0.01\r\n"
    "ELEMENTOS_LÍNEAS\r\n"
    "  1  RÍGIDO      1  1\r\n"
    "  2  ARTICULADO  1  2\r\n"
    "ACOPLAMIENTOS_LÍNEAS\r\n"
    "% lín gdl1\r\n"
    "  1   DESPLAZAMIENTO_Y\r\n"
    "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n"
    "  3  0  0.0  0.0\r\n"
    "  1  0  0.0  LIBRE  LIBRE\r\n"
    "CARGAS_GLOBALES_PUNTOS\r\n"
    "  2  1  0.0  -10.0  0.0\r\n";

void ExpectHungBeamSinksAsOnePiece(Fem<double>& fem) {
  fem.Iterative = 0;
  fem.MatrixStorage = MatrixStorageProfile;
  AnalysisStaticLineal<double> analysis(&fem);
  ASSERT_FALSE(analysis.Run(nullptr, PhaseElementMatrices | PhaseSolve | PhaseStresses, true, 1e12));
  const double sink = -10.0 * 3.0 / (2e8 * 0.01);
  const Line<double>& beam = *fem.Lines.at(0);
  ASSERT_EQ(beam.Nodes.size(), 5u);
  for (const Node<double>* node : beam.Nodes) {
    EXPECT_NEAR(node->Displacements[1][1], sink, 1e-9 * std::abs(sink));
    EXPECT_NEAR(node->Displacements[1][2], 0, 1e-12);
  }
  EXPECT_NEAR(fem.Points.at(2)->Node->Loads[1][1], 10, 1e-9);
}

TEST(CouplingStep, CoupledBeamLineSinksAsOnePiece) {
  Fem<double> fem(0);
  try {
    fem.ReadData(kHungBeam);
    fem.Mesh(nullptr);
  } catch (const Error<std::string>& error) {
    FAIL() << error.message;
  }
  // Five beam nodes of three and the column foot's two, less the four vertical ones merged.
  EXPECT_EQ(fem.DofCount, 5 * 3 + 2 - 4);
  const AreaCoupling<double>& group = *fem.CouplingLines.at(0);
  EXPECT_EQ(group.Nodes, fem.Lines.at(0)->Nodes);
  ExpectHungBeamSinksAsOnePiece(fem);

  // A new mesh gathers the group's nodes anew.
  fem.ClearMesh(true);
  EXPECT_TRUE(group.Nodes.empty());
  fem.Mesh(nullptr);
  EXPECT_EQ(group.Nodes, fem.Lines.at(0)->Nodes);
  ExpectHungBeamSinksAsOnePiece(fem);
}

// The storage estimate renumbers a model numbered without renumbering when asked to: the model
// stays coupled, with every equation below the count estimated for, and still solves.
TEST(CouplingStep, TheRenumberingStorageEstimateLeavesTheModelCoupled) {
  Fem<double> fem(0);
  try {
    fem.ReadData(kHungBeam);
    fem.Mesh(nullptr);
  } catch (const Error<std::string>& error) {
    FAIL() << error.message;
  }
  const int coupled = fem.DofCount;
  fem.Renumbering = 1;
  const SolverCostEstimate cost = fem.EstimateSolverCost();
  EXPECT_EQ(fem.DofCount, coupled);
  EXPECT_EQ(cost.DenseTerms, static_cast<std::uint64_t>(coupled) * (coupled + 1) / 2);
  EXPECT_LE(cost.RenumberedProfileTerms, cost.ProfileTerms);
  ExpectHungBeamSinksAsOnePiece(fem);
}

// Frame nodes a, b, c, d in a row, the lines a-b-c and c-d made by hand as meshed lines.
struct FrameRow {
  BarModel model{2, 2};
  Node<double>* a = model.AddNode({0, 0});
  Node<double>* b = model.AddNode({1, 0});
  Node<double>* c = model.AddNode({2, 0});
  Node<double>* d = model.AddNode({3, 0});
  Line<double>* left = AddMeshedLine(1, {a, b, c});
  Line<double>* right = AddMeshedLine(2, {c, d});

  FrameRow() {
    model.AddFrame(a, b, {0.01, 1e-4});
    model.AddFrame(b, c, {0.01, 1e-4});
    model.AddFrame(c, d, {0.01, 1e-4});
  }

  Line<double>* AddMeshedLine(int number, std::vector<Node<double>*> nodes) {
    model.fem.Lines.push_back(std::make_unique<LinePolynomial<double>>());
    Line<double>* line = model.fem.Lines.back().get();
    line->Number = number;
    line->ElementKind = ElementKindRigid;
    line->Nodes = nodes;
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i) line->ElementNodes.push_back({nodes[i], nodes[i + 1]});
    return line;
  }

  AreaCoupling<double>& Couple(std::vector<Line<double>*> lines, std::vector<int> dofs) {
    model.fem.CouplingLines.push_back(std::make_unique<AreaCoupling<double>>());
    AreaCoupling<double>& group = *model.fem.CouplingLines.back();
    group.Lines = std::move(lines);
    group.CoupledDofs = std::move(dofs);
    return group;
  }

  std::string CoupleAndTell() {
    model.Prepare();
    try {
      model.fem.CoupleDofs(nullptr);
    } catch (const Error<std::string>& error) {
      EXPECT_EQ(error.code, ErrorCodeData);
      return error.message;
    }
    return "";
  }
};

TEST(CouplingStep, LineGroupTakesItsHighestNumberAndClosesTheGaps) {
  FrameRow row;
  AreaCoupling<double>& group = row.Couple({row.left}, {1});
  ASSERT_EQ(row.CoupleAndTell(), "");
  EXPECT_EQ(group.Nodes, (std::vector<Node<double>*>{row.a, row.b, row.c}));
  // y of c (7) is kept; the two y numbers below it are gone.
  EXPECT_EQ(row.a->EquationsCoupled, (std::vector<int>{0, 5, 1}));
  EXPECT_EQ(row.b->EquationsCoupled, (std::vector<int>{2, 5, 3}));
  EXPECT_EQ(row.c->EquationsCoupled, (std::vector<int>{4, 5, 6}));
  EXPECT_EQ(row.d->EquationsCoupled, (std::vector<int>{7, 8, 9}));
  for (const Node<double>* node : {row.a, row.b, row.c, row.d}) EXPECT_EQ(node->Equations, node->EquationsCoupled);
  EXPECT_EQ(row.model.fem.DofCount, 10);
}

TEST(CouplingStep, SharedEndNodesAreGatheredOnceAndAnEquationWinsOverNone) {
  FrameRow row;
  row.b->SkipThirdDof = true;  // a hinged joint: its rotation has no equation
  AreaCoupling<double>& group = row.Couple({row.left, row.right}, {2});
  ASSERT_EQ(row.CoupleAndTell(), "");
  EXPECT_EQ(group.Nodes, (std::vector<Node<double>*>{row.a, row.b, row.c, row.d}));
  const int rotation = row.d->EquationsCoupled[2];
  EXPECT_GE(rotation, 0);
  for (const Node<double>* node : {row.a, row.b, row.c}) EXPECT_EQ(node->EquationsCoupled[2], rotation);
  EXPECT_EQ(row.model.fem.DofCount, 4 * 2 + 1);
  // Gathered once: a second call keeps the list.
  group.Lines.pop_back();
  group.MeshNodes(row.model.fem.Nodes, 0, 0, 0, 0, 0, false, nullptr, 0);
  EXPECT_EQ(group.Nodes.size(), 4u);
}

TEST(CouplingStep, UnmeshedMembersAndGroupsAreNamed) {
  {
    FrameRow row;
    row.right->ElementNodes.clear();
    row.right->Number = 8;
    row.Couple({row.left, row.right}, {0});
    EXPECT_EQ(row.CoupleAndTell(), "Error en datos: Acoplamiento en línea no mallada [8]");
  }
  {
    FrameRow row;
    row.Couple({row.left}, {0}).Number = 4;
    EXPECT_EQ(row.CoupleAndTell(), "Error en datos: Acoplamiento en área no mallada [4]");
  }
  {
    // Nothing to couple: an unmeshed member is never reached.
    FrameRow row;
    row.right->ElementNodes.clear();
    row.Couple({row.right}, {});
    row.Couple({}, {1});
    EXPECT_EQ(row.CoupleAndTell(), "");
    EXPECT_EQ(row.model.fem.DofCount, 12);
  }
}

// Two areas of the row's nodes sharing the edge b-c: a-b-c and b-c-d.
struct AreaPair : FrameRow {
  Area<double>* first = AddPlainArea(model.fem, {}, ElementKindPlaneStress);
  Area<double>* second = AddPlainArea(model.fem, {}, ElementKindPlaneStress);

  AreaPair() {
    first->Nodes = {a, b, c};
    first->ElementNodes = {first->Nodes};
    second->Nodes = {b, c, d};
    second->ElementNodes = {second->Nodes};
  }

  VolumeCoupling<double>& Couple(std::vector<Area<double>*> areas, std::vector<int> dofs) {
    model.fem.CouplingAreas.push_back(std::make_unique<VolumeCoupling<double>>());
    VolumeCoupling<double>& group = *model.fem.CouplingAreas.back();
    group.Areas = std::move(areas);
    group.CoupledDofs = std::move(dofs);
    return group;
  }
};

TEST(CouplingStep, AreaGroupCouplesTheDistinctNodesOfItsAreas) {
  AreaPair pair;
  VolumeCoupling<double>& group = pair.Couple({pair.first, pair.second}, {0, 1});
  ASSERT_EQ(pair.CoupleAndTell(), "");
  EXPECT_EQ(group.Nodes, (std::vector<Node<double>*>{pair.a, pair.b, pair.c, pair.d}));
  for (const Node<double>* node : {pair.a, pair.b, pair.c})
    EXPECT_EQ((std::vector<int>(node->EquationsCoupled.begin(), node->EquationsCoupled.begin() + 2)),
              (std::vector<int>(pair.d->EquationsCoupled.begin(), pair.d->EquationsCoupled.begin() + 2)));
  EXPECT_EQ(pair.model.fem.DofCount, 12 - 6);
}

TEST(CouplingStep, UnmeshedAreasAndAreaGroupsAreNamed) {
  {
    AreaPair pair;
    pair.second->ElementNodes.clear();
    pair.second->Number = 6;
    pair.Couple({pair.first, pair.second}, {0});
    EXPECT_EQ(pair.CoupleAndTell(), "Error en datos: Acoplamiento en área no mallada [6]");
  }
  {
    AreaPair pair;
    pair.Couple({pair.first}, {0}).Number = 3;
    EXPECT_EQ(pair.CoupleAndTell(), "Error en datos: Acoplamiento en volumen no mallado [3]");
  }
}

}  // namespace
