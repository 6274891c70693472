// The display triangulation of Gmsh surfaces, made in a child process: ordinary surfaces get the
// triangles they always had, and a surface Gmsh cannot finish meshing is given up in bounded time.
#include <gmsh.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "../base/ProgressRecorder.h"
#include "GmshModelFixture.h"
#include "geometry/GeometryGmsh.h"

namespace {

using Clock = std::chrono::steady_clock;
using talu::testing::RecordedProgress;
using talu::testing::RecordProgress;
using Corners = std::vector<std::vector<double>>;

double TriangleArea(const Corners& p) {
  const double u[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
  const double v[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
  const double c[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  return 0.5 * std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
}

bool NoChildLeft() {
  int status = 0;
  return ::waitpid(-1, &status, WNOHANG) < 0 && errno == ECHILD;
}

bool DisplayFileLeft() { return std::ifstream(talu::GmshWorkFolder() + "gmsh.triangles").good(); }

// A closed spline swept within its own plane: a surface folded onto itself, on which Gmsh's
// mesher retries for minutes.
constexpr const char* kFoldedSurface =
    "Point(1) = {0, 0, 0};\nPoint(2) = {1, 0, 0};\nPoint(3) = {1, 1, 0};\nPoint(4) = {0, 1, 0};\n"
    "Spline(1) = {1, 2, 3, 4, 1};\nExtrude {2, 0, 0} { Curve{1}; }";

class GmshDisplay : public GmshModel {
 protected:
  void SetUp() override { RecordedProgress().clear(); }
  void Triangulate(talu::ProgressCallback callback = nullptr) {
    auto& triangulation = fem->SurfaceTriangulation;
    fem->Gmsh->TriangulateSurfaces(triangulation.TrianglePoints, triangulation.TriangleNormals,
                                   triangulation.BoundingBox, callback, 7);
  }
  std::size_t HolderMeshNodes() const {
    fem->Gmsh->MakeCurrent();
    std::vector<std::size_t> tags;
    std::vector<double> xyz, uv;
    gmsh::model::mesh::getNodes(tags, xyz, uv);
    return tags.size();
  }
};

// The triangle counts and display areas are those of the coarse Delaunay mesh; the areas approach
// the closed form.
TEST_F(GmshDisplay, OrdinarySurfacesKeepTheirTrianglesAndNormals) {
  struct Case {
    const char* statement;
    std::size_t triangles;
    double displayArea;
    double exactArea;
    double closeness;  // relative, of the display area to the exact one
  };
  const Case cases[] = {
      {"Disk(1) = {0, 0, 0, 2};", 34, 12.1487446952916, 4 * std::numbers::pi, 0.04},
      {"Rectangle(1) = {0, 0, 0, 3, 2};", 52, 6, 6, 1e-12},
      {"Sphere(1) = {0, 0, 0, 1.5};", 108, 26.5876552474803, 4 * std::numbers::pi * 1.5 * 1.5, 0.06},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.statement);
    fem = std::make_unique<talu::Fem<double>>(0);
    Import(row.statement);
    fem->ApplyGmshCoherence();
    const auto& triangulation = fem->SurfaceTriangulation;
    ASSERT_EQ(triangulation.TrianglePoints.size(), 1u);
    ASSERT_EQ(triangulation.TriangleNormals.size(), 1u);
    const auto& points = triangulation.TrianglePoints[0];
    const auto& normals = triangulation.TriangleNormals[0];
    ASSERT_EQ(points.size(), row.triangles);
    ASSERT_EQ(normals.size(), row.triangles);
    double area = 0;
    for (std::size_t t = 0; t < points.size(); ++t) {
      area += TriangleArea(points[t]);
      ASSERT_EQ(points[t].size(), 3u);
      ASSERT_EQ(normals[t].size(), 3u);
      for (const auto& n : normals[t]) EXPECT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1.0, 1e-12);
    }
    EXPECT_NEAR(area, row.displayArea, 1e-9 * row.displayArea);
    EXPECT_NEAR(area, row.exactArea, row.closeness * row.exactArea);
    // The program's own model was never meshed, and the child left nothing behind.
    EXPECT_EQ(HolderMeshNodes(), 0u);
    EXPECT_FALSE(DisplayFileLeft());
    EXPECT_TRUE(NoChildLeft());
  }
  // The sphere is a solid: its box, from the model, not the mesh.
  ASSERT_EQ(fem->SurfaceTriangulation.BoundingBox.size(), 2u);
  EXPECT_NEAR(fem->SurfaceTriangulation.BoundingBox[0][0], -1.5, 1e-6);
  EXPECT_NEAR(fem->SurfaceTriangulation.BoundingBox[1][2], 1.5, 1e-6);
}

// Towards the apex the sizes from curvature shrink without end and the surface's projections fail:
// both faces of a pointed cone are drawn all the same, close to their closed-form areas.
TEST_F(GmshDisplay, APointedConeIsDrawnWhole) {
  Import("Cone(1) = {0, 0, 0, 0, 0, 3, 1, 0};");
  fem->ApplyGmshCoherence();
  const auto& points = fem->SurfaceTriangulation.TrianglePoints;
  ASSERT_EQ(points.size(), 2u);
  const double areas[] = {std::numbers::pi * std::sqrt(10.0), std::numbers::pi};  // side, base
  for (std::size_t c = 0; c < 2; ++c) {
    double area = 0;
    for (const Corners& triangle : points[c]) area += TriangleArea(triangle);
    EXPECT_NEAR(area, areas[c], 0.05 * areas[c]) << c;
  }
}

// A bore whose rim is shorter than a few of the display's sizes is drawn with the sizes of the
// points: with those of the curvature its thin face took the mesher past the time limit, and the
// model went without any triangles. Every face is drawn, the bore close to its closed form.
TEST_F(GmshDisplay, ANarrowBoreIsDrawnWithEveryOtherFace) {
  const double radius = 1e-3;
  Import("Box(1) = {0, 0, 0, 1, 1, 1};\nCylinder(2) = {0.5, 0.5, -1, 0, 0, 3, 0.001};\n"
         "BooleanDifference(3) = {Volume{1}; Delete;} {Volume{2}; Delete;};");
  Triangulate();
  const auto& points = fem->SurfaceTriangulation.TrianglePoints;
  ASSERT_EQ(points.size(), 7u);
  double bore = 0;
  for (std::size_t c = 0; c < points.size(); ++c) {
    EXPECT_FALSE(points[c].empty()) << c;
    double area = 0;
    for (const Corners& triangle : points[c]) area += TriangleArea(triangle);
    if (area < 0.1) bore += area;
  }
  EXPECT_NEAR(bore, 2 * std::numbers::pi * radius, 0.2 * 2 * std::numbers::pi * radius);
}

TEST_F(GmshDisplay, AFoldedSurfaceIsGivenUpWithinTheLimitAndTheModelGoesOn) {
  Import(kFoldedSurface, false);
  ASSERT_EQ(fem->Gmsh->SurfaceTags.size(), 1u);
  const auto limit = talu::GeometryGmsh<double>::DisplayMeshTimeLimit;
  const auto started = Clock::now();
  Triangulate(RecordProgress);
  const auto took = Clock::now() - started;
  EXPECT_GE(took, limit);  // it really was the limit that ended it
  EXPECT_LT(took, limit + std::chrono::seconds(3));
  ASSERT_EQ(fem->SurfaceTriangulation.TrianglePoints.size(), 1u);
  EXPECT_TRUE(fem->SurfaceTriangulation.TrianglePoints[0].empty());
  EXPECT_TRUE(fem->SurfaceTriangulation.TriangleNormals[0].empty());
  EXPECT_TRUE(NoChildLeft());
  EXPECT_FALSE(DisplayFileLeft());
  EXPECT_EQ(talu::GeometryGmsh<double>::ErrorCount(), 0);
  // The wait was reported far more often than once a second, in the program's own words only.
  const auto& texts = RecordedProgress();
  ASSERT_GE(texts.size(), 10u);
  for (const auto& text : texts) EXPECT_EQ(text, (talu::testing::ProgressRecord{7, "Lectura de datos", 1, true}));

  // The problem goes on: its next model is shown.
  fem->Gmsh->AddGeoText(talu::GeometryGmsh<double>::FactoryStatement + Geo("Disk(10) = {5, 0, 0, 1};"), true);
  fem->ImportGmshEntities(true, false);
  Triangulate();
  ASSERT_EQ(fem->SurfaceTriangulation.TrianglePoints.size(), 1u);
  EXPECT_EQ(fem->SurfaceTriangulation.TrianglePoints[0].size(), fem->SurfaceTriangulation.TriangleNormals[0].size());
  EXPECT_FALSE(fem->SurfaceTriangulation.TrianglePoints[0].empty());
  EXPECT_TRUE(NoChildLeft());
}

struct StopRequest {};

Clock::time_point& StopTime() {
  static Clock::time_point time;
  return time;
}
void StopAfterTime(int id, const std::string& text, int busy, bool throttle) {
  RecordProgress(id, text, busy, throttle);
  if (Clock::now() >= StopTime()) throw StopRequest{};
}

TEST_F(GmshDisplay, StopEndsTheDisplayMeshAtOnce) {
  Import(kFoldedSurface, false);
  StopTime() = Clock::now() + std::chrono::seconds(1);
  bool stopped = false;
  try {
    Triangulate(StopAfterTime);
  } catch (const StopRequest&) {
    stopped = true;
  }
  ASSERT_TRUE(stopped);
  EXPECT_LT(Clock::now() - StopTime(), std::chrono::seconds(1));
  EXPECT_TRUE(NoChildLeft());
  EXPECT_FALSE(DisplayFileLeft());
}

}  // namespace
