/*
 * Google Test cases that build a block of eight corners and six faces, hand the faces to a mapped
 * volume and check what it makes of them. In the contour tests CheckContour sorts the areas and
 * fills Corners, MidPoints and FaceLines, or fails with a message and keeps nothing. The
 * preparation tests call PrepareGeometry straight away, since it runs the same check itself, and
 * then look at face normals and at ComputePosition. The block's model holds the geometry and the
 * volume refers to it by plain pointers, so each block is declared before its volume and outlives
 * it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "BlockModel.h"
#include "LineTestSupport.h"
#include "geometry/AreaFree.h"
#include "geometry/AreaMapped.h"
#include "geometry/LinePolynomial.h"
#include "geometry/VolumeMapped.h"

namespace talu {
namespace {

using testing_support::BlockModel;
using testing_support::kBlockFaces;
using testing_support::kEdgeEnds;
using testing_support::kEdgeMiddles;
using testing_support::MessageOf;
using testing_support::Pairs;

const std::string kContourError = "Error en datos: Volumen mapeado [7] con contorno discontinuo";

// The number 7 is the one quoted in kContourError, so the two must change together.
std::unique_ptr<VolumeMapped<double>> MakeVolume(const std::vector<Area<double>*>& areas) {
  auto volume = std::make_unique<VolumeMapped<double>>();
  volume->Number = 7;
  volume->Areas = areas;
  return volume;
}

// A second line object through the points of a line of the block.
Line<double>* Twin(BlockModel& block, int a, int b) {
  // The model keeps its lines in unique pointers, so the raw pointer returned stays good when the
  // list grows. The twin shares the very point objects of the original edge: only the identity of
  // the line differs, which is what the refusal cases need.
  block.fem.Lines.push_back(std::make_unique<LinePolynomial<double>>());
  Line<double>* twin = block.fem.Lines.back().get();
  twin->Number = 99;
  twin->Points = block.Edge(a, b)->Points;
  return twin;
}

// The pairs of a face chain started at another line and, when reversed, run the other way.
Pairs Reordered(Pairs pairs, int start, bool reversed) {
  // With start 1, the chain ab, bc, cd, da becomes bc, cd, da, ab; reversed, it then reads ba, ad,
  // dc, cb. Start must not exceed the number of pairs.
  std::rotate(pairs.begin(), pairs.begin() + start, pairs.end());
  if (reversed) {
    std::reverse(pairs.begin(), pairs.end());
    // Reversing the order alone would leave pairs that no longer join end to start, so each pair
    // is turned round as well.
    for (auto& [a, b] : pairs) std::swap(a, b);
  }
  return pairs;
}

TEST(VolumeMappedContour, FindsTheBlockInCanonicalOrder) {
  BlockModel block({2, 3, 4});
  const std::vector<Area<double>*> faces = block.Faces();
  auto volume = MakeVolume(faces);
  volume->CheckContour();
  testing_support::ExpectHexahedron(*volume);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(volume->Corners[k], block.corners[k]) << "corner " << k;
  EXPECT_EQ(volume->Areas, faces);
  // This block is built without a bulge, and its edges are expected to report no middle point at
  // all.
  for (const Point<double>* middle : volume->MidPoints) EXPECT_EQ(middle, nullptr);
}

// The bottom stays the first area; the others come in every order, each started at another line
// and running either way, and give the same structure.
TEST(VolumeMappedContour, AreasInAnyOrderAndOrientationGiveTheSameStructure) {
  BlockModel reference({2, 3, 4}, 0.1);
  auto expected = MakeVolume(reference.Faces());
  expected->CheckContour();
  testing_support::ExpectHexahedron(*expected);
  // Points[1] is the middle of a bulged edge, lying between its two ends in the line's point list.
  for (int e = 0; e < 12; ++e) EXPECT_EQ(expected->MidPoints[e], reference.EdgeNumbered(e)->Points[1]) << "edge " << e;

  // The order has to start sorted, because next_permutation stops after the last arrangement in
  // sorted order; from here it passes through 5! = 120 of them.
  std::array<int, 5> order{1, 2, 3, 4, 5};
  int variant = 0;
  do {
    // A fresh block per variant keeps the added faces of one arrangement out of the next, and lets
    // positions in its lists be compared with the reference.
    BlockModel block({2, 3, 4}, 0.1);
    std::vector<Area<double>*> areas{block.Face(kBlockFaces[0])};
    std::array<Area<double>*, 6> byFace{areas[0]};
    for (int f : order) {
      areas.push_back(block.Face(Reordered(kBlockFaces[f], (variant + f) % 4, (variant + f) % 3 == 0)));
      byFace[f] = areas.back();
    }
    auto volume = MakeVolume(areas);
    volume->CheckContour();
    // The two models are alike entity for entity: compare by position in their lists.
    auto pointIndex = [](const BlockModel& model, const Point<double>* point) {
      // Pointers of two models can never be equal, so the place in the list stands for the object.
      // The result is -1 for a pointer the model does not hold, such as a null one.
      for (std::size_t i = 0; i < model.fem.Points.size(); ++i)
        if (model.fem.Points[i].get() == point) return static_cast<int>(i);
      return -1;
    };
    auto lineIndex = [](const BlockModel& model, const Line<double>* line) {
      for (std::size_t i = 0; i < model.fem.Lines.size(); ++i)
        if (model.fem.Lines[i].get() == line) return static_cast<int>(i);
      return -1;
    };
    for (int k = 0; k < 8; ++k)
      EXPECT_EQ(pointIndex(block, volume->Corners[k]), pointIndex(reference, expected->Corners[k])) << variant;
    for (int e = 0; e < 12; ++e)
      EXPECT_EQ(pointIndex(block, volume->MidPoints[e]), pointIndex(reference, expected->MidPoints[e])) << variant;
    for (int f = 0; f < 6; ++f) {
      // Whatever the order given, the check must put each area back at its block face number.
      EXPECT_EQ(volume->Areas[f], byFace[f]) << variant;
      for (int k = 0; k < 4; ++k)
        EXPECT_EQ(lineIndex(block, volume->FaceLines[f][k]), lineIndex(reference, expected->FaceLines[f][k]))
            << variant;
    }
    ++variant;
  } while (std::next_permutation(order.begin(), order.end()));
  // Guards the loop itself: fewer rounds would mean that some arrangements were never tried.
  EXPECT_EQ(variant, 120);
}

// The same faces listed from the top: the first area turns against the volume and is taken from
// its fourth corner backwards.
std::vector<Area<double>*> FacesFromTheTop(BlockModel& block) {
  // Only entries 0 and 5 change places; the four side faces keep their positions.
  std::vector<Area<double>*> faces = block.Faces();
  std::swap(faces[0], faces[5]);
  return faces;
}

TEST(VolumeMappedContour, BottomTurningTheWrongWayIsReversed) {
  BlockModel block({2, 3, 4});
  const std::vector<Area<double>*> faces = FacesFromTheTop(block);
  auto volume = MakeVolume(faces);
  volume->CheckContour();
  testing_support::ExpectHexahedron(*volume);
  // The top face runs 4, 5, 6, 7, so backwards from its fourth corner it gives 7, 6, 5, 4. The
  // corners on the opposite face follow in the same order: 3, 2, 1, 0.
  const std::array<int, 8> corners{7, 6, 5, 4, 3, 2, 1, 0};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(volume->Corners[k], block.corners[corners[k]]) << "corner " << k;
  EXPECT_EQ(volume->FaceLines[0][0], block.Edge(6, 7));
  EXPECT_EQ(volume->FaceLines[0][2], block.Edge(4, 5));
  // Side area 1 is the one on the first bottom line, which is now the edge 6-7 and no longer 0-1.
  EXPECT_EQ(volume->Areas[1], faces[3]);  // the face through points 6 and 7
  EXPECT_EQ(volume->Areas[5], faces[5]);
}

TEST(VolumeMappedContour, RefusesFacesThatDoNotCloseAHexahedron) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the edits capture nothing; the block is passed in
    // so that an edit can add lines and areas to the model that owns them.
    void (*edit)(BlockModel&, std::vector<Area<double>*>&);
    std::string message;
  };
  const std::vector<Case> cases = {
      {"bottom line in two side areas",
       [](BlockModel& b, std::vector<Area<double>*>& f) { f[3] = b.Face(kBlockFaces[1]); }, kContourError},
      {"bottom line in no side area",
       [](BlockModel& b, std::vector<Area<double>*>& f) { f[1] = b.Face(kBlockFaces[5]); }, kContourError},
      {"side edge of two line objects at one place",
       [](BlockModel& b, std::vector<Area<double>*>& f) {
         // The face still closes on itself as 3-0-4-7-3 and the twin has the same points as edge
         // 0-4. What fails is the match with the neighbouring side face, which uses the original
         // line object.
         f[2] = b.Face({b.Edge(3, 0), Twin(b, 0, 4), b.Edge(4, 7), b.Edge(7, 3)});
       },
       kContourError},
      {"top edge of another line object",
       [](BlockModel& b, std::vector<Area<double>*>& f) {
         f[5] = b.Face({b.Edge(4, 5), b.Edge(5, 6), Twin(b, 6, 7), b.Edge(7, 4)});
       },
       kContourError},
      {"five areas", [](BlockModel&, std::vector<Area<double>*>& f) { f.pop_back(); }, kContourError},
      {"a three-line face",
       [](BlockModel& b, std::vector<Area<double>*>& f) {
         // The triangle 4-5-7 is a closed contour, so the refusal comes from its having three
         // lines where the volume needs four.
         f[5] = b.Face({b.Edge(4, 5), b.fem.FindLine({b.corners[5], b.corners[7]}, true), b.Edge(7, 4)});
       },
       kContourError},
      {"a free face",
       [](BlockModel& b, std::vector<Area<double>*>& f) {
         // The free area takes over the same four lines, leaving the kind of area as the only
         // difference from a good face.
         b.fem.Areas.push_back(std::make_unique<AreaFree<double>>(true));
         b.fem.Areas.back()->Lines = f[5]->Lines;
         f[5] = b.fem.Areas.back().get();
       },
       kContourError},
      // A face's own contour error comes before the volume's refusal of a three-line face.
      {"a face's own contour error first",
       [](BlockModel& b, std::vector<Area<double>*>& f) {
         // Area 1 is a closed triangle that the volume would refuse, and area 3 has its last two
         // lines out of order. The message names the later one, so the areas' own checks must
         // finish before the volume judges their line counts.
         f[1] = b.Face({b.Edge(0, 1), b.fem.FindLine({b.corners[1], b.corners[4]}, true), b.Edge(4, 0)});
         f[3] = b.Face({b.Edge(2, 3), b.Edge(3, 7), b.Edge(6, 2), b.Edge(5, 6)});
       },
       "Error en datos: Área mapeada [" + std::to_string(8) + "] con contorno discontinuo"},
  };
  for (const Case& c : cases) {
    BlockModel block;
    std::vector<Area<double>*> faces = block.Faces();
    c.edit(block, faces);
    auto volume = MakeVolume(faces);
    EXPECT_EQ(MessageOf([&] { volume->CheckContour(); }), c.message) << c.name;
    // Nothing of a refused structure is kept, so the check refuses again.
    EXPECT_EQ(volume->Corners[0], nullptr) << c.name;
    // PrepareGeometry has to repeat the check here, which works only because the failed attempt
    // left no corners behind.
    EXPECT_EQ(MessageOf([&] { volume->PrepareGeometry(1); }), c.message) << c.name;
  }
}

TEST(VolumeMappedContour, SecondCheckChangesNothing) {
  BlockModel block;
  auto volume = MakeVolume(block.Faces());
  volume->CheckContour();
  const auto corners = volume->Corners;
  const auto rows = volume->FaceLines;
  // Both edits would matter to a check that read the areas again: the order is reversed and one
  // face loses a line. The saved list holds pointers, so removing that line does not disturb the
  // later comparison.
  std::reverse(volume->Areas.begin(), volume->Areas.end());
  const std::vector<Area<double>*> edited = volume->Areas;
  volume->Areas[0]->Lines.pop_back();
  volume->CheckContour();
  EXPECT_EQ(volume->Areas, edited);
  EXPECT_EQ(volume->Corners, corners);
  EXPECT_EQ(volume->FaceLines, rows);
}

TEST(VolumeMappedPreparation, OrientsEveryFaceOutOfTheVolume) {
  for (bool fromTheTop : {false, true}) {
    BlockModel block({2, 3, 4});
    std::vector<Area<double>*> faces = fromTheTop ? FacesFromTheTop(block) : block.Faces();
    // Side faces running both ways round.
    faces[2] = block.Face(Reordered(kBlockFaces[2], 1, true));
    auto volume = MakeVolume(faces);
    // No CheckContour call comes first: preparing the geometry includes it.
    volume->PrepareGeometry(1);
    testing_support::ExpectFacesOutward(*volume);
    // The lower face's own normal points up into the block, the upper face's up out of it.
    EXPECT_EQ(volume->Areas[0]->NormalDirect, fromTheTop);
    EXPECT_EQ(volume->Areas[5]->NormalDirect, !fromTheTop);
  }
}

// The 20-node map: corners at the corners of the natural cube, the centre in the middle, and each
// edge's middle at its middle point.
TEST(VolumeMappedPreparation, MapsNaturalCoordinatesThroughCornersAndEdgeMiddles) {
  BlockModel cube;
  auto volume = MakeVolume(cube.Faces());
  volume->PrepareGeometry(1);
  std::vector<double> at;
  for (int k = 0; k < 8; ++k) {
    // Corners run round the lower face and then round the upper one: k = 2 gives (1, 1, -1) and k
    // = 5 gives (1, -1, 1).
    const double u = (k % 4 == 1 || k % 4 == 2) ? 1 : -1, v = k % 4 >= 2 ? 1 : -1, w = k >= 4 ? 1 : -1;
    volume->ComputePosition(u, v, w, at);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(at[c], cube.corners[k]->Coordinates[c], 1e-14) << k;
  }
  volume->ComputePosition(0, 0, 0, at);
  for (double x : at) EXPECT_NEAR(x, 0.5, 1e-14);

  BlockModel bulged({1, 1, 1}, 0.1);
  auto curved = MakeVolume(bulged.Faces());
  curved->PrepareGeometry(1);
  for (int e = 0; e < 12; ++e) {
    curved->ComputePosition(kEdgeMiddles[e][0], kEdgeMiddles[e][1], kEdgeMiddles[e][2], at);
    const auto& ends = kEdgeEnds[e];
    for (int c = 0; c < 3; ++c) {
      // The bulge shifts an edge's middle by 0.1 in all three coordinates. Ends at 0 and 1 average
      // to 0.5 and must map to 0.6; where both ends are 0 the result must be 0.1.
      const double middle = (bulged.corners[ends[0]]->Coordinates[c] + bulged.corners[ends[1]]->Coordinates[c]) / 2;
      EXPECT_NEAR(at[c], middle + 0.1, 1e-14) << "edge " << e;
    }
  }
}

}  // namespace
}  // namespace talu
