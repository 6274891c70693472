#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DataTextRoad.h"
#include "geometry/AreaMapped.h"
#include "TestFemMeshModel.h"

using namespace talu;
using testing_support::ModelTest;

namespace {

using Preparation = ModelTest;

TEST_F(Preparation, TheLastStateIsShownAndEntitiesAreSortedStably) {
  fem->StateShown = -1;
  fem->PrepareGmshMeshing();
  EXPECT_EQ(fem->StateShown, -1);

  Point<double>* five = AddPoint(5, {0, 0});
  Point<double>* firstFour = AddPoint(4, {1, 0});
  AddPoint(9, {2, 0});
  Point<double>* secondFour = AddPoint(4, {3, 0});
  AddLine(3, 0, {five, firstFour});
  AddLine(1, 0, {firstFour, secondFour});
  fem->LoadStateCount = 3;
  fem->PrepareGmshMeshing();
  EXPECT_EQ(fem->StateShown, 2);
  EXPECT_EQ(PointNumbers(), (std::vector<int>{4, 4, 5, 9}));
  EXPECT_EQ(fem->Points[0].get(), firstFour);
  EXPECT_EQ(fem->Points[1].get(), secondFour);
  EXPECT_EQ(fem->Lines[0]->Number, 1);
  EXPECT_EQ(fem->Lines[1]->Number, 3);
}

TEST_F(Preparation, PointsTakeTheSmallerEndElementOfTheirFirstDividedLine) {
  struct Case {
    double ratio, ownSize, size;
  };
  for (const Case c : {Case{4, Point<double>::UnsetSize, 1.25}, Case{0.25, Point<double>::UnsetSize, 1.25},
                       Case{1, Point<double>::UnsetSize, 2.5}, Case{1, 2.0, 2.0}, Case{1, 3.0, 2.5}}) {
    fem = std::make_unique<Fem<double>>(0);
    Point<double>* a = AddPoint(1, {0, 0});
    Point<double>* b = AddPoint(2, {10, 0});
    Point<double>* far = AddPoint(3, {10, 1});
    AddLine(1, 0, {a, b});  // without divisions: passed over
    Line<double>* divided = AddLine(2, 0, {a, b}, 4);
    divided->SpacingRatio = c.ratio;
    AddLine(3, 0, {b, far}, 1000);  // only the first divided line decides
    a->Size = c.ownSize;
    fem->PrepareGmshMeshing();
    EXPECT_DOUBLE_EQ(a->Size, c.size) << c.ratio << " " << c.ownSize;
    EXPECT_DOUBLE_EQ(b->Size, 2.5 * std::min(std::sqrt(c.ratio), 1 / std::sqrt(c.ratio)));
  }
}

// Gmsh meshes by the sizes of the points, so an area's size reaches it through the points of its
// boundary: each takes the smallest size of the sized areas around it, an arc's centre none.
TEST_F(Preparation, PointsTakeTheSmallestSizeOfTheSizedAreasAroundThem) {
  Point<double>* a = AddPoint(1, {0, 0});
  Point<double>* b = AddPoint(2, {1, 0});
  Point<double>* centre = AddPoint(3, {0.5, 0});
  Point<double>* c = AddPoint(4, {2, 0});
  b->Size = 0.2;
  a->Size = 2;
  Line<double>* base = AddLine(1, 0, {a, b});
  Line<double>* arc = AddArc(2, 0, b, centre, a);
  Line<double>* right = AddLine(3, 0, {b, c});
  Line<double>* back = AddLine(4, 0, {c, a});
  const auto addArea = [&](int number, double size, std::vector<Line<double>*> lines) {
    fem->Areas.push_back(std::make_unique<AreaMapped<double>>());
    fem->Areas.back()->Number = number;
    fem->Areas.back()->Size = size;
    fem->Areas.back()->Lines = std::move(lines);
  };
  addArea(1, 0.5, {base, arc});
  addArea(2, 0.3, {base, right, back});
  addArea(3, Point<double>::UnsetSize, {base, right, back});
  fem->PrepareGmshMeshing();
  EXPECT_DOUBLE_EQ(a->Size, 0.3);
  EXPECT_DOUBLE_EQ(b->Size, 0.2);  // its own size is already smaller
  EXPECT_DOUBLE_EQ(c->Size, 0.3);
  EXPECT_TRUE(Point<double>::IsUnsetSize(centre->Size));
}

TEST_F(Preparation, CoincidentConcentratedLoadsAreMerged) {
  Line<double>* line = AddLine(1, 3, {AddPoint(1, {0, 0}), AddPoint(2, {10, 0})}, 4);
  fem->LoadStateCount = 2;
  // Components x, y, moment, then the position.
  line->PointLoadsGlobal = {{}, {{1, 2, 3, 4}, {10, 20, 30, 4}, {5, 5, 5, 6}, {100, 200, 300, 4}}};
  line->PointLoadsLocal = {{{1, 0, 0, 2}, {1, 0, 0, 2}}};
  fem->PrepareGmshMeshing();
  const std::vector<std::vector<double>> merged{{111, 222, 333, 4}, {}, {5, 5, 5, 6}, {}};
  EXPECT_EQ(line->PointLoadsGlobal[1], merged);
  EXPECT_EQ(line->PointLoadsLocal[0], (std::vector<std::vector<double>>{{2, 0, 0, 2}, {}}));
}

TEST_F(Preparation, ConstantAndLinearDistributedLoadsWithEqualExtentsAreMerged) {
  Line<double>* line = AddLine(1, 3, {AddPoint(1, {0, 0}), AddPoint(2, {10, 0})}, 4);
  fem->LoadStateCount = 1;
  using Load = std::vector<std::vector<double>>;
  const Load uniform{{1}, {2}, {0}, {3}};
  const Load otherExtent{{1}, {2}, {1}, {3}};
  const Load linear{{1, 2}, {3, 4}, {0}, {3}};
  const Load parabolic{{1, 2, 3}, {1, 2, 3}, {0}, {0}};
  line->DistributedLoadsGlobal = {{uniform, uniform, otherExtent, linear, linear, parabolic, parabolic}};
  fem->PrepareGmshMeshing();
  const std::vector<Load> expected{{{2}, {4}, {0}, {3}}, {}, otherExtent, {{2, 4}, {6, 8}, {0}, {3}}, {},
                                   parabolic, parabolic};
  EXPECT_EQ(line->DistributedLoadsGlobal[0], expected);
}

TEST_F(Preparation, AutomaticDivisionsOfBars) {
  Point<double>* a = AddPoint(1, {0, 0});
  Point<double>* b = AddPoint(2, {100, 0});
  Point<double>* c = AddPoint(3, {1, 0});
  Point<double>* d = AddPoint(4, {50, 0.5});
  Point<double>* e = AddPoint(5, {0, 1});
  PropertySet<double>* constant = AddSet({1, 1});
  PropertySet<double>* varying = AddSet({1, 1});
  varying->DependsOnX1 = true;
  Line<double>* link = AddLine(1, 2, {a, b});
  Line<double>* spring = AddLine(2, 13, {a, c});
  Line<double>* plain = AddLine(3, 3, {a, c});
  plain->PropertySets = {constant};
  Line<double>* loaded = AddLine(4, 3, {a, c});
  loaded->PropertySets = {constant};
  loaded->DistributedLoadsLocal = {{{{0}, {1, 2, 3}, {0}, {0}}}};
  Line<double>* tapered = AddLine(5, 12, {c, e});
  tapered->PropertySets = {varying};
  Line<double>* whole = AddLine(6, 4, {a, b});
  whole->PropertySets = {constant, constant};
  Line<double>* curved = AddLine(7, 3, {a, d, b});
  Line<double>* straightThree = AddLine(8, 3, {a, c, b});
  Line<double>* unassigned = AddLine(9, 0, {a, b});
  Line<double>* given = AddLine(10, 3, {a, b}, 7);
  fem->LoadStateCount = 2;
  fem->PrepareGmshMeshing();
  EXPECT_EQ(link->Divisions, 1);
  EXPECT_EQ(spring->Divisions, 1);
  EXPECT_EQ(plain->Divisions, 1);
  EXPECT_EQ(loaded->Divisions, 25);   // 200 * 1 / 100.005 rounds to 2: at least 25
  EXPECT_EQ(tapered->Divisions, 25);  // values that follow x1 need the length rule
  EXPECT_EQ(whole->Divisions, 200);   // as long as the diagonal: 200 * 100 / 100.005
  EXPECT_EQ(curved->Divisions, 200);
  EXPECT_EQ(straightThree->Divisions, 2);
  EXPECT_EQ(unassigned->Divisions, UnsetInteger);
  EXPECT_EQ(given->Divisions, 7);
}

TEST_F(Preparation, TheLengthRuleRoundsHalvesUp) {
  Point<double>* a = AddPoint(1, {0, 0});
  AddPoint(2, {200, 0});
  Point<double>* b = AddPoint(3, {50.25, 0});  // 200 * 50.25 / 200 = 50.25
  Point<double>* c = AddPoint(4, {50.5, 0});   // 50.5 rounds to 51
  Line<double>* quarter = AddLine(1, 3, {a, b});
  quarter->PropertySets = {AddSet({1}), AddSet({2})};
  Line<double>* half = AddLine(2, 3, {a, c});
  half->PropertySets = quarter->PropertySets;
  fem->PrepareGmshMeshing();
  EXPECT_EQ(quarter->Divisions, 50);
  EXPECT_EQ(half->Divisions, 51);
}

TEST_F(Preparation, CurvedLinesGetAWholeNumberOfDivisionsPerSegment) {
  Point<double>* a = AddPoint(1, {0, 0});
  Line<double>* spline =
      AddLine<LineSpline<double>>(3, 3, {a, AddPoint(5, {10, 30}), AddPoint(6, {20, 10}), AddPoint(7, {60, 0})});
  Line<double>* arc = AddArc(4, 3, AddPoint(8, {2, 0}), a, AddPoint(9, {0, 2}));
  fem->PrepareGmshMeshing();
  EXPECT_EQ(spline->Divisions % 3, 0);
  EXPECT_GE(spline->Divisions, 25);
  EXPECT_EQ(arc->Divisions, 25);
}

TEST_F(Preparation, ABarWithoutLengthGetsNoDivisionCount) {
  // All points at one place: no length and no diagonal, so the length rule has no ratio.
  Point<double>* a = AddPoint(1, {2, 2});
  Point<double>* b = AddPoint(2, {2, 2});
  Line<double>* line = AddLine(6, 3, {a, b}, UnsetInteger, false);
  line->PropertySets = {AddSet({1}), AddSet({2})};
  EXPECT_EQ(ErrorOf([&] { fem->PrepareGmshMeshing(); }), "Error en datos: Línea [6] con longitud nula");
  fem->DataError = 1;
  EXPECT_EQ(ErrorOf([&] { fem->PrepareGmshMeshing(); }), "");
  EXPECT_EQ(line->Divisions, UnsetInteger);
}

}  // namespace

// One count per direction, given on any of a block's four parallel edges, reaches the other three
// through the faces, so the block meshes with the counts given.
TEST(PreparationOfSolids, ACountReachesTheParallelEdgesOfABlockThroughItsFaces) {
  const std::string head =
      "VOLÚMENES\r\n1 BLOQUE 0 0 0 2 1 3\r\nMATERIALES\r\n1 YOUNG 210e6 POISSON 0.3\r\n"
      "ELEMENTOS_VOLÚMENES\r\n1 SÓLIDO HEXAEDRO_LINEAL 1 NO\r\nMALLADO_LÍNEAS\r\n";
  for (const char* counts : {"1 4\r\n2 2\r\n5 3\r\n", "3 4\r\n4 2\r\n8 3\r\n"}) {
    Fem<double> fem(0);
    ASSERT_EQ(testing_support::ReadAndMesh(fem, head + counts), "") << counts;
    std::vector<int> divisions;
    for (const auto& line : fem.Lines) divisions.push_back(line->Divisions);
    EXPECT_EQ(std::count(divisions.begin(), divisions.end(), 4), 4) << counts;
    EXPECT_EQ(std::count(divisions.begin(), divisions.end(), 2), 4) << counts;
    EXPECT_EQ(std::count(divisions.begin(), divisions.end(), 3), 4) << counts;
    EXPECT_EQ(fem.Elements.size(), 24u) << counts;
    EXPECT_EQ(fem.Nodes.size(), 60u) << counts;
  }
}
