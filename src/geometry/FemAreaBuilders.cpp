// Areas and blocks from corner points, regular polygons and circles, built by the program itself.
// Every point, line and face is found or made through the model's look-ups, so that a new figure
// shares what it meets; the figure being built is the last of Areas or Volumes.
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <memory>
#include <span>
#include <vector>

#include "base/Error.h"
#include "base/MatrixHelpers.h"
#include "geometry/Area.h"
#include "geometry/LineArc.h"
#include "geometry/Point.h"
#include "geometry/Volume.h"
#include "model/Fem.h"

namespace talu {

namespace {

// A straight edge from one corner to another, by position in the corner table.
struct Edge {
  int First;
  int Second;
};

constexpr std::array<Edge, 3> TriangleEdges{{{0, 1}, {1, 2}, {0, 2}}};
// Opposite sides run the same way: 0 and 2 from the P0-P3 side, 1 and 3 from the P0-P1 side.
constexpr std::array<Edge, 4> QuadrangleEdges{{{0, 1}, {1, 2}, {3, 2}, {0, 3}}};
// The bottom quadrangle, the four uprights, then the top quadrangle.
constexpr std::array<Edge, 12> BlockEdges{
    {{0, 1}, {1, 2}, {3, 2}, {0, 3}, {0, 4}, {1, 5}, {2, 6}, {3, 7}, {4, 5}, {5, 6}, {7, 6}, {4, 7}}};
// Faces by edge: z, y, x + dx, y + dy, x, z + dz.
constexpr std::array<std::array<int, 4>, 6> BlockFaces{
    {{0, 1, 2, 3}, {4, 8, 5, 0}, {1, 6, 9, 5}, {7, 10, 6, 2}, {3, 7, 11, 4}, {8, 9, 10, 11}}};

// The corners of an axis-parallel rectangle (two sizes) or block (three): round the bottom
// counter-clockwise from the given corner, then the same round the top.
template <class T>
std::vector<std::vector<T>> BoxCorners(const std::vector<T>& corner, const std::vector<T>& sizes) {
  constexpr std::array<std::array<int, 2>, 4> round{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
  std::vector<std::vector<T>> corners;
  const int layers = sizes.size() == 3 ? 2 : 1;
  for (int layer = 0; layer < layers; ++layer)
    for (const auto& step : round) {
      std::vector<T> point(corner.begin(), corner.begin() + static_cast<std::ptrdiff_t>(sizes.size()));
      point[0] += step[0] * sizes[0];
      point[1] += step[1] * sizes[1];
      if (layer == 1) point[2] += sizes[2];
      corners.push_back(point);
    }
  return corners;
}

// Plane corners given as x1 y1 x2 y2 ...
template <class T>
std::vector<std::vector<T>> CornerPairs(const std::vector<T>& coordinates, std::size_t count) {
  std::vector<std::vector<T>> corners;
  for (std::size_t i = 0; i < count; ++i) corners.push_back({coordinates.at(2 * i), coordinates.at(2 * i + 1)});
  return corners;
}

// The farthest any corner lies from the first one.
template <class T>
T ReachFromFirst(const std::vector<std::vector<T>>& corners) {
  T reach = 0;
  for (std::size_t i = 1; i < corners.size(); ++i) reach = std::max(reach, Distance(corners[i], corners[0]));
  return reach;
}

// Finds or makes the corner points (matched within 1e-6 of scale) and the straight edges between
// them, each through a model point that already stands at its middle. Area builders toggle the
// contour flag of every edge they take, so that an edge two areas share ends clear.
template <class T>
std::vector<Line<T>*> BuildStraightEdges(Fem<T>& fem, const std::vector<std::vector<T>>& corners,
                                         std::span<const Edge> edges, T scale, bool areaContour) {
  std::vector<Point<T>*> points;
  for (const auto& corner : corners) points.push_back(fem.FindPoint(corner, scale, 1e-6, true));
  std::vector<Line<T>*> lines;
  for (const Edge& edge : edges) {
    std::vector<Point<T>*> ends{points.at(edge.First), points.at(edge.Second)};
    fem.InsertExistingMidPoint(ends);
    Line<T>* line = fem.FindLine(ends, true);
    if (areaContour) line->BoundaryMark = !line->BoundaryMark;
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

template <class T>
void Fem<T>::CreateAreaTriangle(const std::vector<T>& coordinates) {
  const auto corners = CornerPairs(coordinates, 3);
  Areas.back()->Lines = BuildStraightEdges<T>(*this, corners, TriangleEdges, ReachFromFirst(corners), true);
}

template <class T>
void Fem<T>::CreateAreaQuadrangle(const std::vector<T>& coordinates) {
  const auto corners = CornerPairs(coordinates, 4);
  Areas.back()->Lines = BuildStraightEdges<T>(*this, corners, QuadrangleEdges, ReachFromFirst(corners), true);
}

template <class T>
void Fem<T>::CreateAreaRectangle(const std::vector<T>& corner, const std::vector<T>& sizes) {
  const T scale = std::max(sizes.at(0), sizes.at(1));
  Areas.back()->Lines = BuildStraightEdges<T>(*this, BoxCorners(corner, sizes), QuadrangleEdges, scale, true);
}

template <class T>
void Fem<T>::CreateVolumeBlock(const std::vector<T>& corner, const std::vector<T>& sizes) {
  const T scale = std::max({sizes.at(0), sizes.at(1), sizes.at(2)});
  const auto edges = BuildStraightEdges<T>(*this, BoxCorners(corner, sizes), BlockEdges, scale, false);
  std::vector<Area<T>*> faces;
  for (const auto& face : BlockFaces) {
    Area<T>* area = FindArea({edges[face[0]], edges[face[1]], edges[face[2]], edges[face[3]]}, true);
    // A face two blocks share ends off the solid's boundary.
    area->OnContour = !area->OnContour;
    area->CollectEdgePositions = true;
    faces.push_back(area);
  }
  Volume<T>& volume = *Volumes.back();
  volume.Areas = faces;
  volume.PrepareGeometry(1);
}

template <class T>
void Fem<T>::CreateAreaPolygon(const std::vector<T>& centre, T radius, T startAngle, int sides) {
  std::vector<Point<T>*> vertices;
  for (int i = 0; i < sides; ++i) {
    const T angle = i * T(6.283185307179586) / sides + startAngle;
    const std::vector<T> place{centre.at(0) + radius * std::cos(angle), centre.at(1) + radius * std::sin(angle)};
    vertices.push_back(FindPoint(place, radius, 1e-6, true));
  }
  // The sides are straight between the vertices: no middle point is looked for.
  std::vector<Line<T>*> lines;
  for (int i = 0; i < sides; ++i) {
    Line<T>* line = FindLine({vertices[i], vertices[(i + 1) % sides]}, true);
    line->BoundaryMark = !line->BoundaryMark;
    lines.push_back(line);
  }
  Areas.back()->Lines = lines;
}

template <class T>
void Fem<T>::CreateAreaCircle(const std::vector<T>& centre, T radius) {
  const T x = centre.at(0), y = centre.at(1);
  const std::array<std::vector<T>, 5> places{
      {{x, y}, {x + radius, y}, {x, y + radius}, {x - radius, y}, {x, y - radius}}};
  std::array<Point<T>*, 5> p{};  // centre, east, north, west, south
  for (std::size_t k = 0; k < places.size(); ++k) p[k] = FindPoint(places[k], radius, 1e-6, true);
  std::vector<Line<T>*> arcs;
  for (int quarter = 1; quarter <= 4; ++quarter) {
    // Counter-clockwise quarters; an existing arc counts only when it runs the same way.
    const std::vector<Point<T>*> list{p[quarter], p[0], p[quarter % 4 + 1]};
    Line<T>* arc = FindLine(list, false);
    if (arc == nullptr) {
      const long long number = LineNumbers.NextNumber();
      if (number > INT_MAX) throw Error<std::string>(ErrorCodeData, "Error en datos: Línea no válida [", number, "]");
      auto made = std::make_unique<LineArc<T>>();
      made->Number = static_cast<int>(number);
      made->Points = list;
      arc = made.get();
      Lines.push_back(std::move(made));
      arc->PrepareGeometry(NegligibleLength());
    }
    arc->BoundaryMark = !arc->BoundaryMark;
    arcs.push_back(arc);
  }
  Areas.back()->Lines = arcs;
}

template void Fem<double>::CreateAreaTriangle(const std::vector<double>&);
template void Fem<double>::CreateAreaQuadrangle(const std::vector<double>&);
template void Fem<double>::CreateAreaRectangle(const std::vector<double>&, const std::vector<double>&);
template void Fem<double>::CreateVolumeBlock(const std::vector<double>&, const std::vector<double>&);
template void Fem<double>::CreateAreaPolygon(const std::vector<double>&, double, double, int);
template void Fem<double>::CreateAreaCircle(const std::vector<double>&, double);

}  // namespace talu
