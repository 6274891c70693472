// The points lying inside frame lines, found once for a listing: checked against their definition
// over crossings, arcs and the edges of the on-line tolerance, and listed as checked in.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "BarModel.h"
#include "ListingText.h"
#include "analysis/AnalysisStaticLineal.h"
#include "geometry/LineArc.h"
#include "geometry/LineSpline.h"
#include "language/BilingualTables.h"
#include "language/Dictionaries.h"
#include "results/IntermediatePoints.h"
#include "results/ResultQueries.h"

using namespace talu;
using talu::testing::BarModel;
using talu::testing::GoldenFile;
using talu::testing::ListingLines;

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

// A plane model of straight frame lines on a grid, diagonals that cross, arcs, and lines of other
// kinds, with many points that define no line: inside lines, off them by a fraction or a multiple
// of the on-line tolerance, at the lines' ends, anywhere, and not finite. All coordinates are
// scaled and shifted.
class PointsAroundLines {
 public:
  BarModel model{1, {1, 1}};
  std::vector<const Point<double>*> points;
  std::vector<const Line<double>*> lines;

  PointsAroundLines(double scale, double shift, unsigned seed) : scale_(scale), shift_(shift), random_(seed) {
    constexpr int side = 5;
    std::vector<Point<double>*> grid;
    for (int j = 0; j < side; ++j)
      for (int i = 0; i < side; ++i) grid.push_back(Add({4.0 * i, 3.0 * j}));
    const auto at = [&](int i, int j) { return grid[static_cast<std::size_t>(j * side + i)]; };
    for (int j = 0; j < side; ++j)
      for (int i = 0; i < side; ++i) {
        if (i + 1 < side) Frame(at(i, j), at(i + 1, j));
        if (j + 1 < side) Frame(at(i, j), at(i, j + 1));
        if (i + 1 < side && j + 1 < side) {
          Frame(at(i, j), at(i + 1, j + 1));
          Frame(at(i + 1, j), at(i, j + 1));
        }
      }
    // A pin-jointed bar and a spring give no intermediate points, even with points inside them.
    model.AddLine(Number(), 2, 1, Add({-5, 0}), Add({-5, 10}));
    model.AddLine(Number(), 13, 1, Add({-8, 0}), Add({-8, 10}));
    Arc({30, 0}, {26, 0}, {30, 4});   // a quarter circle
    Arc({40, 0}, {36, 0}, {44, 0});   // the lower half circle, counter-clockwise
    Arc({50, 0}, {47, 0}, {50, 3.01});  // radii apart by more than the negligible length: an ellipse
    const std::size_t framed = model.fem.Lines.size();
    // Of the box the points below span, from (-10, -5) to (50, 15) before scaling.
    const double negligible = ModelExtent<double>::NegligibleAt(scale_ * std::hypot(60.0, 20.0), 0);
    for (int j = 0; j + 1 < side; ++j)
      for (int i = 0; i + 1 < side; ++i) Add({4.0 * i + 2, 3.0 * j + 1.5});  // where the diagonals cross
    for (int k = 0; k < 600; ++k) {
      const Line<double>& line = *model.fem.Lines[Below(framed)];
      std::vector<double> p = PositionAt(line, Fraction());
      const double offsets[] = {0, 0, 0.4 * negligible, -0.4 * negligible, 3 * negligible, 1e-2 * scale_};
      p[Below(2)] += offsets[Below(std::size(offsets))];
      AddScaled(p);
    }
    for (int k = 0; k < 40; ++k) AddScaled(grid[Below(grid.size())]->Coordinates);  // twins of line ends
    for (int k = 0; k < 100; ++k) Add({60 * Fraction() - 10, 20 * Fraction() - 5});
    AddScaled({std::nan(""), 1});
    AddScaled({Infinity, 3});
    AddScaled({2, -Infinity});
    for (const auto& point : model.fem.Points) points.push_back(point.get());
    for (const auto& line : model.fem.Lines) lines.push_back(line.get());
  }

 private:
  double scale_, shift_;
  std::mt19937 random_;
  int lineNumber_ = 0;

  std::size_t Below(std::size_t n) { return random_() % n; }
  double Fraction() { return static_cast<double>(random_() % 1000001) / 1e6; }
  int Number() { return ++lineNumber_; }

  Point<double>* Add(std::vector<double> at) {
    for (double& c : at) c = c * scale_ + shift_;
    return AddScaled(std::move(at));
  }
  Point<double>* AddScaled(std::vector<double> at) {
    return model.AddPoint(static_cast<int>(model.fem.Points.size()) + 1, std::move(at));
  }
  void Frame(Point<double>* a, Point<double>* b) { model.AddLine(Number(), 3, 1, a, b); }
  void Arc(std::vector<double> centre, std::vector<double> start, std::vector<double> end) {
    auto arc = std::make_unique<LineArc<double>>();
    arc->Number = Number();
    arc->ElementKind = 3;
    arc->Points = {Add(std::move(start)), Add(std::move(centre)), Add(std::move(end))};
    model.fem.Lines.push_back(std::move(arc));
  }
  // The point at fraction t of a straight line, or at fraction t of the angle of an arc, its
  // radius going from the start's to the end's.
  static std::vector<double> PositionAt(const Line<double>& line, double t) {
    const auto& a = line.Points.front()->Coordinates;
    const auto& b = line.Points.back()->Coordinates;
    if (line.Type != LineTypeArc) return {a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])};
    const auto& c = line.Points[1]->Coordinates;
    const double start = std::atan2(a[1] - c[1], a[0] - c[0]);
    double end = std::atan2(b[1] - c[1], b[0] - c[0]);
    if (end <= start) end += 2 * std::numbers::pi;
    const double r = (1 - t) * std::hypot(a[0] - c[0], a[1] - c[1]) + t * std::hypot(b[0] - c[0], b[1] - c[1]);
    const double angle = start + t * (end - start);
    return {c[0] + r * std::cos(angle), c[1] + r * std::sin(angle)};
  }
};

bool IsFrameLine(const Line<double>& line) { return line.ElementKind >= 3 && line.ElementKind <= 12; }

}  // namespace

// An intermediate point of a frame line is a point that is none of any line's own points and for
// which LocatePointOnLine holds; the lines through a point are the frame lines it lies inside.
TEST(IntermediatePoints, AreThePointsTheirDefinitionGives) {
  struct Size {
    double scale, shift;
  };
  for (const Size size : {Size{1, 0}, Size{1e3, 1e6}, Size{1e-3, -7}, Size{1e-12, 0}}) {
    const PointsAroundLines around(size.scale, size.shift, 17);
    const Fem<double>& fem = around.model.fem;
    const IntermediatePoints<double> index(fem, around.points, around.lines);
    std::set<const Point<double>*> linePoints;
    for (const Line<double>* line : around.lines) linePoints.insert(line->Points.begin(), line->Points.end());
    const auto owned = [&](const Point<double>* point) { return linePoints.count(point) != 0; };
    std::size_t found = 0, crossings = 0;
    for (const Line<double>* line : around.lines) {
      std::vector<IntermediatePoints<double>::PointAt> expected;
      double t;
      for (const Point<double>* point : around.points)
        if (IsFrameLine(*line) && !owned(point) && LocatePointOnLine(fem, *point, *line, t)) expected.emplace_back(point, t);
      EXPECT_EQ(index.Inside(*line), expected) << "line " << line->Number << ", scale " << size.scale;
      found += expected.size();
    }
    for (const Point<double>* point : around.points) {
      std::vector<IntermediatePoints<double>::LineAt> expected;
      double t;
      for (const Line<double>* line : around.lines)
        if (IsFrameLine(*line) && !owned(point) && LocatePointOnLine(fem, *point, *line, t)) expected.emplace_back(line, t);
      EXPECT_EQ(index.LinesThrough(*point), expected) << "point " << point->Number << ", scale " << size.scale;
      EXPECT_EQ(index.DefinesLine(*point), owned(point)) << "point " << point->Number;
      crossings += expected.size() > 1 ? 1 : 0;
    }
    // Tiny models take every coordinate within the tolerance of every other: no point is inside.
    if (size.scale >= 1e-3) {
      EXPECT_GT(found, 300u) << size.scale;
      EXPECT_GT(crossings, 0u) << size.scale;
    }
  }
}

// Whatever the line and the point, the test accepts no point outside the line's search box.
TEST(IntermediatePoints, SearchBoxHoldsEveryPointTheTestAccepts) {
  for (const double scale : {1.0, 1e-9, 1e-7, 1e5, 1e9}) {
    const PointsAroundLines around(scale, 3 * scale, 5);
    std::size_t accepted = 0;
    for (const Line<double>* line : around.lines) {
      const PlaneBox<double> box = LocateSearchBox(around.model.fem, *line);
      for (const Point<double>* point : around.points) {
        double t;
        if (!LocatePointOnLine(around.model.fem, *point, *line, t)) continue;
        ++accepted;
        const double x = point->Coordinates[0], y = point->Coordinates[1];
        EXPECT_TRUE(box[0] <= x && x <= box[2] && box[1] <= y && y <= box[3])
            << "point " << point->Number << " on line " << line->Number << ", scale " << scale;
      }
    }
    // At 1e9 the tolerance, relative to the coordinates, exceeds the whole fraction of the line.
    if (scale >= 1e-7 && scale <= 1e5) {
      EXPECT_GT(accepted, 300u) << scale;
    }
  }
}

TEST(IntermediatePoints, SearchBoxesOfLinesThatNeedNoBoundsOrHaveNone) {
  BarModel model{1, {1, 1}};
  Point<double>* a = model.AddPoint(1, {0, 0});
  Point<double>* b = model.AddPoint(2, {4, 0});
  Point<double>* c = model.AddPoint(3, {2, 1});
  const Line<double>& straight = *model.AddLine(1, 3, 1, a, b);
  const PlaneBox<double> box = LocateSearchBox(model.fem, straight);
  const double margin = 2 * model.fem.NegligibleLength();
  EXPECT_EQ(box, (PlaneBox<double>{-margin, -margin, 4 + margin, margin}));

  LineSpline<double> curved;
  curved.Points = {a, c, b};
  EXPECT_GT(LocateSearchBox(model.fem, curved)[0], LocateSearchBox(model.fem, curved)[2]);  // empty

  LineArc<double> arc;
  arc.Points = {b, a, model.AddPoint(4, {0, 4})};
  EXPECT_EQ(LocateSearchBox(model.fem, arc), (PlaneBox<double>{-Infinity, -Infinity, Infinity, Infinity}));

  Point<double>* far = model.AddPoint(5, {std::nan(""), 0});
  EXPECT_EQ(LocateSearchBox(model.fem, *model.AddLine(2, 3, 1, a, far)),
            (PlaneBox<double>{-Infinity, -Infinity, Infinity, Infinity}));

  for (auto& point : model.fem.Points) point->Coordinates.push_back(0);
  const PlaneBox<double> spatial = LocateSearchBox(model.fem, straight);
  EXPECT_GT(spatial[0], spatial[2]);
}

// A braced portal with an arch: free points where the braces cross (twice), inside a column, a
// beam and the arch, one 1e-8 above the beam (within the tolerance), and others off every line,
// at a hair from a line's end, or inside a line only within the tolerance of its end.
TEST(IntermediatePoints, ListingOfPointsOnCrossingBracesAndAnArch) {
  const std::string data =
      "PUNTOS\r\n1 0 0\r\n2 0 3\r\n3 4 3\r\n4 4 0\r\n5 2 1.5\r\n6 0 1.5\r\n7 2 3\r\n8 2 3.00000001\r\n9 2 3.001\r\n"
      "10 8 0\r\n11 6 0\r\n12 6 -2\r\n13 6 2\r\n14 1 3\r\n15 2 1.5\r\n16 6.0000000001 -2\r\n17 -1 -1\r\n"
      "18 0 0.0000001\r\n19 3.9999999999 3\r\n"
      "LÍNEAS\r\n1 POLINOMIAL 1 2\r\n2 POLINOMIAL 2 3\r\n3 POLINOMIAL 3 4\r\n4 POLINOMIAL 1 3\r\n"
      "5 POLINOMIAL 2 4\r\n6 ARCO 11 4 10\r\n"
      "MATERIALES\r\n1 YOUNG 2.1e8\r\nPROPIEDADES\r\n1 0.01 1e-4\r\nELEMENTOS_LÍNEAS\r\nTODAS RÍGIDO 1 1\r\n"
      "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n1 0 0 0 0\r\n10 0 0 0 0\r\n"
      "CARGAS_GLOBALES_PUNTOS\r\n2 1 10 0 0\r\n"
      "CARGAS_GLOBALES_LÍNEAS\r\n2 2 UNIFORME 0 -5\r\n"
      "COMBINACIONES_ESTADOS_CARGAS\r\n3 1 1.5 2 1\r\n"
      "ENVOLVENTES_ESTADOS_CARGAS\r\n4 1 2 3\r\n";
  BuildDictionaries(LanguageSpanish, TableKeywords2, TableResultNames, TableMessages2);
  Fem<double> fem(0);
  fem.ReadData(data);
  AnalysisStaticLineal<double> analysis(&fem);
  ASSERT_FALSE(analysis.Run(nullptr, PhaseMesh | PhaseElementMatrices | PhaseSolve | PhaseStresses, true, 1e12));
  const std::string listing = fem.WriteResultsListing(-1);
  EXPECT_EQ(listing, GoldenFile("points-on-bars.rst"));
  LanguageCurrent = LanguageEnglish;
  EXPECT_EQ(fem.WriteResultsListing(-1), GoldenFile("points-on-bars-en.rst"));
  LanguageCurrent = LanguageSpanish;

  // The rows of points on bars in the first state: one per line a point lies inside.
  std::vector<std::string> rows;
  for (const std::string& line : ListingLines(listing.substr(0, listing.find("estado  2"))))
    if (line.rfind("I\xA0", 0) == 0) rows.push_back(line.substr(2, 2));
  EXPECT_EQ(rows, (std::vector<std::string>{" 5", " 5", " 6", " 7", " 8", "12", "14", "15", "15", "16"}));
}
