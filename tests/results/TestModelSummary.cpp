// The model summary of data texts, before and after meshing, in both languages.
#include <gtest/gtest.h>

#include <string>

#include "analysis/AnalysisStaticLineal.h"
#include "language/BilingualTables.h"
#include "language/Dictionaries.h"
#include "model/Error.h"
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
