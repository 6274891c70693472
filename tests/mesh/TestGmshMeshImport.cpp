// The mesh file Gmsh writes, read back and brought into the model's nodes and element lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <string>
#include <vector>

#include "../base/ProgressRecorder.h"
#include "../geometry/GmshModelFixture.h"
#include "../model/DataTextRoad.h"
#include "elements/ElementKinds.h"
#include "geometry/Node.h"
#include "mesh/GmshMeshFile.h"

namespace {

using talu::ReadGmshMeshText;

// A mesh text with `nodes` numbered nodes (node k at (k, 0, 0)) and the element lines given.
std::string Msh(int nodes, const std::vector<std::string>& elements) {
  std::string text = "$MeshFormat\n2.2 0 8\n$EndMeshFormat\n$Nodes\n" + std::to_string(nodes) + "\n";
  for (int k = 1; k <= nodes; ++k) text += std::to_string(k) + " " + std::to_string(k) + " 0 0\n";
  text += "$EndNodes\n$Elements\n" + std::to_string(elements.size()) + "\n";
  for (std::size_t e = 0; e < elements.size(); ++e) text += std::to_string(e + 1) + " " + elements[e] + "\n";
  return text + "$EndElements\n";
}

// The shortest text that reads back as the value.
std::string Shortest(double value) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string Sequence(int first, int count) {
  std::string text;
  for (int k = first; k < first + count; ++k) text += (text.empty() ? "" : " ") + std::to_string(k);
  return text;
}

class GmshMeshFile : public GmshModel {
 protected:
  talu::GeometryGmsh<double>& holder() { return *fem->Gmsh; }
  void SetUp() override {
    auto& gmsh = holder();
    gmsh.PointTags = {7, 8};
    gmsh.PointCoordinates = {{0, 0, 0}, {1, 0, 0}};
    gmsh.LineTags = {3, 4};
    gmsh.LinePoints = {{0, 1}, {1, 0}};
    gmsh.SurfaceTags = {5};
    gmsh.SurfaceLines = {{0, 1}};
    gmsh.VolumeTags = {6};
  }
  // "" when read, "failure" when the layout is broken, else the Error's message.
  std::string Read(const std::string& text, const talu::GmshMeshShape& shape = {}) {
    try {
      return ReadGmshMeshText(text, holder(), shape) ? "failure" : "";
    } catch (const talu::Error<std::string>& error) {
      return error.message;
    }
  }
};

TEST_F(GmshMeshFile, EveryElementTypeGoesToItsEntity) {
  struct Case {
    int type;
    int nodes;
    int entity;
    const std::vector<std::vector<std::vector<int>>>* list;
    int kept = 0;  // the nodes the cell keeps, when fewer than it lists
  };
  const auto& g = holder();
  const std::vector<Case> cases{{1, 2, 4, &g.LineMeshElements},   {8, 3, 3, &g.LineMeshElements},
                                {26, 4, 3, &g.LineMeshElements},
                                {2, 3, 5, &g.SurfaceMeshElements}, {3, 4, 5, &g.SurfaceMeshElements},
                                {9, 6, 5, &g.SurfaceMeshElements}, {16, 8, 5, &g.SurfaceMeshElements},
                                {21, 10, 5, &g.SurfaceMeshElements}, {39, 12, 5, &g.SurfaceMeshElements},
                                {36, 16, 5, &g.SurfaceMeshElements, 12},
                                {4, 4, 6, &g.VolumeMeshElements},  {5, 8, 6, &g.VolumeMeshElements},
                                {11, 10, 6, &g.VolumeMeshElements}, {17, 20, 6, &g.VolumeMeshElements}};
  for (const Case& c : cases) {
    // Two elements of the type, the second counted from node 2, and the point of tag 8 on node 20.
    const std::string head = std::to_string(c.type) + " 2 0 " + std::to_string(c.entity) + " ";
    ASSERT_EQ(Read(Msh(21, {head + Sequence(1, c.nodes), "15 2 0 8 20", head + Sequence(2, c.nodes)})), "")
        << c.type;
    std::size_t position = c.list == &g.LineMeshElements ? static_cast<std::size_t>(c.entity - 3) : 0;
    const auto& cells = c.list->at(position);
    ASSERT_EQ(cells.size(), 2u) << c.type;
    const int kept = c.kept > 0 ? c.kept : c.nodes;
    std::vector<int> expected(static_cast<std::size_t>(kept));
    for (int k = 0; k < kept; ++k) expected[static_cast<std::size_t>(k)] = k;
    EXPECT_EQ(cells[0], expected) << c.type;
    for (int& k : expected) ++k;
    EXPECT_EQ(cells[1], expected) << c.type;
    EXPECT_EQ(g.PointMeshNodes, (std::vector<int>{-1, 19}));
    EXPECT_EQ(g.MeshNodeTags.size(), 21u);
    EXPECT_EQ(g.MeshNodeCoordinates.at(20), (std::vector<double>{21, 0, 0}));
    // Entities without elements keep empty lists, one per entity.
    EXPECT_EQ(g.LineMeshElements.size(), 2u);
    EXPECT_EQ(g.SurfaceMeshElements.size() + g.VolumeMeshElements.size(), 2u);
  }
}

TEST_F(GmshMeshFile, KindsWithoutAnElementAreRefusedByName) {
  const std::vector<std::pair<int, std::string>> cases{
      {10, "Error en datos: Cuadrángulo cuadrático de 9 nodos (no implementado)"},
      {12, "Error en datos: Hexaedro cuadrático de 27 nodos (no implementado)"},
      {13, "Error en datos: Prisma cuadrático de 18 nodos (no implementado)"},
      {14, "Error en datos: Pirámide cuadrática de 14 nodos (no implementado)"},
      {6, "Error en datos: Prisma de 6 nodos (no implementado)"},
      {7, "Error en datos: Pirámide de 5 nodos (no implementado)"},
      {18, "Error en datos: Prisma cuadrático de 15 nodos (no implementado)"},
      {19, "Error en datos: Pirámide cuadrática de 13 nodos (no implementado)"}};
  for (const auto& [type, message] : cases) {
    // Refused before anything is stored, even after a sound element.
    EXPECT_EQ(Read(Msh(27, {"1 2 0 3 1 2", std::to_string(type) + " 2 0 6 " + Sequence(1, 27)})), message) << type;
    EXPECT_TRUE(holder().LineMeshElements.empty());
  }
}

// A file that breaks what a sound mesh is never reaches the model: each would give wrong results
// (an element twice doubles its stiffness, a missing one leaves a hole, a line run backwards
// builds its nodes and natural coordinates wrong, a node out of place folds its cells).
TEST_F(GmshMeshFile, UnsoundMeshesAreRefusedBeforeAnythingIsStored) {
  const std::string prefix = "Error en mallado: Archivo de malla no válido (";
  // Points 7 and 8 on nodes 1 and 3; line 3 runs from point 7 to point 8 through node 2.
  const std::vector<std::string> ends{"15 2 0 7 1", "15 2 0 8 3"};
  const auto withEnds = [&](std::vector<std::string> elements) {
    elements.insert(elements.begin(), ends.begin(), ends.end());
    return elements;
  };
  const std::string sound = Msh(4, withEnds({"1 2 0 3 1 2", "1 2 0 3 2 3", "2 2 0 5 1 2 3", "2 2 0 5 1 3 4"}));
  ASSERT_EQ(Read(sound), "");
  std::string shortCount = sound, shortNodes = sound, notANumber = sound, infinite = sound;
  shortCount.replace(shortCount.find("$Elements\n6\n"), 12, "$Elements\n5\n");
  shortNodes.replace(shortNodes.find("$Nodes\n4\n"), 9, "$Nodes\n3\n");
  notANumber.replace(notANumber.find("\n2 2 0 0\n"), 9, "\n2 nan 0 0\n");
  infinite.replace(infinite.find("\n3 3 0 0\n"), 9, "\n3 3 -inf 0\n");
  const struct {
    std::string text, message;
  } cases[] = {
      {Msh(4, withEnds({"2 2 0 5 1 2 3", "2 2 0 5 1 3 4", "2 2 0 5 1 2 3", "2 2 0 5 1 3 4"})), "elemento repetido [5]"},
      {Msh(4, withEnds({"2 2 0 5 1 2 3", "2 2 0 5 2 3 1"})), "elemento repetido [4]"},
      {Msh(4, withEnds({"1 2 0 3 1 2", "1 2 0 3 1 2"})), "elemento repetido [4]"},
      {shortCount, "número de elementos incorrecto"},
      {shortNodes, "número de nodos incorrecto"},
      {notANumber, "nodo con coordenadas no finitas [2]"},
      {infinite, "nodo con coordenadas no finitas [3]"},
      {Msh(4, withEnds({"1 2 0 3 2 1", "1 2 0 3 3 2"})), "elementos de línea desordenados [3]"},  // each backwards
      {Msh(4, withEnds({"1 2 0 3 3 2", "1 2 0 3 2 1"})), "elementos de línea desordenados [3]"},  // all backwards
      {Msh(4, withEnds({"1 2 0 3 3 1"})), "elementos de línea desordenados [3]"},
      {Msh(4, withEnds({"1 2 0 3 1 2", "1 2 0 3 1 3"})), "elementos de línea desordenados [3]"},
      {Msh(6, withEnds({"9 2 0 5 1 2 3 1 2 3"})), "elemento con nodos repetidos [3]"},
      {Msh(4, withEnds({"2 2 0 5 1 2 2"})), "elemento con nodos repetidos [3]"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Read(c.text), prefix + c.message + ")") << c.text;
    EXPECT_EQ(holder().MeshText, sound);
    EXPECT_EQ(holder().SurfaceMeshElements.at(0).size(), 2u);
  }
}

// The elements must be those the meshing asked for: of its order, triangles and tetrahedra only
// when it did not recombine, hexahedra in the volumes when it did.
TEST_F(GmshMeshFile, ElementsOfAnotherTypeThanTheMeshAreRefused) {
  const std::string refused = "Error en mallado: Archivo de malla no válido (elemento de tipo distinto al del mallado [1])";
  const struct {
    std::string element;
    talu::GmshMeshShape shape;
    bool sound;
  } cases[] = {
      {"2 2 0 5 1 2 3", {1, 1, {}}, true},
      {"9 2 0 5 " + Sequence(1, 6), {1, 1, {}}, false},
      {"8 2 0 3 1 2 3", {1, -1, {}}, false},
      {"1 2 0 3 1 2", {2, -1, {}}, false},
      {"9 2 0 5 " + Sequence(1, 6), {2, 1, {}}, true},
      {"3 2 0 5 1 2 3 4", {1, 1, {}}, false},
      {"3 2 0 5 1 2 3 4", {1, 0, {}}, true},
      {"2 2 0 5 1 2 3", {1, 0, {}}, true},  // a triangle left by the recombination
      {"4 2 0 6 1 2 3 4", {1, 0, {}}, false},
      {"5 2 0 6 " + Sequence(1, 8), {1, 1, {}}, false},
      {"5 2 0 6 " + Sequence(1, 8), {1, 0, {}}, true},
      {"17 2 0 6 " + Sequence(1, 20), {2, 0, {}}, true},
      {"11 2 0 6 " + Sequence(1, 10), {2, 0, {}}, false},
      {"11 2 0 6 " + Sequence(1, 10), {0, -1, {}}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(Read(Msh(20, {c.element}), c.shape), c.sound ? "" : refused) << c.element;
}

// Against the model's box: a node beyond it, and in a plane mesh a cell turned against the others
// of its surface (a node moved across its neighbours) or of no area.
TEST_F(GmshMeshFile, NodesOutOfPlaceAreRefusedAgainstTheModel) {
  // The unit square: corners 1-4 counter-clockwise, 5 its centre.
  const auto square = [](const std::string& centre, const std::vector<std::string>& cells) {
    std::string text = "$Nodes\n5\n1 0 0 0\n2 1 0 0\n3 1 1 0\n4 0 1 0\n5 " + centre + "\n$EndNodes\n$Elements\n" +
                       std::to_string(cells.size()) + "\n";
    for (std::size_t e = 0; e < cells.size(); ++e) text += std::to_string(e + 1) + " " + cells[e] + "\n";
    return text + "$EndElements\n";
  };
  const std::vector<std::string> fan{"2 2 0 5 1 2 5", "2 2 0 5 2 3 5", "2 2 0 5 3 4 5", "2 2 0 5 4 1 5"};
  const talu::GmshMeshShape shape{1, 1, {{0, 0, 0}, {1, 1, 0}}};
  const auto read = [&](const std::string& text) { return Read(text, shape); };
  const std::string prefix = "Error en mallado: Archivo de malla no válido (";
  EXPECT_EQ(read(square("0.5 0.5 0", fan)), "");
  EXPECT_EQ(read(square("0.5 0.5 0", {"2 2 0 5 1 5 2", "2 2 0 5 2 5 3"})), "");  // all clockwise is sound
  EXPECT_EQ(read(square("5 5 0", fan)), prefix + "nodo fuera del modelo [5])");
  EXPECT_EQ(read(square("0.5 0.5 0.5", fan)), prefix + "nodo fuera del modelo [5])");
  // The centre moved past the right side, inside the box: the second cell turns over.
  EXPECT_EQ(read(square("0.5 0.5 0", {"2 2 0 5 1 2 5", "2 2 0 5 2 5 3"})), prefix + "elemento invertido [2])");
  EXPECT_EQ(read(square("0.5 0 0", {"2 2 0 5 1 2 5", "2 2 0 5 2 3 5"})), prefix + "elemento sin área [1])");
  // Far from the origin the cells keep their area.
  const std::string far = "$Nodes\n3\n1 1e8 1e8 0\n2 100000001 1e8 0\n3 100000001 100000001 0\n$EndNodes\n"
                          "$Elements\n1\n1 2 2 0 5 1 2 3\n$EndElements\n";
  EXPECT_EQ(Read(far, {1, 1, {{1e8, 1e8, 0}, {1e8 + 1, 1e8 + 1, 0}}}), "");
}

TEST_F(GmshMeshFile, BrokenLayoutIsAFailureNeverAStrayRead) {
  const std::string sound = Msh(3, {"2 2 0 5 1 2 3"});
  ASSERT_EQ(Read(sound), "");
  const std::vector<std::string> broken{
      "",
      "$MeshFormat\n2.2 0 8\n$EndMeshFormat\n",                   // no nodes
      sound.substr(0, sound.find("$Elements")),                   // no elements
      sound.substr(0, sound.size() - 20),                         // cut inside the element
      sound.substr(0, sound.find("3 3 0 0")),                     // cut inside the nodes
      Msh(3, {"2 2 0 9 1 2 3"}),                                  // surface tag 9 is none of the model's
      Msh(3, {"2 2 0 5 1 2 4"}),                                  // node 4 is not in the file
      Msh(3, {"2 2 0 5 1 2 0"}),
      Msh(3, {"20 2 0 5 1 2 3"}),                                 // an incomplete cubic triangle
      Msh(3, {"92 2 0 5 1 2 3"}),                                 // beyond the known types
      Msh(3, {"0 2 0 5 1 2 3"}),
      Msh(3, {"2 1 5 1 2 3"}),                                    // a single tag
      Msh(3, {"2 2 0 5 1 x 3"}),
      "$Nodes\n2\n1 0 0 0\n3 1 0 0\n$EndNodes\n$Elements\n0\n",   // nodes not numbered in order
      "$Nodes\n999999999999\n1 0 0 0\n",                          // a count no file holds
      "$Nodes\n1\n1 0 0 0\n$EndNodes\n$Elements\n-1\n"};
  for (const std::string& text : broken) {
    EXPECT_EQ(Read(text), "failure") << text;
    // The lists of the last sound read stay whole.
    EXPECT_EQ(holder().SurfaceMeshElements.at(0).size(), 1u);
    EXPECT_EQ(holder().MeshText, sound);
  }
}

class GmshMeshImport : public GmshModel {
 protected:
  void Load(const std::string& text) {
    ASSERT_FALSE(ReadGmshMeshText(text, *fem->Gmsh)) << text;
    fem->ImportGmshMesh(nullptr);
  }
  talu::Point<double>* PointAt(double x, double y) {
    std::vector<double> place{x, y, 0};
    place.resize(fem->Points.front()->Coordinates.size());
    return fem->FindPointOfGmshPoint(place);
  }
  // The Gmsh tag of the curve from the point at a to that at b.
  int CurveTag(const std::vector<double>& a, const std::vector<double>& b) {
    for (std::size_t c = 0; c < fem->Gmsh->LinePoints.size(); ++c) {
      const auto& r = fem->Gmsh->LinePoints[c];
      const auto& p = fem->Gmsh->PointCoordinates;
      const double e = fem->NegligibleLength();
      if (talu::PointsCoincide(p[r.front()], a, e) && talu::PointsCoincide(p[r.back()], b, e)) return fem->Gmsh->LineTags[c];
      if (talu::PointsCoincide(p[r.front()], b, e) && talu::PointsCoincide(p[r.back()], a, e)) return -fem->Gmsh->LineTags[c];
    }
    return 0;
  }
};

// Unit square; nodes 1-4 its corners counter-clockwise from the origin, 5 the middle of the
// bottom side, 6 an isolated point at (5, 5).
std::string SquareMesh(int bottom, int surface, int isolated, int isolatedCurve, bool bottomForward) {
  std::string text = "$Nodes\n6\n1 0 0 0\n2 1 0 0\n3 1 1 0\n4 0 1 0\n5 0.5 0 0\n6 5 5 0\n$EndNodes\n$Elements\n5\n";
  text += "1 15 2 0 " + std::to_string(isolated) + " 6\n";
  text += bottomForward ? "2 8 2 0 " + std::to_string(bottom) + " 1 2 5\n" : "2 8 2 0 " + std::to_string(bottom) + " 2 1 5\n";
  text += "3 1 2 0 " + std::to_string(isolatedCurve) + " 6 3\n";
  text += "4 2 2 0 " + std::to_string(surface) + " 1 2 3\n5 2 2 0 " + std::to_string(surface) + " 1 3 4\n$EndElements\n";
  return text;
}

TEST_F(GmshMeshImport, PlaneAreasTakeTheirCellsAndIdleNodesGo) {
  Import("Rectangle(1) = {0, 0, 0, 1, 1};\nPoint(9) = {5, 5, 0};\nLine(9) = {9, 3};");
  fem->LoadStateCount = 1;
  ASSERT_EQ(fem->Areas.size(), 1u);
  fem->Areas[0]->ElementKind = talu::ElementKindPlaneStress;
  const int bottom = CurveTag({0, 0, 0}, {1, 0, 0});
  ASSERT_NE(bottom, 0);
  Load(SquareMesh(std::abs(bottom), fem->Areas[0]->GmshTag, 9, 9, bottom > 0));

  ASSERT_EQ(fem->Nodes.size(), 4u);  // the bottom's middle node and the isolated node go
  const talu::Area<double>& area = *fem->Areas[0];
  EXPECT_TRUE(area.OnContour);
  ASSERT_EQ(area.ElementNodes.size(), 2u);
  EXPECT_EQ(area.ElementNodes[1], (std::vector<talu::Node<double>*>{fem->Nodes[0].get(), fem->Nodes[2].get(),
                                                                      fem->Nodes[3].get()}));
  EXPECT_EQ(area.Nodes.size(), 4u);
  EXPECT_EQ(PointAt(5, 5)->Node, nullptr);
  // The isolated line and the bottom line held nodes that went: their lists are cleared.
  for (const auto& line : fem->Lines) {
    EXPECT_TRUE(line->ElementNodes.empty()) << line->Number;
    EXPECT_TRUE(line->Nodes.empty() && line->Naturals.empty()) << line->Number;
  }
}

// Gmsh meshes a plane surface about its own normal: when that faces -z the cells come clockwise,
// and the plane elements take them turned counter-clockwise, sides and all.
TEST_F(GmshMeshImport, PlaneCellsComeCounterClockwise) {
  // A plane problem: the unit square extruded from its base through Gmsh.
  fem = std::make_unique<talu::Fem<double>>(0);
  ASSERT_EQ(talu::testing_support::ReadAndMesh(
                *fem, "PUNTOS\r\n1 0 0\r\n2 1 0\r\nLÍNEAS\r\n1 POLINOMIAL 1 2\r\nÁREAS\r\n1 EXTRUSIÓN 1 0 1\r\n", false),
            "");
  ASSERT_EQ(fem->GetDimension(), 2);
  ASSERT_EQ(fem->Areas.size(), 1u);
  fem->LoadStateCount = 1;
  fem->Areas[0]->ElementKind = talu::ElementKindPlaneStress;
  // The unit square's corners 1-4 counter-clockwise from the origin, the middles of its sides 5-8
  // (5 on the bottom), 9 its centre.
  const std::vector<std::vector<double>> places{{0, 0},   {1, 0},   {1, 1}, {0, 1},    {0.5, 0},
                                                {1, 0.5}, {0.5, 1}, {0, 0.5}, {0.5, 0.5}};
  // For the cubic cells the square's grid of thirds: node 1 + i + 4 j at (i / 3, j / 3).
  std::vector<std::vector<double>> thirds;
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) thirds.push_back({i / 3.0, j / 3.0});
  struct Case {
    int type;
    const char* nodes;
    std::vector<int> expected;
    const std::vector<std::vector<double>>& at;
  };
  // The program's cubic cells list the first third of every side, then the second; a complete
  // quadrangle's inner nodes are left out.
  const Case cases[] = {{2, "1 3 2", {1, 2, 3}, places},
                        {2, "1 2 3", {1, 2, 3}, places},
                        {9, "1 3 2 9 6 5", {1, 2, 3, 5, 6, 9}, places},
                        {9, "2 3 1 6 9 5", {2, 3, 1, 6, 9, 5}, places},
                        {3, "1 4 3 2", {1, 2, 3, 4}, places},
                        {16, "1 4 3 2 8 7 6 5", {1, 2, 3, 4, 5, 6, 7, 8}, places},
                        {16, "3 4 1 2 7 8 5 6", {3, 4, 1, 2, 7, 8, 5, 6}, places},
                        {21, "1 4 16 2 3 8 12 11 6 7", {1, 4, 16, 2, 8, 11, 3, 12, 6, 7}, thirds},
                        {21, "1 16 4 6 11 12 8 3 2 7", {1, 4, 16, 2, 8, 11, 3, 12, 6, 7}, thirds},
                        {39, "1 4 16 13 2 3 8 12 15 14 9 5", {1, 4, 16, 13, 2, 8, 15, 9, 3, 12, 14, 5}, thirds},
                        {39, "1 13 16 4 5 9 14 15 12 8 3 2", {1, 4, 16, 13, 2, 8, 15, 9, 3, 12, 14, 5}, thirds},
                        {36, "1 4 16 13 2 3 8 12 15 14 9 5 6 7 11 10", {1, 4, 16, 13, 2, 8, 15, 9, 3, 12, 14, 5}, thirds},
                        {36, "1 13 16 4 5 9 14 15 12 8 3 2 6 10 11 7", {1, 4, 16, 13, 2, 8, 15, 9, 3, 12, 14, 5}, thirds}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nodes);
    std::string mesh = "$Nodes\n" + std::to_string(c.at.size()) + "\n";
    for (std::size_t k = 0; k < c.at.size(); ++k)
      mesh += std::to_string(k + 1) + " " + Shortest(c.at[k][0]) + " " + Shortest(c.at[k][1]) + " 0\n";
    mesh += "$EndNodes\n$Elements\n1\n1 " + std::to_string(c.type) + " 2 0 " + std::to_string(fem->Areas[0]->GmshTag) +
            " " + c.nodes + "\n$EndElements\n";
    Load(mesh);
    ASSERT_EQ(fem->Areas[0]->ElementNodes.size(), 1u);
    const auto& cell = fem->Areas[0]->ElementNodes[0];
    ASSERT_EQ(cell.size(), c.expected.size());
    for (std::size_t i = 0; i < cell.size(); ++i)
      EXPECT_EQ(cell[i]->Coordinates, c.at[static_cast<std::size_t>(c.expected[i] - 1)]) << i;
  }
}

TEST_F(GmshMeshImport, ProgressTextsWithACallbackOnly) {
  Import("Rectangle(1) = {0, 0, 0, 1, 1};");
  fem->LoadStateCount = 1;
  fem->ProgressId = 4;
  fem->Areas[0]->ElementKind = talu::ElementKindPlaneStress;
  const std::string mesh = "$Nodes\n3\n1 0 0 0\n2 1 0 0\n3 1 1 0\n$EndNodes\n$Elements\n1\n1 2 2 0 " +
                           std::to_string(fem->Areas[0]->GmshTag) + " 1 2 3\n$EndElements\n";
  ASSERT_FALSE(ReadGmshMeshText(mesh, *fem->Gmsh));
  auto& records = talu::testing::RecordedProgress();
  records.clear();
  fem->ImportGmshMesh(talu::testing::RecordProgress);
  const std::string area = std::to_string(fem->Areas[0]->Number);
  EXPECT_EQ(records, (std::vector<talu::testing::ProgressRecord>{{4, "Mallando nodos (1)", 1, true},
                                                                  {4, "Mallando nodos (2)", 1, true},
                                                                  {4, "Mallando nodos (3)", 1, true},
                                                                  {4, "Mallados nodos (3)", 0, false},
                                                                  {4, "Mallados nodos caras área " + area + " (1)", 0, false}}));
  const auto first = fem->Areas[0]->ElementNodes.at(0).at(2)->Coordinates;
  fem->ImportGmshMesh(nullptr);
  EXPECT_EQ(fem->Areas[0]->ElementNodes.at(0).at(2)->Coordinates, first);
  EXPECT_EQ(fem->Nodes.size(), 3u);
}

TEST_F(GmshMeshImport, NodeLayoutFollowsTheProblem) {
  const std::vector<std::array<int, 3>> cases{{talu::ElementKindPlaneStress, 2, 3},
                                              // σz is a result of plane strain
                                              {talu::ElementKindPlaneStrain, 2, 4},
                                              {talu::ElementKindField, 1, 2},
                                              {talu::ElementKindAxisymmetric, 2, 4}};
  for (const auto& [kind, dofs, results] : cases) {
    fem = std::make_unique<talu::Fem<double>>(0);
    Import("Rectangle(1) = {0, 0, 0, 1, 1};");
    fem->LoadStateCount = 1;
    fem->Areas[0]->ElementKind = kind;
    const int tag = fem->Areas[0]->GmshTag;
    Load("$Nodes\n3\n1 0 0 0\n2 1 0 0\n3 1 1 0\n$EndNodes\n$Elements\n1\n1 2 2 0 " + std::to_string(tag) +
         " 1 2 3\n$EndElements\n");
    ASSERT_EQ(fem->Nodes.size(), 3u);
    const talu::Node<double>& node = *fem->Nodes[1];
    EXPECT_EQ(node.Coordinates.size(), fem->GetDimension() == 2 ? 2u : 3u) << kind;
    EXPECT_EQ(node.Coordinates[0], 1.0);
    EXPECT_EQ(node.PrescribedValues.at(0).size(), static_cast<std::size_t>(dofs)) << kind;
    EXPECT_EQ(node.Strains.at(0).size(), static_cast<std::size_t>(results)) << kind;
  }
}

TEST_F(GmshMeshImport, StraightLinePositionsFollowItsNodes) {
  Import("Rectangle(1) = {0, 0, 0, 1, 1};");
  fem->LoadStateCount = 1;
  fem->Areas[0]->ElementKind = talu::ElementKindPlaneStress;
  const int bottom = CurveTag({0, 0, 0}, {1, 0, 0});
  // Two quadratic elements along the bottom, from the line's first point; nodes unevenly spaced.
  const bool forward = bottom > 0;
  const std::string a = forward ? "1" : "2", b = forward ? "2" : "1";
  const std::string text = "$Nodes\n6\n1 0 0 0\n2 1 0 0\n3 1 1 0\n4 0.8 0 0\n5 0.2 0 0\n6 0.6 0 0\n$EndNodes\n"
                           "$Elements\n3\n1 8 2 0 " + std::to_string(std::abs(bottom)) + " " + a + " 4 " +
                           (forward ? "5" : "6") + "\n2 8 2 0 " + std::to_string(std::abs(bottom)) + " 4 " + b +
                           " " + (forward ? "6" : "5") + "\n3 9 2 0 " + std::to_string(fem->Areas[0]->GmshTag) +
                           " 1 2 3 4 6 5\n$EndElements\n";
  Load(text);
  const talu::Line<double>* line = nullptr;
  for (const auto& candidate : fem->Lines)
    if (!candidate->ElementNodes.empty()) line = candidate.get();
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(line->Naturals.size(), 5u);
  const std::vector<double> expected =
      forward ? std::vector<double>{-1, -0.6, 0.6, 0.2, 1} : std::vector<double>{-1, -0.2, -0.6, 0.6, 1};
  for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_NEAR(line->Naturals[k], expected[k], 1e-12) << k;
  EXPECT_EQ(line->Nodes.size(), 5u);
  EXPECT_EQ(line->Nodes.front(), line->ElementNodes.front().front());
}

TEST_F(GmshMeshImport, VolumeCellsReorderedWithContourFaces) {
  Import("Box(1) = {0, 0, 0, 1, 1, 1};");
  fem->LoadStateCount = 1;
  ASSERT_EQ(fem->Volumes.size(), 1u);
  fem->Volumes[0]->ElementKind = talu::ElementKindSolid;
  int bottom = -1;
  for (const auto& area : fem->Areas) {
    bool flat = true;
    for (const auto* line : area->Lines)
      for (const auto* point : line->Points) flat = flat && point->Coordinates[2] == 0;
    if (flat) bottom = area->GmshTag;
  }
  ASSERT_GT(bottom, 0);
  // Nodes 1-4 lie on the bottom face, 5-20 inside.
  const std::string head = " 2 0 " + std::to_string(fem->Volumes[0]->Number) + " ";
  Load(Msh(20, {"5" + head + Sequence(1, 8), "11" + head + "1 2 3 9 10 11 12 13 14 15",
                "17" + head + Sequence(1, 20), "3 2 0 " + std::to_string(bottom) + " 1 2 3 4"}));
  const auto& volume = *fem->Volumes[0];
  ASSERT_EQ(volume.ElementNodes.size(), 3u);
  const auto numbers = [&](const std::vector<talu::Node<double>*>& cell) {
    std::vector<int> out;
    for (const auto* node : cell) out.push_back(static_cast<int>(node->Coordinates[0]));  // node k sits at x = k
    return out;
  };
  EXPECT_EQ(numbers(volume.ElementNodes[1]), (std::vector<int>{1, 2, 3, 9, 10, 11, 12, 13, 15, 14}));
  EXPECT_EQ(numbers(volume.ElementNodes[2]),
            (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 14, 10, 17, 19, 20, 18, 11, 13, 15, 16}));
  EXPECT_EQ(volume.ElementFaces[0], (std::vector<unsigned char>{1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(volume.ElementFaces[1], (std::vector<unsigned char>{1, 0, 0, 0}));
  EXPECT_EQ(fem->Nodes.size(), 20u);
}

}  // namespace

namespace {

// Gmsh itself meshes (in a child process), writes and the mesh comes back in: a transfinite
// block of hexahedra, then quadratic tetrahedra.
class GmshMeshExchange : public GmshMeshImport {
 protected:
  static talu::GmshMeshRun RunOfOrder(int order) {
    talu::GmshMeshRun run;
    run.Order = order;
    return run;
  }
};

TEST_F(GmshMeshExchange, TransfiniteBlockOfHexahedra) {
  Import("Box(1) = {0, 0, 0, 2, 1, 1};");
  fem->SecondPass = 1;
  fem->LoadStateCount = 1;
  for (auto& line : fem->Lines) line->Divisions = 2;
  fem->Volumes[0]->ElementKind = talu::ElementKindSolid;
  fem->AddGmshMeshingDirectives();
  // A leftover file is never read.
  ASSERT_FALSE(talu::GeometryGmsh<double>::WriteTextFile("garbage", talu::GmshWorkFolder() + "gmsh.msh"));
  ASSERT_FALSE(talu::MeshAndReadGmshMesh(*fem->Gmsh, RunOfOrder(1)));
  EXPECT_FALSE(std::ifstream(talu::GmshWorkFolder() + "gmsh.msh").good());
  EXPECT_EQ(fem->Gmsh->MeshText.rfind("$MeshFormat\n2.2 0 8\n", 0), 0u);
  fem->ImportGmshMesh(nullptr);
  EXPECT_EQ(fem->Nodes.size(), 27u);
  const auto& volume = *fem->Volumes[0];
  ASSERT_EQ(volume.ElementNodes.size(), 8u);
  for (std::size_t e = 0; e < 8; ++e) {
    EXPECT_EQ(volume.ElementNodes[e].size(), 8u);
    // Every cell of a 2x2x2 block touches three faces of the block.
    EXPECT_EQ(std::count(volume.ElementFaces[e].begin(), volume.ElementFaces[e].end(), 1), 3) << e;
  }
  for (const auto& area : fem->Areas) EXPECT_EQ(area->ElementNodes.size(), 4u) << area->Number;
  for (const auto& line : fem->Lines) {
    EXPECT_EQ(line->Naturals, (std::vector<double>{-1, 0, 1})) << line->Number;
    EXPECT_EQ(line->Nodes.size(), 3u);
  }
  for (const auto& point : fem->Points) EXPECT_NE(point->Node, nullptr) << point->Number;
}

TEST_F(GmshMeshExchange, QuadraticTetrahedraUseEveryNode) {
  Import("Box(1) = {0, 0, 0, 1, 1, 1};");
  fem->SecondPass = 1;
  fem->LoadStateCount = 1;
  for (auto& point : fem->Points) point->Size = 0.5;
  fem->Volumes[0]->ElementKind = talu::ElementKindSolid;
  fem->Volumes[0]->Tetrahedra = true;
  fem->AddGmshMeshingDirectives();
  ASSERT_FALSE(talu::MeshAndReadGmshMesh(*fem->Gmsh, RunOfOrder(2)));
  fem->ImportGmshMesh(nullptr);
  const auto& volume = *fem->Volumes[0];
  ASSERT_FALSE(volume.ElementNodes.empty());
  for (const auto& cell : volume.ElementNodes) {
    ASSERT_EQ(cell.size(), 10u);
    // Node 4 of the program's order is the middle of edge 0-1, node 8 that of edge 1-3.
    for (std::size_t k = 0; k < 3; ++k) {
      EXPECT_NEAR(cell[4]->Coordinates[k], (cell[0]->Coordinates[k] + cell[1]->Coordinates[k]) / 2, 1e-12);
      EXPECT_NEAR(cell[8]->Coordinates[k], (cell[1]->Coordinates[k] + cell[3]->Coordinates[k]) / 2, 1e-12);
    }
  }
  EXPECT_EQ(volume.Nodes.size(), fem->Nodes.size());
}

}  // namespace
