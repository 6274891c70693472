// The composed chunks read by Gmsh: each leaves exactly the wanted entity, of the closed-form
// size, and no error; the intermediate volumes are all consumed.
#include <gmsh.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/GeoStatements.h"
#include "geometry/GeoStatementsAreas.h"
#include "geometry/GeoStatementsRevolution.h"
#include "geometry/GeoStatementsVolumes.h"
#include "geometry/GeometryGmsh.h"

using namespace talu;

namespace {

// Composes .geo text, lets Gmsh build it and measures what is left, so a chunk is judged by its
// geometry rather than its wording. Text goes into a GeometryGmsh holder through AddGeoText; Tags
// then lists the entities of one dimension and Size asks the OpenCASCADE kernel for their volume
// or area. ExpectOnly joins these steps for tests that want a single entity, while the others call
// the helpers directly to count faces, compare bounding boxes or look between two chunks. Gmsh
// works on one current model, so the helpers select the holder's model before each query.
constexpr double kPi = 3.141592653589793;
constexpr double kTurn = 6.283185307179586;

// Gmsh returns (dimension, tag) pairs; only the tag is kept, since the dimension was fixed by the
// caller. An empty model gives an empty list, which the intersection test relies on.
std::vector<int> Tags(const GeometryGmsh<double>& holder, int dimension) {
  holder.MakeCurrent();
  gmsh::vectorpair entities;
  gmsh::model::getEntities(entities, dimension);
  std::vector<int> tags;
  for (const auto& entity : entities) tags.push_back(entity.second);
  return tags;
}

// The mass that OpenCASCADE reports has unit density, so it is an area for dimension 2 and a
// volume for dimension 3.
double Size(const GeometryGmsh<double>& holder, int dimension, int tag) {
  holder.MakeCurrent();
  double mass = 0;
  gmsh::model::occ::getMass(dimension, tag, mass);
  return mass;
}

// Reads the chunks in turn and expects one entity of the dimension, of that size, under tag
// (any tag when Gmsh chooses it: 0).
void ExpectOnly(const std::vector<std::string>& chunks, int dimension, int tag, double size, const char* what) {
  // A new holder for each call lets every case of a table reuse the same tags.
  GeometryGmsh<double> holder;
  for (const std::string& chunk : chunks) holder.AddGeoText(chunk, false);
  // The error count is static, not a member of this holder's state, and is read before any query
  // so that the message shows what the chunks caused.
  EXPECT_EQ(GeometryGmsh<double>::ErrorCount(), 0) << what << ": " << GeometryGmsh<double>::FirstError();
  const std::vector<int> tags = Tags(holder, dimension);
  // An operand or scratch volume left behind makes the count exceed one. The assertion also guards
  // tags[0] below against an empty list; it leaves only this helper, so the caller's loop goes on
  // with the next case.
  ASSERT_EQ(tags.size(), 1u) << what << "\n" << holder.GeoText;
  if (tag > 0) {
    EXPECT_EQ(tags[0], tag) << what;
  }
  // From here the tag found is used, both when any tag was accepted and after a mismatch, so the
  // size is still checked on an entity that exists.
  tag = tags[0];
  // The tolerance is relative: a volume of 6 may be off by 6e-6. The expected size must therefore
  // be positive.
  EXPECT_NEAR(Size(holder, dimension, tag), size, 1e-6 * size) << what;
}

const std::vector<double> kOrigin{0, 0, 0};

TEST(GeoStatementsGmsh, SolidsOfRevolutionHaveTheirClosedFormVolumes) {
  const std::vector<double> alongZ{0, 0, 2};
  const std::vector<double> alongY{0, 3, 0};
  const std::vector<double> alongX{-2, 0, 0};
  const std::vector<double> oblique{0, 3, 4};
  const std::vector<double> centre{1, 2, 3};
  const std::vector<double> none;
  const std::vector<double> half{kPi};
  const std::vector<double> quarter{kPi / 2};
  const std::vector<double> whole{kTurn};
  // The frustum formula is pi h (r1² + r1 r2 + r2²) / 3, here pi * 2 * 1.75 / 3, about 3.665.
  const double frustum = kPi * 2 * (1 + 0.5 + 0.25) / 3;  // r1 = 1, r2 = 0.5, height 2
  const double ball = 4.0 / 3.0 * kPi * 8;                 // radius 2
  // A torus holds 2 pi² R r², here about 9.870; halving by angle and again by height leaves a
  // quarter of it, about 2.467.
  const double ring = 2 * kPi * kPi * 2 * 0.25;            // R = 2, r = 0.5
  // Expected volumes scale with the swept fraction and do not depend on the number of sectors. The
  // height is the length of the axis vector: {0, 3, 4} gives 5, hence pi * 5 * 1.75 / 3. Axes
  // along x, y and z are all tried at a half turn because the cutting box is laid out differently
  // for each.
  const struct {
    const char* what;
    std::string chunk;
    double volume;
  } cases[] = {
      {"cone", GeoConeChunk(5, kOrigin, alongZ, 1, 0.5, kTurn, 1, 0), frustum},
      {"half cone along z", GeoConeChunk(5, kOrigin, alongZ, 1, 0.5, kPi, 1, 0), frustum / 2},
      {"half pointed cone along y", GeoConeChunk(5, kOrigin, alongY, 0, 2, kPi, 1, 0), kPi * 4 * 3 / 3 / 2},
      {"half pointed cone along x", GeoConeChunk(5, kOrigin, alongX, 1, 0, kPi, 1, 0), kPi * 2 / 3 / 2},
      {"cone in four sectors", GeoConeChunk(5, kOrigin, oblique, 1, 0.5, kTurn, 4, 0), kPi * 5 * 1.75 / 3},
      {"three quarters of a cone in two sectors", GeoConeChunk(5, kOrigin, alongZ, 1, 0.5, 3 * kPi / 2, 2, 0),
       frustum * 0.75},
      {"half cone in two sectors", GeoConeChunk(5, kOrigin, alongZ, 1, 0.5, kPi, 2, 0), frustum / 2},
      {"cylinder", GeoCylinderChunk(5, kOrigin, alongZ, 1, kTurn, 1, 0), kPi * 2},
      {"half cylinder along y", GeoCylinderChunk(5, kOrigin, alongY, 1, kPi, 1, 0), kPi * 3 / 2},
      {"quarter cylinder in three sectors", GeoCylinderChunk(5, kOrigin, alongZ, 1, kPi / 2, 3, 0), kPi / 2},
      {"sphere", GeoSphereChunk(5, centre, 2, none, 1, 0), ball},
      {"half sphere", GeoSphereChunk(5, centre, 2, half, 1, 0), ball / 2},
      {"quarter sphere", GeoSphereChunk(5, centre, 2, quarter, 1, 0), ball / 4},
      {"sphere in three sectors", GeoSphereChunk(5, centre, 2, whole, 3, 0), ball},
      {"quarter sphere in two sectors", GeoSphereChunk(5, centre, 2, quarter, 2, 0), ball / 4},
      {"torus", GeoTorusChunk(5, kOrigin, 2, 0.5, kTurn, 1, 0, 0), ring},
      {"upper half torus", GeoTorusChunk(5, kOrigin, 2, 0.5, kTurn, 1, 1, 0), ring / 2},
      {"torus in four sectors", GeoTorusChunk(5, kOrigin, 2, 0.5, kTurn, 4, 0, 0), ring},
      {"half a torus in two sectors", GeoTorusChunk(5, kOrigin, 2, 0.5, kPi, 2, 0, 0), ring / 2},
      {"upper half torus in two sectors", GeoTorusChunk(5, kOrigin, 2, 0.5, kTurn, 2, 1, 0), ring / 2},
      {"lower half of half a torus in two sectors", GeoTorusChunk(5, kOrigin, 2, 0.5, kPi, 2, -1, 0), ring / 4},
  };
  // Tag 5 is the number every chunk was asked to give its result, so both a wrong number and a
  // surviving scratch volume fail.
  for (const auto& c : cases) ExpectOnly({c.chunk}, 3, 5, c.volume, c.what);
}

// Volume cannot show whether sectors were made, because combining turned copies of the same solid
// leaves its volume unchanged. The seams of the copies do split the surface, so the face count
// reveals them: three for the sphere, four for the torus.
TEST(GeoStatementsGmsh, SectorsSplitTheSurfaceOfSpheresAndTori) {
  const std::vector<double> whole{kTurn};
  const struct {
    const char* what;
    std::string chunk;
    std::size_t faces;
  } cases[] = {
      {"sphere in three sectors", GeoSphereChunk(5, kOrigin, 2, whole, 3, 0), 3},
      {"torus in four sectors", GeoTorusChunk(5, kOrigin, 2, 0.5, kTurn, 4, 0, 0), 4},
  };
  for (const auto& c : cases) {
    GeometryGmsh<double> holder;
    holder.AddGeoText(c.chunk, false);
    EXPECT_EQ(Tags(holder, 2).size(), c.faces) << c.what;
  }
}

TEST(GeoStatementsGmsh, BlocksWedgesBooleansAndMoves) {
  const std::vector<double> extents{2, 1, 3};
  const std::vector<double> corner{1, 0, 0};
  const std::vector<double> cube{1, 1, 1};
  const std::vector<double> alongZ{0, 0, 1};
  const std::vector<double> by{1, 0, 0.5};
  const std::vector<double> point{0, 0, 0};
  // The first block spans x from 0 to 2 and the second from 1 to 3, both 1 by 3 across, so their
  // union measures 3 * 1 * 3 = 9.
  const std::string first = GeoBlockStatement(1, kOrigin, extents);
  const std::string second = GeoBlockStatement(2, corner, extents);
  const std::vector<int> pair{1, 2};
  const std::vector<int> triple{1, 2, 3};
  // A wedge narrows from 2 to its top length, so a top of 1 gives (2 + 1) / 2 * 1 * 3 = 4.5. The
  // third intersected block starts at x = 1.5, leaving 0.5 * 1 * 3. Moves must keep tag 2 and
  // volume 1; a moved copy would show up as a second entity. The fillet removes (1 - pi/4) * 0.01
  // along a unit edge, and its tag is 0 because Gmsh chooses the number.
  const struct {
    const char* what;
    std::vector<std::string> chunks;
    int tag;
    double volume;
  } cases[] = {
      {"block", {GeoBlockStatement(4, kOrigin, extents)}, 4, 6},
      {"wedge", {GeoWedgeStatement(4, kOrigin, extents, 0)}, 4, 3},
      {"wedge with a top", {GeoWedgeStatement(4, kOrigin, extents, 1)}, 4, 4.5},
      {"union of overlapping blocks",
       {first, second, GeoBooleanStatement(GeoBoolean::Union, GeoEntity::Volume, 4, pair)}, 4, 9},
      {"block less a cylinder",
       {first, GeoCylinderChunk(2, std::vector<double>{0.5, 0.5, 0}, std::vector<double>{0, 0, 3}, 0.25, kTurn, 1, 1),
        GeoBooleanStatement(GeoBoolean::Difference, GeoEntity::Volume, 4, pair)},
       4, 6 - kPi * 0.0625 * 3},
      {"chained intersection of three blocks",
       {first, second, GeoBlockStatement(3, std::vector<double>{1.5, 0, 0}, extents), GeoIntersectionSteps(4, triple, 3)[0],
        GeoIntersectionSteps(4, triple, 3)[1]},
       4, 0.5 * 3},
      {"translation", {GeoBlockStatement(2, kOrigin, cube), GeoTranslateVolumeStatement(2, by)}, 2, 1},
      {"rotation", {GeoBlockStatement(2, kOrigin, cube), GeoRotateVolumeStatement(2, alongZ, point, kPi / 4)}, 2, 1},
      {"fillet of one edge",
       {GeoBlockStatement(1, kOrigin, cube), GeoFilletStatement(1, std::vector<int>{1}, 0.1)}, 0,
       1 - (1 - kPi / 4) * 0.01},
      {"area swept into a volume",
       {GeoRectangleChunk(1, kOrigin, std::vector<double>{2, 3, 0}, 0),
        GeoExtrudeAreaStatement(1, std::vector<double>{0, 0, 2})},
       1, 12},
  };
  // Chunks are read in the order listed, since a boolean, move, fillet or extrusion needs its
  // operands to exist already.
  for (const auto& c : cases) ExpectOnly(c.chunks, 3, c.tag, c.volume, c.what);
}

TEST(GeoStatementsGmsh, AnEmptyIntersectionStepLeavesNoVolumeAfterTheRemainderIsDeleted) {
  const std::vector<double> cube{1, 1, 1};
  const std::vector<int> operands{1, 2, 3};
  GeometryGmsh<double> holder;
  // Volumes 1 and 2 lie at x from 0 to 1 and from 5 to 6, so the first step of the chain has
  // nothing in common to keep.
  holder.AddGeoText(GeoBlockStatement(1, kOrigin, cube) + GeoBlockStatement(2, std::vector<double>{5, 0, 0}, cube) +
                        GeoBlockStatement(3, kOrigin, cube),
                    false);
  holder.AddGeoText(GeoIntersectionSteps(4, operands, 3)[0], false);
  // Even an empty intersection deletes both of its operands; only volume 3, which no step has
  // reached, remains.
  EXPECT_EQ(Tags(holder, 3), std::vector<int>{3});
  // Index 0 names the step that came out empty, so the remainder covers the operands from the
  // third on.
  holder.AddGeoText(GeoIntersectionRemainder(operands, 0), false);
  EXPECT_EQ(Tags(holder, 3), std::vector<int>{});
}

// The zero component of a rectangle's extents selects its plane. A disk's three-component vector
// gives its normal by direction and its radius by length; in the plane a single radius is enough.
TEST(GeoStatementsGmsh, AreasInEveryPlane) {
  const std::vector<double> corner{1, 1, 1};
  const std::vector<double> plane{0, 0};
  const std::vector<double> centre{1, 2, 3};
  const struct {
    const char* what;
    std::string chunk;
    double area;
    std::vector<double> box;  // smallest x, y, z, then largest
  } cases[] = {
      {"rectangle in y-z", GeoRectangleChunk(5, corner, std::vector<double>{0, 2, 3}, 0), 6, {1, 1, 1, 1, 3, 4}},
      {"rectangle in x-z", GeoRectangleChunk(5, corner, std::vector<double>{2, 0, 3}, 0), 6, {1, 1, 1, 3, 1, 4}},
      {"rounded rectangle in x-y", GeoRectangleChunk(5, corner, std::vector<double>{2, 3, 0}, 0.5),
       6 - (4 - kPi) * 0.25, {1, 1, 1, 3, 4, 1}},
      {"disk in y-z", GeoDiskChunk(5, centre, std::vector<double>{2, 0, 0}, 1), 4 * kPi, {1, 0, 1, 1, 4, 5}},
      {"disk in x-z", GeoDiskChunk(5, centre, std::vector<double>{0, 2, 0}, 1), 4 * kPi, {-1, 2, 1, 3, 2, 5}},
      {"circle of three arcs", GeoDiskChunk(5, plane, std::vector<double>{2}, 3), 4 * kPi, {-2, -2, 0, 2, 2, 0}},
  };
  for (const auto& c : cases) {
    GeometryGmsh<double> holder;
    holder.AddGeoText(c.chunk, false);
    EXPECT_EQ(GeometryGmsh<double>::ErrorCount(), 0) << c.what << ": " << GeometryGmsh<double>::FirstError();
    // This assertion sits in the test body, so a failure ends the whole test instead of measuring
    // a surface 5 that may not exist.
    ASSERT_EQ(Tags(holder, 2), std::vector<int>{5}) << c.what;
    EXPECT_NEAR(Size(holder, 2, 5), c.area, 1e-6 * c.area) << c.what;
    std::vector<double> box(6);
    // Area alone cannot tell the planes apart: both sharp rectangles measure 6. The bounds do, and
    // they also pin the position. The query acts on the current model, which Size has just
    // selected.
    gmsh::model::getBoundingBox(2, 5, box[0], box[1], box[2], box[3], box[4], box[5]);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(box[i], c.box[i], 1e-6) << c.what << " bound " << i;
  }
}

TEST(GeoStatementsGmsh, SurfacesOfLinesAndSweptLines) {
  // A square with a square hole, the third outer line drawn against the contour.
  const double points[][2] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {1, 1}, {2, 1}, {2, 2}, {1, 2}};
  std::string text;
  // Tags are the index plus one, so the pairs in ends can name points directly.
  for (int i = 0; i < 8; ++i) text += GeoPointStatement(i + 1, points[i]);
  const int ends[][2] = {{1, 2}, {2, 3}, {4, 3}, {4, 1}, {5, 6}, {6, 7}, {7, 8}, {8, 5}};
  std::vector<GeoLineEnds> lines;
  for (int i = 0; i < 8; ++i) {
    text += GeoLineStatement(i + 1, ends[i]);
    // The same tag and ends go into the text and into the list, because the surface chunk has to
    // find the contours from the list alone.
    lines.push_back({i + 1, ends[i][0], ends[i][1]});
  }
  ExpectOnly({text, GeoSurfaceChunk(7, lines, true)}, 2, 7, 15, "square with a hole");
  ExpectOnly({text, GeoExtrudeLineStatement(1, std::vector<double>{0, 2})}, 2, 1, 8, "line swept by translation");
}

}  // namespace
