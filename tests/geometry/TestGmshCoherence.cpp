/*
 * Checks what becomes of a numbered model when Gmsh fragments touching entities so that they share
 * a face or a line, and when a union of an entity with itself gives it another number. Those tests
 * import a script, run one step and compare the entities and the stored text, which gains a
 * statement on success and stays as it was when nothing is sent or the step fails. The second
 * fixture builds lines by hand instead, to check the direction and marks that PrepareGeometry
 * gives them and the way property values reach mesh nodes.
 */
#include <cmath>

#include "GmshModelFixture.h"
#include "elements/PropertySet.h"
#include "geometry/AreaGmsh.h"
#include "geometry/Node.h"
#include "geometry/GeometryGmsh.h"
#include "geometry/LineArc.h"
#include "geometry/LinePolynomial.h"
#include "geometry/LineSpline.h"
#include "model/ModelExtent.h"

using namespace talu;

TEST_F(GmshModel, CoherenceSharesTheCommonFaceAndKeepsTheNumbers) {
  Import("Box(1) = {0, 0, 0, 1, 1, 1};\nBox(2) = {1, 0, 0, 1, 1, 1};");
  // Two separate boxes bring 8 points each. Sharing the face at x = 1 merges four pairs, 16 - 4 =
  // 12 points, and leaves 6 + 6 - 1 = 11 faces.
  ASSERT_EQ(fem->Points.size(), 16u);
  // Copied by value before the step, as fem->Points holds only the merged set afterwards.
  std::vector<std::pair<int, std::vector<double>>> before;
  for (const auto& point : fem->Points) before.emplace_back(point->Number, point->Coordinates);
  fem->ApplyGmshCoherence();
  EXPECT_NE(fem->Gmsh->GeoText.find("Coherence;\r\n"), std::string::npos);
  ASSERT_EQ(fem->Points.size(), 12u);
  ASSERT_EQ(fem->Areas.size(), 11u);
  ASSERT_EQ(fem->Volumes.size(), 2u);
  // Every point keeps the smallest number it had at its place.
  for (const auto& point : fem->Points) {
    // A point that coincides with none of the old ones keeps this value as its expectation, and so
    // fails the check.
    int expected = INT_MAX;
    for (const auto& [number, place] : before)
      if (PointsCoincide(point->Coordinates, place, fem->NegligibleLength())) expected = std::min(expected, number);
    EXPECT_EQ(point->Number, expected);
  }
  // The face between the boxes is the one area off the contour, so it must be found once, with its
  // points at x = 1.
  int shared = 0;
  for (const auto& area : fem->Areas)
    if (!area->OnContour) {
      ++shared;
      for (const auto* line : area->Lines)
        for (const auto* point : line->Points) EXPECT_EQ(point->Coordinates[0], 1.0);
    }
  EXPECT_EQ(shared, 1);
  EXPECT_NEAR(TotalVolume(), 2.0, 2e-6);

  // The display triangulation: every surface faceted, unit normals, the box of the model.
  const auto& triangulation = fem->SurfaceTriangulation;
  ASSERT_EQ(triangulation.TrianglePoints.size(), 11u);
  ASSERT_EQ(triangulation.TriangleNormals.size(), 11u);
  for (std::size_t c = 0; c < 11; ++c) {
    ASSERT_FALSE(triangulation.TrianglePoints[c].empty()) << c;
    double area = 0;
    for (std::size_t t = 0; t < triangulation.TrianglePoints[c].size(); ++t) {
      const auto& p = triangulation.TrianglePoints[c][t];
      const std::vector<double> u{p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
      const std::vector<double> v{p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
      // Half the norm of the cross product is the triangle's area; summed over a face, a missing
      // or doubled triangle shows as a total other than 1.
      area += CrossProductNorm(u, v) / 2;
      for (const auto& n : triangulation.TriangleNormals[c][t])
        EXPECT_NEAR(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]), 1.0, 1e-9);
    }
    EXPECT_NEAR(area, 1.0, 1e-9) << c;  // every face is a unit square
  }
  EXPECT_EQ(triangulation.BoundingBox.size(), 2u);
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_NEAR(triangulation.BoundingBox[0][k], 0.0, 1e-6);
    EXPECT_NEAR(triangulation.BoundingBox[1][k], k == 0 ? 2.0 : 1.0, 1e-6);
  }
  EXPECT_EQ(GeometryGmsh<double>::ErrorCount(), 0);
}

TEST_F(GmshModel, CoherenceOfAPlaneModelLeavesTheSharedLineOffTheContour) {
  fem->Gmsh->Dimension = 2;
  Import("Rectangle(1) = {0, 0, 0, 1, 1};\nRectangle(2) = {1, 0, 0, 1, 1};");
  fem->ApplyGmshCoherence();
  ASSERT_EQ(fem->Areas.size(), 2u);
  // The squares have 4 + 4 sides, and the two at x = 1 become one: 7 lines, of which that one
  // carries no boundary mark.
  int inner = 0;
  for (const auto& line : fem->Lines)
    if (!line->BoundaryMark) {
      ++inner;
      for (const auto* point : line->Points) EXPECT_EQ(point->Coordinates[0], 1.0);
    }
  EXPECT_EQ(inner, 1);
  EXPECT_EQ(fem->Lines.size(), 7u);
  // A plane model keeps the bounding box it had.
  EXPECT_TRUE(fem->SurfaceTriangulation.BoundingBox.empty());
  EXPECT_EQ(fem->SurfaceTriangulation.TrianglePoints.size(), 2u);
}

TEST_F(GmshModel, CoherenceWithoutPointsSendsNothing) {
  // Stores the factory statement beforehand, so that the comparison below sees only what the
  // coherence step would add.
  fem->Gmsh->AddGeoText("", false);
  const std::string text = fem->Gmsh->GeoText;
  fem->ApplyGmshCoherence();
  EXPECT_EQ(fem->Gmsh->GeoText, text);
  EXPECT_TRUE(fem->SurfaceTriangulation.TrianglePoints.empty());
}

// Gmsh refuses to fragment a model with one entity of its highest dimension, whatever lies beside
// it: no step is sent, and the model stays as it was.
TEST_F(GmshModel, CoherenceOfOneTopEntitySendsNothing) {
  // The second and fourth models set an entity of lower dimension beside the top one; it must not
  // count as a second entity to fragment.
  const char* models[] = {
      "Rectangle(1) = {0, 0, 0, 1, 1};",
      "Rectangle(1) = {0, 0, 0, 1, 1};\nPoint(9) = {5, 5, 0};",
      "Box(1) = {0, 0, 0, 1, 2, 3};",
      "Box(1) = {0, 0, 0, 1, 2, 3};\nRectangle(20) = {5, 5, 5, 1, 1};",
  };
  for (const char* model : models) {
    fem = std::make_unique<Fem<double>>(0);
    if (std::string(model).find("Box") == std::string::npos) fem->Gmsh->Dimension = 2;
    Import(model);
    const std::string before = Signature();
    const std::string text = fem->Gmsh->GeoText;
    // A mark the Gmsh model loses when a failed step makes it be rebuilt from its text.
    fem->Gmsh->MakeCurrent();
    // Without volumes the surface is the top entity. Its tag is 1 in all four models, so the group
    // can name it directly.
    const int dimension = fem->Volumes.empty() ? 2 : 3;
    gmsh::model::addPhysicalGroup(dimension, {1}, 77);
    fem->ApplyGmshCoherence();
    fem->Gmsh->MakeCurrent();
    gmsh::vectorpair groups;
    gmsh::model::getPhysicalGroups(groups);
    EXPECT_EQ(groups, (gmsh::vectorpair{{dimension, 77}})) << model;
    EXPECT_EQ(fem->Gmsh->GeoText, text) << model;
    EXPECT_FALSE(fem->Gmsh->ModelFailed()) << model;
    EXPECT_EQ(Signature(), before) << model;
    // The display triangulation is still made, although no statement was sent.
    EXPECT_FALSE(fem->SurfaceTriangulation.TrianglePoints.empty()) << model;
  }
  // The loop leaves its last model in place, whose box measures 1 x 2 x 3 = 6.
  EXPECT_NEAR(TotalVolume(), 6.0, 6e-6);
}

TEST_F(GmshModel, CoherenceFailureOfALargerModelIsReported) {
  // OpenCASCADE cannot fragment a square a millionth wide lying on one of a million kilometres.
  fem->Gmsh->Dimension = 2;
  Import("Rectangle(1) = {0, 0, 0, 1e12, 1e12};\nRectangle(2) = {0.5, 0.5, 0, 1e-5, 1e-5};", false);
  const std::string text = fem->Gmsh->GeoText;
#if defined(__SANITIZE_ADDRESS__)
  // Declared at test scope, so that leak tracking stays off through the failing statement and
  // until the test ends.
  __lsan::ScopedDisabler gmshParserLeaks;
#endif
  // Only this error type is caught; an exception of another type leaves the test body and fails
  // it.
  try {
    fem->ApplyGmshCoherence();
    ADD_FAILURE() << "no error";
  } catch (const Error<std::string>& error) {
    EXPECT_EQ(error.message, "Error en datos: Boolean fragments failed");
  }
  // The failed step is discarded: the Gmsh model is again the one from before it.
  EXPECT_FALSE(fem->Gmsh->ModelFailed());
  EXPECT_EQ(fem->Gmsh->GeoText, text);
}

TEST_F(GmshModel, RenumberingUnionsMoveTheTag) {
  Import("Rectangle(1) = {0, 0, 0, 2, 1};");
  // The first argument is the new number and the second the present one; when they are equal no
  // union is sent.
  fem->AddGeoRenumberSurface(1, 1);
  EXPECT_EQ(fem->Gmsh->GeoText.find("BooleanUnion"), std::string::npos);
  // A union of surface 1 with itself keeps the shape, so one area remains, now numbered 7, still
  // of size 2 x 1 = 2.
  fem->AddGeoRenumberSurface(7, 1);
  EXPECT_NE(fem->Gmsh->GeoText.find(
                "BooleanUnion(7) = {Surface{1}; Delete;} {Surface{1}; Delete;}; // para cambiar la numeración\r\n"),
            std::string::npos);
  ASSERT_EQ(fem->Areas.size(), 1u);
  EXPECT_EQ(fem->Areas[0]->Number, 7);
  EXPECT_NEAR(Mass(2, 7), 2.0, 2e-6);

  fem = std::make_unique<Fem<double>>(0);
  Import("Box(1) = {0, 0, 0, 1, 2, 3};");
  fem->AddGeoRenumberVolume(5, 1);
  EXPECT_NE(fem->Gmsh->GeoText.find(
                "BooleanUnion(5) = {Volume{1}; Delete;} {Volume{1}; Delete;}; // para cambiar la numeración\r\n"),
            std::string::npos);
  ASSERT_EQ(fem->Volumes.size(), 1u);
  EXPECT_EQ(fem->Volumes[0]->Number, 5);
  EXPECT_NEAR(TotalVolume(), 6.0, 6e-6);
}

namespace {

std::vector<double> Place(double x, double y) { return {x, y}; }

}  // namespace

// The travel of the lines of plane Gmsh areas, from their order alone (no Gmsh query).
class GmshAreaContours : public testing::Test {
 protected:
  // Declared before extent, which is constructed from it: members are initialised in order of
  // declaration.
  std::vector<std::unique_ptr<Point<double>>> points;
  ModelExtent<double> extent{points};
  std::vector<std::unique_ptr<Line<double>>> lines;
  AreaGmsh<double> area{nullptr};

  // The pointer stays valid while the list grows, because the vector moves the owning pointers and
  // not the points.
  Point<double>* At(double x, double y) {
    points.push_back(std::make_unique<Point<double>>());
    points.back()->Coordinates = Place(x, y);
    return points.back().get();
  }
  // The fixture's list owns the line, while the area receives a raw pointer in call order; the
  // tests index area.Lines by that order.
  template <class L>
  Line<double>* Add(std::vector<Point<double>*> ends) {
    lines.push_back(std::make_unique<L>());
    lines.back()->Points = std::move(ends);
    lines.back()->PrepareGeometry(extent.Negligible());
    area.Lines.push_back(lines.back().get());
    return lines.back().get();
  }
};

TEST_F(GmshAreaContours, SquareWithATwoArcHoleRunsTheHoleBackwards) {
  Point<double>* a = At(0, 0);
  Point<double>* b = At(4, 0);
  Point<double>* c = At(4, 4);
  Point<double>* d = At(0, 4);
  Add<LinePolynomial<double>>({a, b});
  Add<LinePolynomial<double>>({c, b});  // stored against the travel
  Add<LinePolynomial<double>>({c, d});
  Add<LinePolynomial<double>>({d, a});
  Point<double>* centre = At(2, 2);
  Point<double>* east = At(3, 2);
  Point<double>* west = At(1, 2);
  // An arc lists its centre second. These two join (3, 2) and (1, 2) in opposite senses, closing a
  // circle of radius 1 about (2, 2).
  Line<double>* upper = Add<LineArc<double>>({east, centre, west});
  Line<double>* lower = Add<LineArc<double>>({west, centre, east});
  area.PrepareGeometry(0);
  // True means travelled from last point to first: the second line is stored from (4, 4) to (4,
  // 0), while the contour climbs from (4, 0) to (4, 4).
  const std::vector<bool> travel{false, true, false, false};
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(area.Lines[k]->NormalLeft, travel[k]) << k;
    EXPECT_FALSE(area.Lines[k]->LoopMark);
  }
  // Of the six lines only the hole's first arc carries the mark; the outer contour has none, not
  // even on its first line.
  EXPECT_TRUE(upper->LoopMark);
  EXPECT_FALSE(lower->LoopMark);
  // Set by their bulge as a hole's lines, then turned against the outer contour.
  EXPECT_FALSE(upper->NormalLeft);
  EXPECT_FALSE(lower->NormalLeft);
}

TEST_F(GmshAreaContours, OneClosedLineRunsForwards) {
  Point<double>* start = At(1, 0);
  Line<double>* closed = Add<LineSpline<double>>({start, At(0, 1), At(-1, 0), At(0, -1), start});
  // Set against the expected result, so that the check proves PrepareGeometry clears it.
  closed->NormalLeft = true;
  area.PrepareGeometry(0);
  EXPECT_FALSE(closed->NormalLeft);
  EXPECT_FALSE(closed->LoopMark);
}

TEST_F(GmshAreaContours, OnePropertySetReachesEveryMeshNode) {
  Node<double> first(2, 1, 1, 1, 2), second(2, 1, 1, 1, 2);
  // The second node belongs to both elements and is met twice, which must not disturb its values.
  area.ElementNodes = {{&first, &second}, {&second}};
  PropertySet<double> thickness, other;
  thickness.Values = {0.25, 2.0};
  other.Values = {7.0};
  area.PropertySets = {&thickness, &other};
  NodeOwnerList<double> nodes;
  area.MeshNodes(nodes, 1, 1, 1, 2, 1, true, nullptr, 0);
  // With two sets on the area the first node does not take the thickness values; once a single set
  // remains, both nodes do.
  EXPECT_NE(first.Properties, thickness.Values);
  area.PropertySets = {&thickness};
  area.MeshNodes(nodes, 1, 1, 1, 2, 1, true, nullptr, 0);
  EXPECT_EQ(first.Properties, thickness.Values);
  EXPECT_EQ(second.Properties, thickness.Values);
  // Neither call adds to the owner list: the existing nodes are filled in place.
  EXPECT_TRUE(nodes.empty());
}
