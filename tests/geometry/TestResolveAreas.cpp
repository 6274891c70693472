/*
 * Builds small plane models by hand, runs ResolveAreaIntersections and checks how crossing or
 * overlapping areas are cut. Areas whose boundary gets cut and that were mapped are replaced by
 * free ones, at the same position in fem.Areas and with the same number, so tests look an area up
 * again by index after the call. Cutting adds points and splits lines but leaves each enclosed
 * area as it was: overlaps are not subtracted. ExpectSoundAreas comes last in a test because it
 * prepares the geometry again and so rewrites line flags.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "PlaneAreaChecks.h"
#include "LineTestSupport.h"
#include "PlaneModelSupport.h"
#include "elements/Material.h"
#include "elements/PropertySet.h"
#include "geometry/VolumeCoupling.h"
#include "geometry/VolumeMapped.h"

namespace {

using talu::Area;
using talu::Line;
using talu::testing::PlaneModel;

constexpr double Pi = PlaneModel::Pi;

// The results every resolution must give: each area in contour form once its own flags are set
// (a shared line carries the flags of the area prepared last), enclosing its closed-form area, and
// the geometry clean.
void ExpectSoundAreas(PlaneModel& model, const std::vector<double>& enclosed) {
  // The loop indexes fem.Areas by the positions of enclosed, so the sizes must agree first. A
  // failure here leaves this helper, not the calling test.
  ASSERT_EQ(model.fem.Areas.size(), enclosed.size());
  for (std::size_t j = 0; j < enclosed.size(); ++j) {
    Area<double>& area = *model.fem.Areas[j];
    // Prepared and checked in one step: preparing the next area may overwrite the flags of a line
    // the two share, so a separate loop for the checks would see the wrong ones.
    area.PrepareGeometry(0);
    talu::testing::ExpectContourForm(area);
    // The area is signed, so a contour traversed clockwise fails even when its size is right.
    EXPECT_NEAR(talu::testing::SignedArea(area), enclosed[j], 1e-12) << "area " << area.Number;
  }
  talu::testing::ExpectCleanGeometry(model.fem);
}

TEST(ResolveAreas, SolidModelAndSecondPassAreLeftAlone) {
  {
    PlaneModel model;
    model.Rectangle(0, 0, 2, 2);
    model.Rectangle(1, 1, 3, 3);
    // The squares overlap and would be cut otherwise; the flag alone must prevent it.
    model.fem.SecondPass = 1;
    model.fem.ResolveAreaIntersections();
    // Two squares of four lines each. OverlappingMappedSquaresBecomeFreeAreasKeepingEveryPiece
    // resolves the same pair to 12.
    EXPECT_EQ(model.fem.Lines.size(), 8u);
    for (const auto& area : model.fem.Areas) EXPECT_EQ(area->MeshKind, talu::AreaMeshMapped);
  }
  {
    PlaneModel model;
    // A third coordinate makes the model solid. The final true lets FindPoint add a point that is
    // not there yet.
    auto p = [&](double x, double y) { return model.fem.FindPoint({x, y, 0}, 1, 1e-9, true); };
    auto square = [&](double x0, double y0, double x1, double y1) {
      // The corners go round counter-clockwise, and each side starts where the previous one ended,
      // which closes the contour.
      auto a = p(x0, y0), b = p(x1, y0), c = p(x1, y1), d = p(x0, y1);
      return model.Mapped({model.Polyline({a, b}), model.Polyline({b, c}), model.Polyline({c, d}), model.Polyline({d, a})});
    };
    square(0, 0, 2, 2);
    square(1, 1, 3, 3);
    model.fem.ResolveAreaIntersections();
    EXPECT_EQ(model.fem.Lines.size(), 8u);
    // Cutting would have added the crossings (2, 1) and (1, 2) and given 10.
    EXPECT_EQ(model.fem.Points.size(), 8u);
    for (const auto& area : model.fem.Areas) EXPECT_EQ(area->MeshKind, talu::AreaMeshMapped);
  }
}

TEST(ResolveAreas, SingleAreaGoesThroughNoContourCheck) {
  // Listed clockwise: the contour check would turn it counter-clockwise.
  PlaneModel model;
  model.Free({model.Segment(0, 0, 0, 1), model.Segment(0, 1, 1, 1), model.Segment(1, 1, 1, 0), model.Segment(1, 0, 0, 0)});
  // Lines and flags are copied before the call, so that a reordering or a flipped flag shows up in
  // the comparison.
  const std::vector<Line<double>*> lines = model.fem.Areas[0]->Lines;
  std::vector<bool> flags;
  for (const Line<double>* line : lines) flags.push_back(line->NormalLeft);
  model.fem.ResolveAreaIntersections();
  EXPECT_EQ(model.fem.Areas[0]->Lines, lines);
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i]->NormalLeft, flags[i]);
  // A unit square listed clockwise encloses -1, so the sign confirms that the direction was kept.
  EXPECT_NEAR(talu::testing::SignedArea(*model.fem.Areas[0]), -1, 1e-12);
}

TEST(ResolveAreas, RectanglesSharingASideStayMapped) {
  PlaneModel model;
  const Area<double>* left = model.Rectangle(0, 0, 1, 1);
  const Area<double>* right = model.Rectangle(1, 0, 2, 1);
  model.fem.ResolveAreaIntersections();
  // Same address as before the call: the area was left in place, not replaced by an equal one.
  EXPECT_EQ(model.fem.Areas[0].get(), left);
  EXPECT_EQ(model.fem.Areas[1].get(), right);
  EXPECT_EQ(left->MeshKind, talu::AreaMeshMapped);
  EXPECT_EQ(right->MeshKind, talu::AreaMeshMapped);
  // Four and four sides, with the one at x = 1 held as a single line.
  EXPECT_EQ(model.fem.Lines.size(), 7u);
  ExpectSoundAreas(model, {1, 1});
}

TEST(ResolveAreas, CoincidentSidesOfDifferentLengthsCutTheLongerOne) {
  PlaneModel model;
  const Area<double>* shorter = model.Rectangle(0, 0, 1, 1);
  const Area<double>* longer = model.Rectangle(1, 0, 2, 2);
  model.fem.ResolveAreaIntersections();
  EXPECT_EQ(model.fem.Areas[0].get(), shorter);
  EXPECT_EQ(shorter->MeshKind, talu::AreaMeshMapped);
  EXPECT_EQ(shorter->Lines.size(), 4u);
  const Area<double>& replaced = *model.fem.Areas[1];
  // Compares addresses alone; the replaced area must not be read through longer any more.
  EXPECT_NE(&replaced, longer);
  EXPECT_EQ(replaced.MeshKind, talu::AreaMeshFree);
  EXPECT_EQ(replaced.Number, 2);
  // The side from (1, 0) to (1, 2) is cut at (1, 1), giving two pieces besides the three other
  // sides.
  EXPECT_EQ(replaced.Lines.size(), 5u);
  Line<double>* common = model.LineBetween(1, 0, 1, 1);
  // The lower piece must be the very line that bounds the shorter rectangle, so both areas share
  // it.
  EXPECT_TRUE(std::find(replaced.Lines.begin(), replaced.Lines.end(), common) != replaced.Lines.end());
  // The uncut side must be gone, or it would lie on top of its own pieces.
  EXPECT_EQ(model.LineBetween(1, 2, 1, 0), nullptr);
  ExpectSoundAreas(model, {1, 2});
}

TEST(ResolveAreas, OverlappingMappedSquaresBecomeFreeAreasKeepingEveryPiece) {
  PlaneModel model;
  model.Rectangle(0, 0, 2, 2);
  model.Rectangle(1, 1, 3, 3);
  model.fem.ResolveAreaIntersections();
  for (int j = 0; j < 2; ++j) {
    const Area<double>& area = *model.fem.Areas[j];
    EXPECT_EQ(area.MeshKind, talu::AreaMeshFree);
    EXPECT_EQ(area.Number, j + 1);
    // Two sides of each square are crossed once, so four lines become six.
    EXPECT_EQ(area.Lines.size(), 6u);
  }
  // Eight corners plus the crossings at (2, 1) and (1, 2).
  EXPECT_EQ(model.fem.Points.size(), 10u);
  EXPECT_EQ(model.fem.Lines.size(), 12u);
  // Each square still encloses 4, including the unit square they have in common.
  ExpectSoundAreas(model, {4, 4});
}

TEST(ResolveAreas, RectangleAcrossACircleOfArcs) {
  PlaneModel model;
  model.Free({model.Arc(0, 0, 1, 0, Pi), model.Arc(0, 0, 1, Pi, 2 * Pi)});
  model.Rectangle(0.5, -2, 3, 2);
  model.fem.ResolveAreaIntersections();
  // The rectangle's side x = 0.5 crosses the upper and the lower half circle once each, so two
  // arcs become four.
  EXPECT_EQ(model.fem.Areas[0]->Lines.size(), 4u);
  EXPECT_EQ(model.fem.Areas[1]->MeshKind, talu::AreaMeshFree);
  // The same side is cut twice, into three pieces, which with the other three sides makes six.
  EXPECT_EQ(model.fem.Areas[1]->Lines.size(), 6u);
  // On the unit circle x = 0.5 gives y = ±sqrt(1 - 0.25). With false FindPoint just searches, so a
  // missing crossing returns null.
  EXPECT_NE(model.fem.FindPoint({0.5, std::sqrt(0.75)}, 1, 1e-12, false), nullptr);
  EXPECT_NE(model.fem.FindPoint({0.5, -std::sqrt(0.75)}, 1, 1e-12, false), nullptr);
  ExpectSoundAreas(model, {Pi, 10});
}

TEST(ResolveAreas, ReplacementKeepsWhatTheDataGaveAndEveryReferenceToIt) {
  PlaneModel model;
  model.Rectangle(0, 0, 2, 2);
  Area<double>* mapped = model.Rectangle(1, 1, 3, 3);
  model.fem.Materials.push_back(std::make_unique<talu::Material<double>>());
  model.fem.Properties.push_back(std::make_unique<talu::PropertySet<double>>());
  // These fields get recognisable values so that one dropped in the replacement is noticed below.
  mapped->ElementKind = 15;
  mapped->ElementOrder = 2;
  mapped->Triangles = true;
  mapped->Material = model.fem.Materials[0].get();
  mapped->PropertySets = {model.fem.Properties[0].get()};
  mapped->Size = 0.25;
  mapped->CollectEdgePositions = true;
  mapped->PrescribedValues = {{1.5, -2}};
  mapped->PrescribedFlags = {{1, 0}};
  mapped->PrescribedLocal = {1};
  mapped->Accelerations = {{0, -9.8}};
  mapped->OnContour = true;
  mapped->PolynomialLines = false;
  // Taken before the call, because the mapped area no longer exists afterwards. Finding the same
  // address later shows that the values were moved and not copied.
  const double* prescribed = mapped->PrescribedValues[0].data();
  // Three kinds of reference to the area are set up: from its lines, from a volume and from a
  // coupling group. Each has to be redirected when the area is replaced.
  for (Line<double>* line : mapped->Lines) line->Areas.push_back(mapped);
  auto volume = std::make_unique<talu::VolumeMapped<double>>();
  volume->Areas = {model.fem.Areas[0].get(), mapped};
  model.fem.Volumes.push_back(std::move(volume));
  auto group = std::make_unique<talu::VolumeCoupling<double>>();
  group->Areas = {mapped};
  model.fem.CouplingAreas.push_back(std::move(group));

  model.fem.ResolveAreaIntersections();

  // From here on the area is reached through the model, as mapped points to the replaced one.
  const Area<double>& free = *model.fem.Areas[1];
  ASSERT_EQ(free.MeshKind, talu::AreaMeshFree);
  EXPECT_EQ(free.Number, 2);
  EXPECT_EQ(free.ElementKind, 15);
  EXPECT_EQ(free.ElementOrder, 2);
  EXPECT_TRUE(free.Triangles);
  EXPECT_EQ(free.Material, model.fem.Materials[0].get());
  EXPECT_EQ(free.PropertySets, std::vector<talu::PropertySet<double>*>{model.fem.Properties[0].get()});
  EXPECT_EQ(free.Size, 0.25);
  EXPECT_TRUE(free.CollectEdgePositions);
  EXPECT_EQ(free.PrescribedValues, (std::vector<std::vector<double>>{{1.5, -2}}));
  EXPECT_EQ(free.PrescribedValues[0].data(), prescribed) << "the values keep their storage";
  EXPECT_EQ(free.PrescribedFlags, (std::vector<std::vector<char>>{{1, 0}}));
  EXPECT_EQ(free.PrescribedLocal, std::vector<char>{1});
  EXPECT_EQ(free.Accelerations, (std::vector<std::vector<double>>{{0, -9.8}}));
  EXPECT_TRUE(free.OnContour);
  EXPECT_FALSE(free.PolynomialLines);
  // Every area reached through a reference is a live area of the model (the sanitizer sees any
  // pointer to the deleted one).
  auto live = [&](const Area<double>* area) {
    // Compares addresses without reading through the pointer under test.
    return std::any_of(model.fem.Areas.begin(), model.fem.Areas.end(), [&](const auto& a) { return a.get() == area; });
  };
  for (const auto& line : model.fem.Lines)
    for (const Area<double>* area : line->Areas) EXPECT_TRUE(live(area)) << "line " << line->Number << ", area " << area->Number;
  // Both squares are cut and replaced, so both entries must be new pointers, in the same order.
  EXPECT_EQ(model.fem.Volumes[0]->Areas, (std::vector<Area<double>*>{model.fem.Areas[0].get(), model.fem.Areas[1].get()}));
  EXPECT_EQ(model.fem.CouplingAreas[0]->Areas, std::vector<Area<double>*>{model.fem.Areas[1].get()});
  ExpectSoundAreas(model, {4, 4});
}

}  // namespace

TEST(ResolveAreas, CurvedLineCrossedInsideIsRefused) {
  // Left crossing, the two areas would mesh into overlapping elements.
  PlaneModel model;
  // One line through three points, unlike the arcs of RectangleAcrossACircleOfArcs, which can be
  // cut.
  Line<double>* arch = model.Polyline({model.P(0, 0), model.P(1, 1), model.P(2, 0)});
  model.Free({arch, model.Segment(2, 0, 0, 0)});
  // The sides x = 0.5 and x = 1.5 pass through the arch between its ends at x = 0 and x = 2, so it
  // would need cutting inside.
  model.Rectangle(0.5, -1, 1.5, 1.5);
  EXPECT_EQ(talu::testing_support::MessageOf([&] { model.fem.ResolveAreaIntersections(); }),
            "Error en datos: Áreas con intersección de líneas de tipo no válido (no implementado)");
}
