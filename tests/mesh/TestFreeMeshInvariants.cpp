// Whole free meshes read from data texts: for areas of many shapes, every element turns
// counter-clockwise, the elements tile the region exactly, the contour's elements are sides of the
// mesh, no node lies in a hole or outside, and areas that share a line share its nodes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../geometry/PlaneAreaChecks.h"
#include "../model/DataTextRoad.h"
#include "geometry/Area.h"
#include "geometry/Line.h"
#include "geometry/Node.h"
#include "base/Error.h"
#include "model/Fem.h"
#include "FreeMeshTestSupport.h"

using namespace talu;
using talu::testing_support::Cross;
using talu::testing_support::ReadAndMesh;

namespace {

using Polygon = std::vector<const Node<double>*>;

// About the first corner, so that a polygon far from the origin keeps its digits.
double SignedArea(const Polygon& polygon) {
  double twice = 0;
  for (std::size_t k = 1; k + 1 < polygon.size(); ++k) twice += Cross(polygon[0], polygon[k], polygon[k + 1]);
  return twice / 2;
}

// The line's element end nodes from its first point to its last.
std::vector<const Node<double>*> Vertices(const Line<double>& line) {
  std::vector<const Node<double>*> vertices;
  for (const auto& element : line.ElementNodes) vertices.push_back(element.at(0));
  vertices.push_back(line.ElementNodes.back().at(1));
  return vertices;
}

// The area's contours as polygons of their line nodes, outer contour first. The lines' own
// direction flags belong to the area prepared last, so each line is turned to join the one before.
std::vector<Polygon> Contours(const Area<double>& area) {
  std::vector<std::vector<const Line<double>*>> loops;
  for (const Line<double>* line : area.Lines) {
    if (loops.empty() || line->LoopMark) loops.emplace_back();
    loops.back().push_back(line);
  }
  std::vector<Polygon> contours;
  for (const auto& loop : loops) {
    Polygon polygon;
    const Node<double>* exit = nullptr;
    for (std::size_t k = 0; k < loop.size(); ++k) {
      std::vector<const Node<double>*> nodes = Vertices(*loop[k]);
      const std::vector<const Node<double>*> next = Vertices(*loop[(k + 1) % loop.size()]);
      const bool reversed = exit != nullptr ? nodes.back() == exit
                                            : nodes.front() == next.front() || nodes.front() == next.back();
      if (reversed) std::reverse(nodes.begin(), nodes.end());
      polygon.insert(polygon.end(), nodes.begin(), nodes.end() - 1);
      exit = nodes.back();
    }
    contours.push_back(std::move(polygon));
  }
  return contours;
}

// Strictly inside the polygon, by the crossings of a ray towards +x.
bool Inside(const Polygon& polygon, const Node<double>* node) {
  const double x = node->Coordinates[0], y = node->Coordinates[1];
  bool inside = false;
  for (std::size_t k = 0, j = polygon.size() - 1; k < polygon.size(); j = k++) {
    const auto& a = polygon[k]->Coordinates;
    const auto& b = polygon[j]->Coordinates;
    if ((a[1] > y) != (b[1] > y) && x < (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]) + a[0]) inside = !inside;
  }
  return inside;
}

// The corners of an element node list: 3 for a triangle (3, 6 or 10 entries), 4 for a quadrangle.
Polygon Corners(const std::vector<Node<double>*>& element) {
  const std::size_t n = element.size() == 4 || element.size() == 8 || element.size() == 12 ? 4 : 3;
  return Polygon(element.begin(), element.begin() + static_cast<std::ptrdiff_t>(n));
}

// Unordered pair of nodes: a side of an element or of a line element.
std::pair<const Node<double>*, const Node<double>*> Side(const Node<double>* a, const Node<double>* b) {
  return a < b ? std::pair{a, b} : std::pair{b, a};
}

void ExpectSoundMesh(const Area<double>& area, double exactArea, double areaTolerance, const std::string& where) {
  ASSERT_FALSE(area.ElementNodes.empty()) << where;
  std::set<std::pair<const Node<double>*, const Node<double>*>> sides;
  double total = 0;
  for (const auto& element : area.ElementNodes) {
    for (const Node<double>* node : element) ASSERT_NE(node, nullptr) << where;
    const Polygon corners = Corners(element);
    for (std::size_t k = 0; k < corners.size(); ++k) {
      EXPECT_GT(Cross(corners[k], corners[(k + 1) % corners.size()], corners[(k + 2) % corners.size()]), 0)
          << where << ": an element that does not turn counter-clockwise";
      sides.insert(Side(corners[k], corners[(k + 1) % corners.size()]));
    }
    total += SignedArea(corners);
  }
  const std::vector<Polygon> contours = Contours(area);
  double region = std::abs(SignedArea(contours.front()));
  for (std::size_t c = 1; c < contours.size(); ++c) region -= std::abs(SignedArea(contours[c]));
  EXPECT_NEAR(total, region, 1e-12 * region) << where << ": the elements do not tile the contour's polygon";
  EXPECT_NEAR(total, exactArea, areaTolerance * exactArea) << where;
  for (const Line<double>* line : area.Lines)
    for (const auto& element : line->ElementNodes)
      EXPECT_TRUE(sides.count(Side(element[0], element[1]))) << where << ": line " << line->Number;
  std::set<const Node<double>*> onContour;
  for (const Line<double>* line : area.Lines) onContour.insert(line->Nodes.begin(), line->Nodes.end());
  for (const Node<double>* node : area.Nodes) {
    if (onContour.count(node)) continue;
    EXPECT_TRUE(Inside(contours.front(), node)) << where << ": a node outside the outer contour";
    for (std::size_t c = 1; c < contours.size(); ++c)
      EXPECT_FALSE(Inside(contours[c], node)) << where << ": a node inside hole " << c;
  }
}

const std::string kElements =
    "MATERIALES\r\n  1   CONDUCTIVIDAD 1\r\n"
    "ELEMENTOS_ÁREAS\r\n";

// Points and straight lines joining them in a closed chain, numbered from first.
std::string Chain(int first, const std::vector<std::pair<double, double>>& corners, std::string& lines) {
  std::string points;
  const int n = static_cast<int>(corners.size());
  for (int k = 0; k < n; ++k) {
    points += "  " + std::to_string(first + k) + "  " + std::to_string(corners[k].first) + "  " +
              std::to_string(corners[k].second) + "\r\n";
    lines += "  " + std::to_string(first + k) + "  POLINOMIAL  " + std::to_string(first + k) + "  " +
             std::to_string(first + (k + 1) % n) + "\r\n";
  }
  return points;
}

// A circle of four counter-clockwise quarter arcs (centre, initial and final point) about (x, y),
// its points and lines numbered from first (the centre first, then east, north, west and south).
std::string Circle(int first, double x, double y, double r, std::string& lines) {
  std::string points = "  " + std::to_string(first) + "  " + std::to_string(x) + "  " + std::to_string(y) + "\r\n";
  const double at[][2] = {{r, 0}, {0, r}, {-r, 0}, {0, -r}};
  for (int k = 0; k < 4; ++k) {
    points += "  " + std::to_string(first + 1 + k) + "  " + std::to_string(x + at[k][0]) + "  " +
              std::to_string(y + at[k][1]) + "\r\n";
    lines += "  " + std::to_string(first + k) + "  ARCO  " + std::to_string(first) + "  " +
             std::to_string(first + 1 + k) + "  " + std::to_string(first + 1 + (k + 1) % 4) + "\r\n";
  }
  return points;
}

std::string Numbers(int first, int count) {
  std::string text;
  for (int k = 0; k < count; ++k) text += "  " + std::to_string(first + k);
  return text;
}

// The numbers of the points the text's "PUNTOS" rows define, as a list "a,b,...".
std::string PointList(const std::string& points) {
  std::string list;
  for (std::size_t at = 0; at < points.size();) {
    list += (list.empty() ? "" : ",") + std::to_string(std::stoi(points.substr(at)));
    at = points.find("\r\n", at);
    if (at == std::string::npos) break;
    at += 2;
  }
  return list;
}

struct Shape {
  const char* name;
  std::string geometry;  // "PUNTOS" and "LÍNEAS" sections
  std::string points;    // the list of their numbers
  std::string areaLines;
  double area;
  double size;
  double areaTolerance;  // relative; curved sides leave the chords' shortfall
};

std::vector<Shape> Shapes() {
  std::vector<Shape> shapes;
  auto add = [&](const char* name, const std::string& points, const std::string& lines, std::string areaLines,
                 double area, double size, double tolerance) {
    shapes.push_back({name, "PUNTOS\r\n" + points + "LÍNEAS\r\n" + lines, PointList(points), std::move(areaLines), area,
                      size, tolerance});
  };
  {
    std::string lines;
    const std::string points = Chain(1, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, lines);
    add("square", points, lines, Numbers(1, 4), 1, 0.2, 1e-12);
  }
  {
    std::string lines;
    std::string points = Chain(1, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, lines);
    points += Chain(5, {{1, 1}, {3, 1}, {3, 3}, {1, 3}}, lines);
    add("square with a square hole", points, lines, Numbers(1, 8), 12, 0.5, 1e-12);
  }
  {
    std::string lines;
    const std::string points = Circle(1, 0, 0, 1, lines);
    add("disc", points, lines, Numbers(1, 4), std::numbers::pi, 0.2, 0.02);
  }
  {
    std::string lines;
    const std::string points = Chain(1, {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, lines);
    add("L-shape", points, lines, Numbers(1, 6), 3, 0.25, 1e-12);
  }
  {
    std::string lines;
    std::string points = Chain(1, {{0, 0}, {6, 0}, {6, 2}, {0, 2}}, lines);
    for (int h = 0; h < 3; ++h) points += Circle(10 + 10 * h, 1 + 2 * h, 1, 0.4, lines);
    add("plate with three circular holes", points, lines,
        Numbers(1, 4) + Numbers(10, 4) + Numbers(20, 4) + Numbers(30, 4), 12 - 3 * std::numbers::pi * 0.16, 0.2,
        0.01);
  }
  {
    std::string lines;
    const std::string points = Chain(1, {{0, 0}, {100, 0}, {100, 0.1}, {0, 0.1}}, lines);
    add("thin rectangle", points, lines, Numbers(1, 4), 10, 0.1, 1e-12);
  }
  {
    // Meshed as near the origin: the contour check once lost its area to the coordinates' size.
    std::string lines;
    std::string points = Chain(1, {{1e8, 1e8}, {1e8 + 4, 1e8}, {1e8 + 4, 1e8 + 4}, {1e8, 1e8 + 4}}, lines);
    points += Chain(5, {{1e8 + 1, 1e8 + 1}, {1e8 + 3, 1e8 + 1}, {1e8 + 3, 1e8 + 3}, {1e8 + 1, 1e8 + 3}}, lines);
    add("square with a square hole far from the origin", points, lines, Numbers(1, 8), 12, 0.5, 1e-12);
  }
  {
    std::string lines;
    std::string points = Chain(1, {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, lines);
    points += Chain(7, {{0.7, 0.7}, {0.9, 0.7}, {0.9, 0.9}, {0.7, 0.9}}, lines);
    add("reflex corner near a hole", points, lines, Numbers(1, 10), 3 - 0.04, 0.1, 1e-12);
  }
  return shapes;
}

TEST(FreeMeshInvariants, EveryShapeMeshesIntoASoundTiling) {
  for (const Shape& shape : Shapes())
    for (const char* element : {"TRIÁNGULO_LINEAL", "CUADRÁNGULO_LINEAL", "TRIÁNGULO_CUADRÁTICO"}) {
      const std::string where = std::string(shape.name) + ", " + element;
      const std::string text = shape.geometry + "ÁREAS\r\n  1  LIBRE" + shape.areaLines + "\r\n" +
                               "MALLADO_PUNTOS\r\n  " + shape.points + "  " +
                               std::to_string(shape.size) + "\r\n" + kElements +
                               "  1   CAMPO  " + element + "  1\r\n";
      Fem<double> fem(0);
      ASSERT_EQ(ReadAndMesh(fem, text), "") << where;
      ASSERT_EQ(fem.Areas.size(), 1u) << where;
      ExpectSoundMesh(*fem.Areas[0], shape.area, shape.areaTolerance, where);
    }
}

// A number as a data text must carry it to keep every bit.
std::string Exact(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// The square with a square hole of the shapes above, scaled about the origin and then moved by
// shift along both axes, meshed in linear triangles of the scaled size.
void MeshScaledSquareWithHole(Fem<double>& fem, double scale, double shift) {
  const double corners[][2] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {1, 1}, {3, 1}, {3, 3}, {1, 3}};
  std::string points = "PUNTOS\r\n", lines = "LÍNEAS\r\n";
  for (int k = 0; k < 8; ++k) {
    points += "  " + std::to_string(k + 1) + "  " + Exact(shift + scale * corners[k][0]) + "  " +
              Exact(shift + scale * corners[k][1]) + "\r\n";
    lines += "  " + std::to_string(k + 1) + "  POLINOMIAL  " + std::to_string(k + 1) + "  " +
             std::to_string(k / 4 * 4 + (k + 1) % 4 + 1) + "\r\n";
  }
  const std::string text = points + lines + "ÁREAS\r\n  1  LIBRE" + Numbers(1, 8) + "\r\n" +
                           "MALLADO_PUNTOS\r\n  1,2,3,4,5,6,7,8  " + Exact(0.5 * scale) + "\r\n" + kElements +
                           "  1   CAMPO  TRIÁNGULO_LINEAL  1\r\n";
  ASSERT_EQ(ReadAndMesh(fem, text), "");
  ASSERT_EQ(fem.Areas.size(), 1u);
}

// The mesher asks nothing of an area's absolute size: doubling a length is exact, so an area scaled
// by a power of two meshes into exactly the scaled mesh, node by node, from a side of a few
// millionths to one of millions. Far from the origin the coordinates lose their low digits to the
// round-off of the position, so there the mesh need only be sound.
TEST(FreeMeshInvariants, AnAreaMeshesAlikeAtEveryScale) {
  Fem<double> unit(0);
  MeshScaledSquareWithHole(unit, 1, 0);
  const Area<double>& reference = *unit.Areas[0];
  std::map<const Node<double>*, std::size_t> referencePlace;
  for (std::size_t i = 0; i < reference.Nodes.size(); ++i) referencePlace[reference.Nodes[i]] = i;
  struct Case {
    double scale, shift;
  };
  for (const Case c : {Case{0x1p-20, 0}, Case{0x1p-13, 0}, Case{0x1p20, 0}, Case{1, 1e8}, Case{0x1p-13, 1e8}}) {
    const std::string where = "scale " + Exact(c.scale) + ", shift " + Exact(c.shift);
    Fem<double> fem(0);
    MeshScaledSquareWithHole(fem, c.scale, c.shift);
    if (::testing::Test::HasFatalFailure()) return;
    const Area<double>& area = *fem.Areas[0];
    ExpectSoundMesh(area, 12 * c.scale * c.scale, 1e-12, where);
    if (c.shift != 0) continue;
    ASSERT_EQ(area.Nodes.size(), reference.Nodes.size()) << where;
    ASSERT_EQ(area.ElementNodes.size(), reference.ElementNodes.size()) << where;
    std::map<const Node<double>*, std::size_t> place;
    for (std::size_t i = 0; i < area.Nodes.size(); ++i) {
      place[area.Nodes[i]] = i;
      for (std::size_t k = 0; k < 2; ++k)
        ASSERT_EQ(area.Nodes[i]->Coordinates[k], c.scale * reference.Nodes[i]->Coordinates[k]) << where << ", node " << i;
    }
    for (std::size_t e = 0; e < area.ElementNodes.size(); ++e)
      for (std::size_t k = 0; k < 3; ++k)
        ASSERT_EQ(place.at(area.ElementNodes[e][k]), referencePlace.at(reference.ElementNodes[e][k]))
            << where << ", element " << e;
  }
}

TEST(FreeMeshInvariants, AreasSharingALineShareItsNodes) {
  // The rectangle [0, 2] x [0, 1] cut by line 7 from (1, 0) to (1, 1) into two free areas, the
  // second with a finer size so that the two would not agree on their own.
  const std::string text =
      "PUNTOS\r\n  1 0 0\r\n  2 1 0\r\n  3 2 0\r\n  4 2 1\r\n  5 1 1\r\n  6 0 1\r\n"
      "LÍNEAS\r\n  1 POLINOMIAL 1 2\r\n  2 POLINOMIAL 2 3\r\n  3 POLINOMIAL 3 4\r\n  4 POLINOMIAL 4 5\r\n"
      "  5 POLINOMIAL 5 6\r\n  6 POLINOMIAL 6 1\r\n  7 POLINOMIAL 2 5\r\n"
      "ÁREAS\r\n  1  LIBRE  1 7 5 6\r\n  2  LIBRE  2 3 4 7\r\n"
      "MALLADO_PUNTOS\r\n  1 0.25\r\n  2 0.25\r\n  5 0.25\r\n  6 0.25\r\n  3 0.1\r\n  4 0.1\r\n" +
      kElements + "  1   CAMPO  TRIÁNGULO_LINEAL  1\r\n  2   CAMPO  TRIÁNGULO_LINEAL  1\r\n";
  Fem<double> fem(0);
  ASSERT_EQ(ReadAndMesh(fem, text), "");
  ASSERT_EQ(fem.Areas.size(), 2u);
  const Line<double>* shared = nullptr;
  for (const auto& line : fem.Lines)
    if (line->Number == 7) shared = line.get();
  ASSERT_NE(shared, nullptr);
  // Every element of the shared line is a side of an element of each area, so both use its nodes.
  for (const auto& area : fem.Areas) {
    ExpectSoundMesh(*area, 1, 1e-12, "area " + std::to_string(area->Number));
    std::set<std::pair<const Node<double>*, const Node<double>*>> sides;
    for (const auto& element : area->ElementNodes)
      for (std::size_t k = 0; k < 3; ++k) sides.insert(Side(element[k], element[(k + 1) % 3]));
    std::size_t onLine = 0;
    for (const auto& side : sides) {
      const bool first = std::abs(side.first->Coordinates[0] - 1) < 1e-12;
      const bool second = std::abs(side.second->Coordinates[0] - 1) < 1e-12;
      if (first && second) ++onLine;
    }
    EXPECT_EQ(onLine, shared->ElementNodes.size()) << area->Number;
  }
}

// The piece a fillet of radius r cuts from a corner of interior angle theta: the kite between the
// sides and the centre less the sector the arc turns through.
double FilletCut(double theta, double r) { return r * r * (1 / std::tan(theta / 2) - (std::numbers::pi - theta) / 2); }

// Every kind of area a fillet takes, rounded at its corner 1 and at every corner: the rounded copy
// is the one area left, a free area whatever the source was, that encloses the source less the
// pieces cut and meshes into a sound tiling of it. A mapped source rounded at a second corner once
// held more lines than a mapped area can.
TEST(FreeMeshInvariants, RoundedCopiesOfEveryAreaKindMeshSoundly) {
  const std::string square = "PUNTOS\r\n  1 0 0\r\n  2 2 0\r\n  3 2 2\r\n  4 0 2\r\n"
                             "LÍNEAS\r\n  1 POLINOMIAL 1 2\r\n  2 POLINOMIAL 2 3\r\n  3 POLINOMIAL 3 4\r\n"
                             "  4 POLINOMIAL 4 1\r\nÁREAS\r\n";
  const std::string triangle = "PUNTOS\r\n  1 0 0\r\n  2 2 0\r\n  3 0 2\r\n"
                               "LÍNEAS\r\n  1 POLINOMIAL 1 2\r\n  2 POLINOMIAL 2 3\r\n  3 POLINOMIAL 3 1\r\nÁREAS\r\n";
  const double right = std::numbers::pi / 2, eighth = std::numbers::pi / 4, sixth = 2 * std::numbers::pi / 3;
  struct Source {
    const char* name;
    std::string areas;   // up to the source, area 1
    const char* every;   // its corners
    double area;
    std::vector<double> angles;  // interior, corner 1 first
  };
  const Source sources[] = {
      {"mapped square", square + "  1  MAPEADA  1:4\r\n", "1:4", 4, {right, right, right, right}},
      {"mapped triangle", triangle + "  1  MAPEADA  1:3\r\n", "1:3", 2, {right, eighth, eighth}},
      {"free square", square + "  1  LIBRE  1:4\r\n", "1:4", 4, {right, right, right, right}},
      {"rectangle", "ÁREAS\r\n  1  RECTÁNGULO  0 0 2 2\r\n", "1:4", 4, {right, right, right, right}},
      {"quadrangle", "ÁREAS\r\n  1  CUADRÁNGULO  0 0 2 0 2 2 0 2\r\n", "1:4", 4, {right, right, right, right}},
      {"triangle", "ÁREAS\r\n  1  TRIÁNGULO  0 0 2 0 0 2\r\n", "1:3", 2, {right, eighth, eighth}},
      {"hexagon", "ÁREAS\r\n  1  POLÍGONO  0 0 1 0 6\r\n", "1:6", 3 * std::sqrt(3.0) / 2,
       {sixth, sixth, sixth, sixth, sixth, sixth}},
  };
  const double r = 0.5;
  for (const Source& source : sources)
    for (const bool every : {false, true}) {
      const std::string where = std::string(source.name) + (every ? ", every corner" : ", corner 1");
      const std::string text = source.areas + "  2  RADIO_ACUERDO  1  " + (every ? source.every : "1") + "  " +
                               std::to_string(r) + "\r\nMALLADO_ÁREAS\r\n  2 0.2\r\n" + kElements +
                               "  2   CAMPO  TRIÁNGULO_LINEAL  1\r\n";
      double area = source.area;
      for (std::size_t k = 0; k < (every ? source.angles.size() : 1); ++k) area -= FilletCut(source.angles[k], r);
      Fem<double> fem(0);
      ASSERT_EQ(ReadAndMesh(fem, text), "") << where;
      ASSERT_EQ(fem.Areas.size(), 1u) << where;
      EXPECT_EQ(fem.Areas[0]->Number, 2) << where;
      EXPECT_EQ(fem.Areas[0]->MeshKind, AreaMeshFree) << where;
      EXPECT_NEAR(talu::testing::SignedArea(*fem.Areas[0]), area, 1e-12) << where;
      // The elements' straight sides fall short of the arcs by their circular segments.
      ExpectSoundMesh(*fem.Areas[0], area, 2e-2, where);
    }
}

}  // namespace
