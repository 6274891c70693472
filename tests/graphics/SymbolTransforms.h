// The recorded drawing replayed through its matrix calls (push, pop, translate, rotate), so that a
// symbol test reads where each vertex and raster position lands in model coordinates.
#pragma once

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "RecordingGraph.h"

namespace talu::testing_support {

using Vector3 = std::array<double, 3>;

struct PlacedVertex {
  Vector3 At;
  std::array<double, 3> Colour;
};

// One Begin ... End block with its vertices placed.
struct PlacedBlock {
  GLenum Mode;
  std::vector<PlacedVertex> Vertices;
};

class MatrixReplay {
 public:
  using Matrix = std::array<double, 16>;  // row-major, acting on column vectors

  explicit MatrixReplay(const RecordingGraph& view) {
    std::vector<Matrix> stack{Identity()};
    for (const RecordedCall& call : view.Calls) {
      const auto& v = call.Values;
      if (call.Name == "PushMatrix") {
        stack.push_back(stack.back());
      } else if (call.Name == "PopMatrix") {
        if (stack.size() > 1) stack.pop_back();
        else ++Unbalanced;
      } else if (call.Name == "Translate") {
        Matrix t = Identity();
        t[3] = v[0], t[7] = v[1], t[11] = v[2];
        stack.back() = Multiply(stack.back(), t);
      } else if (call.Name == "Rotate") {
        stack.back() = Multiply(stack.back(), Rotation(v[0], v[1], v[2], v[3]));
      } else if (call.Name == "Begin") {
        Blocks.push_back({static_cast<GLenum>(v.at(0)), {}});
      } else if (call.Name == "Vertex" && !Blocks.empty()) {
        Blocks.back().Vertices.push_back({Apply(stack.back(), {v[0], v[1], v.size() > 2 ? v[2] : 0}), call.Colour});
      } else if (call.Name == "RasterPos") {
        Rasters.push_back(Apply(stack.back(), {v[0], v[1], v[2]}));
      }
    }
    Unbalanced += static_cast<int>(stack.size()) - 1;
  }

  std::vector<PlacedBlock> Blocks;
  std::vector<Vector3> Rasters;
  int Unbalanced = 0;  // pushes without their pop, and pops without a push

 private:
  static Matrix Identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }
  static Matrix Multiply(const Matrix& a, const Matrix& b) {
    Matrix m{};
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 4; ++k) m[4 * i + j] += a[4 * i + k] * b[4 * k + j];
    return m;
  }
  // As glRotate: degrees about the axis (x, y, z).
  static Matrix Rotation(double degrees, double x, double y, double z) {
    const double n = std::sqrt(x * x + y * y + z * z);
    x /= n, y /= n, z /= n;
    const double t = degrees * std::numbers::pi / 180;
    const double c = std::cos(t), s = std::sin(t), d = 1 - c;
    return {x * x * d + c,     x * y * d - z * s, x * z * d + y * s, 0,
            y * x * d + z * s, y * y * d + c,     y * z * d - x * s, 0,
            x * z * d - y * s, y * z * d + x * s, z * z * d + c,     0,
            0,                 0,                 0,                 1};
  }
  static Vector3 Apply(const Matrix& m, const Vector3& p) {
    Vector3 out{};
    for (int i = 0; i < 3; ++i) out[i] = m[4 * i] * p[0] + m[4 * i + 1] * p[1] + m[4 * i + 2] * p[2] + m[4 * i + 3];
    return out;
  }
};

// The segments of every GL_LINES block, each as its two ends.
inline std::vector<std::array<Vector3, 2>> LineSegments(const std::vector<PlacedBlock>& blocks) {
  std::vector<std::array<Vector3, 2>> segments;
  for (const PlacedBlock& block : blocks) {
    if (block.Mode != GL_LINES) continue;
    for (std::size_t i = 0; i + 1 < block.Vertices.size(); i += 2)
      segments.push_back({block.Vertices[i].At, block.Vertices[i + 1].At});
  }
  return segments;
}

// A straight arrow as the primitive draws it: one GL_LINES block of shaft and two head strokes.
struct PlacedArrow {
  Vector3 Tail, Tip;
  double Length;      // of the shaft
  double HeadFactor;  // the head's length along the shaft over a quarter of the shaft
  std::array<double, 3> Colour;
};

inline double Distance(const Vector3& a, const Vector3& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

inline std::vector<PlacedArrow> Arrows(const std::vector<PlacedBlock>& blocks) {
  std::vector<PlacedArrow> arrows;
  for (const PlacedBlock& block : blocks) {
    if (block.Mode != GL_LINES || block.Vertices.size() != 6) continue;
    const Vector3& tail = block.Vertices[0].At;
    const Vector3& tip = block.Vertices[1].At;
    const Vector3& stroke = block.Vertices[3].At;
    const double length = Distance(tail, tip);
    double along = 0;
    for (int k = 0; k < 3; ++k) along += (tip[k] - stroke[k]) * (tip[k] - tail[k]);
    const double factor = length > 0 ? along / length / (0.25 * length) : 0;
    arrows.push_back({tail, tip, length, factor, block.Vertices[0].Colour});
  }
  return arrows;
}

// A moment arrow: its arc of 26 vertices from the tail angle to the head (the head strip follows).
struct PlacedArc {
  Vector3 Start, End;
  std::array<double, 3> Colour;
};

inline std::vector<PlacedArc> Arcs(const std::vector<PlacedBlock>& blocks) {
  std::vector<PlacedArc> arcs;
  for (const PlacedBlock& block : blocks)
    if (block.Mode == GL_LINE_STRIP && block.Vertices.size() == 26)
      arcs.push_back({block.Vertices.front().At, block.Vertices.back().At, block.Vertices.front().Colour});
  return arcs;
}

}  // namespace talu::testing_support
