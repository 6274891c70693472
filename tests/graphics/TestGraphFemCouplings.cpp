// The coupling symbols, the hinge circles of released bar ends and the bar cross-sections, through
// the recording view.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "RecordingGraph.h"
#include "ViewModels.h"
#include "elements/ElementKinds.h"
#include "elements/PropertySet.h"
#include "geometry/LineCoupling.h"
#include "geometry/Node.h"

namespace talu {
namespace {

using testing_support::AddLine;
using testing_support::AddPoint;
using testing_support::RecordedCall;
using testing_support::RecordingGraph;

constexpr double Size = 10;  // the view size S of every test here

struct Circle {
  double X, Y, Radius;
  std::array<double, 3> Colour;
};

// The outlined circles drawn: line strips of 26 vertices, each followed by its white disc.
std::vector<Circle> Circles(const RecordingGraph& view) {
  std::vector<Circle> circles;
  const auto& calls = view.Calls;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].Name != "Begin" || calls[i].Values.at(0) != GL_LINE_STRIP) continue;
    std::vector<const RecordedCall*> vertices;
    std::size_t j = i + 1;
    for (; j < calls.size() && calls[j].Name != "End"; ++j)
      if (calls[j].Name == "Vertex") vertices.push_back(&calls[j]);
    if (vertices.size() != 26) continue;
    double x = 0, y = 0;
    for (int k = 0; k < 25; ++k) {
      x += vertices[k]->Values[0] / 25;
      y += vertices[k]->Values[1] / 25;
    }
    const double radius = std::hypot(vertices[0]->Values[0] - x, vertices[0]->Values[1] - y);
    circles.push_back({x, y, radius, vertices[0]->Colour});
    // The white disc behind it.
    EXPECT_EQ(calls.at(j + 1).Name, "Color");
    EXPECT_EQ(calls.at(j + 1).Values, (std::vector<double>{1, 1, 1}));
  }
  return circles;
}

// Vertices of the GL_LINES blocks, as (x, y) pairs.
std::vector<std::array<double, 2>> LineVertices(const RecordingGraph& view) {
  std::vector<std::array<double, 2>> vertices;
  bool inside = false;
  for (const RecordedCall& call : view.Calls) {
    if (call.Name == "Begin") inside = call.Values.at(0) == GL_LINES;
    if (call.Name == "End") inside = false;
    if (inside && call.Name == "Vertex") vertices.push_back({call.Values[0], call.Values[1]});
  }
  return vertices;
}

class Couplings : public ::testing::Test {
 protected:
  Fem<double> fem{0};
  RecordingGraph view{&fem};

  void SetUp() override {
    view.ViewWidth = Size;
    view.ViewHeight = Size;
  }
  Line<double>& Bar(Point<double>* a, Point<double>* b, int kind) {
    Line<double>& line = AddLine(fem, a, b);
    line.ElementKind = kind;
    return line;
  }
  LineCoupling<double>& Group(std::vector<Point<double>*> points, std::vector<int> dofs) {
    auto group = std::make_unique<LineCoupling<double>>();
    group->Points = std::move(points);
    group->CoupledDofs = std::move(dofs);
    fem.CouplingPoints.push_back(std::move(group));
    return *fem.CouplingPoints.back();
  }
  // A node whose shown state (0) displaces it by `u`.
  Node<double>* Displaced(Point<double>* point, std::vector<double> u) {
    fem.Nodes.push_back(std::make_unique<Node<double>>(2, static_cast<int>(u.size()), 0, 1, 0));
    Node<double>* node = fem.Nodes.back().get();
    node->Coordinates = point->Coordinates;
    node->Displacements = {std::move(u)};
    point->Node = node;
    return node;
  }
  void ExpectBalanced() const {
    EXPECT_EQ(view.Count("PushView"), view.Count("PopView"));
    EXPECT_EQ(view.Count("PushMatrix"), view.Count("PopMatrix"));
  }
};

// Hinges of released bar ends: on the joint, or 0.01 S inside the hinged bar where rigid members
// continue (or one does and the joint's rotation is prescribed).
TEST_F(Couplings, HingeCircleSitsOnTheJointOrJustInsideTheReleasedBar) {
  struct Case {
    const char* name;
    bool throughBar, prescribedRotation;
    double expectedX;
  };
  const Case cases[] = {
      {"one rigid member", false, false, 3.0},
      {"a rigid bar continuing through the joint", true, false, 3.0 - 0.01 * Size},
      {"one rigid member and a prescribed rotation", false, true, 3.0 - 0.01 * Size},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fem.Lines.clear();
    fem.Points.clear();
    Point<double>* a = AddPoint(fem, {0, 0});
    Point<double>* joint = AddPoint(fem, {3, 0});
    Point<double>* b = AddPoint(fem, {3, 4});
    Bar(a, joint, ElementKindRigidLink);  // released at the joint
    Bar(joint, b, ElementKindRigid);
    if (c.throughBar) {
      Point<double>* d = AddPoint(fem, {3, -4});
      Bar(b, d, ElementKindRigid).Points = {b, joint, d};  // the joint is its inner point
    }
    if (c.prescribedRotation) joint->PrescribedFlags = {{0, 0, 0}, {0, 0, 1}};
    view.Clear();
    view.DrawCouplings();
    const auto circles = Circles(view);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_NEAR(circles[0].X, c.expectedX, 1e-9);
    EXPECT_NEAR(circles[0].Y, 0, 1e-9);
    EXPECT_NEAR(circles[0].Radius, 0.006 * Size, 1e-9);
    EXPECT_EQ(circles[0].Colour, (std::array<double, 3>{0, 0, 0}));
    ExpectBalanced();
  }
}

TEST_F(Couplings, PinJointedTrussHasACircleAtEveryBarEnd) {
  Point<double>* a = AddPoint(fem, {0, 0});
  Point<double>* b = AddPoint(fem, {4, 0});
  Point<double>* c = AddPoint(fem, {2, 3});
  Bar(a, b, ElementKindLink);
  Bar(b, c, ElementKindLink);
  Bar(c, a, ElementKindLink);
  view.DrawCouplings();
  const auto circles = Circles(view);
  ASSERT_EQ(circles.size(), 6u);
  const double expected[6][2] = {{0, 0}, {4, 0}, {4, 0}, {2, 3}, {2, 3}, {0, 0}};
  for (int k = 0; k < 6; ++k) {
    EXPECT_NEAR(circles[k].X, expected[k][0], 1e-9);
    EXPECT_NEAR(circles[k].Y, expected[k][1], 1e-9);
  }
  EXPECT_EQ(view.Names().front(), "PushView");
  EXPECT_EQ(view.Names().back(), "PopView");
}

// The symbol of a group of two coincident points by the degrees of freedom it couples.
TEST_F(Couplings, GroupSymbolFollowsTheCoupledDegreesOfFreedom) {
  const double f = 0.05 * Size, x = 2, y = 1;
  struct Case {
    const char* name;
    std::vector<int> dofs;
    int circles;
    std::vector<std::array<double, 2>> dashes;
  };
  const Case cases[] = {
      {"x and y", {0, 1}, 1, {}},
      {"x, y and rotation", {0, 1, 2}, 0, {}},
      {"x and rotation",
       {0, 2},
       0,
       {{x - 0.1 * f, y - 0.3 * f}, {x - 0.1 * f, y + 0.3 * f}, {x + 0.1 * f, y - 0.3 * f}, {x + 0.1 * f, y + 0.3 * f}}},
      {"y and rotation",
       {2, 1},
       0,
       {{x - 0.3 * f, y - 0.1 * f}, {x + 0.3 * f, y - 0.1 * f}, {x - 0.3 * f, y + 0.1 * f}, {x + 0.3 * f, y + 0.1 * f}}},
      {"x only", {0}, 0, {}},
      {"nothing", {}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fem.Points.clear();
    fem.CouplingPoints.clear();
    Group({AddPoint(fem, {x, y}), AddPoint(fem, {x, y})}, c.dofs);
    view.Clear();
    view.DrawCouplings();
    const auto circles = Circles(view);
    ASSERT_EQ(static_cast<int>(circles.size()), c.circles);
    if (c.circles == 1) {
      EXPECT_NEAR(circles[0].X, x, 1e-9);
      EXPECT_NEAR(circles[0].Y, y, 1e-9);
    }
    const auto dashes = LineVertices(view);
    ASSERT_EQ(dashes.size(), c.dashes.size());
    for (std::size_t k = 0; k < dashes.size(); ++k) {
      EXPECT_NEAR(dashes[k][0], c.dashes[k][0], 1e-12);
      EXPECT_NEAR(dashes[k][1], c.dashes[k][1], 1e-12);
    }
    if (c.circles == 0 && c.dashes.empty()) {
      EXPECT_EQ(view.Count("Vertex"), 0);
    }
    ExpectBalanced();
  }
}

TEST_F(Couplings, GroupAtARigidJointPutsCirclesInsideTheSingleBarsEnd) {
  Point<double>* left = AddPoint(fem, {0, 0});
  Point<double>* joint = AddPoint(fem, {2, 0});
  Point<double>* up = AddPoint(fem, {2, 2});
  Point<double>* end = AddPoint(fem, {2, 0});
  Point<double>* right = AddPoint(fem, {5, 0});
  Bar(left, joint, ElementKindRigid);
  Bar(joint, up, ElementKindRigid);
  Bar(end, right, ElementKindRigid);
  Group({joint, end}, {0, 1});
  view.DrawCouplings();
  const auto circles = Circles(view);
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_NEAR(circles[0].X, 2 + 0.01 * Size, 1e-9);
  EXPECT_NEAR(circles[0].Y, 0, 1e-9);
  ExpectBalanced();
}

TEST_F(Couplings, DeformedCopiesInDarkRedAtTheDisplacedPlaces) {
  fem.StateShown = 0;
  fem.DeformScale = 2;
  view.Flags = GraphFlags::Deform;
  const double f = 0.05 * Size;
  Point<double>* a = AddPoint(fem, {1, 1});
  Point<double>* b = AddPoint(fem, {1, 1});
  Displaced(a, {0.1, 0.2, 0.0});
  Displaced(b, {0.3, -0.1, 0.0});
  LineCoupling<double>& group = Group({a, b}, {0, 1});

  view.DrawCouplings();
  auto circles = Circles(view);
  ASSERT_EQ(circles.size(), 2u);
  EXPECT_EQ(circles[1].Colour, (std::array<double, 3>{0.5, 0, 0}));
  EXPECT_NEAR(circles[1].X, 1.2, 1e-9);
  EXPECT_NEAR(circles[1].Y, 1.4, 1e-9);

  // The dashes of the displaced symbol pass through the first and the last point's places.
  group.CoupledDofs = {0, 2};
  view.Clear();
  view.DrawCouplings();
  const auto dashes = LineVertices(view);
  ASSERT_EQ(dashes.size(), 8u);
  const double expected[4][2] = {{1.2, 1.4 - 0.3 * f}, {1.2, 1.4 + 0.3 * f}, {1.6, 0.8 - 0.3 * f}, {1.6, 0.8 + 0.3 * f}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(dashes[4 + k][0], expected[k][0], 1e-12);
    EXPECT_NEAR(dashes[4 + k][1], expected[k][1], 1e-12);
  }
  ExpectBalanced();
}

// A field model's nodes hold one value per state: the deformed copies read no second component.
TEST_F(Couplings, DeformedDrawingReadsOnlyTheComponentsANodeHas) {
  fem.StateShown = 0;
  fem.DeformScale = 3;
  view.Flags = GraphFlags::Deform;
  Point<double>* a = AddPoint(fem, {0, 0});
  Point<double>* b = AddPoint(fem, {4, 0});
  Displaced(a, {0.5});
  Displaced(b, {});
  Bar(a, b, ElementKindLink);
  Group({a, b}, {0, 1});
  view.DrawCouplings();
  const auto circles = Circles(view);
  ASSERT_EQ(circles.size(), 6u);  // the group's, the two hinges, three displaced copies
  EXPECT_NEAR(circles[1].X, 1.5, 1e-9);
  EXPECT_NEAR(circles[1].Y, 0, 1e-9);

  // A state beyond what the nodes hold draws no displaced copy.
  fem.StateShown = 4;
  view.Clear();
  view.DrawCouplings();
  EXPECT_EQ(Circles(view).size(), 3u);
}

// A tip group on a cantilever of two frame bars, X and Y coupled: the displaced circle follows the
// bar's own deflection curve P x²(3L - x) / 6EI a hundredth of the view size from the tip.
TEST_F(Couplings, DisplacedBarEndHingeFollowsTheDeflectionCurve) {
  const std::string text =
      "PUNTOS\r\n"
      "  1   0.0  0.0\r\n"
      "  2   1.5  0.0\r\n"
      "  3   3.0  0.0\r\n"
      "LÍNEAS\r\n"
      "  1   POLINOMIAL  1 2\r\n"
      "  2   POLINOMIAL  2 3\r\n"
      "MALLADO_LÍNEAS\r\n"
      "  1   2\r\n"
      "  2   2\r\n"
      "MATERIALES\r\n"
      "  1   YOUNG 2e8\r\n"
      "PROPIEDADES\r\n"
      "  1   0.01  1e-4\r\n"
      "ELEMENTOS_LÍNEAS\r\n"
      "  1   RÍGIDO  1   1\r\n"
      "  2   RÍGIDO  1   1\r\n"
      "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n"
      "  1   0   0.0  0.0  0.0\r\n"
      "CARGAS_GLOBALES_PUNTOS\r\n"
      "  3   1   0.0  -10.0  0.0\r\n";
  ASSERT_EQ(testing_support::ReadModel(fem, text, true), "");
  view.ViewWidth = view.ViewHeight = 1;  // S = 1: the hinge 0.01 from the tip
  fem.StateShown = 1;
  fem.DeformScale = 100;
  view.Flags = GraphFlags::Deform;
  Group({fem.Points[2].get(), fem.Points[1].get()}, {0, 1});
  view.DrawCouplings();
  const auto circles = Circles(view);
  ASSERT_EQ(circles.size(), 2u);
  EXPECT_NEAR(circles[0].X, 2.99, 1e-9);
  const double x = 2.99, deflection = -10 * x * x * (3 * 3.0 - x) / (6 * 2e4);
  EXPECT_NEAR(circles[1].Y, 100 * deflection, 1e-6);
  EXPECT_EQ(circles[1].Colour, (std::array<double, 3>{0.5, 0, 0}));
}

class Sections : public ::testing::Test {
 protected:
  Fem<double> fem{0};
  RecordingGraph view{&fem};

  // A bar from (0, 0) to (0, 3), two elements, section values A = 0.01 and I = 1e-4.
  void SetUp() override {
    const std::string text =
        "PUNTOS\r\n  1   0.0  0.0\r\n  2   0.0  3.0\r\n"
        "LÍNEAS\r\n  1   POLINOMIAL  1 2\r\n"
        "MALLADO_LÍNEAS\r\n  1   2\r\n"
        "MATERIALES\r\n  1   YOUNG 2e8\r\n"
        "PROPIEDADES\r\n  1   0.01  1e-4\r\n"
        "ELEMENTOS_LÍNEAS\r\n  1   RÍGIDO  1   1\r\n";
    ASSERT_EQ(testing_support::ReadModel(fem, text), "");
    fem.Mesh(nullptr);
    ASSERT_EQ(fem.Lines.at(0)->Elements.size(), 2u);
    view.Flags = GraphFlags::Sections;
    view.ViewCentre = {1, 2, 0};
  }
  PropertySet<double>& Set() { return *fem.Lines[0]->PropertySets.at(0); }
  // Per outline loop: the extents of its vertices in x and y.
  std::vector<std::array<double, 2>> LoopExtents() const {
    std::vector<std::array<double, 2>> extents;
    std::array<double, 4> box{};
    bool inside = false;
    for (const RecordedCall& call : view.Calls) {
      if (call.Name == "Begin" && call.Values.at(0) == GL_LINE_LOOP) {
        inside = true;
        box = {1e300, -1e300, 1e300, -1e300};
      } else if (call.Name == "End" && inside) {
        inside = false;
        extents.push_back({box[1] - box[0], box[3] - box[2]});
      } else if (call.Name == "Vertex" && inside) {
        box = {std::min(box[0], call.Values[0]), std::max(box[1], call.Values[0]), std::min(box[2], call.Values[1]),
               std::max(box[3], call.Values[1])};
      }
    }
    return extents;
  }
  // The area the fill's triangles cover.
  double FilledArea() const {
    double area = 0;
    std::vector<std::array<double, 2>> corners;
    GLenum mode = 0;
    for (const RecordedCall& call : view.Calls) {
      if (call.Name == "Begin") {
        mode = static_cast<GLenum>(call.Values.at(0));
        corners.clear();
      } else if (call.Name == "Vertex" && call.Colour == std::array<double, 3>{0.7, 0.7, 0.7}) {
        corners.push_back({call.Values[0], call.Values[1]});
      } else if (call.Name == "End" && mode != GL_LINE_LOOP) {
        const auto triangle = [&](std::size_t i, std::size_t j, std::size_t k) {
          area += std::fabs((corners[j][0] - corners[i][0]) * (corners[k][1] - corners[i][1]) -
                            (corners[k][0] - corners[i][0]) * (corners[j][1] - corners[i][1])) / 2;
        };
        for (std::size_t k = 2; k < corners.size(); ++k) {
          if (mode == GL_TRIANGLES && k % 3 == 2) triangle(k - 2, k - 1, k);
          if (mode == GL_TRIANGLE_FAN) triangle(0, k - 1, k);
          if (mode == GL_TRIANGLE_STRIP) triangle(k - 2, k - 1, k);
        }
      }
    }
    return area;
  }
};

// A RECTANGULAR section: width A / h and height h = sqrt(12 I / A), times the section factor,
// centred on the bar's middle and turned with the bar.
TEST_F(Sections, RectangleAtTheMiddleToScaleAndTurnedWithTheBar) {
  Set().Name = "RECTANGULAR";
  const double h = std::sqrt(12 * 1e-4 / 0.01), b = 0.01 / h;
  for (const double factor : {1.0, 4.0}) {
    SCOPED_TRACE(factor);
    view.SectionFactor = factor;
    view.Clear();
    view.DrawSections();
    const auto loops = LoopExtents();
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_NEAR(loops[0][0], factor * b, 1e-9);
    EXPECT_NEAR(loops[0][1], factor * h, 1e-9);
    EXPECT_NEAR(FilledArea(), factor * factor * 0.01, 1e-9);
    const auto translations = view.Find("Translate");
    ASSERT_EQ(translations.size(), 2u);
    EXPECT_NEAR(translations[0]->Values[0], 0, 1e-12);  // the bar's middle (0, 1.5)
    EXPECT_NEAR(translations[0]->Values[1], 1.5, 1e-12);
    const auto rotations = view.Find("Rotate");
    ASSERT_EQ(rotations.size(), 1u);
    EXPECT_NEAR(rotations[0]->Values[0], 90, 1e-9);
    EXPECT_EQ(rotations[0]->Values[3], 1);
    EXPECT_EQ(view.Count("PushView"), 0);
    EXPECT_EQ(view.Count("PushMatrix"), view.Count("PopMatrix"));
    EXPECT_EQ(view.Count("NewTess"), 1);
    EXPECT_EQ(view.Count("DeleteTess"), 1);
  }
}

TEST_F(Sections, VaryingSectionsAtTheQuarterPointsAndTheMiddle) {
  Set().Name = "RECTANGULAR";
  auto end = std::make_unique<PropertySet<double>>();
  end->Values = {0.02, 2e-4};
  fem.Lines[0]->PropertySets.push_back(end.get());
  fem.Properties.push_back(std::move(end));
  view.DrawSections();
  EXPECT_EQ(LoopExtents().size(), 3u);
  // Every section's first translation: onto the bar's axis at a quarter, half, three quarters.
  const auto translations = view.Find("Translate");
  ASSERT_EQ(translations.size(), 6u);
  const double expected[3] = {0.75, 1.5, 2.25};
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(translations[2 * k]->Values[0], 0, 1e-12);
    EXPECT_NEAR(translations[2 * k]->Values[1], expected[k], 1e-12);
  }
}

TEST_F(Sections, TubeIsTwoLoopsFilledAsARing) {
  Set().Name = "C40X2";
  view.DrawSections();
  const auto loops = LoopExtents();
  ASSERT_EQ(loops.size(), 2u);
  EXPECT_NEAR(loops[0][0], 0.04, 1e-9);
  EXPECT_NEAR(loops[1][0], 0.036, 1e-9);
  EXPECT_EQ(view.Count("TessBeginContour"), 2);
  // Polygons of 100 points: the ring's area within a fraction of a percent.
  const double ring = std::numbers::pi * (0.02 * 0.02 - 0.018 * 0.018);
  EXPECT_NEAR(FilledArea(), ring, 0.002 * ring);
}

TEST_F(Sections, NothingWithoutTheSectionsFlagOrWithoutElements) {
  Set().Name = "RECTANGULAR";
  view.Flags = 0;
  view.DrawSections();
  EXPECT_TRUE(view.Calls.empty());
  view.Flags = GraphFlags::Sections;
  fem.Lines[0]->Elements.clear();
  view.DrawSections();
  EXPECT_EQ(view.Count("Vertex"), 0);
  EXPECT_EQ(view.Count("PushMatrix"), view.Count("PopMatrix"));
}

// A contour the tessellator refuses (it crosses itself) raises a data error with no message, after
// the polygon was ended, the tessellator deleted and every matrix popped.
TEST_F(Sections, RefusedContourRaisesAfterCleaningUp) {
  Set().Name = "";  // an outline of no known shape stays as it is
  Set().SectionDrawing = {{0, 0}, {1, 1}, {1, 0}, {0, 1}};
  try {
    view.DrawSections();
    FAIL() << "no error";
  } catch (const Error<std::string>& error) {
    EXPECT_EQ(error.code, ErrorCodeData);
    EXPECT_EQ(error.message, "");
  }
  EXPECT_EQ(view.Count("TessEndPolygon"), 1);
  EXPECT_EQ(view.Count("DeleteTess"), 1);
  EXPECT_EQ(view.Count("PushMatrix"), 2);
  EXPECT_EQ(view.Count("PopMatrix"), 2);
  EXPECT_EQ(view.Names().back(), "PopMatrix");
}

}  // namespace
}  // namespace talu
