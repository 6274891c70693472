// The thick plate with an elliptic hole under a pressure on its top face, a quarter of it by
// symmetry in mapped volumes of curved faces, against its well-known reference stress.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../model/DataTextRoad.h"
#include "elements/Element.h"
#include "geometry/Node.h"
#include "model/Fem.h"

using namespace talu;
using talu::testing_support::Analyse;
using talu::testing_support::ReadAndMesh;

namespace {

// Inner ellipse x²/4 + y² = 1, outer (x/3.25)² + (y/2.75)² = 1, thickness 0.6 from z = -0.3 to
// 0.3 in two volumes, one on the other, so that the mid-height outer edge is a line; each volume
// has layersPerVolume layers of elements; E 210000, nu 0.3.
// Points 5L+1..5L+5 of level L (z = -0.3, 0, 0.3) are the inner and outer ends on the x axis, the
// outer and inner ends on the y axis and the centre. Lines 4L+1..4L+4 of level L run along the x
// axis, round the outer ellipse, along the y axis and round the inner ellipse; lines 13..20 rise
// from the four ends of levels 0 and 1. radial and round are the divisions across and around.
std::string EllipticPlate(int radial, int round, int layersPerVolume, const std::string& shape) {
  std::string text = "PUNTOS\r\n";
  const char* const levels[] = {"-0.3", "0", "0.3"};
  for (int level = 0; level < 3; ++level) {
    const std::string z = levels[level];
    const int p = 5 * level;
    text += "  " + std::to_string(p + 1) + "  2 0 " + z + "\r\n  " + std::to_string(p + 2) + "  3.25 0 " + z +
            "\r\n  " + std::to_string(p + 3) + "  0 2.75 " + z + "\r\n  " + std::to_string(p + 4) + "  0 1 " + z +
            "\r\n  " + std::to_string(p + 5) + "  0 0 " + z + "\r\n";
  }
  auto n = [](int k) { return std::to_string(k); };
  text += "LÍNEAS\r\n";
  for (int level = 0; level < 3; ++level) {
    const int p = 5 * level, l = 4 * level;
    text += "  " + n(l + 1) + "  POLINOMIAL  " + n(p + 1) + " " + n(p + 2) + "\r\n";
    text += "  " + n(l + 2) + "  ARCO  " + n(p + 5) + " " + n(p + 2) + " " + n(p + 3) + "\r\n";
    text += "  " + n(l + 3) + "  POLINOMIAL  " + n(p + 3) + " " + n(p + 4) + "\r\n";
    text += "  " + n(l + 4) + "  ARCO  " + n(p + 5) + " " + n(p + 1) + " " + n(p + 4) + "\r\n";
  }
  // Rising line of end e (1..4) from level L: 13 + 4L + e - 1.
  auto rising = [](int level, int end) { return 13 + 4 * level + end - 1; };
  for (int level = 0; level < 2; ++level)
    for (int end = 1; end <= 4; ++end)
      text += "  " + n(rising(level, end)) + "  POLINOMIAL  " + n(5 * level + end) + " " + n(5 * level + 5 + end) +
              "\r\n";
  // Areas 1..3: the levels; then per layer L the faces on y = 0, outer, on x = 0 and inner:
  // 4 + 4L .. 7 + 4L.
  text += "ÁREAS\r\n";
  for (int level = 0; level < 3; ++level)
    text += "  " + n(level + 1) + "  MAPEADA  " + n(4 * level + 1) + " " + n(4 * level + 2) + " " +
            n(4 * level + 3) + " " + n(4 * level + 4) + "\r\n";
  for (int level = 0; level < 2; ++level) {
    const int l = 4 * level, a = 4 + 4 * level;
    text += "  " + n(a) + "  MAPEADA  " + n(l + 1) + " " + n(rising(level, 2)) + " " + n(l + 5) + " " +
            n(rising(level, 1)) + "\r\n";
    text += "  " + n(a + 1) + "  MAPEADA  " + n(l + 2) + " " + n(rising(level, 3)) + " " + n(l + 6) + " " +
            n(rising(level, 2)) + "\r\n";
    text += "  " + n(a + 2) + "  MAPEADA  " + n(l + 3) + " " + n(rising(level, 4)) + " " + n(l + 7) + " " +
            n(rising(level, 3)) + "\r\n";
    text += "  " + n(a + 3) + "  MAPEADA  " + n(l + 4) + " " + n(rising(level, 4)) + " " + n(l + 8) + " " +
            n(rising(level, 1)) + "\r\n";
  }
  text += "VOLÚMENES\r\n";
  for (int level = 0; level < 2; ++level) {
    const int a = 4 + 4 * level;
    text += "  " + n(level + 1) + "  MAPEADO  " + n(level + 1) + " " + n(a) + " " + n(a + 1) + " " + n(a + 2) + " " +
            n(a + 3) + " " + n(level + 2) + "\r\n";
  }
  text += "MALLADO_LÍNEAS\r\n";
  for (int level = 0; level < 3; ++level) {
    const int l = 4 * level;
    text += "  " + n(l + 1) + " " + n(radial) + "\r\n  " + n(l + 3) + " " + n(radial) + "\r\n";
    text += "  " + n(l + 2) + " " + n(round) + "\r\n  " + n(l + 4) + " " + n(round) + "\r\n";
  }
  for (int line = 13; line <= 20; ++line) text += "  " + n(line) + " " + n(layersPerVolume) + "\r\n";
  text +=
      "MATERIALES\r\n"
      "  1   YOUNG 210000  POISSON 0.3\r\n"
      "ELEMENTOS_VOLÚMENES\r\n"
      "  1   SÓLIDO  " +
      shape + "  1\r\n  2   SÓLIDO  " + shape +
      "  1\r\n"
      "DESPLAZAMIENTOS_GLOBALES_ÁREAS\r\n"
      "  4   0   LIBRE  0.0    LIBRE\r\n"
      "  8   0   LIBRE  0.0    LIBRE\r\n"
      "  6   0   0.0    LIBRE  LIBRE\r\n"
      "  10  0   0.0    LIBRE  LIBRE\r\n"
      "  5   0   0.0    0.0    LIBRE\r\n"
      "  9   0   0.0    0.0    LIBRE\r\n"
      "DESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n"
      "  6   0   LIBRE  LIBRE  0.0\r\n"
      "CARGAS_GLOBALES_ÁREAS\r\n"
      "  3   1   UNIFORME  0.0  0.0  -1.0\r\n";
  return text;
}

// The node that stands at the point, or null.
const Node<double>* NodeAt(const Fem<double>& fem, const std::vector<double>& at) {
  for (const auto& node : fem.Nodes) {
    double distance = 0;
    for (std::size_t k = 0; k < at.size(); ++k) distance += std::abs(node->Coordinates.at(k) - at[k]);
    if (distance < 1e-9) return node.get();
  }
  return nullptr;
}

// (x/a)² + (y/b)².
double EllipseLevel(const std::vector<double>& at, double a, double b) {
  return at[0] / a * (at[0] / a) + at[1] / b * (at[1] / b);
}

}  // namespace

// One quadratic layer per volume: the nodes of the faces round the hole and round the outside lie
// on their ellipses, in hexahedra and tetrahedra alike, and every rising edge of a hexahedron
// keeps its middle node half-way up, inside the volumes as on their faces.
TEST(EllipticPlate, QuadraticElementsFollowTheCurvedFaces) {
  for (const char* shape : {"HEXAEDRO_CUADRÁTICO", "TETRAEDRO_CUADRÁTICO"}) {
    SCOPED_TRACE(shape);
    const bool hexahedra = std::string(shape).find("HEXAEDRO") != std::string::npos;
    Fem<double> fem(0);
    ASSERT_EQ(ReadAndMesh(fem, EllipticPlate(3, 6, 1, shape)), "");
    int onHole = 0;
    for (const auto& node : fem.Nodes) {
      const auto& at = node->Coordinates;
      EXPECT_GE(EllipseLevel(at, 2, 1), 1 - 1e-12) << at[0] << " " << at[1] << " " << at[2];
      EXPECT_LE(EllipseLevel(at, 3.25, 2.75), 1 + 1e-12) << at[0] << " " << at[1] << " " << at[2];
      onHole += std::abs(EllipseLevel(at, 2, 1) - 1) < 1e-12;
    }
    // Three levels of 13 nodes round the hole; between them 7 on the hexahedra's rising edges, 13
    // on the tetrahedra's faces.
    EXPECT_EQ(onHole, 3 * 13 + 2 * (hexahedra ? 7 : 13));
    if (!hexahedra) continue;
    ASSERT_EQ(fem.Elements.size(), 2u * 3 * 6);
    for (const auto& element : fem.Elements) {
      const auto& nodes = element->Nodes;
      ASSERT_EQ(nodes.size(), 20u);
      for (int edge = 0; edge < 4; ++edge)
        for (std::size_t k = 0; k < 3; ++k)
          EXPECT_NEAR(nodes[16 + edge]->Coordinates[k],
                      (nodes[edge]->Coordinates[k] + nodes[edge + 4]->Coordinates[k]) / 2, 1e-12)
              << "edge " << edge << ", coordinate " << k;
    }
  }
}

// The top and bottom faces are flat areas bounded by elliptic arcs: their nodes stand where those
// of the same area in a plane model stand, and from 8 by 16 divisions on, none inside the hole.
TEST(EllipticPlate, AFlatFaceMeshesAsTheSameAreaOfAPlaneModel) {
  const std::string plane =
      "PUNTOS\r\n"
      "  1  2 0\r\n  2  3.25 0\r\n  3  0 2.75\r\n  4  0 1\r\n  5  0 0\r\n"
      "LÍNEAS\r\n"
      "  1  POLINOMIAL  1 2\r\n  2  ARCO  5 2 3\r\n  3  POLINOMIAL  3 4\r\n  4  ARCO  5 1 4\r\n"
      "ÁREAS\r\n"
      "  1  MAPEADA  1 2 3 4\r\n"
      "MALLADO_LÍNEAS\r\n"
      "  1 8\r\n  3 8\r\n  2 16\r\n  4 16\r\n"
      "MATERIALES\r\n"
      "  1   YOUNG 210000  POISSON 0.3\r\n"
      "PROPIEDADES\r\n"
      "  1   0.6\r\n"
      "ELEMENTOS_ÁREAS\r\n"
      "  1   TENSIÓN_PLANA  CUADRÁNGULO_LINEAL  1  1\r\n";
  Fem<double> flat(0);
  ASSERT_EQ(ReadAndMesh(flat, plane), "");
  Fem<double> solid(0);
  ASSERT_EQ(ReadAndMesh(solid, EllipticPlate(8, 16, 1, "HEXAEDRO_LINEAL")), "");
  ASSERT_EQ(flat.Nodes.size(), 9u * 17);
  for (const auto& node : flat.Nodes) {
    const auto& at = node->Coordinates;
    EXPECT_GE(EllipseLevel(at, 2, 1), 1 - 1e-12) << at[0] << " " << at[1];
    for (double z : {-0.3, 0.3})
      EXPECT_NE(NodeAt(solid, {at[0], at[1], z}), nullptr) << at[0] << " " << at[1] << " " << z;
  }
}

// Pressed by 1 on its top face, held in x and y round its outside and in z along the outer edge
// at mid-height, the plate takes σyy = -5.38 at the hole's end on the x axis, top face. Quadratic
// hexahedra refined alike in every direction close in on it.
TEST(EllipticPlate, PressedPlateMeetsTheReferenceStress) {
  const double reference = -5.38;
  struct Mesh {
    int radial, round, layers;
  };
  std::vector<double> found;
  for (const Mesh& mesh : {Mesh{4, 8, 1}, Mesh{8, 16, 2}, Mesh{12, 24, 3}}) {
    const std::string where = std::to_string(mesh.radial) + " by " + std::to_string(mesh.round);
    Fem<double> fem(0);
    ASSERT_EQ(ReadAndMesh(fem, EllipticPlate(mesh.radial, mesh.round, mesh.layers, "HEXAEDRO_CUADRÁTICO")), "")
        << where;
    ASSERT_FALSE(Analyse(fem, true)) << where;
    const Node<double>* point = NodeAt(fem, {2, 0, 0.3});
    ASSERT_NE(point, nullptr) << where;
    found.push_back(point->Stresses[1][1]);
  }
  EXPECT_NEAR(found[1], reference, 0.02 * std::abs(reference));
  EXPECT_NEAR(found[2], reference, 0.02 * std::abs(reference));
  EXPECT_LT(std::abs(found[2] - found[1]), std::abs(found[1] - found[0]) / 4);
}
