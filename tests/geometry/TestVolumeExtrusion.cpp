#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BlockModel.h"
#include "LineTestSupport.h"
#include "geometry/Area.h"
#include "geometry/AreaMapped.h"
#include "geometry/LineArc.h"
#include "geometry/LinePolynomial.h"
#include "geometry/LineSpline.h"
#include "geometry/VolumeMapped.h"
#include "model/Fem.h"

namespace talu {
namespace {

using testing_support::MessageOf;
using Coordinates = std::vector<double>;

// A path whose normals are scaled, as if they were not unit vectors.
class ScaledNormalLine : public LinePolynomial<double> {
 public:
  explicit ScaledNormalLine(double factor) : factor_(factor) {}
  void ComputeNormal(double x, std::vector<double>& out) const override {
    LinePolynomial<double>::ComputeNormal(x, out);
    for (double& value : out) value *= factor_;
  }

 private:
  double factor_;
};

struct ExtrusionModel {
  Fem<double> fem{0};

  Point<double>* P(const Coordinates& at) { return fem.FindPoint(at, 1, 1e-9, true); }
  Line<double>* L(std::vector<Point<double>*> points) { return fem.FindLine(points, true); }
  template <class Kind>
  Line<double>* Curve(std::vector<Point<double>*> points, std::unique_ptr<Kind> line = std::make_unique<Kind>()) {
    line->Number = static_cast<int>(fem.Lines.size()) + 1;
    line->Points = std::move(points);
    line->PrepareGeometry(fem.NegligibleLength());
    fem.Lines.push_back(std::move(line));
    return fem.Lines.back().get();
  }
  // The mapped area through the corners, as a closed chain of straight lines.
  Area<double>* Base(const std::vector<Coordinates>& corners) {
    std::vector<Line<double>*> lines;
    for (std::size_t i = 0; i < corners.size(); ++i)
      lines.push_back(L({P(corners[i]), P(corners[(i + 1) % corners.size()])}));
    return fem.FindArea(lines, true);
  }
  // As the geometry reader calls the extrusion: a new volume with the base first, the base's
  // flag toggled and the base prepared.
  VolumeMapped<double>& Extrude(int number, Area<double>& base, Line<double>& path) {
    fem.Volumes.push_back(std::make_unique<VolumeMapped<double>>());
    auto& volume = static_cast<VolumeMapped<double>&>(*fem.Volumes.back());
    volume.Number = number;
    volume.Areas.push_back(&base);
    base.OnContour = !base.OnContour;
    base.PrepareGeometry(0);
    if (path.Type != LineTypePolynomial) base.PolynomialLines = false;
    fem.CreateVolumeExtrusionAlongLine(base, path);
    return volume;
  }
  const Point<double>* PointNumbered(int number) const {
    for (const auto& point : fem.Points)
      if (point->Number == number) return point.get();
    return nullptr;
  }
  const Line<double>* LineNumbered(int number) const {
    for (const auto& line : fem.Lines)
      if (line->Number == number) return line.get();
    return nullptr;
  }
  std::array<std::size_t, 3> Counts() const { return {fem.Points.size(), fem.Lines.size(), fem.Areas.size()}; }
};

void ExpectAt(const Point<double>* point, const Coordinates& at, double tolerance = 1e-12) {
  ASSERT_NE(point, nullptr);
  ASSERT_EQ(point->Coordinates.size(), at.size());
  for (std::size_t c = 0; c < at.size(); ++c)
    EXPECT_NEAR(point->Coordinates[c], at[c], tolerance) << "coordinate " << c << " of point " << point->Number;
}

void ExpectLineThrough(const Line<double>* line, const std::vector<Coordinates>& points, double tolerance = 1e-12) {
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(line->Points.size(), points.size()) << "line " << line->Number;
  for (std::size_t i = 0; i < points.size(); ++i) ExpectAt(line->Points[i], points[i], tolerance);
}

const std::vector<Coordinates> kSquare = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

// A straight path from corner (0, 0, 0) to (0, 0, 2), drawn either way, gives the prism; the
// entities are numbered in the order they are made.
TEST(VolumeExtrusion, SquareAlongAStraightPathGivesABlock) {
  for (bool towardsTheArea : {false, true}) {
    ExtrusionModel model;
    Area<double>* base = model.Base(kSquare);
    Point<double>* a = model.P({0, 0, 0});
    Point<double>* far = model.P({0, 0, 2});
    Line<double>* path = towardsTheArea ? model.L({far, a}) : model.L({a, far});
    VolumeMapped<double>& volume = model.Extrude(7, *base, *path);

    EXPECT_EQ(model.Counts(), (std::array<std::size_t, 3>{8, 12, 6})) << towardsTheArea;
    // Carried corners and lateral edges corner by corner, then the top lines.
    const std::vector<Coordinates> tops = {{1, 0, 2}, {1, 1, 2}, {0, 1, 2}};
    for (int k = 0; k < 3; ++k) {
      ExpectAt(model.PointNumbered(6 + k), tops[k]);
      std::vector<Coordinates> edge = {kSquare[k + 1], tops[k]};
      if (towardsTheArea) std::swap(edge[0], edge[1]);
      ExpectLineThrough(model.LineNumbered(6 + k), edge);
    }
    const std::vector<Coordinates> top = {{0, 0, 2}, {1, 0, 2}, {1, 1, 2}, {0, 1, 2}};
    for (int m = 0; m < 4; ++m) ExpectLineThrough(model.LineNumbered(9 + m), {top[m], top[(m + 1) % 4]});

    // Made base, sides in base-line order, top, each side through its base line; the mapped
    // volume then lists them in its face order.
    const auto& areas = model.fem.Areas;
    for (int m = 0; m < 4; ++m) {
      const auto& lines = areas[1 + m]->Lines;
      EXPECT_NE(std::find(lines.begin(), lines.end(), base->Lines[m]), lines.end()) << m;
    }
    EXPECT_EQ(volume.Areas, (std::vector<Area<double>*>{base, areas[1].get(), areas[4].get(), areas[3].get(),
                                                        areas[2].get(), areas[5].get()}));
    for (const Area<double>* area : volume.Areas) EXPECT_TRUE(area->OnContour) << area->Number;
    // The volume was prepared: a hexahedron with its faces turned outwards.
    testing_support::ExpectHexahedron(volume);
    testing_support::ExpectFacesOutward(volume);
    std::vector<double> centre;
    volume.ComputePosition(0, 0, 0, centre);
    EXPECT_NEAR(centre[0], 0.5, 1e-12);
    EXPECT_NEAR(centre[1], 0.5, 1e-12);
    EXPECT_NEAR(centre[2], 1.0, 1e-12);
  }
}

// Five areas cannot make a mapped hexahedron: they are all made, and the volume's check refuses.
TEST(VolumeExtrusion, TriangleGivesFiveAreasThatTheMappedVolumeRefuses) {
  ExtrusionModel model;
  Area<double>* base = model.Base({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  Line<double>* path = model.L({model.P({0, 0, 0}), model.P({0, 0, 1})});
  EXPECT_EQ(MessageOf([&] { model.Extrude(7, *base, *path); }),
            "Error en datos: Volumen mapeado [7] con contorno discontinuo");
  const Volume<double>& volume = *model.fem.Volumes.back();
  ASSERT_EQ(volume.Areas.size(), 5u);
  EXPECT_EQ(volume.Areas[0], base);
  for (int f = 1; f < 5; ++f) EXPECT_EQ(volume.Areas[f], model.fem.Areas[f].get());
  EXPECT_EQ(volume.Areas[4]->Lines.size(), 3u);
  EXPECT_EQ(model.Counts(), (std::array<std::size_t, 3>{6, 9, 5}));
}

TEST(VolumeExtrusion, RefusesAPathThatCannotCarryTheArea) {
  struct Case {
    const char* name;
    Line<double>* (*path)(ExtrusionModel&);
    const char* message;
  };
  const Case cases[] = {
      {"a line of the area", [](ExtrusionModel& m) { return m.fem.Areas[0]->Lines[1]; },
       "Error en datos: Volumen extrusión [7] con línea [2] incluida en el área"},
      {"apart from the area",
       [](ExtrusionModel& m) {
         return m.L({m.P({5, 5, 5}), m.P({5, 5, 6})});
       },
       "Error en datos: Volumen extrusión [7] con línea no válida [5]"},
      {"from the middle of a side",
       [](ExtrusionModel& m) {
         return m.L({m.P({0.5, 0, 0}), m.P({0.5, 0, 1})});
       },
       "Error en datos: Volumen extrusión [7] con línea no válida [5]"},
      {"closed, from a corner",
       [](ExtrusionModel& m) {
         Point<double>* a = m.P({0, 0, 0});
         return m.Curve<LineSpline<double>>({a, m.P({0, -1, 1}), m.P({0, 1, 1}), a});
       },
       "Error en datos: Volumen extrusión [7] con línea no válida [5]"},
  };
  for (const Case& c : cases) {
    ExtrusionModel model;
    Area<double>* base = model.Base(kSquare);
    Line<double>* path = c.path(model);
    const auto counts = model.Counts();
    EXPECT_EQ(MessageOf([&] { model.Extrude(7, *base, *path); }), c.message) << c.name;
    EXPECT_EQ(model.Counts(), counts) << c.name;
    EXPECT_EQ(model.fem.Volumes.back()->Areas.size(), 1u) << c.name;
  }
}

// An arc or a spline path is copied to every corner by translation.
TEST(VolumeExtrusion, ArcAndSplinePathsGiveTranslatedCopies) {
  struct Case {
    const char* name;
    int type;
    std::vector<Coordinates> path;
  };
  const Case cases[] = {
      {"arc", LineTypeArc, {{0, 0, 0}, {-2, 0, 0}, {-2, 0, 2}}},
      {"spline", LineTypeSpline, {{0, 0, 0}, {-0.5, 0, 1}, {0, 0.25, 2}, {0.5, 0, 3}}},
      {"spline of three points", LineTypeSpline, {{0, 0, 0}, {-0.5, 0, 1}, {0, 0.25, 2}}},
  };
  for (const Case& c : cases) {
    ExtrusionModel model;
    Area<double>* base = model.Base(kSquare);
    std::vector<Point<double>*> points;
    for (const Coordinates& at : c.path) points.push_back(model.P(at));
    Line<double>* path =
        c.type == LineTypeArc ? model.Curve<LineArc<double>>(points) : model.Curve<LineSpline<double>>(points);
    VolumeMapped<double>& volume = model.Extrude(7, *base, *path);
    ASSERT_EQ(volume.Areas.size(), 6u) << c.name;
    for (int corner = 1; corner < 4; ++corner) {
      // The lateral edge from the corner: the line of the path's kind that starts there.
      const Line<double>* lateral = nullptr;
      for (const auto& line : model.fem.Lines)
        if (line.get() != path && line->Type == c.type && line->Points.front() == base->Lines[corner]->Points.front())
          lateral = line.get();
      ASSERT_NE(lateral, nullptr) << c.name << " corner " << corner;
      std::vector<Coordinates> expected;
      for (const Coordinates& at : c.path) {
        Coordinates shifted(3);
        for (int k = 0; k < 3; ++k) shifted[k] = kSquare[corner][k] + at[k];
        expected.push_back(shifted);
      }
      ExpectLineThrough(lateral, expected);
    }
    testing_support::ExpectHexahedron(volume);
  }
}

// The base stands square to a parabola that turns from +z to +x: the section turns with the
// tangent, by 45 degrees at the middle point and 90 degrees at the far end, about the y axis.
struct BentPathCase {
  std::vector<Coordinates> base = {{0, 0, 0}, {0, 1, 0}, {-1, 1, 0}, {-1, 0, 0}};
  std::vector<Coordinates> path = {{0, 0, 0}, {0.25, 0, 0.75}, {1, 0, 1}};

  // The corner offset o turned by angle about +y and placed at the path point.
  static Coordinates Turned(const Coordinates& offset, double angle, const Coordinates& at) {
    return {at[0] + offset[0] * std::cos(angle) + offset[2] * std::sin(angle), at[1] + offset[1],
            at[2] - offset[0] * std::sin(angle) + offset[2] * std::cos(angle)};
  }

  // Each lateral edge runs in the path's direction, reversed for a path drawn towards the area.
  void ExpectTurnedSection(const ExtrusionModel& model, const Line<double>& pathLine,
                           bool towardsTheArea = false) const {
    const double quarter = std::acos(0.0);
    for (int corner = 1; corner < 4; ++corner) {
      const Point<double>* start = model.fem.Areas[0]->Lines[corner]->Points.front();
      const Line<double>* lateral = nullptr;
      for (const auto& line : model.fem.Lines)
        if (line.get() != &pathLine && line->Points.size() == 3 &&
            (towardsTheArea ? line->Points.back() : line->Points.front()) == start)
          lateral = line.get();
      ASSERT_NE(lateral, nullptr) << corner;
      const Coordinates& o = base[corner];
      std::vector<Coordinates> expected{o, Turned(o, quarter / 2, path[1]), Turned(o, quarter, path[2])};
      if (towardsTheArea) std::reverse(expected.begin(), expected.end());
      ExpectLineThrough(lateral, expected, 1e-12);
    }
  }
};

TEST(VolumeExtrusion, BentPolynomialPathTurnsTheSection) {
  const BentPathCase bend;
  for (bool towardsTheArea : {false, true}) {
    ExtrusionModel model;
    Area<double>* base = model.Base(bend.base);
    std::vector<Point<double>*> points{model.P(bend.path[0]), model.P(bend.path[1]), model.P(bend.path[2])};
    if (towardsTheArea) std::reverse(points.begin(), points.end());
    Line<double>* path = model.L(points);
    VolumeMapped<double>& volume = model.Extrude(7, *base, *path);
    bend.ExpectTurnedSection(model, *path, towardsTheArea);
    for (const auto& point : model.fem.Points)
      for (double x : point->Coordinates) EXPECT_TRUE(std::isfinite(x));
    testing_support::ExpectHexahedron(volume);
  }
}

// Normals a rounding longer than unit length turn the section as unit ones do; normals plainly longer give
// no turning angle and refuse the path before anything is made.
TEST(VolumeExtrusion, TurningAngleOfNormalsOffUnitLength) {
  const BentPathCase bend;
  for (double factor : {1 + 2e-13, 1.5}) {
    ExtrusionModel model;
    Area<double>* base = model.Base(bend.base);
    std::vector<Point<double>*> points;
    for (const Coordinates& at : bend.path) points.push_back(model.P(at));
    Line<double>* path = model.Curve(points, std::make_unique<ScaledNormalLine>(factor));
    const auto counts = model.Counts();
    const std::string message = MessageOf([&] { model.Extrude(7, *base, *path); });
    if (factor > 1.1) {
      EXPECT_EQ(message, "Error en datos: Volumen extrusión [7] con línea no válida [5]");
      EXPECT_EQ(model.Counts(), counts);
    } else {
      EXPECT_EQ(message, "no error") << factor;
      bend.ExpectTurnedSection(model, *path);
    }
  }
}

TEST(VolumeExtrusion, NearlyStraightThreePointPathOnlyTranslates) {
  const double e = 0.00045;  // |u x v| = 2e / (1 + e^2), just under 0.001
  ExtrusionModel model;
  Area<double>* base = model.Base(kSquare);
  std::vector<Point<double>*> points{model.P({0, 0, 0}), model.P({e, 0, 1}), model.P({0, 0, 2})};
  Line<double>* path = model.Curve<LinePolynomial<double>>(points);
  model.Extrude(7, *base, *path);
  ExpectLineThrough(model.LineNumbered(6), {{1, 0, 0}, {1 + e, 0, 1}, {1, 0, 2}});
  ExpectLineThrough(model.LineNumbered(8), {{0, 1, 0}, {e, 1, 1}, {0, 1, 2}});
}

// Points near a carried position, lines through the same points and middle points already in the
// model are taken in.
TEST(VolumeExtrusion, ReusesWhatTheModelHolds) {
  ExtrusionModel model;
  Area<double>* base = model.Base(kSquare);
  Line<double>* path = model.L({model.P({0, 0, 0}), model.P({0, 0, 2})});
  Point<double>* near = model.P({1 + 1e-7, 0, 2 - 1e-7});  // within 1e-6 of the path's length 2
  Line<double>* existing = model.L({model.P({0, 1, 2}), model.P({0, 1, 0})});
  Point<double>* middle = model.P({0.5, 1, 2});    // the middle of the top line through (1,1,2), (0,1,2)
  Point<double>* sideMiddle = model.P({1, 1, 1});  // the middle of the lateral edge from (1,1,0)
  VolumeMapped<double>& volume = model.Extrude(7, *base, *path);

  auto lateralFrom = [&](const Coordinates& at) -> const Line<double>* {
    for (const auto& line : model.fem.Lines)
      if (line->Points.front()->Coordinates == at && line->Points.back()->Coordinates[2] > 1.5) return line.get();
    return nullptr;
  };
  ASSERT_NE(lateralFrom({1, 0, 0}), nullptr);
  EXPECT_EQ(lateralFrom({1, 0, 0})->Points.back(), near);
  const auto& lastSide = model.fem.Areas[4]->Lines;  // through the base line from (0,1,0)
  EXPECT_EQ(std::count(lastSide.begin(), lastSide.end(), existing), 1);
  const Line<double>* throughMiddle = lateralFrom({1, 1, 0});
  ASSERT_NE(throughMiddle, nullptr);
  ASSERT_EQ(throughMiddle->Points.size(), 3u);
  EXPECT_EQ(throughMiddle->Points[1], sideMiddle);
  bool topThroughMiddle = false;
  for (const Line<double>* line : volume.Areas[5]->Lines)
    topThroughMiddle = topThroughMiddle || (line->Points.size() == 3 && line->Points[1] == middle);
  EXPECT_TRUE(topThroughMiddle);
}

TEST(VolumeExtrusion, SecondExtrusionOfTheSameAreaSharesEverything) {
  ExtrusionModel model;
  Area<double>* base = model.Base(kSquare);
  Line<double>* path = model.L({model.P({0, 0, 0}), model.P({0, 0, 2})});
  VolumeMapped<double>& first = model.Extrude(7, *base, *path);
  const auto counts = model.Counts();
  VolumeMapped<double>& second = model.Extrude(8, *base, *path);
  EXPECT_EQ(model.Counts(), counts);
  EXPECT_EQ(second.Areas, first.Areas);
  for (const Area<double>* area : second.Areas) EXPECT_FALSE(area->OnContour) << area->Number;
}

}  // namespace
}  // namespace talu
