// Data texts read on the Gmsh road: the second reading builds points, lines and areas through
// Gmsh, and an instruction that fails there leaves the model as it was before it.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "../model/DataTextRoad.h"
#include "GmshModelFixture.h"
#include "language/BilingualTables.h"
#include "language/Dictionaries.h"

using namespace talu;
using talu::testing_support::ReadAndMesh;

namespace {

constexpr double kPi = std::numbers::pi;

// An extrusion sends the text to the second reading; figures and a Boolean follow it.
const std::string kPrefix =
    "PUNTOS\r\n1 0 0\r\n2 2 0\r\nLÍNEAS\r\n1 POLINOMIAL 1 2\r\nÁREAS\r\n5 EXTRUSIÓN 1 0 1.5\r\n";
const std::string kText = kPrefix +
                          "6 RECTÁNGULO 3 0 2 1 0.25\r\n8 RECTÁNGULO 10 0 4 2\r\n9 CÍRCULO 12 1 0.5\r\n"
                          "10 RESTA 8 9\r\n";

struct MessageRow {
  const char* instruction;
  const char* message;
};

class GmshRoad : public GmshModel {
 protected:
  static void SetUpTestSuite() {
    BuildDictionaries(LanguageSpanish, TableKeywords2, TableResultNames, TableMessages2);
  }

  std::string Read(const std::string& text) {
    fem = std::make_unique<Fem<double>>(0);
    return ReadAndMesh(*fem, text, false);
  }

  double AreaSize(int number) { return Mass(2, fem->FindByNumber(fem->Areas, number)->GmshTag); }
};

}  // namespace

TEST_F(GmshRoad, TextWithAnExtrusionIsReadWholeThroughGmsh) {
  ASSERT_EQ(Read(kText), "");
  EXPECT_EQ(fem->SecondPass, 1);
  const std::string& script = fem->Gmsh->GeoText;
  for (const char* statement : {"Point(1) = {0, 0, 0};\r\n", "Line(1) = {1, 2};\r\n", "Extrude {0, 1.5, 0} {Line{1};}\r\n",
                                "Rectangle(6) = {3, 0, 0, 2, 1, 0.25};\r\n", "Disk(9) = {12, 1, 0, 0.5, 0.5};\r\n",
                                "BooleanDifference(10) = {Surface{8}; Delete;} {Surface{9}; Delete;};\r\n"})
    EXPECT_NE(script.find(statement), std::string::npos) << statement;
  // The end of the section makes the plane model conformal.
  EXPECT_EQ(script.substr(script.size() - 12), "Coherence;\r\n");
  ASSERT_EQ(fem->Areas.size(), 3u);
  EXPECT_NEAR(AreaSize(5), 3, 3e-6);
  EXPECT_NEAR(AreaSize(6), 2 - (4 - kPi) / 16, 2e-6);
  EXPECT_NEAR(AreaSize(10), 8 - kPi / 4, 8e-6);
  EXPECT_EQ(fem->Points[0]->Number, 1);
  EXPECT_EQ(fem->Points[1]->Number, 2);
  for (const auto& point : fem->Points) EXPECT_EQ(point->Coordinates.size(), 2u);
  EXPECT_EQ(fem->SurfaceTriangulation.TrianglePoints.size(), 3u);

  // The same text read again gives the same model.
  const std::string first = Signature();
  const std::string firstScript = script;
  ASSERT_EQ(Read(kText), "");
  EXPECT_EQ(Signature(), first);
  EXPECT_EQ(fem->Gmsh->GeoText, firstScript);
}

TEST_F(GmshRoad, FailedInstructionLeavesTheModelAsBeforeIt) {
  // What the instructions before the failing one build.
  fem->AddGeoPoint(1, {0, 0});
  fem->AddGeoPoint(2, {2, 0});
  fem->AddGeoLine(1, {fem->Points[0].get(), fem->Points[1].get()});
  fem->AddGeoExtrudeLines(5, 1, {0, 1.5});
  const std::string before = Signature();
  const std::string script = fem->Gmsh->GeoText;
  // Gmsh's refusal, the reader's own, and a refusal after Gmsh has built the operands.
  const MessageRow rows[] = {
      {"6 LIBRE 1", "Error en datos: Área con contorno no cerrado"},
      {"6 EXTRUSIÓN 99 1 0", "Error en datos: Área extrusión [6] con línea inexistente [99]"},
      {"6 RESTA 5 9", "Error en datos: Área resta [6] con área inexistente [9]"},
      {"6 CÍRCULO 0 0 1 9", "Error en datos: Área círculo [6] con número de sectores no válido [9] (deben ser de uno a ocho)"},
  };
  for (const MessageRow& row : rows) {
    const std::string text = kPrefix + row.instruction + "\r\n7 RECTÁNGULO 0 0 1 1\r\n";
    EXPECT_EQ(Read(text), row.message) << row.instruction;
    EXPECT_EQ(Signature(), before) << row.instruction;
    EXPECT_EQ(fem->Gmsh->GeoText, script) << row.instruction;
    EXPECT_EQ(fem->SurfaceTriangulation.TrianglePoints.size(), 1u) << row.instruction;
    // The reading stands at the start of the failed instruction.
    EXPECT_EQ(static_cast<std::size_t>(fem->DataStream.tellg()), kPrefix.size()) << row.instruction;
  }
}

TEST_F(GmshRoad, RefusedHeadMakesTheModelConformalFirst) {
  EXPECT_EQ(Read(kPrefix + "6 RECTÁNGULO 3 0 1 1\r\n6 RECTÁNGULO 0 0 1 1\r\n"), "Error en datos: Área repetida [6]");
  const std::string& script = fem->Gmsh->GeoText;
  EXPECT_EQ(script.substr(script.size() - 12), "Coherence;\r\n");
  EXPECT_EQ(Read(kPrefix + "6 TRIÁNGULO 0 0 1 0 0 1\r\n"), "Error en datos: Área [6] con tipo no válido [TRIÁNGULO]");
  ASSERT_EQ(fem->Areas.size(), 1u);
  EXPECT_EQ(fem->Areas[0]->Number, 5);
}

// An extrusion faces the other way from the figures: overlapping them, a union is still one area,
// of the size of what they cover, and it meshes. Last, the extrusion shares a side with a third
// area when the union takes it, in a section after the one that made the model conformal.
TEST_F(GmshRoad, UnionOfAreasFacingApartIsOneAreaThatMeshes) {
  const std::string extruded = "PUNTOS\r\n1 3 0\r\n2 4 0\r\nLÍNEAS\r\n1 POLINOMIAL 1 2\r\nÁREAS\r\n5 EXTRUSIÓN 1 0 1\r\n";
  const struct {
    std::string text;
    std::vector<int> areas;
    double covered;  // by area 7
  } cases[] = {
      {kPrefix + "6 RECTÁNGULO 1 0 2 1\r\n7 SUMA 5 6\r\n", {7}, 3 + 1},
      {kPrefix + "6 CÍRCULO 2 0.5 0.5\r\n7 SUMA 5 6\r\n", {7}, 3 + kPi / 8},
      {extruded + "6 RECTÁNGULO 1 0 2 1\r\n8 RECTÁNGULO 4 0 1 1\r\nÁREAS\r\n7 SUMA 6 5\r\n", {7, 8}, 3},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.text);
    std::string elements = "MALLADO_PUNTOS\r\nTODOS 0.5\r\nMATERIALES\r\n1 YOUNG 2e8 POISSON 0.3\r\n"
                           "PROPIEDADES\r\n1 1\r\nELEMENTOS_ÁREAS\r\n";
    for (const int area : row.areas) elements += std::to_string(area) + " TENSIÓN_PLANA TRIÁNGULO_CUADRÁTICO 1 1\r\n";
    ASSERT_EQ(Read(row.text + elements), "");
    std::vector<int> areas;
    for (const auto& area : fem->Areas) areas.push_back(area->Number);
    std::sort(areas.begin(), areas.end());
    EXPECT_EQ(areas, row.areas);
    EXPECT_NEAR(AreaSize(7), row.covered, 1e-6 * row.covered);
    EXPECT_EQ(testing_support::MeshThroughGmsh(*fem), "");
    EXPECT_FALSE(fem->Elements.empty());
  }
}

// A segment of one place is named as on the own road, in TALU's words.
TEST_F(GmshRoad, ASegmentOfCoincidentPointsIsNamed) {
  EXPECT_EQ(Read("PUNTOS\r\n1 3 0\r\n2 3 0\r\nLÍNEAS\r\n1 POLINOMIAL 1 2\r\nÁREAS\r\n5 EXTRUSIÓN 1 0 1.5\r\n"),
            "Error en datos: Línea [1] con puntos coincidentes [1 y 2]");
}

TEST_F(GmshRoad, PointsReadAfterASplineKeepTheirNumbers) {
  // The points that shape the spline read back from Gmsh are numbered above the vertices; a
  // later point of the text takes its own number all the same.
  ASSERT_EQ(Read("PUNTOS\r\n1 0 0\r\n2 1 1\r\n3 2 0\r\nLÍNEAS\r\n1 POLINOMIAL 1 2 3\r\nPUNTOS\r\n4 5 5\r\n"
                 "ÁREAS\r\n2 EXTRUSIÓN 1 0 1\r\n"),
            "");
  // The point the spline was drawn through stays a point of the text, under its number, after the
  // end of the section has merged the spline's inner place at it into it.
  for (const auto& [number, place] : std::vector<std::pair<int, std::vector<double>>>{{2, {1, 1}}, {4, {5, 5}}}) {
    const Point<double>* point = fem->FindByNumber(fem->Points, number);
    ASSERT_NE(point, nullptr) << number << "\n" << Signature();
    EXPECT_FALSE(point->Construction) << number;
    EXPECT_EQ(point->Coordinates, place) << number;
  }
}

TEST_F(GmshRoad, ExtrusionSweepsTheLineItNamesAfterCoherence) {
  // The end of the first section makes the model conformal, which gives the curves new tags while
  // the lines keep their numbers: the later extrusion names line 2's curve, not the curve tagged 2.
  const std::string text =
      "PUNTOS\r\n1 0 0\r\n2 2 0\r\n3 2 0\r\n4 5 0\r\nLÍNEAS\r\n1 POLINOMIAL 1 2\r\n2 POLINOMIAL 3 4\r\n"
      "ÁREAS\r\n5 EXTRUSIÓN 1 0 1.5\r\n6 EXTRUSIÓN 2 0 1\r\nÁREAS\r\n7 EXTRUSIÓN 2 0 -0.5\r\n";
  ASSERT_EQ(Read(text), "");
  ASSERT_EQ(fem->Areas.size(), 3u);
  EXPECT_NEAR(AreaSize(5), 3, 3e-6);
  EXPECT_NEAR(AreaSize(6), 3, 3e-6);
  // Line 2, from (2, 0) to (5, 0), swept down by 0.5.
  EXPECT_NEAR(AreaSize(7), 1.5, 1.5e-6);
  double lowest = 0;
  for (const auto* side : fem->FindByNumber(fem->Areas, 7)->Lines)
    for (const auto* point : side->Points) lowest = std::min(lowest, point->Coordinates[1]);
  EXPECT_NEAR(lowest, -0.5, 1e-12);
}
