// The .geo statements that tell Gmsh how to mesh a model it built.
#include <gtest/gtest.h>

#include <string>

#include "../geometry/GmshModelFixture.h"
#include "elements/ElementKinds.h"

namespace {

using talu::Fem;

class GmshDirectives : public GmshModel {
 protected:
  void SetUp() override { fem->SecondPass = 1; }

  std::string Compose() {
    try {
      return fem->ComposeGmshMeshingDirectives();
    } catch (const talu::Error<std::string>& error) {
      return "error: " + error.message;
    }
  }
  talu::Line<double>& LineNumbered(int number) {
    for (auto& line : fem->Lines)
      if (line->Number == number) return *line;
    throw std::out_of_range("no such line");
  }
  talu::Point<double>& PointNumbered(int number) {
    for (auto& point : fem->Points)
      if (point->Number == number) return *point;
    throw std::out_of_range("no such point");
  }
};

const char* const kTriangle =
    "Point(1) = {0, 0, 0};\nPoint(2) = {1, 0, 0};\nPoint(3) = {0, 1, 0};\nLine(1) = {1, 2};\n"
    "Line(2) = {2, 3};\nLine(3) = {3, 1};\nCurve Loop(1) = {1, 2, 3};\nPlane Surface(1) = {1};";

TEST_F(GmshDirectives, CharacteristicLengthsGroupedInGmshOrder) {
  Import(kTriangle);
  PointNumbered(1).Size = 0.5;
  PointNumbered(2).Size = 0.25;
  PointNumbered(3).Size = 0.5;
  EXPECT_EQ(Compose(), "Characteristic Length {1, 3} = 0.5;\r\nCharacteristic Length {2} = 0.25;\r\n");
  // A point without a size takes no length; the text is then empty and nothing is sent.
  PointNumbered(2).Size = talu::Point<double>::UnsetSize;
  PointNumbered(3).Size = 1.0 / 3;
  EXPECT_EQ(Compose(), "Characteristic Length {1} = 0.5;\r\nCharacteristic Length {3} = 0.3333333333333333;\r\n");
  for (auto& point : fem->Points) point->Size = talu::Point<double>::UnsetSize;
  EXPECT_EQ(Compose(), "");
}

TEST_F(GmshDirectives, NothingOutsideTheSecondReadingOrAfterAFailure) {
  Import(kTriangle);
  PointNumbered(1).Size = 0.5;
  fem->DataError = 1;
  EXPECT_EQ(Compose(), "");
  fem->DataError = 0;
  fem->SecondPass = 0;
  EXPECT_EQ(Compose(), "");
}

TEST_F(GmshDirectives, AnArcCentreTakesNoLength) {
  Import("Point(1) = {0, 0, 0};\nPoint(2) = {1, 0, 0};\nPoint(3) = {0, 1, 0};\nLine(1) = {1, 2};\n"
         "Circle(2) = {2, 1, 3};\nLine(3) = {3, 1};\nCurve Loop(1) = {1, 2, 3};\nPlane Surface(1) = {1};");
  for (auto& point : fem->Points) point->Size = 0.2;
  const std::string text = Compose();
  EXPECT_EQ(text.rfind("Characteristic Length {", 0), 0u) << text;
  EXPECT_EQ(text.find("\r\n"), text.size() - 2) << text;  // one group
}

TEST_F(GmshDirectives, TransfiniteLinesFromCarriedDivisions) {
  Import("Rectangle(1) = {0, 0, 0, 2, 1};");
  ASSERT_EQ(fem->Areas.size(), 1u);
  ASSERT_EQ(fem->Areas[0]->Lines.size(), 4u);
  fem->Areas[0]->Lines[0]->Divisions = 10;
  const int opposite = fem->Areas[0]->Lines[2]->Number;
  const int first = fem->Areas[0]->Lines[0]->Number;
  // The other pair has no divisions: its curves send nothing rather than a count from the marker.
  const std::string lines = "Transfinite Line {" + std::to_string(std::min(first, opposite)) + ", " +
                            std::to_string(std::max(first, opposite)) + "} = 11;\r\n";
  EXPECT_EQ(Compose(), lines + "Transfinite Surface \"*\";\r\nTransfinite Volume \"*\";\r\n");
  EXPECT_EQ(LineNumbered(opposite).Divisions, 10);
  fem->Areas[0]->ElementKind = talu::ElementKindPlaneStress;
  fem->Areas[0]->Triangles = false;
  EXPECT_EQ(Compose(), lines + "Transfinite Surface \"*\";\r\nTransfinite Volume \"*\";\r\nRecombine Surface \"*\";\r\n");
  fem->Areas[0]->Triangles = true;
  EXPECT_EQ(Compose().find("Recombine"), std::string::npos);
}

TEST_F(GmshDirectives, DivisionsTravelAcrossTheFacesOfABlock) {
  Import("Box(1) = {0, 0, 0, 1, 2, 3};");
  ASSERT_EQ(fem->Volumes.size(), 1u);
  // One line along each axis: every edge of the block takes its axis's count.
  const int given[3] = {4, 5, 6};
  const auto axisOf = [](const talu::Line<double>& line) {
    const auto& a = line.Points.front()->Coordinates;
    const auto& b = line.Points.back()->Coordinates;
    for (int k = 0; k < 3; ++k)
      if (std::fabs(a[k] - b[k]) > 0.5) return k;
    return -1;
  };
  bool done[3] = {false, false, false};
  for (auto& line : fem->Lines) {
    const int axis = axisOf(*line);
    if (!done[axis]) line->Divisions = given[axis], done[axis] = true;
  }
  fem->Volumes[0]->ElementKind = talu::ElementKindSolid;
  fem->Volumes[0]->Tetrahedra = false;
  const std::string text = Compose();
  std::string expected;
  std::vector<int> order;  // node counts in the order of their first curve
  for (std::size_t c = 0; c < fem->Gmsh->LinePoints.size(); ++c) {
    const int axis = axisOf(*fem->FindLineOfGmshCurve(fem->Gmsh->LinePoints[c]));
    if (std::find(order.begin(), order.end(), axis) == order.end()) order.push_back(axis);
  }
  for (int axis : order) {
    std::string tags;
    for (std::size_t c = 0; c < fem->Gmsh->LinePoints.size(); ++c)
      if (axisOf(*fem->FindLineOfGmshCurve(fem->Gmsh->LinePoints[c])) == axis)
        tags += (tags.empty() ? "" : ", ") + std::to_string(fem->Gmsh->LineTags[c]);
    expected += "Transfinite Line {" + tags + "} = " + std::to_string(given[axis] + 1) + ";\r\n";
  }
  EXPECT_EQ(text, expected + "Transfinite Surface \"*\";\r\nTransfinite Volume \"*\";\r\nRecombine Surface \"*\";\r\n");
  for (auto& line : fem->Lines) EXPECT_EQ(line->Divisions, given[axisOf(*line)]) << line->Number;
}

TEST_F(GmshDirectives, RefusedModels) {
  {
    Import("Wedge(1) = {0, 0, 0, 1, 1, 1};");
    fem->Lines[0]->Divisions = 3;
    EXPECT_EQ(Compose(), "error: Error en datos: Volumen mapeado [1] con número de áreas incorrecto [5] (deben ser seis)");
  }
  fem = std::make_unique<Fem<double>>(0);
  fem->SecondPass = 1;
  Import(kTriangle);
  LineNumbered(1).Divisions = 3;
  EXPECT_EQ(Compose(), "error: Error en datos: Área mapeada [1] con número de líneas incorrecto [3] (deben ser cuatro)");
  EXPECT_EQ(LineNumbered(2).Divisions, talu::UnsetInteger);  // no count carried before the refusal

  fem = std::make_unique<Fem<double>>(0);
  fem->SecondPass = 1;
  Import("Box(1) = {0, 0, 0, 1, 1, 1};");
  fem->Volumes[0]->ElementKind = talu::ElementKindSolid;
  fem->Volumes[0]->Tetrahedra = false;
  EXPECT_EQ(Compose(), "error: Error en datos: Elemento hexaédrico en volumen no mapeado (no implementado)");
  fem->Volumes[0]->Tetrahedra = true;
  EXPECT_EQ(Compose(), "");
}

}  // namespace
