// The Gmsh road's builders of points, lines, areas and swept volumes: the text each sends, the
// entities it leaves numbered as the user asked, and their closed-form sizes.
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "GmshModelFixture.h"
#include "geometry/GeometryGmsh.h"

using namespace talu;

namespace {

constexpr double kPi = std::numbers::pi;

class GmshBuilders : public GmshModel {
 protected:
  Point<double>* P(int number) { return fem->FindByNumber(fem->Points, number); }
  Line<double>* L(int number) { return fem->FindByNumber(fem->Lines, number); }
  Area<double>* A(int number) { return fem->FindByNumber(fem->Areas, number); }

  // The text the call adds to the model's script.
  std::string Sent(const std::function<void()>& build) {
    const std::size_t before = fem->Gmsh->GeoText.size();
    build();
    return fem->Gmsh->GeoText.substr(before);
  }

  void Points(const std::vector<std::vector<double>>& places, int first = 1) {
    for (std::size_t i = 0; i < places.size(); ++i) fem->AddGeoPoint(first + static_cast<int>(i), places[i]);
  }

  // Straight lines between numbered points, numbered from first.
  void Lines(const std::vector<std::pair<int, int>>& ends, int first = 1) {
    for (std::size_t i = 0; i < ends.size(); ++i)
      fem->AddGeoLine(first + static_cast<int>(i), {P(ends[i].first), P(ends[i].second)});
  }

  double AreaSize(int number) { return Mass(2, A(number)->GmshTag); }

  std::vector<int> AreaNumbers() const {
    std::vector<int> numbers;
    for (const auto& area : fem->Areas) numbers.push_back(area->Number);
    return numbers;
  }
};

void ExpectRelative(double value, double expected, const char* what) {
  EXPECT_NEAR(value, expected, 1e-6 * std::fabs(expected)) << what;
}

}  // namespace

// Gmsh is given the places about the first one, and the entities come back where they were read.
TEST_F(GmshBuilders, PointsAndLinesAreSentAsReadAndRebuiltFromGmsh) {
  EXPECT_EQ(Sent([&] { fem->AddGeoPoint(3, {0.5, 2}); }),
            std::string(GeometryGmsh<double>::FactoryStatement) + "Point(3) = {0, 0, 0};\r\n");
  ASSERT_EQ(fem->Points.size(), 1u);
  EXPECT_EQ(fem->Points[0]->Number, 3);
  EXPECT_EQ(fem->Points[0]->Coordinates, (std::vector<double>{0.5, 2}));
  EXPECT_EQ(Sent([&] { fem->AddGeoPoint(4, {1.0 / 3, 0}); }), "Point(4) = {-0.1666666666666667, -2, 0};\r\n");
  Points({{2, 0}, {1, 1}}, 5);
  EXPECT_EQ(Sent([&] { fem->AddGeoLine(1, {P(3), P(4)}); }), "Line(1) = {3, 4};\r\n");
  EXPECT_EQ(Sent([&] { fem->AddGeoPoint(0, {0, 1}); }), "Point(newp) = {-0.5, -1, 0};\r\n");
  ASSERT_NE(P(7), nullptr);
  EXPECT_EQ(P(7)->Coordinates, (std::vector<double>{0, 1}));
  // An arc from (0, 1) about (0, 0) to (-1, 0), a spline through four points and one through three.
  Points({{0, 0}, {-1, 0}}, 8);
  EXPECT_EQ(Sent([&] { fem->AddGeoCircle(3, {P(7), P(8), P(9)}); }), "Circle(3) = {7, 8, 9};\r\n");
  EXPECT_EQ(L(3)->Type, LineTypeArc);
  EXPECT_NEAR(L(3)->ComputeLength(1), kPi / 2, 1e-9);
  EXPECT_EQ(Sent([&] { fem->AddGeoSpline(0, {P(9), P(3), P(5), P(6)}); }), "Spline(newl) = {9, 3, 5, 6};\r\n");
  ASSERT_NE(L(4), nullptr);
  EXPECT_EQ(L(4)->Type, LineTypeSpline);
  EXPECT_EQ(Sent([&] { fem->AddGeoLine(2, {P(4), P(6), P(5)}); }), "Spline(2) = {4, 6, 5};\r\n");
  const Line<double>& spline = *L(2);
  EXPECT_EQ(spline.Type, LineTypeSpline);
  ASSERT_GT(spline.Points.size(), 3u);
  EXPECT_EQ(spline.Points.front()->Number, 4);
  EXPECT_EQ(spline.Points.back()->Number, 5);
  for (std::size_t j = 1; j + 1 < spline.Points.size(); ++j) EXPECT_TRUE(spline.Points[j]->Construction);
  for (const auto& point : fem->Points) EXPECT_EQ(point->Coordinates.size(), 2u) << point->Number;
}

TEST_F(GmshBuilders, RectanglesAndCirclesKeepTheUsersNumberAndTheirClosedFormSizes) {
  EXPECT_EQ(Sent([&] { fem->AddGeoRectangle(5, {0, 0}, {2, 1}, 0.25); }),
            std::string(GeometryGmsh<double>::FactoryStatement) + "Rectangle(5) = {0, 0, 0, 2, 1, 0.25};\r\n");
  ExpectRelative(AreaSize(5), 2.0 - (4 - kPi) * 0.0625, "rounded rectangle");
  // A lower number than the rectangle's: the disc is not the last surface listed, and yet it is
  // the new one, already under its number.
  EXPECT_EQ(Sent([&] { fem->AddGeoDisk(3, {4, 1}, {0.5}, 1); }), "Disk(3) = {4, 1, 0, 0.5, 0.5};\r\n");
  ExpectRelative(AreaSize(3), kPi * 0.25, "disc");
  // Four arcs bound the same circle.
  fem->AddGeoDisk(8, {8, 1}, {1.5}, 4);
  ExpectRelative(AreaSize(8), kPi * 2.25, "disc of four arcs");
  EXPECT_EQ(A(8)->Lines.size(), 4u);
  EXPECT_EQ(AreaNumbers(), (std::vector<int>{3, 5, 8}));
  for (const auto& area : fem->Areas) EXPECT_EQ(area->MeshKind, AreaMeshGmsh);
}

TEST_F(GmshBuilders, SolidModelFiguresStandInTheirCoordinatePlanes) {
  Points({{0, 0, 0}});
  // In the x-z plane, and a plane rectangle that keeps the model's three coordinates at z = 0.
  fem->AddGeoRectangle(2, {1, 1, 1}, {2, 0, 3}, 0);
  ExpectRelative(AreaSize(2), 6, "x-z rectangle");
  fem->AddGeoRectangle(3, {5, 0}, {1, 1}, 0);
  fem->AddGeoDisk(4, {0, 5, 0}, {2, 0, 0}, 1);
  ExpectRelative(AreaSize(4), 4 * kPi, "y-z disc");
  EXPECT_EQ(fem->Gmsh->Dimension, 3u);
  for (const auto& point : fem->Points) EXPECT_EQ(point->Coordinates.size(), 3u) << point->Number;
  for (const Line<double>* line : A(2)->Lines)
    for (const Point<double>* point : line->Points) EXPECT_NEAR(point->Coordinates[1], 1, 1e-12);
  for (const Line<double>* line : A(4)->Lines)
    for (const Point<double>* point : line->Points) EXPECT_NEAR(point->Coordinates[0], 0, 1e-12);
}

TEST_F(GmshBuilders, SurfaceOfLinesWritesOneLoopPerContour) {
  // An outer square with line 3 running against it, and a triangular hole.
  Points({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {1, 1}, {2, 1}, {1, 2}});
  Lines({{1, 2}, {2, 3}, {4, 3}, {4, 1}, {5, 6}, {6, 7}, {7, 5}});
  std::vector<Line<double>*> lines;
  for (int n : {1, 2, 3, 4, 5, 6, 7}) lines.push_back(L(n));
  EXPECT_EQ(Sent([&] { fem->AddGeoSurface(7, lines); }),
            "out[1] = newll;\r\nLine Loop(out[1]) = {1, 2, -3, 4};\r\nout[2] = newll;\r\n"
            "Line Loop(out[2]) = {5, 6, 7};\r\nPlane Surface(7) = {out[1], out[2]};\r\n");
  ExpectRelative(AreaSize(7), 16 - 0.5, "square with a hole");
  EXPECT_EQ(A(7)->Lines.size(), 7u);

  // Lines given out of chain order are chained first; a solid model writes a surface.
  fem = std::make_unique<Fem<double>>(0);
  Points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  Lines({{1, 2}, {3, 4}, {2, 3}, {4, 1}});
  lines = {L(1), L(2), L(3), L(4)};
  EXPECT_EQ(Sent([&] { fem->AddGeoSurface(1, lines); }),
            "out[1] = newll;\r\nLine Loop(out[1]) = {1, 3, 2, 4};\r\nSurface(1) = {out[1]};\r\n");
  ExpectRelative(AreaSize(1), 1, "square in space");

  // A line whose number is no longer its curve's tag (as coherence can leave it) is named by its tag.
  fem = std::make_unique<Fem<double>>(0);
  Points({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  Lines({{1, 2}, {2, 3}, {3, 4}, {4, 1}});
  Line<double>* renamed = L(2);
  renamed->Number = 12;
  lines = {L(1), renamed, L(3), L(4)};
  EXPECT_EQ(Sent([&] { fem->AddGeoSurface(1, lines); }),
            "out[1] = newll;\r\nLine Loop(out[1]) = {1, 2, 3, 4};\r\nPlane Surface(1) = {out[1]};\r\n");
  ExpectRelative(AreaSize(1), 1, "square of a renumbered line");
}

TEST_F(GmshBuilders, BooleansKeepTheUsersNumberWithoutRenumbering) {
  fem->AddGeoRectangle(1, {0, 0}, {4, 2}, 0);
  fem->AddGeoDisk(2, {2, 1}, {0.5}, 1);
  EXPECT_EQ(Sent([&] { fem->AddGeoAreaDifference(3, {A(1), A(2)}); }),
            "BooleanDifference(3) = {Surface{1}; Delete;} {Surface{2}; Delete;};\r\n");
  EXPECT_EQ(AreaNumbers(), (std::vector<int>{3}));
  ExpectRelative(AreaSize(3), 8 - kPi * 0.25, "rectangle minus a disc");
  EXPECT_EQ(A(3)->Lines.size(), 5u);

  fem = std::make_unique<Fem<double>>(0);
  fem->AddGeoRectangle(1, {0, 0}, {2, 1}, 0);
  fem->AddGeoRectangle(2, {1, 0.5}, {2, 1}, 0);
  fem->AddGeoRectangle(4, {0, 0.25}, {3, 0.5}, 0);
  EXPECT_EQ(Sent([&] { fem->AddGeoAreaUnion(10, {A(1), A(2)}); }),
            "BooleanUnion(10) = {Surface{1}; Delete;} {Surface{2}; Delete;};\r\n");
  ExpectRelative(AreaSize(10), 3.5, "union of two overlapping rectangles");
  EXPECT_EQ(Sent([&] { fem->AddGeoAreaIntersection(11, {A(10), A(4)}); }),
            "BooleanIntersection(11) = {Surface{10}; Delete;} {Surface{4}; Delete;};\r\n");
  EXPECT_EQ(AreaNumbers(), (std::vector<int>{11}));
  // The strip keeps 0 <= x <= 3 of the union between y = 0.25 and 0.75, less the notch x > 2, y < 0.5.
  ExpectRelative(AreaSize(11), 1.5 - 0.25, "intersection");
}

TEST_F(GmshBuilders, ExtrusionsRenumberTheNewestEntityToTheUsersNumber) {
  Points({{0, 0}, {2, 0}});
  Lines({{1, 2}});
  // Gmsh tags the first swept surface 1, the user's number already: nothing to renumber.
  EXPECT_EQ(Sent([&] { fem->AddGeoExtrudeLines(1, 1, {0, 1.5}); }), "Extrude {0, 1.5, 0} {Line{1};}\r\n");
  ExpectRelative(AreaSize(1), 3, "swept line");
  EXPECT_EQ(fem->Gmsh->Dimension, 2u);
  // Any other number is given by a union of the newest surface with itself.
  const std::string sent = Sent([&] { fem->AddGeoRevolveLines(5, 1, {0, 1}, {0, 0}, kPi); });
  EXPECT_EQ(sent.rfind("Extrude {{0, 1, 0}, {0, 0, 0}, 3.141592653589793} {Line{1};}\r\nBooleanUnion(5) = {Surface{", 0),
            0u)
      << sent;
  EXPECT_EQ(AreaNumbers(), (std::vector<int>{1, 5}));
  ExpectRelative(AreaSize(5), kPi * 4 / 2, "half disc swept by the line");

  // A rectangle swept into a block: its faces, the volume, and the user's volume number.
  fem = std::make_unique<Fem<double>>(0);
  Points({{0, 0, 0}});
  fem->AddGeoRectangle(1, {0, 0, 0}, {2, 1, 0}, 0);
  EXPECT_EQ(Sent([&] { fem->AddGeoExtrudeAreas(7, 1, {0, 0, 3}); }).rfind("Extrude {0, 0, 3} {Surface{1};}\r\n", 0),
            0u);
  ASSERT_EQ(fem->Volumes.size(), 1u);
  EXPECT_EQ(fem->Volumes[0]->Number, 7);
  EXPECT_EQ(fem->Volumes[0]->Areas.size(), 6u);
  ExpectRelative(TotalVolume(), 6, "block");
  ExpectRelative(TotalSurface(), 2 * (2 + 6 + 3), "faces of the block");
  // A quarter turn of a unit square about the y axis at x = -1: a quarter of a thick ring.
  fem = std::make_unique<Fem<double>>(0);
  Points({{0, 0, 0}});
  fem->AddGeoRectangle(1, {0, 0, 0}, {1, 1, 0}, 0);
  fem->AddGeoRevolveAreas(1, 1, {0, 1, 0}, {-1, 0, 0}, kPi / 2);
  ASSERT_EQ(fem->Volumes.size(), 1u);
  ExpectRelative(TotalVolume(), kPi / 4 * (4 - 1), "quarter ring");
}
