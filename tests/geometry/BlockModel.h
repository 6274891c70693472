// A hexahedral block of eight corner points, twelve edge lines and six mapped faces in a model, with
// the corner and edge numbering of the mapped volume, for the tests of mapped volumes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "geometry/AreaMapped.h"
#include "geometry/Line.h"
#include "geometry/VolumeMapped.h"
#include "model/Fem.h"

namespace talu::testing_support {

// The corners at the ends of each edge, in the edge order of the mapped volume.
constexpr int kEdgeEnds[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                  {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
// The edges each face row holds, in row order.
constexpr int kFaceEdges[6][4] = {{0, 1, 2, 3},   {8, 4, 9, 0},  {3, 11, 7, 8},
                                  {11, 6, 10, 2}, {1, 10, 5, 9}, {4, 5, 6, 7}};
// The natural coordinates of each edge's middle.
constexpr double kEdgeMiddles[12][3] = {{0, -1, -1}, {1, 0, -1}, {0, 1, -1},  {-1, 0, -1}, {0, -1, 1}, {1, 0, 1},
                                        {0, 1, 1},   {-1, 0, 1}, {-1, -1, 0}, {1, -1, 0},  {1, 1, 0},  {-1, 1, 0}};

using Pairs = std::vector<std::pair<int, int>>;

// Faces as chains of corner pairs: bottom, through c0c1, c3c0, c2c3, c1c2, top.
inline const std::array<Pairs, 6> kBlockFaces = {
    Pairs{{0, 1}, {1, 2}, {2, 3}, {3, 0}}, Pairs{{0, 1}, {1, 5}, {5, 4}, {4, 0}},
    Pairs{{3, 0}, {0, 4}, {4, 7}, {7, 3}}, Pairs{{2, 3}, {3, 7}, {7, 6}, {6, 2}},
    Pairs{{1, 2}, {2, 6}, {6, 5}, {5, 1}}, Pairs{{4, 5}, {5, 6}, {6, 7}, {7, 4}}};

struct BlockModel {
  Fem<double> fem{0};
  std::array<Point<double>*, 8> corners{};
  std::map<std::pair<int, int>, Line<double>*> edges;

  // The box [0, sx] x [0, sy] x [0, sz]; with bulge every edge is a three-point line whose middle
  // point stands bulge off the chord's middle in every coordinate.
  explicit BlockModel(std::array<double, 3> sizes = {1, 1, 1}, double bulge = 0) {
    for (int k = 0; k < 8; ++k) {
      const double x = (k % 4 == 1 || k % 4 == 2) ? sizes[0] : 0;
      const double y = (k % 4 >= 2) ? sizes[1] : 0;
      const double z = k >= 4 ? sizes[2] : 0;
      corners[k] = fem.FindPoint({x, y, z}, 1, 1e-9, true);
    }
    for (const auto& ends : kEdgeEnds) {
      Point<double>* a = corners[ends[0]];
      Point<double>* b = corners[ends[1]];
      std::vector<Point<double>*> points{a, b};
      if (bulge != 0) {
        std::vector<double> middle(3);
        for (int c = 0; c < 3; ++c) middle[c] = (a->Coordinates[c] + b->Coordinates[c]) / 2 + bulge;
        points.insert(points.begin() + 1, fem.FindPoint(middle, 1, 1e-9, true));
      }
      edges[{ends[0], ends[1]}] = fem.FindLine(points, true);
    }
  }

  Line<double>* Edge(int a, int b) const {
    auto found = edges.find({a, b});
    if (found == edges.end()) found = edges.find({b, a});
    return found == edges.end() ? nullptr : found->second;
  }
  Line<double>* EdgeNumbered(int edge) const { return Edge(kEdgeEnds[edge][0], kEdgeEnds[edge][1]); }

  // A new mapped area of the model with the lines of the pairs, in that order.
  AreaMapped<double>* Face(const Pairs& pairs) {
    std::vector<Line<double>*> lines;
    for (const auto& [a, b] : pairs) lines.push_back(Edge(a, b));
    return Face(lines);
  }
  AreaMapped<double>* Face(const std::vector<Line<double>*>& lines) {
    auto area = std::make_unique<AreaMapped<double>>();
    area->Number = static_cast<int>(fem.Areas.size()) + 1;
    area->Lines = lines;
    fem.Areas.push_back(std::move(area));
    return static_cast<AreaMapped<double>*>(fem.Areas.back().get());
  }

  std::vector<Area<double>*> Faces() {
    std::vector<Area<double>*> faces;
    for (const Pairs& pairs : kBlockFaces) faces.push_back(Face(pairs));
    return faces;
  }
};

// Every line of every face row joins the corners of its edge, each face holds exactly its row's
// lines, and the bottom's turning normal points into the volume (towards c4).
inline void ExpectHexahedron(const VolumeMapped<double>& volume) {
  ASSERT_EQ(volume.Areas.size(), 6u);
  for (int f = 0; f < 6; ++f) {
    std::vector<Line<double>*> row(volume.FaceLines[f].begin(), volume.FaceLines[f].end());
    std::vector<Line<double>*> own = volume.Areas[f]->Lines;
    std::sort(row.begin(), row.end());
    std::sort(own.begin(), own.end());
    EXPECT_EQ(row, own) << "face " << f;
    for (int k = 0; k < 4; ++k) {
      const Line<double>* line = volume.FaceLines[f][k];
      ASSERT_NE(line, nullptr) << "face " << f << " line " << k;
      const auto& ends = kEdgeEnds[kFaceEdges[f][k]];
      const std::less<const Point<double>*> before;
      const std::pair expected = std::minmax(volume.Corners[ends[0]], volume.Corners[ends[1]], before);
      EXPECT_EQ(std::minmax(line->Points.front(), line->Points.back(), before), expected)
          << "face " << f << " line " << k;
    }
  }
  const auto& c = volume.Corners;
  std::array<double, 3> u{}, v{}, inward{};
  for (int k = 0; k < 3; ++k) {
    u[k] = c[1]->Coordinates[k] - c[0]->Coordinates[k];
    v[k] = c[2]->Coordinates[k] - c[1]->Coordinates[k];
    inward[k] = c[4]->Coordinates[k] - c[0]->Coordinates[k];
  }
  const double turn = inward[0] * (u[1] * v[2] - u[2] * v[1]) + inward[1] * (u[2] * v[0] - u[0] * v[2]) +
                      inward[2] * (u[0] * v[1] - u[1] * v[0]);
  EXPECT_GT(turn, 0);
}

// After the volume's preparation every face's normal at its centre points away from the
// volume's centre.
inline void ExpectFacesOutward(const VolumeMapped<double>& volume) {
  std::vector<double> centre;
  volume.ComputePosition(0, 0, 0, centre);
  for (const Area<double>* area : volume.Areas) {
    std::vector<double> at, normal;
    area->ComputePosition(0, 0, at);
    area->ComputeNormal(0, 0, normal, {}, false, -1);
    double product = 0;
    for (int k = 0; k < 3; ++k) product += (at[k] - centre[k]) * normal[k];
    EXPECT_GT(product, 0) << "area " << area->Number;
  }
}

}  // namespace talu::testing_support
