/*
 * Builds small plane models, cuts the lines of overlapping areas where they cross, and checks the
 * pieces, the points and the counts left behind. SplitLine is the single step: it appends the two
 * pieces to one area and leaves the cut line where it is. SplitIntersectingLines works on a list
 * of areas, compares lines of different areas and takes the cut lines out of the model. Both
 * return true when a line could not be cut, so false follows a successful cut as well as a search
 * that found nothing. A cut shifts indices, so lines to be checked later are picked out
 * beforehand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "PlaneModelSupport.h"
#include "geometry/LineArc.h"
#include "base/Error.h"

namespace {

using talu::Area;
using talu::Line;
using talu::Point;
using talu::testing::PlaneModel;
using talu::testing::PlaneModelOf;

constexpr double Pi = PlaneModel::Pi;

// Compares addresses, not shapes: an equal line made a second time would not count as held.
bool Holds(const Area<double>& area, const Line<double>* line) {
  return std::find(area.Lines.begin(), area.Lines.end(), line) != area.Lines.end();
}

// The line's points stand at these places, first to last.
void ExpectPlaces(const Line<double>& line, const std::vector<std::vector<double>>& places) {
  // The sizes must agree before the loop below indexes the points. A failed ASSERT leaves just
  // this helper, and the calling test goes on.
  ASSERT_EQ(line.Points.size(), places.size()) << "line " << line.Number;
  for (std::size_t i = 0; i < places.size(); ++i)
    for (std::size_t c = 0; c < 2; ++c)
      EXPECT_NEAR(line.Points[i]->Coordinates[c], places[i][c], 1e-12) << "line " << line.Number << ", point " << i;
}

// After a splitting no two lines of different areas cross inside either of them: every crossing
// that remains is a point both lines end at.
void ExpectNoCrossingInside(PlaneModel& model) {
  // Brute force over each pair of areas and each pair of their lines, independent of the search
  // under test, so a pair which that search wrongly passes over still shows up here.
  const auto areas = model.AllAreas();
  for (std::size_t k = 0; k < areas.size(); ++k)
    for (std::size_t j = k + 1; j < areas.size(); ++j)
      for (const Line<double>* a : areas[k]->Lines)
        for (const Line<double>* b : areas[j]->Lines) {
          // Two areas may share one line, and a line compared with itself has no crossing to
          // judge.
          if (a == b) continue;
          std::vector<double> crossing(2);
          if (!model.fem.IntersectLines(*a, *b, crossing)) continue;
          // The longer of the two lines sets the scale of the point look-up. The look-up must not
          // create, or a crossing without a model point would get one here and pass unnoticed.
          const double size = std::max(a->ComputeLength(1), b->ComputeLength(1));
          Point<double>* point = model.fem.FindPoint(crossing, size, 1e-6, false);
          ASSERT_NE(point, nullptr) << "lines " << a->Number << " and " << b->Number << " cross at (" << crossing[0]
                                    << ", " << crossing[1] << ")";
          // The first and last points are the ends for each type of line. An arc stores start,
          // centre, end, so its middle entry is the centre, which is accepted as well.
          auto endsAt = [&](const Line<double>* line) {
            return line->Points.front() == point || line->Points.back() == point ||
                   (line->Type == talu::LineTypeArc && line->Points[1] == point);
          };
          EXPECT_TRUE(endsAt(a) && endsAt(b)) << "lines " << a->Number << " and " << b->Number << " meet inside at ("
                                              << crossing[0] << ", " << crossing[1] << ")";
        }
}

TEST(SplitLines, NothingToCut) {
  {
    // The two diagonals cross at (1, 0.5), but both belong to the one area. The counts show that
    // no point was made there: 4 sides and 2 diagonals, all on the 4 corners.
    PlaneModel model;  // fewer than two areas
    model.Rectangle(0, 0, 2, 1);
    const Line<double>* diagonal = model.Segment(0, 0, 2, 1);
    model.fem.Areas[0]->Lines.push_back(model.Segment(0, 1, 2, 0));
    model.fem.Areas[0]->Lines.push_back(const_cast<Line<double>*>(diagonal));
    EXPECT_FALSE(model.fem.SplitIntersectingLines(model.AllAreas())) << "lines of one area are never tested";
    EXPECT_FALSE(model.fem.SplitIntersectingLines({}));
    EXPECT_EQ(model.fem.Lines.size(), 6u);
    EXPECT_EQ(model.fem.Points.size(), 4u);
  }
  {
    PlaneModel model;  // a shared side, lines and arcs that meet at common ends only
    model.Rectangle(0, 0, 1, 1);
    model.Rectangle(1, 0, 2, 1);
    Point<double>* corner = model.fem.Points[2].get();  // (1, 1)
    model.Free({model.Polyline({corner, model.P(1.5, 2)}), model.Arc(model.P(1.5, 2), model.P(1, 2), model.P(0.5, 2)),
                model.Polyline({model.P(0.5, 2), corner})});
    // Two rectangles with one side in common have 7 lines, and the open figure on the corner adds
    // 3. A different count would mean that the common side was made twice and the case no longer
    // tests sharing.
    ASSERT_EQ(model.fem.Lines.size(), 10u);
    const auto lines = model.fem.Lines.size();
    const auto points = model.fem.Points.size();
    EXPECT_FALSE(model.fem.SplitIntersectingLines(model.AllAreas()));
    EXPECT_EQ(model.fem.Lines.size(), lines);
    EXPECT_EQ(model.fem.Points.size(), points);
    for (const auto& area : model.fem.Areas) EXPECT_EQ(area->Lines.size(), area.get() == model.fem.Areas[2].get() ? 3u : 4u);
  }
  {
    PlaneModel model;  // a shared arc is tested against itself and gives no crossing
    // The upper half circle runs from (1, 0) to (-1, 0). The base and the lower half meet it at
    // those two points, which are ends of all three lines.
    Line<double>* arc = model.Arc(0, 0, 1, 0, Pi);
    Line<double>* base = model.Segment(-1, 0, 1, 0);
    Line<double>* below = model.Arc(0, 0, 1, Pi, 2 * Pi);
    model.Free({arc, base});
    model.Free({arc, below});
    EXPECT_FALSE(model.fem.SplitIntersectingLines(model.AllAreas()));
    EXPECT_EQ(model.fem.Lines.size(), 3u);
  }
}

TEST(SplitLines, SecondPassChangesNothing) {
  PlaneModel model;
  model.Rectangle(0, 0, 2, 2);
  model.Rectangle(1, 1, 3, 3);
  // The squares cross at (1, 2) and (2, 1), so a first pass would cut four sides. With SecondPass
  // set, both the search and the single cut leave the model as it is and report no trouble.
  model.fem.SecondPass = 1;
  EXPECT_FALSE(model.fem.SplitIntersectingLines(model.AllAreas()));
  EXPECT_FALSE(model.fem.SplitLine(*model.fem.Areas[0], *model.fem.Lines[0], model.fem.Points[5].get()));
  EXPECT_EQ(model.fem.Lines.size(), 8u);
  EXPECT_EQ(model.fem.Points.size(), 8u);
  EXPECT_EQ(model.fem.Areas[0]->Lines.size(), 4u);
}

TEST(SplitLines, TJunctionCutsOnlyTheLineThePointFallsInside) {
  // The apex of the triangle lies just below the rectangle's top side, within the tolerance.
  PlaneModel model;
  model.Rectangle(0, 0, 2, 1);
  Line<double>* top = model.fem.Lines[2].get();
  Point<double>* apex = model.P(1, 1 - 1e-8);
  model.Free({model.Polyline({apex, model.P(2, 3)}), model.Segment(2, 3, 0, 3), model.Polyline({model.P(0, 3), apex})});
  const auto points = model.fem.Points.size();
  // Read before the cut, because the side then leaves the model and its pointer serves for
  // identity checks alone.
  const bool topNormalLeft = top->NormalLeft;
  EXPECT_FALSE(model.fem.SplitIntersectingLines(model.AllAreas()));
  EXPECT_EQ(model.fem.Points.size(), points) << "the crossing is the apex itself";
  EXPECT_FALSE(model.HoldsLine(top));
  const Area<double>& rectangle = *model.fem.Areas[0];
  const Area<double>& triangle = *model.fem.Areas[1];
  ASSERT_EQ(rectangle.Lines.size(), 5u);
  // The three untouched sides move up to places 0 to 2 and the pieces follow at 3 and 4, in the
  // direction of the old side from (2, 1) to (0, 1). They meet at the apex itself, not at its
  // projection on y = 1.
  ExpectPlaces(*rectangle.Lines[3], {{2, 1}, {1, 1 - 1e-8}});
  ExpectPlaces(*rectangle.Lines[4], {{1, 1 - 1e-8}, {0, 1}});
  EXPECT_EQ(triangle.Lines.size(), 3u);
  for (const Line<double>* piece : {rectangle.Lines[3], rectangle.Lines[4]}) {
    EXPECT_EQ(piece->NormalLeft, topNormalLeft);
    EXPECT_TRUE(piece->BoundaryMark);
    EXPECT_EQ(piece->ElementKind, 0);
    EXPECT_EQ(piece->Divisions, Line<double>::UnsetNumber);
    EXPECT_EQ(piece->Type, talu::LineTypePolynomial);
  }
  // The rectangle used numbers 1 to 4 and the triangle 5 to 7, so the pieces take the next two.
  EXPECT_EQ(rectangle.Lines[3]->Number, 8);
  EXPECT_EQ(rectangle.Lines[4]->Number, 9);
  ExpectNoCrossingInside(model);
}

TEST(SplitLines, OverlappingSquaresAreCutAtTheirTwoCrossings) {
  PlaneModel model;
  model.Rectangle(0, 0, 2, 2);
  model.Rectangle(1, 1, 3, 3);
  // Sides run counterclockwise from the lower left corner: the right and top sides of the first
  // square, the bottom and left sides of the second. Right meets bottom at (2, 1), and top meets
  // left at (1, 2).
  std::vector<const Line<double>*> crossed{model.fem.Lines[1].get(), model.fem.Lines[2].get(),
                                           model.fem.Lines[4].get(), model.fem.Lines[7].get()};
  EXPECT_FALSE(model.fem.SplitIntersectingLines(model.AllAreas()));
  EXPECT_EQ(model.fem.Points.size(), 10u);
  EXPECT_NE(model.fem.FindPoint({1, 2}, 1, 1e-12, false), nullptr);
  EXPECT_NE(model.fem.FindPoint({2, 1}, 1, 1e-12, false), nullptr);
  // Four of the 8 sides go and each leaves two pieces: 8 - 4 + 8 = 12. Each square loses two sides
  // and gains four pieces, 4 - 2 + 4 = 6.
  EXPECT_EQ(model.fem.Lines.size(), 12u);
  for (const Line<double>* line : crossed) EXPECT_FALSE(model.HoldsLine(line));
  for (const auto& area : model.fem.Areas) {
    EXPECT_EQ(area->Lines.size(), 6u);
    for (const Line<double>* line : area->Lines) EXPECT_TRUE(model.HoldsLine(line));
  }
  for (auto [x1, y1, x2, y2] : std::vector<std::array<double, 4>>{
           {2, 0, 2, 1}, {2, 1, 2, 2}, {2, 2, 1, 2}, {1, 2, 0, 2}, {1, 1, 2, 1}, {2, 1, 3, 1}, {1, 3, 1, 2}, {1, 2, 1, 1}})
    EXPECT_NE(model.LineBetween(x1, y1, x2, y2), nullptr) << x1 << " " << y1 << " " << x2 << " " << y2;
  ExpectNoCrossingInside(model);
}

TEST(SplitLines, ThreePointLineCrossedAtItsMiddleBecomesTwoHalves) {
  PlaneModel model;
  Point<double>* middle = model.P(1, 0);
  // The crossing falls on a point the line already has, but one that is not an end, so the line
  // still has to be cut. The middle point becomes the common end of two plain two-point lines.
  Line<double>* bottom = model.Polyline({model.P(0, 0), middle, model.P(2, 0)});
  model.Mapped({bottom, model.Segment(2, 0, 2, 1), model.Segment(2, 1, 0, 1), model.Segment(0, 1, 0, 0)});
  model.Free({model.Polyline({middle, model.P(2, -1)}), model.Segment(2, -1, 0, -1), model.Polyline({model.P(0, -1), middle})});
  EXPECT_FALSE(model.fem.SplitIntersectingLines(model.AllAreas()));
  EXPECT_FALSE(model.HoldsLine(bottom));
  const Area<double>& upper = *model.fem.Areas[0];
  ASSERT_EQ(upper.Lines.size(), 5u);
  ExpectPlaces(*upper.Lines[3], {{0, 0}, {1, 0}});
  ExpectPlaces(*upper.Lines[4], {{1, 0}, {2, 0}});
  // The triangle's two lines already end at the middle point, so nothing of it is cut.
  EXPECT_EQ(model.fem.Areas[1]->Lines.size(), 3u);
}

TEST(SplitLines, OverlappingCollinearSidesShareThePieceOfTheOverlap) {
  PlaneModel model;
  model.Rectangle(0, 0, 2, 1);
  model.Rectangle(1, -1, 3, 0);
  EXPECT_FALSE(model.fem.SplitIntersectingLines(model.AllAreas()));
  // The first rectangle's bottom runs from (0, 0) to (2, 0) and the second one's top from (3, 0)
  // to (1, 0). Each is cut at the other's corner, at x = 1 and at x = 2, and both cuts yield the
  // stretch from 1 to 2. It must be one line held by both areas, not two lines on top of each
  // other.
  Line<double>* overlap = model.LineBetween(1, 0, 2, 0);
  ASSERT_NE(overlap, nullptr);
  EXPECT_TRUE(Holds(*model.fem.Areas[0], overlap));
  EXPECT_TRUE(Holds(*model.fem.Areas[1], overlap));
  EXPECT_TRUE(Holds(*model.fem.Areas[0], model.LineBetween(0, 0, 1, 0)));
  EXPECT_TRUE(Holds(*model.fem.Areas[1], model.LineBetween(3, 0, 2, 0)));
  EXPECT_EQ(model.fem.Areas[0]->Lines.size(), 5u);
  EXPECT_EQ(model.fem.Areas[1]->Lines.size(), 5u);
  EXPECT_EQ(model.fem.Points.size(), 8u) << "no new point";
  EXPECT_EQ(model.LineBetween(0, 0, 2, 0), nullptr);
  EXPECT_EQ(model.LineBetween(3, 0, 1, 0), nullptr);
  ExpectNoCrossingInside(model);
}

TEST(SplitLines, TangentSegmentAndArcAreCutAtTheTouchingPoint) {
  // The segment touches the upper half circle at (0, 1), either in its own middle (from x = 1 to
  // -1) or with its end (from x = 1 to 0).
  for (bool atSegmentEnd : {false, true}) {
    PlaneModel model;
    Line<double>* upper = model.Arc(0, 0, 1, 0, Pi);
    model.Free({upper, model.Arc(0, 0, 1, Pi, 2 * Pi)});
    const double left = atSegmentEnd ? 0 : -1;
    Line<double>* touching = model.Segment(1, 1, left, 1);
    model.Mapped({touching, model.Segment(left, 1, left, 2), model.Segment(left, 2, 1, 2), model.Segment(1, 2, 1, 1)});
    EXPECT_FALSE(model.fem.SplitIntersectingLines(model.AllAreas()));
    EXPECT_FALSE(model.HoldsLine(upper));
    const Area<double>& circle = *model.fem.Areas[0];
    ASSERT_EQ(circle.Lines.size(), 3u);
    for (const Line<double>* piece : {circle.Lines[1], circle.Lines[2]}) {
      EXPECT_EQ(piece->Type, talu::LineTypeArc);
      EXPECT_TRUE(piece->IsCircularArc());
    }
    // Both pieces keep the old centre as their middle entry. The lower half circle, untouched, has
    // moved to place 0.
    ExpectPlaces(*circle.Lines[1], {{1, 0}, {0, 0}, {0, 1}});
    ExpectPlaces(*circle.Lines[2], {{0, 1}, {0, 0}, {-1, 0}});
    // The angles are derived data of the arc, so a piece that merely received its three points
    // would fail here.
    const auto& quarter = static_cast<const talu::LineArc<double>&>(*circle.Lines[1]);
    EXPECT_NEAR(quarter.EndAngle - quarter.StartAngle, Pi / 2, 1e-12) << "the piece is prepared";
    // A segment that ends at the touching point stays whole and its area keeps 4 lines; one
    // touched in its middle gives way to two pieces, which makes 5. The arc is cut in both cases.
    EXPECT_EQ(model.HoldsLine(touching), atSegmentEnd);
    EXPECT_EQ(model.fem.Areas[1]->Lines.size(), atSegmentEnd ? 4u : 5u);
    ExpectNoCrossingInside(model);
  }
}

TEST(SplitLine, OnlyStraightLinesAndArcsAreCut) {
  PlaneModel model;
  model.Rectangle(0, 0, 2, 1);
  Area<double>& area = *model.fem.Areas[0];
  Point<double>* point = model.P(1, 0.25);
  Line<double>* curved = model.Polyline({model.P(0, 0), model.P(1, 0.5), model.P(2, 0)});
  Line<double>* spline = model.Spline({model.P(0, 0), model.P(1, 0.5), model.P(1.5, 0.2), model.P(2, 0)});
  const auto lines = model.fem.Lines.size();
  // True means that the line was refused. Nothing may have been added by then, neither to the
  // model nor to the area.
  EXPECT_TRUE(model.fem.SplitLine(area, *curved, point));
  EXPECT_TRUE(model.fem.SplitLine(area, *spline, point));
  EXPECT_EQ(model.fem.Lines.size(), lines);
  EXPECT_EQ(area.Lines.size(), 4u);
  // A straight line with a middle point keeps it in the piece it falls in; the cut line stays.
  Line<double>* straight = model.Polyline({model.P(0, 0), model.P(1, 0), model.P(4, 0)});
  EXPECT_FALSE(model.fem.SplitLine(area, *straight, model.P(3, 0)));
  EXPECT_TRUE(model.HoldsLine(straight));
  // The cut line was not in the area, so its 4 sides stay and the pieces come after them. The old
  // middle point at x = 1 lies before the cut at x = 3 and goes to the first piece.
  ASSERT_EQ(area.Lines.size(), 6u);
  ExpectPlaces(*area.Lines[4], {{0, 0}, {1, 0}, {3, 0}});
  ExpectPlaces(*area.Lines[5], {{3, 0}, {4, 0}});
  // A piece that exists is taken as it is, and an area takes a line once.
  Line<double>* existing = model.Segment(1, 0, 2, 0);
  area.Lines.push_back(existing);
  const auto before = model.fem.Lines.size();
  // The side from (0, 0) to (2, 0) splits at x = 1. The right half is already in the model and in
  // the area, so one line is new, and the area grows from 7 to 8 because this step does not remove
  // the side.
  EXPECT_FALSE(model.fem.SplitLine(area, *model.fem.Lines[0], model.P(1, 0)));
  EXPECT_EQ(model.fem.Lines.size(), before + 1);
  ASSERT_EQ(area.Lines.size(), 8u);
  ExpectPlaces(*area.Lines[7], {{0, 0}, {1, 0}});
  EXPECT_EQ(std::count(area.Lines.begin(), area.Lines.end(), existing), 1);
}

// A model whose point look-up never finds the point it just made: every crossing of pieces at a
// common end makes a further point there, and the cutting would never end.
class NeverReusingPoints : public talu::Fem<double> {
 public:
  using talu::Fem<double>::Fem;
  Point<double>* FindPoint(const std::vector<double>& coordinates, double scale, double factor, bool create) override {
    return Fem<double>::FindPoint(coordinates, scale, cutting ? 0 : factor, create);
  }
  // Off while the rectangles are built, so that their sides find common corners; switched on just
  // before the search.
  bool cutting = false;
};

TEST(SplitLines, CrossingsThatNeverSettleEndInADataError) {
  PlaneModelOf<NeverReusingPoints> model;
  model.Rectangle(0, 0, 2, 2);
  model.Rectangle(1, 1, 3, 3);
  model.fem.cutting = true;
  std::vector<Area<double>*> areas;
  for (const auto& area : model.fem.Areas) areas.push_back(area.get());
  try {
    model.fem.SplitIntersectingLines(areas);
    // Reached when the search returns normally, which would otherwise let the test pass without
    // checking anything.
    ADD_FAILURE() << "no error";
  } catch (const talu::Error<std::string>& error) {
    EXPECT_EQ(error.code, 3);
    EXPECT_EQ(error.message, "Error en datos: Áreas con intersección de líneas no resuelta");
  }
}

// Many areas of straight lines and arcs, some far from the origin, overlapping in every way: no
// crossing is left inside a line, whatever pairs the search passes over, and a second search
// finds nothing more to cut.
TEST(SplitLines, ManyOverlappingAreasLeaveNoCrossingInsideALine) {
  // Near 1e4 neighbouring doubles lie about 2e-12 apart, so the second round checks that the
  // tolerances hold up under coarser rounding.
  for (double offset : {0.0, 1e4}) {
    PlaneModel model;
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 3; ++j) {
        const double x = offset + 0.9 * i + 0.3 * j, y = offset + 0.8 * j + 0.1 * i;
        // One of the three figures for each i is a circle of two half arcs: 6 circles and 12
        // polygons. The arcs' joints turn with i, so they do not sit at the same angle in each
        // circle.
        if ((i + j) % 3 == 0) {
          model.Free({model.Arc(x, y, 0.7, 0.1 * i, 0.1 * i + Pi), model.Arc(x, y, 0.7, 0.1 * i + Pi, 0.1 * i + 2 * Pi)});
        } else {
          model.Polygon(x, y, 0.6 + 0.05 * j, 5 + i, 0.2 * j);
        }
      }
    EXPECT_FALSE(model.fem.SplitIntersectingLines(model.AllAreas()));
    ExpectNoCrossingInside(model);
    const auto lines = model.fem.Lines.size();
    const auto points = model.fem.Points.size();
    EXPECT_FALSE(model.fem.SplitIntersectingLines(model.AllAreas()));
    EXPECT_EQ(model.fem.Lines.size(), lines);
    EXPECT_EQ(model.fem.Points.size(), points);
  }
}

}  // namespace

namespace {

// A free area: the parabola from (0, 0) through (1, 1) to (2, 0), closed by the straight base.
Area<double>* ArchedArea(PlaneModel& model) {
  Line<double>* arch = model.Polyline({model.P(0, 0), model.P(1, 1), model.P(2, 0)});
  return model.Free({arch, model.Segment(2, 0, 0, 0)});
}

}  // namespace

TEST(SplitLines, CurvedLineCrossedInsideIsReportedAsUncuttable) {
  // The rectangle's upright sides cross the parabola inside it, at y = 0.75, where it cannot be cut.
  PlaneModel model;
  ArchedArea(model);
  model.Rectangle(0.5, -1, 1.5, 1.5);
  const auto lines = model.fem.Lines.size();
  // At x = 0.5 the parabola x(2 - x) gives 0.75, well away from its ends. True tells the caller
  // that a crossing is left.
  EXPECT_TRUE(model.fem.SplitIntersectingLines(model.AllAreas()));
  // Bounded from below only, since straight lines may still be cut, such as the base where the
  // uprights pass through it at (0.5, 0) and (1.5, 0).
  EXPECT_GE(model.fem.Lines.size(), lines);
  EXPECT_TRUE(model.HoldsLine(model.fem.Lines[0].get())) << "the curved line stays whole";
}

TEST(SplitLines, CurvedLineEndingOnAStraightLineCutsTheStraightOne) {
  // The parabola ends at (0, 0) and (2, 0), inside the long straight side from (-1, 0) to (3, 0).
  PlaneModel model;
  Line<double>* arch = model.Polyline({model.P(0, 0), model.P(1, 1), model.P(2, 0)});
  model.Free({arch, model.Segment(2, 0, 0, 0)});
  Line<double>* side = model.Segment(-1, 0, 3, 0);
  model.Free({side, model.Segment(3, 0, 1, -1), model.Segment(1, -1, -1, 0)});
  EXPECT_FALSE(model.fem.SplitIntersectingLines(model.AllAreas()));
  EXPECT_FALSE(model.HoldsLine(side));
  EXPECT_TRUE(model.HoldsLine(arch));
  // The ends of the arch cut the side at x = 0 and x = 2. The middle piece covers the same stretch
  // as the arch's own base.
  for (auto [x1, x2] : {std::pair{-1.0, 0.0}, std::pair{0.0, 2.0}, std::pair{2.0, 3.0}})
    EXPECT_NE(model.LineBetween(x1, 0, x2, 0), nullptr) << x1 << " to " << x2;
}

TEST(SplitLines, CurvedLinesMeetingAtTheirEndsAreNoCrossing) {
  PlaneModel model;
  ArchedArea(model);
  // A second arch below, sharing both ends and the base.
  Line<double>* below = model.Polyline({model.P(0, 0), model.P(1, -1), model.P(2, 0)});
  // The base is handed over as the same object, so the two areas truly share it. The arches meet
  // at (0, 0) and (2, 0), ends of both, which needs no cut and must not be reported as uncuttable.
  model.Free({below, model.fem.Lines[1].get()});
  const auto lines = model.fem.Lines.size();
  EXPECT_FALSE(model.fem.SplitIntersectingLines(model.AllAreas()));
  EXPECT_EQ(model.fem.Lines.size(), lines);
}
