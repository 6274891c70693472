#include <algorithm>
#include <cmath>
#include <numbers>

#include "GmshModelFixture.h"
#include "geometry/AreaGmsh.h"
#include "geometry/GeometryGmsh.h"

using namespace talu;

namespace {

constexpr double kPi = std::numbers::pi;

// The numbers of the entities a line, area or volume lists.
template <class Entity>
std::vector<int> NumbersOf(const std::vector<Entity*>& entities) {
  std::vector<int> numbers;
  for (const Entity* entity : entities) numbers.push_back(entity->Number);
  return numbers;
}

}  // namespace

TEST_F(GmshModel, BlockIsNumberedByItsTagsAndMeasuresItsClosedForms) {
  Import("Box(1) = {0, 0, 0, 2, 3, 4};");
  ASSERT_EQ(fem->Points.size(), 8u);
  ASSERT_EQ(fem->Lines.size(), 12u);
  ASSERT_EQ(fem->Areas.size(), 6u);
  ASSERT_EQ(fem->Volumes.size(), 1u);
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(fem->Points[i]->Number, static_cast<int>(i + 1));
    EXPECT_EQ(fem->Points[i]->Coordinates.size(), 3u);
    EXPECT_FALSE(fem->Points[i]->Construction);
  }
  for (std::size_t i = 0; i < 12; ++i) {
    EXPECT_EQ(fem->Lines[i]->Number, static_cast<int>(i + 1));
    EXPECT_EQ(fem->Lines[i]->Type, LineTypePolynomial);
    EXPECT_EQ(fem->Lines[i]->Points.size(), 2u);
  }
  for (std::size_t i = 0; i < 6; ++i) {
    Area<double>& face = *fem->Areas[i];
    EXPECT_EQ(face.Number, static_cast<int>(i + 1));
    EXPECT_EQ(face.GmshTag, face.Number);
    EXPECT_EQ(face.MeshKind, AreaMeshGmsh);
    EXPECT_TRUE(face.OnContour);
    ASSERT_EQ(face.Lines.size(), 4u);
    // One closed contour, travelled line after line (a line shared by two faces keeps the
    // travel of the face prepared last).
    face.PrepareGeometry(0);
    for (std::size_t k = 0; k < 4; ++k) {
      const Line<double>& line = *face.Lines[k];
      const Line<double>& next = *face.Lines[(k + 1) % 4];
      EXPECT_FALSE(line.LoopMark);
      const Point<double>* exit = line.NormalLeft ? line.Points.front() : line.Points.back();
      const Point<double>* entry = next.NormalLeft ? next.Points.back() : next.Points.front();
      EXPECT_EQ(exit, entry) << "face " << face.Number << " line " << k;
    }
  }
  // OpenCASCADE's first face of a box is its side x = 0.
  for (const auto* line : fem->Areas[0]->Lines)
    for (const auto* point : line->Points) EXPECT_EQ(point->Coordinates[0], 0.0);
  EXPECT_EQ(fem->Volumes[0]->Number, 1);
  EXPECT_EQ(fem->Volumes[0]->MeshKind, VolumeMeshGmsh);
  EXPECT_EQ(NumbersOf(fem->Volumes[0]->Areas), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_NEAR(TotalVolume(), 24.0, 24e-6);
  EXPECT_NEAR(TotalSurface(), 52.0, 52e-6);
  // Its centre is the mean of its faces' centres, which lie on the faces.
  std::vector<double> centre;
  fem->Volumes[0]->ComputePosition(0.3, -0.2, 0.9, centre);
  ASSERT_EQ(centre.size(), 3u);
  EXPECT_NEAR(centre[0], 1.0, 1e-9);
  EXPECT_NEAR(centre[1], 1.5, 1e-9);
  EXPECT_NEAR(centre[2], 2.0, 1e-9);
}

TEST_F(GmshModel, CylinderCirclesBecomeSplinesWithTheirInnerPointsMarked) {
  Import("Cylinder(1) = {0, 0, 0, 0, 0, 2, 1};");
  // Two vertices, then the 39 inner points of each whole circle, numbered on from them.
  ASSERT_EQ(fem->Points.size(), 2u + 2 * 39u);
  EXPECT_EQ(fem->Points[0]->Number, 1);
  EXPECT_EQ(fem->Points[1]->Number, 2);
  EXPECT_EQ(fem->Points.back()->Number, 80);
  ASSERT_EQ(fem->Lines.size(), 3u);
  const Line<double>& top = *fem->Lines[0];
  EXPECT_EQ(top.Type, LineTypeSpline);
  ASSERT_EQ(top.Points.size(), 41u);
  EXPECT_EQ(top.Points.front(), top.Points.back());
  EXPECT_FALSE(top.Points.front()->Construction);
  for (std::size_t j = 1; j + 1 < top.Points.size(); ++j) {
    EXPECT_TRUE(top.Points[j]->Construction);
    EXPECT_NEAR(std::hypot(top.Points[j]->Coordinates[0], top.Points[j]->Coordinates[1]), 1.0, 1e-12);
    EXPECT_NEAR(top.Points[j]->Coordinates[2], 2.0, 1e-12);
  }
  EXPECT_EQ(fem->Lines[1]->Type, LineTypePolynomial);  // the seam
  ASSERT_EQ(fem->Areas.size(), 3u);
  // The side is bounded by the top circle, the seam both ways and the bottom circle.
  EXPECT_EQ(NumbersOf(fem->Areas[0]->Lines), (std::vector<int>{1, 2, 3, 2}));
  EXPECT_EQ(NumbersOf(fem->Areas[1]->Lines), (std::vector<int>{1}));
  EXPECT_EQ(NumbersOf(fem->Areas[2]->Lines), (std::vector<int>{3}));
  ASSERT_EQ(fem->Volumes.size(), 1u);
  EXPECT_EQ(NumbersOf(fem->Volumes[0]->Areas), (std::vector<int>{1, 2, 3}));
  EXPECT_NEAR(TotalVolume() / (2 * kPi), 1.0, 1e-6);
  EXPECT_NEAR(TotalSurface() / (6 * kPi), 1.0, 1e-6);
  // The side's normal is radial.
  std::vector<double> normal;
  fem->Areas[0]->ComputeNormal(0, 0, normal, {0.0, 1.0, 1.0}, false, -1);
  ASSERT_EQ(normal.size(), 3u);
  EXPECT_NEAR(std::fabs(normal[1]), 1.0, 1e-9);
  EXPECT_NEAR(normal[0], 0.0, 1e-9);
  EXPECT_NEAR(normal[2], 0.0, 1e-9);
}

TEST_F(GmshModel, SphereLosesItsDegeneratePolesAndKeepsItsSeam) {
  Import("Sphere(1) = {0, 0, 0, 1.5};");
  ASSERT_EQ(fem->Lines.size(), 1u);
  const Line<double>& seam = *fem->Lines[0];
  EXPECT_EQ(seam.Type, LineTypeSpline);  // half a turn is no arc of the program
  EXPECT_NE(seam.Points.front(), seam.Points.back());
  ASSERT_EQ(fem->Areas.size(), 1u);
  EXPECT_EQ(fem->Areas[0]->Lines, (std::vector<Line<double>*>{fem->Lines[0].get(), fem->Lines[0].get()}));
  ASSERT_EQ(fem->Volumes.size(), 1u);
  const double r = 1.5;
  EXPECT_NEAR(TotalVolume() / (4.0 / 3.0 * kPi * r * r * r), 1.0, 1e-6);
  EXPECT_NEAR(TotalSurface() / (4 * kPi * r * r), 1.0, 1e-6);
}

TEST_F(GmshModel, TorusMeasuresItsClosedForms) {
  Import("Torus(1) = {0, 0, 0, 2, 0.5};");
  ASSERT_EQ(fem->Volumes.size(), 1u);
  ASSERT_EQ(fem->Areas.size(), 1u);
  // Both seams bound the one face twice each.
  EXPECT_EQ(NumbersOf(fem->Areas[0]->Lines), (std::vector<int>{1, 2, 1, 2}));
  const double R = 2, r = 0.5;
  EXPECT_NEAR(TotalVolume() / (2 * kPi * kPi * R * r * r), 1.0, 1e-6);
  EXPECT_NEAR(TotalSurface() / (4 * kPi * kPi * R * r), 1.0, 1e-6);
}

TEST_F(GmshModel, SeamListedTwiceLeavesNoLineBehindWhenRemoved) {
  // So far out, the small seam counts as a curve of no length; the face lists it twice. (Such
  // proportions are refused by the checked import.)
  Import("Torus(1) = {0, 0, 0, 1e10, 1};", false);
  ASSERT_EQ(fem->Volumes.size(), 1u);
  for (const auto& area : fem->Areas) {
    EXPECT_FALSE(area->Lines.empty());
    for (const Line<double>* line : area->Lines)
      EXPECT_TRUE(std::any_of(fem->Lines.begin(), fem->Lines.end(), [&](const auto& kept) { return kept.get() == line; }));
  }
}

TEST_F(GmshModel, SecondImportGivesTheSameModel) {
  Import("Box(1) = {0, 0, 0, 1, 1, 1};\nCylinder(2) = {3, 0, 0, 0, 0, 1, 0.5};\nSphere(3) = {6, 0, 0, 1};");
  const std::string first = Signature();
  fem->ImportGmshEntities(true, false);
  EXPECT_EQ(Signature(), first);
}

TEST_F(GmshModel, QuarterDiscArcKeepsItsCentreAfterTheVertices) {
  fem->Gmsh->Dimension = 2;
  Import(
      "Point(1) = {0, 0, 0, 1};\nPoint(2) = {1, 0, 0, 1};\nPoint(3) = {0, 1, 0, 1};\n"
      "Line(1) = {1, 2};\nCircle(2) = {2, 1, 3};\nLine(3) = {3, 1};\n"
      "Curve Loop(1) = {1, 2, 3};\nPlane Surface(1) = {1};");
  const GeometryGmsh<double>& gmsh = *fem->Gmsh;
  EXPECT_EQ(gmsh.PointTags, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(gmsh.LineTags, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(gmsh.LineKinds, (std::vector<int>{0, 2, 0}));
  EXPECT_EQ(gmsh.LinePoints, (std::vector<std::vector<int>>{{0, 1}, {1, 3, 2}, {2, 0}}));
  EXPECT_EQ(gmsh.SurfaceLines, (std::vector<std::vector<int>>{{0, 1, 2}}));
  EXPECT_TRUE(gmsh.VolumeTags.empty());
  ASSERT_EQ(fem->Points.size(), 4u);
  for (const auto& point : fem->Points) EXPECT_EQ(point->Coordinates.size(), 2u);
  EXPECT_NEAR(gmsh.PointCoordinates[3][0], 0.0, 1e-12);
  EXPECT_NEAR(gmsh.PointCoordinates[3][1], 0.0, 1e-12);
  const Line<double>& arc = *fem->Lines[1];
  EXPECT_EQ(arc.Type, LineTypeArc);
  EXPECT_EQ(arc.Points[1]->Number, 4);
  // Only the arc's own centre is marked: vertex 1 stands at the same place but ends two lines.
  for (const auto& point : fem->Points) EXPECT_EQ(point->IsArcCentre, point->Number == 4) << point->Number;
  for (const auto& line : fem->Lines) EXPECT_TRUE(line->BoundaryMark);
  EXPECT_NEAR(Mass(2, 1) / (kPi / 4), 1.0, 1e-6);

  // The correspondence finds the arc by its record, in its own direction only.
  EXPECT_EQ(fem->FindLineOfGmshCurve({1, 3, 2}), &arc);
  EXPECT_EQ(fem->FindLineOfGmshCurve({2, 3, 1}), nullptr);
  EXPECT_EQ(fem->FindLineOfGmshCurve({1, 2}), nullptr);  // no two-point line runs there
  EXPECT_EQ(fem->FindLineOfGmshCurve({0, 1}), fem->Lines[0].get());
  EXPECT_THROW(fem->FindLineOfGmshCurve({}), std::out_of_range);
  // The arc's centre stands where vertex 1 does: the first of coinciding points is found, within
  // the negligible length of a model 1.41 across (1.35e-6 of the sum of the differences).
  EXPECT_EQ(fem->FindPointOfGmshPoint({4e-7, 4e-7}), fem->Points[0].get());
  EXPECT_EQ(fem->FindPointOfGmshPoint({8e-7, 8e-7}), nullptr);
  EXPECT_TRUE(fem->IsPointOnContour(fem->Points[1].get()));
  EXPECT_FALSE(fem->IsPointOnContour(fem->Points[3].get()));  // only the arc's centre
}

TEST_F(GmshModel, SplineMarksOnlyItsInnerPoints) {
  fem->Gmsh->Dimension = 2;
  Import(
      "Point(1) = {0, 0, 0, 1};\nPoint(2) = {1, 1, 0, 1};\nPoint(3) = {2, 0, 0, 1};\nPoint(4) = {3, 1, 0, 1};\n"
      "Point(5) = {4, 0, 0, 1};\nSpline(1) = {1, 2, 3, 4, 5};");
  ASSERT_EQ(fem->Lines.size(), 1u);
  const Line<double>& spline = *fem->Lines[0];
  EXPECT_EQ(spline.Type, LineTypeSpline);
  ASSERT_EQ(spline.Points.size(), 41u);
  EXPECT_EQ(spline.Points.front()->Number, 1);
  EXPECT_EQ(spline.Points.back()->Number, 5);
  EXPECT_FALSE(spline.Points.front()->Construction);
  EXPECT_FALSE(spline.Points.back()->Construction);
  for (std::size_t j = 1; j + 1 < spline.Points.size(); ++j) {
    EXPECT_TRUE(spline.Points[j]->Construction);
    EXPECT_EQ(spline.Points[j]->Number, static_cast<int>(5 + j));
  }
  // Without volumes, the points that only shaped the statement stay, unmarked.
  for (int number : {2, 3, 4}) {
    const auto* point = fem->FindByNumber(fem->Points, number);
    ASSERT_NE(point, nullptr);
    EXPECT_FALSE(point->Construction);
  }
}

TEST_F(GmshModel, FreePointsOfASolidModelAreNotImported) {
  Import("Box(1) = {0, 0, 0, 1, 1, 1};\nPoint(20) = {5, 5, 5, 1};");
  EXPECT_EQ(fem->Points.size(), 8u);
  EXPECT_EQ(fem->FindByNumber(fem->Points, 20), nullptr);
}

TEST_F(GmshModel, ModelWithoutPointsLeavesNoEntities) {
  Import("Box(1) = {0, 0, 0, 1, 1, 1};");
  ASSERT_FALSE(fem->Points.empty());
  fem->Gmsh->AddGeoText(Geo("Delete {Volume{1};}\nDelete {Surface{1:6};}\nDelete {Curve{1:12};}\nDelete {Point{1:8};}"),
                        false);
  fem->ImportGmshEntities(true, false);
  EXPECT_TRUE(fem->Points.empty());
  EXPECT_TRUE(fem->Lines.empty());
  EXPECT_TRUE(fem->Areas.empty());
  EXPECT_TRUE(fem->Volumes.empty());
}

// In a model 1 across, 1e-7 is below the negligible length and 1e-3 above it.
TEST_F(GmshModel, MergingJoinsPointsCloserThanTheTolerance) {
  fem->Gmsh->AddGeoText(Geo("Point(1) = {0, 0, 0, 1};\nPoint(2) = {1e-7, 0, 0, 1};\nPoint(3) = {1e-3, 0, 0, 1};\n"
                            "Point(4) = {1, 0, 0, 1};"),
                        false);
  fem->ImportGmshEntities(true, false);
  EXPECT_EQ(fem->Points.size(), 4u);
  fem->ImportGmshEntities(false, true);
  ASSERT_EQ(fem->Points.size(), 3u);
  EXPECT_EQ(fem->Points[0]->Number, 1);  // the one met first, with its tag
  EXPECT_EQ(fem->Points[1]->Number, 3);
  EXPECT_EQ(fem->Points[2]->Number, 4);
}

TEST_F(GmshModel, GmshAreaAnswersItsCornerCentreAxesAndNormal) {
  Import("Box(1) = {0, 0, 0, 2, 3, 4};");
  const Area<double>& side = *fem->Areas[0];  // x = 0
  std::vector<double> point{9, 9};
  side.ComputePosition(0.5, 0.5, point);
  EXPECT_EQ(point, (std::vector<double>{9, 9}));
  side.ComputePosition(0, 0, point);
  ASSERT_EQ(point.size(), 3u);
  EXPECT_NEAR(point[0], 0.0, 1e-9);
  EXPECT_NEAR(point[1], 1.5, 1e-9);
  EXPECT_NEAR(point[2], 2.0, 1e-9);
  side.ComputePosition(-1, -1, point);
  ASSERT_EQ(point.size(), 3u);
  EXPECT_NEAR(point[0], 0.0, 1e-9);
  DenseMatrix<double> axes;
  side.ComputeAxes(0, 0, axes, {}, false);
  std::vector<double> normal;
  side.ComputeNormal(0, 0, normal, {}, false, -1);
  ASSERT_EQ(axes.size(), 3u);
  EXPECT_NEAR(Dot(axes[0], axes[0]), 1.0, 1e-12);
  EXPECT_NEAR(Dot(axes[1], axes[1]), 1.0, 1e-12);
  EXPECT_NEAR(std::fabs(normal[0]), 1.0, 1e-12);  // the side's normal is along x
  EXPECT_NEAR(Dot(axes[2], normal), 1.0, 1e-12);  // and the third axis agrees with it
  EXPECT_THROW(side.ComputeNormal(0, 0, normal, {0.0, 1.0}, false, -1), std::out_of_range);
}

TEST_F(GmshModel, CurvedSurfaceNormalsAreNotOneSided) {
  Import("Cylinder(1) = {0, 0, 0, 0, 0, 2, 1};");
  fem->ApplyGmshCoherence();
  fem->SecondPass = 1;
  ASSERT_EQ(fem->SurfaceTriangulation.TriangleNormals.size(), 3u);
  for (const auto& surface : fem->SurfaceTriangulation.TriangleNormals) EXPECT_FALSE(surface.empty());
  EXPECT_FALSE(fem->IsSurfaceNormalUniform(0, 0));  // the side faces both ways along x
  EXPECT_TRUE(fem->IsSurfaceNormalUniform(0, 2));   // and never along the axis
  EXPECT_TRUE(fem->IsSurfaceNormalUniform(1, 2));   // the top
  // The side's corner normals are radial.
  for (std::size_t t = 0; t < fem->SurfaceTriangulation.TrianglePoints[0].size(); ++t)
    for (std::size_t k = 0; k < 3; ++k) {
      const auto& p = fem->SurfaceTriangulation.TrianglePoints[0][t][k];
      const auto& n = fem->SurfaceTriangulation.TriangleNormals[0][t][k];
      EXPECT_NEAR(std::fabs(p[0] * n[0] + p[1] * n[1]), 1.0, 1e-6);
    }
}

TEST_F(GmshModel, PlaneArcDrawnClockwiseIsListedCounterClockwise) {
  fem->Gmsh->Dimension = 2;
  Import(
      "Point(1) = {0, 0, 0, 1};\nPoint(2) = {1, 0, 0, 1};\nPoint(3) = {0, 1, 0, 1};\n"
      "Line(1) = {1, 2};\nCircle(2) = {3, 1, 2};\nLine(3) = {3, 1};\n"
      "Curve Loop(1) = {1, -2, 3};\nPlane Surface(1) = {1};");
  const Line<double>& arc = *fem->Lines[1];
  ASSERT_EQ(arc.Type, LineTypeArc);
  EXPECT_EQ(arc.Points.front()->Number, 2);
  EXPECT_EQ(arc.Points.back()->Number, 3);
  EXPECT_NEAR(arc.ComputeLength(1), kPi / 2, 1e-9);  // the quarter, not the rest of the circle
  EXPECT_EQ(fem->FindLineOfGmshCurve(fem->Gmsh->LinePoints[1]), &arc);
}

TEST_F(GmshModel, FaceOfASolidLeftWithoutLinesNamesTheVolume) {
  // Far out, the seams of these solids are taken for curves of no length and removed; the
  // unchecked import meets them, since the checked one refuses such proportions first. The face
  // carries a number of Gmsh's, never written by the user: the volume is named.
  for (const char* statements : {"Sphere(1) = {0, 5, 0, 1e10};", "Cylinder(1) = {0, 0, 0, 0, 0, 1e10, 1};"}) {
    fem = std::make_unique<Fem<double>>(0);
    try {
      Import(statements, false);
      ADD_FAILURE() << statements;
    } catch (const Error<std::string>& error) {
      EXPECT_EQ(error.message, "Error en datos: Volumen [1] con superficie demasiado pequeña para la precisión de Gmsh")
          << statements;
    }
  }
}
