// The model summary of data texts, before and after meshing, in both languages.
#include <gtest/gtest.h>

#include <string>

#include "../loads/PlainAreas.h"
#include "analysis/AnalysisStaticLineal.h"
#include "base/Error.h"
#include "elements/Element.h"
#include "elements/Material.h"
#include "geometry/LineCoupling.h"
#include "language/BilingualTables.h"
#include "language/Dictionaries.h"
#include "model/Fem.h"

using namespace talu;

namespace {

const std::string DesignRule = "-----------------\r\n";
const std::string DesignHeading = DesignRule + "\xA0modelo de dise\xF1o\r\n" + DesignRule;

// The pin-jointed triangle of the sample problem: bars of 4, 3 and 5 m with an area of
// pi * 1e-4, 12 pi * 1e-4 = 3.7699e-03 m3 together. material: the rest of its material row.
std::string Truss(const std::string& material) {
  return "PUNTOS\r\n1 0 0\r\n2 4 0\r\n3 0 3\r\n"
         "L\xCDNEAS\r\n1 POLINOMIAL 1 2\r\n2 POLINOMIAL 1 3\r\n3 POLINOMIAL 2 3\r\n"
         "MATERIALES\r\n1 YOUNG 210e6" +
         material +
         "\r\nPROPIEDADES\r\n1 pi*1e-4\r\n"
         "ELEMENTOS_L\xCDNEAS\r\nTODAS ARTICULADO 1 1\r\n";
}

class ModelSummary : public ::testing::Test {
 protected:
  Fem<double> fem{0};

  void SetUp() override {
    BuildDictionaries(LanguageSpanish, TableKeywords2, TableResultNames, TableMessages2);
  }
  void TearDown() override { LanguageCurrent = LanguageSpanish; }

  std::string Summary() {
    std::string text = "left from before";
    return fem.WriteModelSummary(text);
  }
  void Mesh() {
    AnalysisStaticLineal<double> analysis(&fem);
    analysis.Run(nullptr, PhaseMesh, true, 1e12);
  }
};

TEST_F(ModelSummary, BarModelsCountTheirDesignAndSumTheirVolumeOnceMeshed) {
  fem.ReadData(Truss(""));
  const std::string counts = DesignHeading + "\xA0puntos  =\xA0" "3\r\n\xA0l\xEDneas  =\xA0" "3\r\n";
  EXPECT_EQ(Summary(), counts + "\xA0volumen =\xA0" "0.0000e+00\r\n");
  Mesh();
  // No density: no mass line.
  EXPECT_EQ(Summary(), counts + "\xA0volumen =\xA0" "3.7699e-03\r\n");
}

TEST_F(ModelSummary, AllDensitiesGivenShowTheMassInTheChosenFormat) {
  fem.ReadData(Truss(" DENSIDAD 7850"));
  Mesh();
  const std::string counts = DesignHeading + "\xA0puntos  =\xA0" "3\r\n\xA0l\xEDneas  =\xA0" "3\r\n";
  EXPECT_EQ(Summary(), counts + "\xA0volumen =\xA0" "3.7699e-03\r\n\xA0masa    =\xA0" "2.9594e+01\r\n");
  fem.LongFormat = 1;
  EXPECT_EQ(Summary(), counts + "\xA0volumen =\xA0" "3.76991118e-03\r\n\xA0masa    =\xA0" "2.95938028e+01\r\n");
}

TEST_F(ModelSummary, ModelsWithoutElementsCountPointsAndLinesOnly) {
  const struct {
    const char* text;
    std::string summary;
  } cases[] = {
      {"PUNTOS\r\n1 0 0\r\n2 1 0\r\n", DesignHeading + "\xA0puntos =\xA0" "2\r\n"},
      {"PUNTOS\r\n1 0 0\r\n2 1 0\r\nL\xCDNEAS\r\n1 POLINOMIAL 1 2\r\n",
       DesignHeading + "\xA0puntos =\xA0" "2\r\n\xA0l\xEDneas =\xA0" "1\r\n"},
  };
  for (const auto& each : cases) {
    Fem<double> model(0);
    model.ReadData(each.text);
    std::string text;
    EXPECT_EQ(model.WriteModelSummary(text), each.summary) << each.text;
  }
}

// A square of four lines carrying a plane-stress area, and a volume of it when asked.
TEST_F(ModelSummary, ContinuumModelsCountAreasAndVolumesUntilTheirMeshExists) {
  fem.ReadData("PUNTOS\r\n1 0 0\r\n2 1 0\r\n3 1 1\r\n4 0 1\r\n"
               "L\xCDNEAS\r\n1 POLINOMIAL 1 2\r\n2 POLINOMIAL 2 3\r\n3 POLINOMIAL 3 4\r\n4 POLINOMIAL 4 1\r\n");
  std::vector<Line<double>*> lines;
  for (const auto& line : fem.Lines) lines.push_back(line.get());
  Area<double>* area = talu::testing::AddPlainArea(fem, lines, ElementKindPlaneStress);
  ASSERT_TRUE(fem.HasContinuumElements());
  EXPECT_EQ(Summary(), DesignHeading + "\xA0puntos =\xA0" "4\r\n\xA0l\xEDneas =\xA0" "4\r\n\xA0\xE1reas  =\xA0" "1\r\n");

  const std::string rule = "----------------------------\r\n";
  const std::string heading = rule + "\xA0modelo de elementos finitos\r\n" + rule;
  const std::string counts = heading + "\xA0nodos     =\xA0" "0\r\n\xA0" "elementos =\xA0" "0\r\n";
  fem.Meshed = 1;
  EXPECT_EQ(Summary(), counts);  // no equations yet: nothing more
  fem.DofCount = 8;
  fem.TotalVolume = 0.5;
  // The area has no material: no mass line.
  EXPECT_EQ(Summary(), counts + "\xA0gdl       =\xA0" "8\r\n\xA0volumen   =\xA0" "5.0000e-01\r\n");
  fem.CouplingPoints.push_back(std::make_unique<LineCoupling<double>>());
  EXPECT_EQ(Summary(), counts + "\xA0gdl (aco) =\xA0" "8\r\n\xA0volumen   =\xA0" "5.0000e-01\r\n");

  fem.Meshed = 0;
  area->ElementKind = 0;
  talu::testing::AddPlainVolume(fem, {area}, ElementKindSolid);
  EXPECT_EQ(Summary(), DesignHeading + "\xA0puntos    =\xA0" "4\r\n\xA0l\xEDneas    =\xA0" "4\r\n"
                                       "\xA0\xE1reas     =\xA0" "1\r\n\xA0vol\xFAmenes =\xA0" "1\r\n");
}

// The mass of a meshed continuum needs a density on every area and volume with elements and a
// material; a semi-rigid joint's twin point couples the model like any coupling group.
TEST_F(ModelSummary, ContinuumMassFollowsTheDensitiesOfAreasAndVolumes) {
  fem.ReadData("PUNTOS\r\n1 0 0\r\n2 1 0\r\n3 1 1\r\n");
  Material<double> steel;
  steel.Density = 7850;
  Material<double> unknown;
  Area<double>* first = talu::testing::AddPlainArea(fem, {}, ElementKindPlaneStress);
  Area<double>* second = talu::testing::AddPlainArea(fem, {}, ElementKindPlaneStress);
  first->Material = &steel;
  fem.Meshed = 1;
  fem.DofCount = 6;
  fem.TotalVolume = 0.5;
  fem.TotalMass = 3925;
  const std::string rule = "----------------------------\r\n";
  const std::string counts = rule + "\xA0modelo de elementos finitos\r\n" + rule +
                             "\xA0nodos     =\xA0" "0\r\n\xA0" "elementos =\xA0" "0\r\n";
  const std::string volume = "\xA0volumen   =\xA0" "5.0000e-01\r\n";
  const std::string mass = "\xA0masa      =\xA0" "3.9250e+03\r\n";
  const std::string dofs = "\xA0gdl       =\xA0" "6\r\n";
  EXPECT_EQ(Summary(), counts + dofs + volume + mass);  // the second area has no material
  second->Material = &unknown;
  EXPECT_EQ(Summary(), counts + dofs + volume);
  second->Material = &steel;
  Volume<double>* solid = talu::testing::AddPlainVolume(fem, {first}, ElementKindSolid);
  solid->Material = &unknown;
  EXPECT_EQ(Summary(), counts + dofs + volume);
  solid->Material = &steel;
  EXPECT_EQ(Summary(), counts + dofs + volume + mass);
  fem.SemirigidJointPoints.push_back(std::make_unique<Point<double>>());
  EXPECT_EQ(Summary(), counts + "\xA0gdl (aco) =\xA0" "6\r\n" + volume + mass);
}

TEST_F(ModelSummary, ArcCentresOfTheImportedGmshModelAreNotCounted) {
  fem.ReadData("PUNTOS\r\n1 0 0\r\n2 1 0\r\n3 1 1\r\n");
  fem.Points[1]->IsArcCentre = true;
  EXPECT_EQ(Summary(), DesignHeading + "\xA0puntos =\xA0" "3\r\n");
  fem.SecondPass = 1;
  EXPECT_EQ(Summary(), DesignHeading + "\xA0puntos =\xA0" "2\r\n");
}

TEST_F(ModelSummary, ANodeModelBeforeMeshingCountsItsNodesAsPoints) {
  fem.ReadData("NODOS\r\n1 0 0\r\n2 1 0\r\n3 1 1\r\n");
  ASSERT_TRUE(fem.ElementModel);
  const std::string rule = "----------------------------\r\n";
  EXPECT_EQ(Summary(), rule + "\xA0modelo de elementos finitos\r\n" + rule +
                           "\xA0nodos     =\xA0" "3\r\n\xA0" "elementos =\xA0" "0\r\n");
}

TEST_F(ModelSummary, AFailedReadGivesNoSummary) {
  EXPECT_THROW(fem.ReadData("PUNTOS\r\n1 0 0\r\nXYZ\r\n"), Error<std::string>);
  fem.DataError = 1;
  EXPECT_EQ(Summary(), "");
}

TEST_F(ModelSummary, EnglishLabelsKeepTheirEqualSignsInOneColumn) {
  fem.ReadData(Truss(""));
  LanguageCurrent = LanguageEnglish;
  const std::string summary = Summary();
  EXPECT_EQ(summary.find("modelo"), std::string::npos) << summary;
  EXPECT_NE(summary.find("design model"), std::string::npos) << summary;
  std::size_t column = std::string::npos;
  for (std::size_t start = 0; start < summary.size();) {
    const std::size_t end = summary.find("\r\n", start);
    const std::string line = summary.substr(start, end - start);
    start = end + 2;
    if (line.find('=') == std::string::npos) continue;
    if (column == std::string::npos) column = line.find('=');
    EXPECT_EQ(line.find('='), column) << line;
  }
  EXPECT_NE(column, std::string::npos);
}

}  // namespace
