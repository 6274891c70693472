// The areas and blocks the program builds from corners, and its polygons and circles: what they
// find, what they make, how they number it and which contour flags they leave.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "BlockModel.h"
#include "LineTestSupport.h"
#include "PlaneAreaChecks.h"
#include "geometry/AreaFree.h"
#include "geometry/AreaMapped.h"
#include "geometry/LineArc.h"
#include "geometry/LinePolynomial.h"
#include "geometry/VolumeMapped.h"
#include "model/Fem.h"

using namespace talu;
using testing_support::Pi;

namespace {

using Coordinates = std::vector<double>;

// A mapped volume that records what it holds when its preparation is asked for.
class RecordingVolume : public VolumeMapped<double> {
 public:
  std::size_t AreasWhenPrepared = 0;
  // Counts every call, so a test can tell a single preparation from repeated ones; a Flag still at
  // -1 means none has taken place.
  int Preparations = 0;
  int Flag = -1;
  std::vector<Area<double>*> Given;  // in the builder's order, before the volume puts them in face order
  // Takes its snapshot before calling the base class, because the base puts Areas into face order
  // and the builder's order could not be read afterwards. The flag is passed on unchanged, so the
  // volume is prepared just as it would be without the recording.
  void PrepareGeometry(int flag) override {
    AreasWhenPrepared = this->Areas.size();
    Given = this->Areas;
    ++Preparations;
    Flag = flag;
    VolumeMapped<double>::PrepareGeometry(flag);
  }
};

class Builders : public ::testing::Test {
 protected:
  Fem<double> fem{0};

  // The model owns the point through a unique_ptr, so the returned pointer stays good while
  // fem.Points grows and dies when a test clears that list. The number is set by hand, which lets
  // a test start at any value and see where the builders go on counting.
  Point<double>* AddPoint(Coordinates coordinates, int number) {
    fem.Points.push_back(std::make_unique<Point<double>>());
    fem.Points.back()->Number = number;
    fem.Points.back()->Coordinates = std::move(coordinates);
    return fem.Points.back().get();
  }
  // Appends an empty area for a builder to fill. The CreateArea calls take no area argument, so a
  // test appends one right before the call and expects the lines in that last area.
  Area<double>& NewMapped(int number) {
    fem.Areas.push_back(std::make_unique<AreaMapped<double>>());
    fem.Areas.back()->Number = number;
    return *fem.Areas.back();
  }
  Area<double>& NewFree(int number) {
    fem.Areas.push_back(std::make_unique<AreaFree<double>>(true));
    fem.Areas.back()->Number = number;
    return *fem.Areas.back();
  }
  // Appends the volume first because CreateVolumeBlock gets only a corner and sizes and works on
  // the volume at the end of the list. The builder prepares it before returning, so the recorded
  // members are already filled in the reference handed back. The downcast holds as long as the
  // builder leaves this volume last.
  RecordingVolume& NewBlock(int number, const Coordinates& corner, const Coordinates& sizes) {
    fem.Volumes.push_back(std::make_unique<RecordingVolume>());
    fem.Volumes.back()->Number = number;
    fem.CreateVolumeBlock(corner, sizes);
    return static_cast<RecordingVolume&>(*fem.Volumes.back());
  }
};

// Keeps the line's own point order, so comparing the result with a list of places also checks
// which way the line runs and whether it has a middle point.
std::vector<Coordinates> PlacesOf(const Line<double>& line) {
  std::vector<Coordinates> places;
  for (const Point<double>* point : line.Points) places.push_back(point->Coordinates);
  return places;
}

// Six corners with two in common leave 4 points, and six edges with one in common leave 5 lines.
TEST_F(Builders, TwoTrianglesShareTheirCommonEdge) {
  Area<double>& first = NewFree(1);
  fem.CreateAreaTriangle({0, 0, 1, 0, 0, 1});
  Area<double>& second = NewFree(2);
  fem.CreateAreaTriangle({0, 1, 1, 1, 1, 0});
  EXPECT_EQ(fem.Points.size(), 4u);
  ASSERT_EQ(fem.Lines.size(), 5u);
  ASSERT_EQ(first.Lines.size(), 3u);
  ASSERT_EQ(second.Lines.size(), 3u);
  EXPECT_EQ(PlacesOf(*first.Lines[0]), (std::vector<Coordinates>{{0, 0}, {1, 0}}));
  EXPECT_EQ(PlacesOf(*first.Lines[1]), (std::vector<Coordinates>{{1, 0}, {0, 1}}));
  // The third edge is stored from the first corner to the third, against the way round the
  // contour. For the second triangle that asks for (0,1) to (1,0), while the first triangle holds
  // the edge from (1,0) to (0,1): a straight edge is found in either direction.
  EXPECT_EQ(PlacesOf(*first.Lines[2]), (std::vector<Coordinates>{{0, 0}, {0, 1}}));
  // The second asks for the edge from (0,1) to (1,0) and finds the first's.
  EXPECT_EQ(second.Lines[2], first.Lines[1]);
  // A line used by one area is marked as boundary and the line both areas use is not, so the marks
  // trace the outline of the two triangles taken together.
  for (const auto& line : fem.Lines)
    EXPECT_EQ(line->BoundaryMark, line.get() != first.Lines[1]) << "line " << line->Number;
  for (int k = 0; k < 5; ++k) EXPECT_EQ(fem.Lines[k]->Number, k + 1);
  EXPECT_FALSE(first.CollectEdgePositions);
  EXPECT_FALSE(second.CollectEdgePositions);
  // The builder leaves the preparation, and the orientation of the second's clockwise corners, to
  // the reader: prepared, both contours close.
  first.PrepareGeometry(1);
  talu::testing::ExpectContourForm(first);
  EXPECT_NEAR(talu::testing::SignedArea(first), 0.5, 1e-15);
  second.PrepareGeometry(1);
  EXPECT_NEAR(talu::testing::SignedArea(second), -0.5, 1e-15);
}

TEST_F(Builders, QuadrangleCornersMatchWithinAMillionthOfTheLongestReachFromTheFirst) {
  // The longest reach is the diagonal, 1414.2: the tolerance is 0.0014142, not the side's 0.001.
  struct Case {
    double offset;
    bool reused;
  };
  // The point is off by the same amount in x and in y. At 0.0014 its distance from (1000, 0) is
  // about 0.00198, above the tolerance, yet reuse is expected: the limit applies to each
  // coordinate, not to the distance. At 0.00142 each coordinate exceeds 0.0014142 and a new point
  // is made.
  for (const Case& c : std::vector<Case>{{0.001, true}, {0.0014, true}, {0.00142, false}, {0.002, false}}) {
    // The lists are emptied directly, so the entity indexes are reset with them before the next
    // case builds. Pointers and references from the previous case are dead from here on.
    fem.Points.clear();
    fem.Lines.clear();
    fem.Areas.clear();
    fem.ResetEntityIndexes();
    Point<double>* existing = AddPoint({1000 + c.offset, c.offset}, 1);
    Area<double>& area = NewMapped(3);
    fem.CreateAreaQuadrangle({0, 0, 1000, 0, 1000, 1000, 0, 1000});
    ASSERT_EQ(area.Lines.size(), 4u);
    const Point<double>* corner = area.Lines[0]->Points.back();
    EXPECT_EQ(corner == existing, c.reused) << c.offset;
    EXPECT_EQ(fem.Points.size(), c.reused ? 4u : 5u) << c.offset;
    // The existing point is 1, corner (0, 0) becomes 2 and corner (1000, 0) becomes 3. The new
    // corner keeps its exact coordinates and is not drawn towards its neighbour.
    if (!c.reused) {
      EXPECT_EQ(corner->Coordinates, (Coordinates{1000, 0}));
      EXPECT_EQ(corner->Number, 3) << "new points are numbered in corner order after the existing one";
    }
  }
}

TEST_F(Builders, RectangleCornersAndEdgesInTableOrder) {
  Area<double>& area = NewMapped(1);
  fem.CreateAreaRectangle({0, 0}, {2, 1});
  ASSERT_EQ(fem.Points.size(), 4u);
  const std::vector<Coordinates> corners{{0, 0}, {2, 0}, {2, 1}, {0, 1}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(fem.Points[k]->Coordinates, corners[k]);
    EXPECT_EQ(fem.Points[k]->Number, k + 1);
  }
  ASSERT_EQ(area.Lines.size(), 4u);
  // Each edge runs towards the growing coordinate, so opposite sides run the same way and the
  // third and fourth go against the counter-clockwise order of the corners.
  const std::vector<std::vector<Coordinates>> edges{
      {{0, 0}, {2, 0}}, {{2, 0}, {2, 1}}, {{0, 1}, {2, 1}}, {{0, 0}, {0, 1}}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(PlacesOf(*area.Lines[k]), edges[k]) << "edge " << k;
    EXPECT_EQ(area.Lines[k]->Type, LineTypePolynomial);
    EXPECT_TRUE(area.Lines[k]->BoundaryMark);
  }
  EXPECT_FALSE(area.CollectEdgePositions);
  // The lines are those of a sound mapped area of the rectangle's size.
  area.PrepareGeometry(0);
  std::vector<double> centre(2);
  area.ComputePosition(0, 0, centre);
  EXPECT_EQ(centre, (Coordinates{1, 0.5}));
  EXPECT_DOUBLE_EQ(talu::testing::SignedArea(area), 2);
}

TEST_F(Builders, RectangleMatchesCornersWithinAMillionthOfItsLargerSize) {
  // The larger size is 2: a point 2.1e-6 off the corner (2, 0) is apart (the diagonal would take it).
  for (double offset : {1.9e-6, 2.1e-6}) {
    fem.Points.clear();
    fem.Lines.clear();
    fem.Areas.clear();
    fem.ResetEntityIndexes();
    Point<double>* existing = AddPoint({2 + offset, 0}, 1);
    Area<double>& area = NewMapped(1);
    fem.CreateAreaRectangle({0, 0}, {2, 1});
    EXPECT_EQ(area.Lines[0]->Points.back() == existing, offset < 2e-6) << offset;
  }
}

// The point at (1, 0) becomes the second of three points on the edge from (0, 0) to (2, 0), while
// the other edges keep two. Numbering goes on from the existing number and not from the count:
// after 9 the four corners take 10 to 13.
TEST_F(Builders, AnEdgeRunsThroughAModelPointAtItsMiddle) {
  Point<double>* middle = AddPoint({1, 0}, 9);
  Area<double>& area = NewMapped(1);
  fem.CreateAreaRectangle({0, 0}, {2, 1});
  EXPECT_EQ(PlacesOf(*area.Lines[0]), (std::vector<Coordinates>{{0, 0}, {1, 0}, {2, 0}}));
  EXPECT_EQ(area.Lines[0]->Points[1], middle);
  for (int k = 1; k < 4; ++k) EXPECT_EQ(area.Lines[k]->Points.size(), 2u);
  EXPECT_EQ(fem.Points.size(), 5u);
  EXPECT_EQ(fem.Points.back()->Number, 13);
}

// Two blocks of 8 points, 12 lines and 6 faces meet in a face with 4 points and 4 lines, which
// leaves 12 points, 20 lines and 11 faces.
TEST_F(Builders, TwoBlocksShareTheFaceBetweenThem) {
  RecordingVolume& first = NewBlock(1, {0, 0, 0}, {1, 1, 1});
  ASSERT_EQ(first.Areas.size(), 6u);
  EXPECT_EQ(first.Preparations, 1);
  EXPECT_EQ(first.Flag, 1);
  EXPECT_EQ(first.AreasWhenPrepared, 6u) << "prepared once its areas are set";
  RecordingVolume& second = NewBlock(2, {1, 0, 0}, {1, 1, 1});
  EXPECT_EQ(fem.Points.size(), 12u);
  EXPECT_EQ(fem.Lines.size(), 20u);
  ASSERT_EQ(fem.Areas.size(), 11u);
  // The second block's face x reuses the first block's face x + dx.
  EXPECT_EQ(second.Given[4], first.Given[2]);
  // The face used by both blocks is off the contour and the other ten stay on it. The comparison
  // goes through Given because its indices follow the builder's order, which Areas no longer does
  // after the preparation.
  for (const auto& area : fem.Areas) {
    EXPECT_EQ(area->OnContour, area.get() != first.Given[2]) << "area " << area->Number;
    EXPECT_TRUE(area->CollectEdgePositions) << "area " << area->Number;
    EXPECT_EQ(area->MeshKind, AreaMeshMapped);
    EXPECT_EQ(area->Lines.size(), 4u);
  }
  for (int k = 0; k < 11; ++k) EXPECT_EQ(fem.Areas[k]->Number, k + 1);
  // Each block is a prepared hexahedron; the shared face's orientation is that of the block
  // prepared last, whose faces all turn out of it.
  testing_support::ExpectHexahedron(first);
  testing_support::ExpectHexahedron(second);
  testing_support::ExpectFacesOutward(second);
  for (const auto& line : fem.Lines) EXPECT_FALSE(line->BoundaryMark) << "the block leaves the lines' flags";
}

TEST_F(Builders, BlockFacesAndEdgesFollowTheirTables) {
  // This corner and these sizes give six different planes, x at 1 and 5, y at 2 and 7, z at 3 and
  // 9, so a swapped axis or face cannot pass by coincidence.
  RecordingVolume& block = NewBlock(1, {1, 2, 3}, {4, 5, 6});
  const std::vector<Coordinates> corners{{1, 2, 3}, {5, 2, 3}, {5, 7, 3}, {1, 7, 3},
                                         {1, 2, 9}, {5, 2, 9}, {5, 7, 9}, {1, 7, 9}};
  ASSERT_EQ(fem.Points.size(), 8u);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(fem.Points[k]->Coordinates, corners[k]) << "corner " << k;
  // Pairs of corner indices, start then end. All twelve run towards the growing coordinate: {3, 2}
  // goes from (1, 7, 3) to (5, 7, 3). A pair written the other way round would fail, since the
  // points are compared in order.
  const std::vector<std::pair<int, int>> edges{{0, 1}, {1, 2}, {3, 2}, {0, 3}, {0, 4}, {1, 5},
                                               {2, 6}, {3, 7}, {4, 5}, {5, 6}, {7, 6}, {4, 7}};
  ASSERT_EQ(fem.Lines.size(), 12u);
  for (int k = 0; k < 12; ++k)
    EXPECT_EQ(PlacesOf(*fem.Lines[k]), (std::vector<Coordinates>{corners[edges[k].first], corners[edges[k].second]}))
        << "edge " << k;
  // Faces in volume order: z, y, x + dx, y + dy, x, z + dz; each is the plane of its coordinate.
  struct Face {
    // Index of the coordinate that is constant over the face, 0 to 2 for x to z; the value is
    // where the plane lies. {0, 5} is the far x face, at 1 + 4.
    int coordinate;
    double value;
  };
  const std::vector<Face> faces{{2, 3}, {1, 2}, {0, 5}, {1, 7}, {0, 1}, {2, 9}};
  ASSERT_EQ(block.Areas.size(), 6u);
  for (int f = 0; f < 6; ++f) {
    // The model lists the new faces in the same order in which the volume receives them.
    EXPECT_EQ(block.Given[f], fem.Areas[f].get());
    for (const Line<double>* line : block.Given[f]->Lines)
      for (const Point<double>* point : line->Points)
        EXPECT_EQ(point->Coordinates[faces[f].coordinate], faces[f].value) << "face " << f;
    EXPECT_EQ(block.Given[f]->CoordinatePlane, faces[f].coordinate) << "face " << f << " is prepared";
  }
}

TEST_F(Builders, AnEdgeOfABlockTakesAnExistingMiddlePoint) {
  Point<double>* middle = AddPoint({0.5, 0, 0}, 1);
  RecordingVolume& block = NewBlock(1, {0, 0, 0}, {1, 1, 1});
  // The existing point holds index 0 of fem.Points, so the corners start at index 1 and the first
  // edge joins indices 1 and 2, (0, 0, 0) and (1, 0, 0), by way of it.
  EXPECT_EQ(fem.Lines[0]->Points, (std::vector<Point<double>*>{fem.Points[1].get(), middle, fem.Points[2].get()}));
  // The bottom face has it as the side point of that edge.
  EXPECT_EQ(static_cast<const AreaMapped<double>&>(*block.Areas[0]).SidePoints[0], middle);
  EXPECT_EQ(fem.Areas.size(), 6u);
}

struct PolygonCase {
  // Direction of the first vertex seen from the centre, in radians; the others follow
  // counter-clockwise.
  double angle;
  int sides;
};

TEST_F(Builders, PolygonVerticesAndSides) {
  for (const PolygonCase& c : std::vector<PolygonCase>{{0, 4}, {0.7853981633974483, 4}, {0.3, 3}, {-1, 32}}) {
    fem.Points.clear();
    fem.Lines.clear();
    fem.Areas.clear();
    fem.ResetEntityIndexes();
    Area<double>& area = NewFree(1);
    const double r = 2.5;
    fem.CreateAreaPolygon({1, -2}, r, c.angle, c.sides);
    ASSERT_EQ(fem.Points.size(), static_cast<std::size_t>(c.sides));
    ASSERT_EQ(area.Lines.size(), static_cast<std::size_t>(c.sides));
    for (int i = 0; i < c.sides; ++i) {
      // The coordinates are compared for exact equality below, so the order of operations matters
      // here: i times the full turn, divided by the sides, plus the angle. A rearranged
      // expression, equal on paper, can differ in the last bit and fail.
      const double t = i * 6.283185307179586 / c.sides + c.angle;
      EXPECT_EQ(fem.Points[i]->Coordinates, (Coordinates{1 + r * std::cos(t), -2 + r * std::sin(t)})) << i;
      EXPECT_EQ(area.Lines[i]->Points,
                (std::vector<Point<double>*>{fem.Points[i].get(), fem.Points[(i + 1) % c.sides].get()}))
          << "side " << i;
      EXPECT_TRUE(area.Lines[i]->BoundaryMark);
    }
    area.PrepareGeometry(1);
    talu::testing::ExpectContourForm(area);
    // The area is the sum of one triangle per side, seen from the centre: with 4 sides, 4 * 6.25 *
    // 1 / 2 = 12.5. It is positive because the vertices run counter-clockwise.
    EXPECT_NEAR(talu::testing::SignedArea(area), c.sides * r * r * std::sin(2 * Pi / c.sides) / 2, 1e-13);
  }
}

TEST_F(Builders, SquarePolygonVertices) {
  Area<double>& square = NewFree(1);
  fem.CreateAreaPolygon({0, 0}, 1, 0, 4);
  // The tiny values are what cosine and sine give in double precision near multiples of a quarter
  // turn, and the builder keeps them. EXPECT_DOUBLE_EQ allows only a few units in the last place,
  // so a coordinate rounded to 0 would fail where such a value is expected.
  const std::vector<Coordinates> expected{{1, 0}, {6.123233995736766e-17, 1}, {-1, 1.2246467991473532e-16},
                                          {-1.8369701987210297e-16, -1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(fem.Points[i]->Coordinates[0], expected[i][0]);
    EXPECT_DOUBLE_EQ(fem.Points[i]->Coordinates[1], expected[i][1]);
  }
  EXPECT_EQ(square.Lines[3]->Points.back(), fem.Points[0].get()) << "the last side closes on the first vertex";
  fem.Points.clear();
  fem.Lines.clear();
  fem.Areas.clear();
  fem.ResetEntityIndexes();
  NewFree(1);
  fem.CreateAreaPolygon({0, 0}, 1, 0.7853981633974483, 4);
  const double h = 0.7071067811865476;
  const std::vector<Coordinates> turned{{h, h}, {-h, h}, {-h, -h}, {h, -h}};
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 2; ++k) EXPECT_NEAR(fem.Points[i]->Coordinates[k], turned[i][k], 1e-15);
}

TEST_F(Builders, PolygonReusesVerticesWithinAMillionthOfTheRadiusButNoMiddlePoint) {
  Point<double>* near = AddPoint({2 + 1.9e-6, 0}, 4);  // radius 2: tolerance 2e-6
  Point<double>* far = AddPoint({0, 2 + 2.1e-6}, 5);
  Point<double>* middle = AddPoint({1, 1}, 6);  // the middle of the first side
  Area<double>& area = NewFree(1);
  // The vertices fall at (2, 0), (0, 2), (-2, 0) and (0, -2). The first takes point 4; the second
  // is too far from point 5 and is made new like the last two, giving 3 + 3 = 6 points and numbers
  // 7 to 9. Unlike a rectangle's edge, the first side ignores the point at its middle.
  fem.CreateAreaPolygon({0, 0}, 2, 0, 4);
  EXPECT_EQ(area.Lines[0]->Points.front(), near);
  EXPECT_NE(area.Lines[0]->Points.back(), far);
  EXPECT_EQ(area.Lines[0]->Points.size(), 2u) << "the side does not pass through " << middle->Number;
  EXPECT_EQ(fem.Points.size(), 6u);
  EXPECT_EQ(fem.Points.back()->Number, 9);
}

TEST_F(Builders, TwoEqualPolygonsShareEverything) {
  NewFree(1);
  fem.CreateAreaPolygon({0, 0}, 1, 0.2, 5);
  Area<double>& second = NewFree(2);
  // All 5 vertices and 5 sides are found again, and each side, now used by two areas, loses its
  // boundary mark.
  fem.CreateAreaPolygon({0, 0}, 1, 0.2, 5);
  EXPECT_EQ(fem.Points.size(), 5u);
  EXPECT_EQ(fem.Lines.size(), 5u);
  EXPECT_EQ(second.Lines, fem.Areas[0]->Lines);
  for (const auto& line : fem.Lines) EXPECT_FALSE(line->BoundaryMark);
}

TEST_F(Builders, CirclePointsAndQuarterArcs) {
  Area<double>& area = NewFree(1);
  fem.CreateAreaCircle({1, 2}, 3);
  const std::vector<Coordinates> places{{1, 2}, {4, 2}, {1, 5}, {-2, 2}, {1, -1}};  // C, E, N, W, S
  ASSERT_EQ(fem.Points.size(), 5u);
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(fem.Points[k]->Coordinates, places[k]);
    EXPECT_EQ(fem.Points[k]->Number, k + 1);
  }
  ASSERT_EQ(area.Lines.size(), 4u);
  ASSERT_EQ(fem.Lines.size(), 4u);
  // Indices into the points as start, centre, end: {1, 0, 2} goes from east to north about the
  // centre, and the last arc closes on east.
  const std::vector<std::vector<int>> arcs{{1, 0, 2}, {2, 0, 3}, {3, 0, 4}, {4, 0, 1}};
  for (int k = 0; k < 4; ++k) {
    // The cast relies on the builder having made arcs; the assertion on Type stops the test before
    // a member belonging to LineArc is read.
    const auto& arc = static_cast<const LineArc<double>&>(*area.Lines[k]);
    ASSERT_EQ(arc.Type, LineTypeArc);
    EXPECT_EQ(arc.Number, k + 1);
    EXPECT_TRUE(arc.BoundaryMark);
    for (int j = 0; j < 3; ++j) EXPECT_EQ(arc.Points[j], fem.Points[arcs[k][j]].get()) << "arc " << k;
    // Prepared: a counter-clockwise quarter of radius 3.
    EXPECT_DOUBLE_EQ(arc.SemiAxisX, 3);
    EXPECT_NEAR(arc.EndAngle - arc.StartAngle, Pi / 2, 1e-15) << "arc " << k;
  }
  area.PrepareGeometry(1);
  talu::testing::ExpectContourForm(area);
  EXPECT_NEAR(talu::testing::SignedArea(area), Pi * 9, 1e-12);
}

TEST_F(Builders, TheSecondOfTwoEqualCirclesFindsEverything) {
  NewFree(1);
  fem.CreateAreaCircle({0, 0}, 1);
  Area<double>& second = NewFree(2);
  fem.CreateAreaCircle({0, 0}, 1);
  EXPECT_EQ(fem.Points.size(), 5u);
  EXPECT_EQ(fem.Lines.size(), 4u);
  EXPECT_EQ(second.Lines, fem.Areas[0]->Lines);
  for (const auto& line : fem.Lines) EXPECT_FALSE(line->BoundaryMark);
}

// An arc on the same three points with its ends exchanged must not be taken for the first quarter,
// although a straight edge is reused in either direction. The circle finds its centre, east and
// north points, adds west and south, and makes all four arcs anew, numbered 8 to 11 after the
// existing 7.
TEST_F(Builders, AQuarterArcRunningTheOtherWayIsNotTheCirclesArc) {
  Point<double>* c = AddPoint({0, 0}, 1);
  Point<double>* e = AddPoint({1, 0}, 2);
  Point<double>* n = AddPoint({0, 1}, 3);
  fem.Lines.push_back(std::make_unique<LineArc<double>>());
  fem.Lines.back()->Number = 7;
  fem.Lines.back()->Points = {n, c, e};
  fem.Lines.back()->PrepareGeometry(fem.NegligibleLength());
  Line<double>* opposite = fem.Lines.back().get();
  fem.Lines.push_back(std::make_unique<LinePolynomial<double>>());  // unnumbered: not counted
  fem.Lines.back()->Points = {c, e};
  Area<double>& area = NewFree(1);
  fem.CreateAreaCircle({0, 0}, 1);
  EXPECT_EQ(fem.Points.size(), 5u);
  ASSERT_EQ(fem.Lines.size(), 6u);
  EXPECT_NE(area.Lines[0], opposite);
  EXPECT_EQ(area.Lines[0]->Points, (std::vector<Point<double>*>{e, c, n}));
  for (int k = 0; k < 4; ++k) EXPECT_EQ(area.Lines[k]->Number, 8 + k);
  EXPECT_FALSE(opposite->BoundaryMark);
}

}  // namespace
