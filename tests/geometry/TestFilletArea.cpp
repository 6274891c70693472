#include <algorithm>
#include <cmath>

#include "ConstructionModel.h"
#include "PlaneAreaChecks.h"
#include "geometry/LineArc.h"

using namespace talu;
using talu::testing::ConstructionModel;

namespace {

using Coordinates = std::vector<double>;
using Numbers = std::vector<int>;

constexpr double Pi = 3.141592653589793;

// The corner piece a fillet of radius r cuts from a right angle.
double RightAngleCut(double r) { return r * r * (1 - Pi / 4); }

class AreaFillet : public ConstructionModel {
 protected:
  Area<double>* source = nullptr;

  // Area 1 is the w x h rectangle of points 1 to 4 (counter-clockwise from the origin) and lines
  // 1 to 4 (line i from point i); area 2 is the new, empty area.
  void Rectangle(double w, double h) {
    fem = std::make_unique<Fem<double>>(0);
    std::vector<Point<double>*> p{AddPoint(1, {0, 0}), AddPoint(2, {w, 0}), AddPoint(3, {w, h}), AddPoint(4, {0, h})};
    std::vector<Line<double>*> lines;
    for (int i = 0; i < 4; ++i) lines.push_back(AddLine(i + 1, {p[i], p[(i + 1) % 4]}));
    source = AddFreeArea(1, lines);
    AddNewArea();
  }
  void AddNewArea() {
    fem->Areas.push_back(std::make_unique<AreaFree<double>>(false));
    fem->Areas.back()->Number = 2;
  }
  std::string Fillet(const std::vector<int>& corners, double radius) {
    std::vector<Point<double>*> points;
    for (int number : corners) points.push_back(const_cast<Point<double>*>(PointNumbered(number)));
    return MessageOf([&] { fem->FilletArea(*source, points, radius); });
  }
  // The new area after the reader's contour check, with the checks every plane result must pass:
  // contour form, the enclosed area, no stray or doubled geometry.
  Area<double>& CheckedResult(double expectedArea) {
    EXPECT_EQ(fem->Areas.size(), 1u);
    Area<double>& result = *fem->Areas.back();
    EXPECT_EQ(result.Number, 2);
    result.CheckFreeContours();
    talu::testing::ExpectContourForm(result);
    EXPECT_NEAR(talu::testing::SignedArea(result), expectedArea, 1e-12);
    talu::testing::ExpectCleanGeometry(*fem);
    // Every line of the model bounds the area, and every point is on a line.
    EXPECT_EQ(result.Lines.size(), fem->Lines.size());
    for (const auto& point : fem->Points)
      EXPECT_TRUE(std::any_of(fem->Lines.begin(), fem->Lines.end(),
                              [&](const auto& line) {
                                return std::count(line->Points.begin(), line->Points.end(), point.get()) > 0;
                              }))
          << "point " << point->Number;
    return result;
  }
  // The line whose ends stand at a and b (within 1e-12), in either order.
  const Line<double>* LineThrough(const Coordinates& a, const Coordinates& b) const {
    auto at = [](const Point<double>* point, const Coordinates& place) {
      return Distance(point->Coordinates, place) < 1e-12;
    };
    for (const auto& line : fem->Lines) {
      const Point<double>* first = line->Points.front();
      const Point<double>* last = line->Points.back();
      if ((at(first, a) && at(last, b)) || (at(first, b) && at(last, a))) return line.get();
    }
    return nullptr;
  }
};

}  // namespace

// Each corner of an axis-parallel rectangle: tangent points at exactly r along both sides, the
// centre r off both; the corner point goes with the two sides it ended.
TEST_F(AreaFillet, RectangleCornerRounded) {
  const double w = 4, h = 2, r = 0.5;
  struct Case {
    int corner;
    Coordinates at, inwards;
  };
  for (const Case& c : {Case{1, {0, 0}, {1, 1}}, Case{2, {w, 0}, {-1, 1}}, Case{3, {w, h}, {-1, -1}},
                        Case{4, {0, h}, {1, -1}}}) {
    Rectangle(w, h);
    ASSERT_EQ(Fillet({c.corner}, r), "no error") << c.corner;
    const Coordinates centre{c.at[0] + r * c.inwards[0], c.at[1] + r * c.inwards[1]};
    const Coordinates onX{centre[0], c.at[1]}, onY{c.at[0], centre[1]};
    Area<double>& result = CheckedResult(w * h - RightAngleCut(r));
    EXPECT_EQ(PointNumbered(c.corner), nullptr);
    EXPECT_EQ(result.Lines.size(), 5u);
    const auto& arc = dynamic_cast<const LineArc<double>&>(*fem->Lines.back());
    EXPECT_EQ(arc.Points.at(1)->Coordinates, centre);
    EXPECT_NE(LineThrough(onX, onY), nullptr);
    EXPECT_DOUBLE_EQ(arc.SemiAxisX, r);
    EXPECT_DOUBLE_EQ(arc.EndAngle - arc.StartAngle, Pi / 2);
    // The shortened sides run from the tangent points to the neighbouring corners.
    const Coordinates xNeighbour{w - c.at[0], c.at[1]}, yNeighbour{c.at[0], h - c.at[1]};
    EXPECT_NE(LineThrough(onX, xNeighbour), nullptr) << c.corner;
    EXPECT_NE(LineThrough(onY, yNeighbour), nullptr) << c.corner;
    EXPECT_EQ(LineNumbered(c.corner), nullptr);
    EXPECT_EQ(LineNumbered(c.corner == 1 ? 4 : c.corner - 1), nullptr);
  }
}

// The second corner is rounded on the contour the first left, its side made for the first corner
// cut in turn.
TEST_F(AreaFillet, TwoCornersInOneCall) {
  Rectangle(4, 2);
  ASSERT_EQ(Fillet({2, 3}, 0.5), "no error");
  Area<double>& result = CheckedResult(8 - 2 * RightAngleCut(0.5));
  EXPECT_EQ(result.Lines.size(), 6u);
  EXPECT_NE(LineThrough({4, 0.5}, {4, 1.5}), nullptr);
  EXPECT_EQ(PointNumbered(2), nullptr);
  EXPECT_EQ(PointNumbered(3), nullptr);
  // A corner whose sides both end at the corners of a 1 x 1 square leaves no straight piece.
  Rectangle(1, 1);
  ASSERT_EQ(Fillet({1, 2, 3, 4}, 0.5), "no error");
  Area<double>& circle = CheckedResult(Pi / 4);
  EXPECT_EQ(circle.Lines.size(), 4u);
  for (const Line<double>* line : circle.Lines) EXPECT_EQ(line->Type, LineTypeArc);
}

TEST_F(AreaFillet, RadiusEqualToASideLeavesTheSideOut) {
  Rectangle(4, 2);
  ASSERT_EQ(Fillet({3}, 2), "no error");
  Area<double>& result = CheckedResult(8 - RightAngleCut(2));
  EXPECT_EQ(result.Lines.size(), 4u);
  EXPECT_EQ(LineNumbered(2), nullptr);
  // The arc starts at the corner below.
  EXPECT_EQ(fem->Lines.back()->Points.front()->Number, 2);
}

TEST_F(AreaFillet, ExistingPointsAndLinesAreReused) {
  Rectangle(4, 2);
  Point<double>* centre = AddPoint(10, {3.5, 1.5});
  Point<double>* tangent = AddPoint(11, {4, 1.5});
  Point<double>* middle = AddPoint(12, {4, 0.75});        // middle of the first side to be
  AddPoint(13, {1.75, 2});                                 // middle of the second side to be
  Line<double>* arcOfOld = AddArc(20, {tangent, centre, AddPoint(14, {3.5, 2})});
  arcOfOld->BoundaryMark = false;
  ASSERT_EQ(Fillet({3}, 0.5), "no error");
  const auto& lines = fem->Areas.back()->Lines;
  EXPECT_NE(std::find(lines.begin(), lines.end(), arcOfOld), lines.end());
  EXPECT_TRUE(arcOfOld->BoundaryMark);
  EXPECT_EQ(arcOfOld->Points.at(1), centre);
  // The first side passes through the point at its middle; the second does not.
  const Line<double>* first = LineThrough({4, 0}, {4, 1.5});
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Points, (std::vector<Point<double>*>{fem->Points[1].get(), middle, tangent}));
  const Line<double>* second = LineThrough({3.5, 2}, {0, 2});
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Points.size(), 2u);
}

TEST_F(AreaFillet, RefusedCorners) {
  auto expect = [&](const std::vector<int>& corners, double radius, const char* message) {
    const std::size_t points = fem->Points.size(), lines = fem->Lines.size();
    EXPECT_EQ(Fillet(corners, radius), message);
    // Nothing of the refused corner was changed.
    EXPECT_EQ(fem->Points.size(), points) << message;
    EXPECT_EQ(fem->Lines.size(), lines) << message;
    EXPECT_EQ(fem->Areas.size(), 2u) << message;
    EXPECT_TRUE(fem->Areas.back()->Lines.empty()) << message;
  };
  // A curved polynomial side.
  fem = std::make_unique<Fem<double>>(0);
  {
    Point<double>* a = AddPoint(1, {0, 0});
    Point<double>* b = AddPoint(2, {2, 0});
    Point<double>* c = AddPoint(3, {0, 2});
    Point<double>* bulge = AddPoint(5, {1.2, 1.2});
    source = AddFreeArea(1, {AddLine(1, {a, b}), AddLine(2, {b, bulge, c}), AddLine(3, {c, a})});
    AddNewArea();
  }
  expect({2}, 0.1,
         "Error en datos: Área radio de acuerdo [2] con línea que no es recta ni circunferencia [2] en punto [2] (no "
         "implementado)");
  // Corners that make no corner of two sides: an open chain ending at point 8 on a straight line
  // and at point 5 on an arc alone, and point 1 where four lines end.
  fem = std::make_unique<Fem<double>>(0);
  {
    Point<double>* o = AddPoint(1, {0, 0});
    Point<double>* a = AddPoint(2, {2, 0});
    Point<double>* b = AddPoint(3, {1, 1});
    Point<double>* c = AddPoint(4, {-2, 0});
    Point<double>* d = AddPoint(6, {-1, -1});
    Point<double>* centre = AddPoint(7, {3, 0});
    Point<double>* e = AddPoint(5, {3, 1});
    source = AddFreeArea(1, {AddArc(4, {e, centre, a}), AddLine(1, {a, b}), AddLine(2, {b, o}), AddLine(3, {o, c}),
                             AddLine(5, {c, d}), AddLine(6, {d, o}), AddLine(7, {o, AddPoint(8, {0, -3})})});
    AddNewArea();
  }
  expect({8}, 0.1, "Error en datos: Área radio de acuerdo [2] en el punto intermedio [8] de la línea [7]");
  expect({5}, 0.1, "Error en datos: Área radio de acuerdo [2] con punto [5] sin dos líneas [1]");
  expect({1}, 0.1, "Error en datos: Área radio de acuerdo [2] con punto [1] sin dos líneas [4]");
  // The two arcs of a lens.
  fem = std::make_unique<Fem<double>>(0);
  {
    Point<double>* low = AddPoint(1, {0, -1});
    Point<double>* high = AddPoint(2, {0, 1});
    source = AddFreeArea(1, {AddArc(1, {low, AddPoint(3, {-1, 0}), high}), AddArc(2, {high, AddPoint(4, {1, 0}), low})});
    AddNewArea();
  }
  expect({1}, 0.1,
         "Error en datos: Área radio de acuerdo [2] en dos circunferencias [1 y 2] en punto [1] (no implementado)");
  // Sides that continue each other; tangent points beyond a side.
  fem = std::make_unique<Fem<double>>(0);
  {
    std::vector<Point<double>*> p{AddPoint(1, {0, 0}), AddPoint(2, {1, 0}), AddPoint(3, {2, 0}), AddPoint(4, {2, 1}),
                                  AddPoint(5, {0, 1})};
    std::vector<Line<double>*> lines;
    for (int i = 0; i < 5; ++i) lines.push_back(AddLine(i + 1, {p[i], p[(i + 1) % 5]}));
    source = AddFreeArea(1, lines);
    AddNewArea();
  }
  expect({2}, 0.1, "Error en datos: Área [2] con radio de acuerdo innecesario en punto [2]");
  expect({3}, 1.00001, "Error en datos: Área radio de acuerdo [2] con radio demasiado grande en punto [3]");
  expect({4}, 1.5, "Error en datos: Área radio de acuerdo [2] con radio demasiado grande en punto [4]");
  Rectangle(4, 2);
  expect({1, 3}, 2.5, "Error en datos: Área radio de acuerdo [2] con radio demasiado grande en punto [1]");
  // The refusal of a later corner leaves the first one done: the source carries its rounding.
  EXPECT_EQ(Fillet({3, 2}, 1.5), "Error en datos: Área radio de acuerdo [2] con radio demasiado grande en punto [2]");
  EXPECT_EQ(PointNumbered(3), nullptr);
  EXPECT_EQ(source->Lines.size(), 5u);
  EXPECT_NE(LineThrough({4, 0}, {4, 0.5}), nullptr);
}

namespace {

// A 2 x (2 + depth) rectangle from (0, -depth) whose top right corner is cut by a concave quarter
// circle of radius 1 about (2, 2), from (2, 1) round to (1, 2); the corner at (2, 1), between the
// right side and the notch, rounded by r. The fillet circle lies outside the notch's circle.
struct NotchFillet {
  double r, depth;
  Coordinates Centre() const { return {2 - r, 2 - std::sqrt(1 + 2 * r)}; }
  Coordinates OnSide() const { return {2, Centre()[1]}; }
  Coordinates OnNotch() const { return {2 - r / (1 + r), 2 - std::sqrt(1 + 2 * r) / (1 + r)}; }
  // The rectangle less the quarter disc, less the piece between the side, the notch and the fillet:
  // the quadrilateral corner, tangent point, centre, tangent point, less the fillet's sector and the
  // notch's circular segment over the chord from the corner to its tangent point.
  double Area() const {
    const Coordinates c = Centre(), t1 = OnSide(), t2 = OnNotch(), p{2, 1};
    const double quad = ((p[0] * t2[1] - t2[0] * p[1]) + (t2[0] * c[1] - c[0] * t2[1]) + (c[0] * t1[1] - t1[0] * c[1]) +
                         (t1[0] * p[1] - p[0] * t1[1])) /
                        2;
    const double sector = r * r / 2 * std::atan2(t2[1] - c[1], t2[0] - c[0]);
    const double phi = std::acos(2 - t2[1]);  // at (2, 2), from (0, -1) to t2
    const double segment = (phi - std::sin(phi)) / 2;
    return 2 * (2 + depth) - Pi / 4 - (std::fabs(quad) - sector - segment);
  }
};

}  // namespace

TEST_F(AreaFillet, LineArcCornerOutsideTheArcsCircle) {
  const NotchFillet notch{0.5, 0};
  fem = std::make_unique<Fem<double>>(0);
  std::vector<Point<double>*> p{AddPoint(1, {0, 0}), AddPoint(2, {2, 0}), AddPoint(3, {2, 1}), AddPoint(4, {1, 2}),
                                AddPoint(5, {0, 2})};
  Point<double>* centre = AddPoint(6, {2, 2});
  source = AddFreeArea(1, {AddLine(1, {p[0], p[1]}), AddLine(2, {p[1], p[2]}), AddArc(3, {p[3], centre, p[2]}),
                           AddLine(4, {p[3], p[4]}), AddLine(5, {p[4], p[0]})});
  AddNewArea();
  ASSERT_EQ(Fillet({3}, notch.r), "no error");
  CheckedResult(notch.Area());
  const auto& arc = dynamic_cast<const LineArc<double>&>(*fem->Lines.back());
  const Coordinates& c = arc.Points.at(1)->Coordinates;
  EXPECT_NEAR(Distance(c, notch.Centre()), 0, 1e-12);
  // r from the side, R + r from the notch's centre; the tangent point on the notch on the way there.
  EXPECT_NEAR(2 - c[0], notch.r, 1e-12);
  EXPECT_NEAR(Distance(c, centre->Coordinates), 1 + notch.r, 1e-12);
  EXPECT_NE(LineThrough({2, 0}, notch.OnSide()), nullptr);
  const Line<double>* rest = nullptr;
  for (const auto& line : fem->Lines)
    if (line->Type == LineTypeArc && line->Points.at(1) == centre) rest = line.get();
  ASSERT_NE(rest, nullptr);
  EXPECT_EQ(rest->Points.front(), p[3]);
  EXPECT_NEAR(Distance(rest->Points.back()->Coordinates, notch.OnNotch()), 0, 1e-12);
}

// The notch in two arcs meeting at 225 degrees: a large fillet reaches past the first onto the
// second, which is cut; the first arc and the point where the two met go.
TEST_F(AreaFillet, ContinuingArcTakesTheTangentPoint) {
  const NotchFillet notch{3, 3};
  fem = std::make_unique<Fem<double>>(0);
  const double s = std::sqrt(0.5);
  std::vector<Point<double>*> p{AddPoint(1, {0, -3}), AddPoint(2, {2, -3}), AddPoint(3, {2, 1}), AddPoint(4, {1, 2}),
                                AddPoint(5, {0, 2})};
  Point<double>* centre = AddPoint(6, {2, 2});
  Point<double>* joint = AddPoint(7, {2 - s, 2 - s});
  source = AddFreeArea(1, {AddLine(1, {p[0], p[1]}), AddLine(2, {p[1], p[2]}), AddArc(3, {joint, centre, p[2]}),
                           AddArc(6, {p[3], centre, joint}), AddLine(4, {p[3], p[4]}), AddLine(5, {p[4], p[0]})});
  AddNewArea();
  ASSERT_EQ(Fillet({3}, notch.r), "no error");
  CheckedResult(notch.Area());
  EXPECT_EQ(LineNumbered(3), nullptr);
  EXPECT_EQ(LineNumbered(6), nullptr);
  EXPECT_EQ(PointNumbered(7), nullptr);
  const auto& arc = dynamic_cast<const LineArc<double>&>(*fem->Lines.back());
  EXPECT_NEAR(Distance(arc.Points.at(1)->Coordinates, notch.Centre()), 0, 1e-12);
}

// A straight side that runs into the arc's circle would need the rounding inside that circle:
// refused, never built with the outside construction nor with a NaN.
TEST_F(AreaFillet, InnerLineArcCornerIsRefused) {
  fem = std::make_unique<Fem<double>>(0);
  Point<double>* o = AddPoint(1, {0, 0});
  Point<double>* a = AddPoint(2, {1, 0});
  Point<double>* b = AddPoint(3, {0, 1});
  source = AddFreeArea(1, {AddLine(1, {o, a}), AddArc(2, {a, o, b}), AddLine(3, {b, o})});
  AddNewArea();
  for (int corner : {2, 3})
    for (double r : {0.1, 0.4, 2.0}) {
      EXPECT_EQ(Fillet({corner}, r), "Error en datos: Área radio de acuerdo [2] con radio demasiado grande en punto [" +
                                         std::to_string(corner) + "]");
      EXPECT_EQ(fem->Points.size(), 3u);
      for (const auto& point : fem->Points)
        for (double x : point->Coordinates) EXPECT_TRUE(std::isfinite(x));
    }
}
