// The ranking of the free mesher's faces: the first face, in the mirrored order, whose ratio is not
// above a given one, as a walk along that order would find it, through every change of the order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <random>
#include <vector>

#include "mesh/FreeMeshFaceRanking.h"

using namespace talu;

namespace {

using Face = FreeMeshFace<double>;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The first face of order whose ratio is not above ratio, by walking.
Face* Walk(const std::vector<Face*>& order, double ratio) {
  for (Face* face : order)
    if (!(face->SizeRatio > ratio)) return face;
  return nullptr;
}

TEST(FreeMeshFaceRanking, FindsTheFirstFaceNotAboveARatio) {
  // Ties, an unrated face and a ratio that is not a number, which no ratio is below.
  const double ratios[] = {5, 3, 3, 2, kNaN, 0, 4};
  std::deque<Face> faces(std::size(ratios));
  FreeMeshFaceRanking<double> ranking;
  for (std::size_t k = 0; k < faces.size(); ++k) {
    faces[k].SizeRatio = ratios[k];
    ranking.Append(&faces[k]);
  }
  struct Case {
    double ratio;
    int first;  // its index, -1 for none
  };
  const Case cases[] = {{6, 0}, {5, 0}, {4.5, 1}, {3, 1}, {2.5, 3}, {2, 3}, {1.5, 4}, {-1, 4}};
  for (const Case& c : cases)
    EXPECT_EQ(ranking.FirstNotAbove(c.ratio), c.first < 0 ? nullptr : &faces[static_cast<std::size_t>(c.first)])
        << c.ratio;

  // Without the face that is not a number, the unrated one stops the smaller ratios, and nothing
  // stops a ratio below every face.
  ranking.Remove(&faces[4]);
  EXPECT_FALSE(FreeMeshFaceRanking<double>::Holds(faces[4]));
  EXPECT_EQ(ranking.FirstNotAbove(1.5), &faces[5]);
  EXPECT_EQ(ranking.FirstNotAbove(-1), nullptr);
  // A face moved to the front with a new ratio comes first for it.
  faces[3].SizeRatio = 6;
  ranking.Rerate(&faces[3]);
  ranking.MoveBefore(&faces[3], &faces[0]);
  EXPECT_EQ(ranking.FirstNotAbove(6), &faces[3]);
  EXPECT_EQ(ranking.FirstNotAbove(5.5), &faces[0]);

  ranking.Clear();
  EXPECT_EQ(ranking.Size(), 0u);
  for (const Face& face : faces) EXPECT_FALSE(FreeMeshFaceRanking<double>::Holds(face));
  EXPECT_EQ(ranking.FirstNotAbove(100), nullptr);
}

// Every change the mesher makes, drawn at random from a few ratios so that ties abound, checked
// against the walk after each one; the faces removed are reused, as the mesher's records are.
TEST(FreeMeshFaceRanking, AgreesWithAWalkThroughEveryChange) {
  const double ratios[] = {0, 0.5, 1, 1.5, 2, 2, 3, 7, kNaN, std::numeric_limits<double>::infinity()};
  std::mt19937 random(12345);
  auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  std::deque<Face> faces;
  std::vector<Face*> spare, order;
  FreeMeshFaceRanking<double> ranking;
  // The list grows slowly, as it does while a mesh is refined.
  for (int step = 0; step < 8000; ++step) {
    const std::size_t what = pick(5);
    if (what == 0 || what == 4 || order.size() < 20) {
      Face* face = spare.empty() ? &faces.emplace_back() : spare.back();
      if (!spare.empty()) spare.pop_back();
      face->SizeRatio = ratios[pick(std::size(ratios))];
      ranking.Append(face);
      order.push_back(face);
    } else if (what == 1) {
      const std::size_t at = pick(order.size());
      ranking.Remove(order[at]);
      spare.push_back(order[at]);
      order.erase(order.begin() + static_cast<long>(at));
    } else if (what == 2) {
      Face* face = order[pick(order.size())];
      face->SizeRatio = ratios[pick(std::size(ratios))];
      ranking.Rerate(face);
    } else {
      // In front of a face, itself included, or at the back.
      const std::size_t from = pick(order.size());
      const std::size_t to = pick(order.size() + 1);
      Face* face = order[from];
      Face* before = to < order.size() ? order[to] : nullptr;
      ranking.MoveBefore(face, before);
      if (before != face) {
        order.erase(order.begin() + static_cast<long>(from));
        const auto at = before == nullptr ? order.end() : std::find(order.begin(), order.end(), before);
        order.insert(at, face);
      }
    }
    ASSERT_EQ(ranking.Size(), order.size()) << step;
    for (double ratio : {0.0, 0.75, 1.0, 2.0, 2.5, 7.0, 10.0})
      ASSERT_EQ(ranking.FirstNotAbove(ratio), Walk(order, ratio)) << "step " << step << ", ratio " << ratio;
  }
}

}  // namespace
