// Support symbols: their orientation per restrained set and model class, their shapes, their
// count along lines and over areas, the displaced copy, the spatial cones and the field symbol,
// replayed through the matrix calls of the recording view.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "RecordingGraph.h"
#include "SymbolTransforms.h"
#include "ViewModels.h"
#include "elements/ElementKinds.h"
#include "geometry/Area.h"
#include "model/Fem.h"

namespace talu {
namespace {

using testing_support::AddLine;
using testing_support::AddPoint;
using testing_support::LineSegments;
using testing_support::MatrixReplay;
using testing_support::PlacedBlock;
using testing_support::RecordingGraph;
using testing_support::Vector3;

constexpr double Pi = std::numbers::pi;
constexpr double Size = 20;        // view 20 x 20
constexpr double S = 0.05 * Size;  // the support size
constexpr std::array<double, 3> Black{0, 0, 0};
constexpr std::array<double, 3> DarkRed{0.5, 0, 0};
constexpr std::array<double, 3> LightGrey{0.7, 0.7, 0.7};

class AreaOnLines : public Area<double> {
 public:
  AreaOnLines() : Area<double>(AreaMeshGmsh) {}
  void MeshNodes(NodeOwnerList<double>&, int, int, int, int, int, bool, ProgressCallback, int) override {}
  void ComputePosition(double, double, std::vector<double>& point) const override { point.assign(2, 0); }
  void ComputeAxes(double, double, DenseMatrix<double>&, const std::vector<double>&, bool) const override {}
  void ComputeNormal(double, double, std::vector<double>&, const std::vector<double>&, bool, int) const override {}
};

void SetUpView(RecordingGraph& view, std::array<double, 3> boxMin, std::array<double, 3> boxMax) {
  view.Flags = GraphFlags::Supports;
  view.ViewWidth = Size;
  view.ViewHeight = Size;
  view.BoxMin = boxMin;
  view.BoxMax = boxMax;
}

// The plane symbols drawn: one GL_LINES block of seven strokes each.
std::vector<PlacedBlock> PlaneSymbols(const MatrixReplay& replay) {
  std::vector<PlacedBlock> symbols;
  for (const PlacedBlock& block : replay.Blocks)
    if (block.Mode == GL_LINES && block.Vertices.size() == 14) symbols.push_back(block);
  return symbols;
}

int RollerCount(const MatrixReplay& replay) {
  int count = 0;
  for (const PlacedBlock& block : replay.Blocks) count += block.Mode == GL_LINE_STRIP && block.Vertices.size() == 26;
  return count;
}

// The symbol's direction: from its point to the middle of its middle hatch stroke.
double SymbolAngle(const PlacedBlock& symbol) {
  const Vector3& p = symbol.Vertices[0].At;
  const double mx = (symbol.Vertices[10].At[0] + symbol.Vertices[11].At[0]) / 2;
  const double my = (symbol.Vertices[10].At[1] + symbol.Vertices[11].At[1]) / 2;
  double angle = std::atan2(my - p[1], mx - p[0]);
  return angle < -1e-9 ? angle + 2 * Pi : angle;
}

void ExpectAt(const Vector3& actual, const Vector3& expected, const std::string& what) {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(actual[k], expected[k], 1e-9) << what << " component " << k;
}

struct PointCase {
  const char* Name;
  std::vector<std::vector<double>> Points;  // the first holds the support
  int LineKind;                             // lines from point 0 to each other point; 0 none
  std::vector<char> Flags;
  std::vector<double> Local;
  double Theta;
};

TEST(Supports, PointSymbolAnglePerRestrainedSet) {
  const std::vector<PointCase> cases{
      // A bar from the point: its lines' angle points away along -X.
      {"clamp at a beam's start", {{0, 0}, {4, 0}}, ElementKindRigid, {1, 1, 1}, {}, Pi},
      // The beam is as far from pi/2 as its reverse; cos(pi/2) is not above 0.001.
      {"pin at a beam's end", {{0, 0}, {4, 0}}, ElementKindRigid, {1, 1}, {}, 3 * Pi / 2},
      {"pin at a column's foot", {{0, 0}, {0, 4}}, ElementKindRigid, {1, 1, 0}, {}, 3 * Pi / 2},
      {"pin at a hanging column's top", {{0, 4}, {0, 0}}, ElementKindLink, {1, 1}, {}, Pi / 2},
      {"x roller left of the centre", {{0, 0}, {4, 0}}, ElementKindRigid, {1, 0, 0}, {}, Pi},
      {"x roller right of the centre", {{4, 0}, {0, 0}}, ElementKindRigid, {1, 0, 0}, {}, 0},
      {"inclined x roller right of the centre", {{4, 0}, {0, 0}}, ElementKindRigid, {1, 0, 0}, {Pi / 6}, Pi / 6},
      {"inclined x roller left of the centre", {{0, 0}, {4, 0}}, ElementKindRigid, {1, 0, 0}, {Pi / 6}, Pi / 6 + Pi},
      {"y roller below the centre", {{0, 0}, {4, 0}}, ElementKindLink, {0, 1}, {}, 3 * Pi / 2},
      {"inclined y roller below the centre", {{0, 0}, {4, 0}}, ElementKindLink, {0, 1}, {Pi / 6}, Pi / 6 + 3 * Pi / 2},
      {"rotation only at a beam's start", {{0, 0}, {4, 0}}, ElementKindRigid, {0, 0, 1}, {}, Pi + Pi / 2},
      // A continuum model: a point on no line has the lines' angle 0.
      {"continuum clamp", {{0, 0}, {4, 0}}, 0, {1, 1}, {}, 0},
      {"continuum x", {{0, 0}, {4, 0}}, 0, {1, 0}, {}, 0},
      {"continuum y", {{0, 0}, {4, 0}}, 0, {0, 1}, {}, 3 * Pi / 2},
      {"continuum inclined x", {{0, 0}, {4, 0}}, 0, {1, 0}, {2 * Pi / 3}, 2 * Pi / 3 + Pi},
  };
  for (const PointCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Fem<double> fem(0);
    for (const auto& coordinates : c.Points) AddPoint(fem, coordinates);
    if (c.LineKind != 0)
      for (std::size_t k = 1; k < c.Points.size(); ++k)
        AddLine(fem, fem.Points[0].get(), fem.Points[k].get()).ElementKind = c.LineKind;
    Point<double>& point = *fem.Points[0];
    point.PrescribedFlags = {{}, c.Flags};
    point.PrescribedValues = {{}, std::vector<double>(c.Flags.size(), 0.0)};
    if (!c.Local.empty()) point.PrescribedLocal = {{}, c.Local};
    RecordingGraph view(&fem);
    SetUpView(view, {0, 0, 0}, {4, 4, 0});
    view.DrawSupports(1);
    const MatrixReplay replay(view);
    EXPECT_EQ(replay.Unbalanced, 0);
    const auto symbols = PlaneSymbols(replay);
    ASSERT_EQ(symbols.size(), 1u);
    EXPECT_NEAR(std::remainder(view.Find("Rotate").at(0)->Values[0] - c.Theta * 180 / Pi, 360), 0, 1e-9);
    EXPECT_NEAR(std::remainder(SymbolAngle(symbols[0]) - c.Theta, 2 * Pi), 0, 1e-9);
    // Nothing for a state without a row.
    view.Clear();
    view.DrawSupports(2);
    EXPECT_TRUE(view.Calls.empty() || view.Count("Begin") == 0);
  }
}

TEST(Supports, PlaneShapes) {
  struct ShapeCase {
    const char* Name;
    std::vector<char> Flags;
    double Depth, Gap, Hatch;
    int Rollers;
  };
  // Drawn at (1, 1) of a box whose centre is right of and above it, pointing along theta.
  const std::vector<ShapeCase> cases{
      {"clamp", {1, 1, 1}, 0, 0, 0.2 * S, 0},
      {"pin", {1, 1, 0}, 0.6 * S, 0, 0.2 * S, 0},
      {"roller", {0, 1, 0}, 0.6 * S, 0.2 * S, 0.2 * S, 2},
      {"guided clamp", {1, 0, 1}, 0, 0.2 * S, 0.2 * S, 2},
      {"truss pin", {1, 1}, 0.6 * S, 0, 0.2 * S, 0},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Fem<double> fem(0);
    AddPoint(fem, {0, 0});
    RecordingGraph view(&fem);
    SetUpView(view, {0, 0, 0}, {4, 4, 0});
    view.DrawSupportSymbol({1, 1}, {}, 0, c.Flags);
    const MatrixReplay replay(view);
    EXPECT_EQ(replay.Unbalanced, 0);
    const auto symbols = PlaneSymbols(replay);
    ASSERT_EQ(symbols.size(), 1u);
    const auto& v = symbols[0].Vertices;
    ExpectAt(v[0].At, {1, 1, 0}, "apex");
    ExpectAt(v[1].At, {1 + c.Depth, 1 + 0.3 * S, 0}, "triangle corner");
    ExpectAt(v[6].At, {1 + c.Depth + c.Gap, 1 + 0.35 * S, 0}, "ground line");
    ExpectAt(v[7].At, {1 + c.Depth + c.Gap, 1 - 0.35 * S, 0}, "ground line");
    ExpectAt(v[9].At, {1 + c.Depth + c.Gap + c.Hatch, 1 + 0.35 * S / 3, 0}, "hatch stroke");
    EXPECT_EQ(v[0].Colour, Black);
    EXPECT_EQ(RollerCount(replay), c.Rollers);
  }
  // Rotation only: a segment and a parallel line 0.2 s behind it, moved 0.1 s down first, no rollers.
  Fem<double> fem(0);
  AddPoint(fem, {0, 0});
  RecordingGraph view(&fem);
  SetUpView(view, {0, 0, 0}, {4, 4, 0});
  view.DrawSupportSymbol({1, 1}, {}, Pi / 2, {0, 0, 1});
  const MatrixReplay replay(view);
  const auto symbols = PlaneSymbols(replay);
  ASSERT_EQ(symbols.size(), 1u);
  ExpectAt(symbols[0].Vertices[0].At, {1, 1 - 0.1 * S, 0}, "segment centre");
  ExpectAt(symbols[0].Vertices[6].At, {1 - 0.35 * S, 1 - 0.1 * S + 0.2 * S, 0}, "parallel line");
  EXPECT_EQ(RollerCount(replay), 0);
  // Every flag free: nothing.
  view.Clear();
  view.DrawSupportSymbol({1, 1}, {}, 0, {0, 0, 0});
  EXPECT_TRUE(view.Calls.empty());
}

TEST(Supports, ClampAtAFreeBeamEndHatchesAwayFromTheBar) {
  Fem<double> fem(0);
  ASSERT_EQ(testing_support::ReadModel(fem, testing_support::CantileverText(2)), "");
  RecordingGraph view(&fem);
  SetUpView(view, {0, 0, 0}, {3, 0, 0});
  view.DrawSupports(0);
  const auto symbols = PlaneSymbols(MatrixReplay(view));
  ASSERT_EQ(symbols.size(), 1u);
  const auto& v = symbols[0].Vertices;
  // Segment and ground line vertical through the point, the hatching on the -X side.
  ExpectAt(v[1].At, {0, -0.3 * S, 0}, "segment end");
  ExpectAt(v[6].At, {0, -0.35 * S, 0}, "ground line end");
  EXPECT_NEAR(v[9].At[0], -0.2 * S, 1e-9);
}

TEST(Supports, DisplacedCopyWhileTheDeformedShapeIsShown) {
  Fem<double> fem(0);
  Point<double>* p = AddPoint(fem, {1, 1});
  Point<double>* q = AddPoint(fem, {3, 1});
  AddLine(fem, p, q).ElementKind = ElementKindLink;
  p->PrescribedFlags = {{1, 1}};
  p->PrescribedValues = {{0.1, -0.2}};
  fem.DeformScale = 10;
  RecordingGraph view(&fem);
  SetUpView(view, {1, 1, 0}, {3, 1, 0});
  view.Flags |= GraphFlags::Deform;
  view.DrawSupports(0);
  const MatrixReplay replay(view);
  const auto symbols = PlaneSymbols(replay);
  ASSERT_EQ(symbols.size(), 2u);
  ExpectAt(symbols[0].Vertices[0].At, {1, 1, 0}, "support");
  EXPECT_EQ(symbols[0].Vertices[0].Colour, Black);
  // Without a node the prescribed values move the copy.
  ExpectAt(symbols[1].Vertices[0].At, {2, -1, 0}, "copy");
  EXPECT_EQ(symbols[1].Vertices[0].Colour, DarkRed);
  // With a node, its displacement in the state shown.
  Node<double> node(2, 2, 0, 2, 0);
  node.Displacements = {{0, 0}, {0.05, 0.05}};
  p->Node = &node;
  fem.StateShown = 1;
  view.Clear();
  view.DrawSupports(0);
  ExpectAt(PlaneSymbols(MatrixReplay(view)).at(1).Vertices[0].At, {1.5, 1.5, 0}, "copy of the state shown");
  // A state shown that the node has no results of: no copy, no read past the list.
  fem.StateShown = 7;
  view.Clear();
  view.DrawSupports(0);
  EXPECT_EQ(PlaneSymbols(MatrixReplay(view)).size(), 1u);
}

TEST(Supports, LineSymbolsFollowTheViewAndThePartialRow) {
  Fem<double> fem(0);
  Point<double>* a = AddPoint(fem, {0, 0});
  Point<double>* b = AddPoint(fem, {10, 0});
  Line<double>& line = AddLine(fem, a, b);
  line.PrescribedFlags = {{0, 1}};
  line.PrescribedValues = {{0, 0, 1, 1}};  // from 1 after the start to 1 before the end
  line.PrescribedLocal = {0};
  RecordingGraph view(&fem);
  SetUpView(view, {0, 0, 0}, {10, 4, 0});
  view.DrawSupports(0);
  // E = max(2, round(8 x 8 / 20)) = 3 symbols at x = -0.5333, 0, 0.5333.
  const auto symbols = PlaneSymbols(MatrixReplay(view));
  ASSERT_EQ(symbols.size(), 3u);
  const double xs = -0.8, xe = 0.8;
  for (int i = 0; i < 3; ++i) {
    const double x = ((2.0 * i + 1) / 3 - 1 + 1) * (xe - xs) / 2 + xs;
    ExpectAt(symbols[i].Vertices[0].At, {5 * (x + 1), 0, 0}, "symbol");
  }
  EXPECT_NEAR(symbols[1].Vertices[0].At[0], 5, 1e-12);
  // y restrained in global axes: along +Y while the normal points up.
  for (const auto& symbol : symbols) EXPECT_NEAR(SymbolAngle(symbol), Pi / 2, 1e-9);

  // A view of no size: the count stays bounded and defined.
  view.Clear();
  view.ViewWidth = view.ViewHeight = 0;
  view.DrawSupports(0);
  EXPECT_EQ(PlaneSymbols(MatrixReplay(view)).size(), 1000u);
}

TEST(Supports, LocalLineRowsTurnWithTheLine) {
  // A diagonal line up to the right: normal at 3 pi / 4 (to its left).
  struct Case {
    std::vector<char> Flags;
    double Theta;
  };
  const std::vector<Case> cases{
      {{0, 1}, 3 * Pi / 4},  // local y: along the normal
      {{1, 0}, 5 * Pi / 4},  // local x: along the line, the way that does not go up
      {{1, 1}, 3 * Pi / 4},  // both: the normal
  };
  for (const Case& c : cases) {
    Fem<double> fem(0);
    Point<double>* a = AddPoint(fem, {0, 0});
    Point<double>* b = AddPoint(fem, {5, 5});
    Line<double>& line = AddLine(fem, a, b);
    line.PrescribedFlags = {{}, c.Flags};
    line.PrescribedValues = {{}, {0, 0}};
    line.PrescribedLocal = {0, 1};
    RecordingGraph view(&fem);
    SetUpView(view, {0, 0, 0}, {5, 5, 0});
    view.DrawSupports(1);
    const auto symbols = PlaneSymbols(MatrixReplay(view));
    ASSERT_EQ(symbols.size(), 3u);  // round(8 x 7.07 / 20) = round(2.83)
    for (const auto& symbol : symbols) EXPECT_NEAR(SymbolAngle(symbol), c.Theta, 1e-9);
  }
}

TEST(Supports, AreaContourCounts) {
  for (const int lines : {1, 2}) {
    SCOPED_TRACE(lines);
    Fem<double> fem(0);
    Point<double>* a = AddPoint(fem, {0, 0});
    Point<double>* b = AddPoint(fem, {2, 0});
    auto area = std::make_unique<AreaOnLines>();
    area->ElementKind = ElementKindPlaneStress;
    area->Lines.push_back(&AddLine(fem, a, b));  // round(8 x 2 / 20) = 1
    if (lines == 2) area->Lines.push_back(&AddLine(fem, b, a));
    area->PrescribedFlags = {{1, 1}};
    area->PrescribedValues = {{0, 0}};
    area->PrescribedLocal = {0};
    fem.Areas.push_back(std::move(area));
    RecordingGraph view(&fem);
    SetUpView(view, {0, 0, 0}, {2, 2, 0});
    view.DrawSupports(0);
    const auto symbols = PlaneSymbols(MatrixReplay(view));
    // One contour line gets 2 symbols; two lines get one each, at their middles.
    ASSERT_EQ(symbols.size(), 2u);
    if (lines == 1) {
      ExpectAt(symbols[0].Vertices[0].At, {0.5, 0, 0}, "first quarter");
      ExpectAt(symbols[1].Vertices[0].At, {1.5, 0, 0}, "third quarter");
    } else {
      ExpectAt(symbols[0].Vertices[0].At, {1, 0, 0}, "middle");
    }
  }
}

TEST(Supports, SpatialConesOnTheOuterSide) {
  Fem<double> fem(0);
  AddPoint(fem, {0, 0, 0});
  RecordingGraph view(&fem);
  SetUpView(view, {0, 0, 0}, {4, 4, 4});
  // x beyond the centre, y and z not; rotations about x and z.
  view.DrawSupportSymbol({3, 1, 1}, {}, 0, {1, 1, 1, 1, 0, 1});
  const MatrixReplay replay(view);
  EXPECT_EQ(replay.Unbalanced, 0);
  std::vector<Vector3> bodies;  // the far corner of each cone's first loop, relative to the point
  std::vector<std::array<double, 3>> colours;
  for (std::size_t i = 0; i < replay.Blocks.size(); i += 2) {
    const auto& loop = replay.Blocks[i];
    ASSERT_EQ(loop.Mode, GL_LINE_LOOP);
    ExpectAt(loop.Vertices[0].At, {3, 1, 1}, "apex");
    Vector3 middle{};
    for (int k = 0; k < 3; ++k)
      middle[k] = (loop.Vertices[1].At[k] + loop.Vertices[2].At[k]) / 2 - loop.Vertices[0].At[k];
    bodies.push_back(middle);
    colours.push_back(loop.Vertices[0].Colour);
  }
  ASSERT_EQ(bodies.size(), 5u);
  ExpectAt(bodies[0], {0.5 * S, 0, 0}, "x on the + side");
  ExpectAt(bodies[1], {0, -0.5 * S, 0}, "y on the - side");
  ExpectAt(bodies[2], {0, 0, -0.5 * S}, "z on the - side");
  ExpectAt(bodies[3], {-0.8 * S, 0, 0}, "rotation about x never flips");
  ExpectAt(bodies[4], {0, 0, -0.8 * S}, "rotation about z");
  EXPECT_EQ(colours[0], Black);
  EXPECT_EQ(colours[3], LightGrey);
}

TEST(Supports, LocalAxesConesLieAlongTheirRows) {
  Fem<double> fem(0);
  AddPoint(fem, {0, 0, 0});
  RecordingGraph view(&fem);
  SetUpView(view, {0, 0, 0}, {4, 4, 4});
  const DenseMatrix<double> axes{{0.6, 0.8, 0}, {0, 1, 0}, {0, 0, -1}};
  view.DrawSupportsLocalAxes({1, 2, 3}, {}, axes, {1, 1, 1});
  const MatrixReplay replay(view);
  EXPECT_EQ(replay.Unbalanced, 0);
  ASSERT_EQ(replay.Blocks.size(), 6u);
  for (std::size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const auto& loop = replay.Blocks[2 * k].Vertices;
    ExpectAt(loop[0].At, {1, 2, 3}, "apex");
    Vector3 body{};
    for (int c = 0; c < 3; ++c) body[c] = (loop[1].At[c] + loop[2].At[c]) / 2 - loop[0].At[c];
    ExpectAt(body, {0.5 * S * axes[k][0], 0.5 * S * axes[k][1], 0.5 * S * axes[k][2]}, "body along the row");
    EXPECT_EQ(loop[0].Colour, Black);
  }
  // Only the flags set draw.
  view.Clear();
  view.DrawSupportsLocalAxes({1, 2, 3}, {}, axes, {0, 1, 0});
  EXPECT_EQ(view.Count("Begin"), 2);
}

TEST(Supports, FieldPotentialAndItsLabel) {
  Fem<double> fem(0);
  AddPoint(fem, {1, 2});
  auto area = std::make_unique<AreaOnLines>();
  area->ElementKind = ElementKindField;
  fem.Areas.push_back(std::move(area));
  Point<double>& point = *fem.Points[0];
  point.PrescribedFlags = {{1}};
  point.PrescribedValues = {{25}};
  RecordingGraph view(&fem);
  SetUpView(view, {0, 0, 0}, {2, 4, 0});
  view.NumberingSelector = 0x10;
  view.DrawSupports(0);
  const auto lists = view.Find("CallLists");
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(std::string(lists[0]->Values.begin() + 2, lists[0]->Values.end()), "25");
  const double f = 0.015 * Size;
  const auto lines = LineSegments(MatrixReplay(view).Blocks);
  ASSERT_EQ(lines.size(), 2u);
  ExpectAt(lines[0][0], {1 - f / 2, 2 - 0.56 * f / 6, 0}, "equals sign");
  EXPECT_EQ(view.Find("Vertex").at(0)->Colour, DarkRed);
  EXPECT_EQ(view.Count("DeleteLists"), 1);
  // Without the numbering bits, or with the value not given, no label.
  for (const auto& [selector, value] : {std::pair{1, 25.0}, std::pair{0x40, Point<double>::UnsetSize}}) {
    view.Clear();
    view.NumberingSelector = selector;
    point.PrescribedValues = {{value}};
    view.DrawSupports(0);
    EXPECT_EQ(view.Count("CallLists"), 0);
    EXPECT_EQ(view.Count("Begin"), 3);
  }
}

TEST(Supports, OutwardTestBreaksTiesByTheBox) {
  Fem<double> fem(0);
  Point<double>* p = AddPoint(fem, {4, 1});
  RecordingGraph view(&fem);
  SetUpView(view, {0, 0, 0}, {4, 4, 0});
  // No bars: right of the centre, so +X leaves and -X does not; upwards is weaker than across.
  EXPECT_TRUE(view.IsDirectionOutwardAtPoint(*p, 0, false));
  EXPECT_FALSE(view.IsDirectionOutwardAtPoint(*p, Pi, false));
  EXPECT_FALSE(view.IsDirectionOutwardAtPoint(*p, Pi / 2, true));
  Point<double>* q = AddPoint(fem, {4, 4});
  AddLine(fem, p, q).ElementKind = ElementKindLink;
  // A bar up from the point: down leaves it, up goes into it.
  EXPECT_TRUE(view.IsDirectionOutwardAtPoint(*p, -Pi / 2, false));
  EXPECT_FALSE(view.IsDirectionOutwardAtPoint(*p, Pi / 2, false));
}

}  // namespace
}  // namespace talu
