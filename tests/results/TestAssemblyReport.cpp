// The assembly report: the assembled system of small models written out, the storage table of
// larger ones, and the results of an analysis kept through it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/AnalysisStaticLineal.h"
#include "base/Error.h"
#include "geometry/Node.h"
#include "language/BilingualTables.h"
#include "language/Dictionaries.h"
#include "model/Fem.h"
#include "results/AssembledSystem.h"

using namespace talu;

namespace {

// One link bar 2 long of EA = 21000 (k = 10500) along x, held at point 1 and at the y of point 2,
// pulled by 5 along x at point 2.
const char* const kBar =
    "PUNTOS\r\n1 0 0\r\n2 2 0\r\n"
    "L\xCDNEAS\r\n1 POLINOMIAL 1 2\r\n"
    "MATERIALES\r\n1 YOUNG 210e6\r\n"
    "PROPIEDADES\r\n1 1e-4\r\n"
    "ELEMENTOS_L\xCDNEAS\r\n1 ARTICULADO 1 1\r\n"
    "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n1 0 0.0 0.0\r\n2 0 LIBRE 0.0\r\n"
    "CARGAS_GLOBALES_PUNTOS\r\n2 1 5.0 0.0\r\n";

// A plane potential problem on a mapped rectangle of linear quadrilaterals, one equation a node.
std::string FieldText(int along, int across) {
  return "\xC1REAS\r\n  1   RECT\xC1NGULO  0 0 4 2\r\n"
         "MALLADO_L\xCDNEAS\r\n  1 " +
         std::to_string(along) + "\r\n  2 " + std::to_string(across) + "\r\n  3 " + std::to_string(along) +
         "\r\n  4 " + std::to_string(across) +
         "\r\n"
         "MATERIALES\r\n  1   CONDUCTIVIDAD 50\r\n"
         "ELEMENTOS_\xC1REAS\r\n  1   CAMPO  CUADR\xC1NGULO_LINEAL  1\r\n"
         "DESPLAZAMIENTOS_GLOBALES_L\xCDNEAS\r\n  4   1   20.0\r\n  2   1   100.0\r\n";
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

class AssemblyReport : public ::testing::Test {
 protected:
  void SetUp() override { BuildDictionaries(LanguageSpanish, TableKeywords2, TableResultNames, TableMessages2); }
  void TearDown() override { LanguageCurrent = LanguageSpanish; }

  static void Read(Fem<double>& fem, const std::string& text) {
    try {
      fem.ReadData(text);
    } catch (const Error<std::string>& error) {
      FAIL() << error.message;
    }
  }
  static void Analyse(Fem<double>& fem, int phases) {
    AnalysisStaticLineal<double> analysis(&fem);
    try {
      analysis.Run(nullptr, phases, true, 1e12);
    } catch (const Error<std::string>& error) {
      FAIL() << error.message;
    }
  }
};

const std::string kBarHeading = std::string(60, '-') + "\r\n" +
                                "\xA0" "ensamblaje " + std::string(22, ' ') + "\xA0\xA0" + std::string(10, ' ') +
                                "\xA0K" + std::string(6, ' ') + "\xA0r1-f1\r\n" + std::string(60, '-') + "\r\n";
const std::string kBlank = "\xA0" + std::string(11, ' ');
const std::string kZero = "\xA0 0.0000e+00";

// K = EA/L [1 -1; -1 1] on the x equations 0 and 2; the y terms are held as zeros; the right-hand
// side is the load of 5 on equation 2.
TEST_F(AssemblyReport, ASmallModelShowsItsAssembledSystemAndNoSummary) {
  Fem<double> fem(0);
  Read(fem, kBar);
  fem.MatrixStorage = MatrixStorageProfile;
  fem.Iterative = 0;
  Analyse(fem, PhaseMesh);
  std::string text = "left from before";
  EXPECT_EQ(fem.WriteAssemblyReport(text),
            kBarHeading +                                                                      //
                "\xA0 1.0500e+04" + kBlank + kBlank + kBlank + kZero + "\r\n" +                  //
                kZero + kZero + kBlank + kBlank + kZero + "\r\n" +                               //
                "\xA0-1.0500e+04" + kZero + "\xA0 1.0500e+04" + kBlank + "\xA0 5.0000e+00\r\n" +  //
                kZero + kZero + kZero + kZero + kZero + "\r\n");
  // The same system whether the matrix holds both halves or the lower one only.
  fem.MatrixStorage = MatrixStorageSparse;
  std::string sparse;
  EXPECT_EQ(fem.WriteAssemblyReport(sparse), text);
  // Without assembly nothing is stored and nothing is read past the empty matrix: every
  // stiffness cell is blank and the loads remain.
  fem.MatrixStorage = MatrixStorageUnassembled;
  std::string unassembled;
  EXPECT_EQ(fem.WriteAssemblyReport(unassembled),
            kBarHeading + kBlank + kBlank + kBlank + kBlank + kZero + "\r\n" + kBlank + kBlank + kBlank + kBlank +
                kZero + "\r\n" + kBlank + kBlank + kBlank + kBlank + "\xA0 5.0000e+00\r\n" + kBlank + kBlank +
                kBlank + kBlank + kZero + "\r\n");
  // The iterative solver's assembly drops the negligible terms: their places are blank.
  fem.MatrixStorage = MatrixStorageSparse;
  fem.Iterative = 1;
  std::string dropped;
  EXPECT_EQ(fem.WriteAssemblyReport(dropped),
            kBarHeading + "\xA0 1.0500e+04" + kBlank + kBlank + kBlank + kZero + "\r\n" + kBlank + kBlank + kBlank +
                kBlank + kZero + "\r\n\xA0-1.0500e+04" + kBlank + "\xA0 1.0500e+04" + kBlank + "\xA0 5.0000e+00\r\n" +
                kBlank + kBlank + kBlank + kBlank + kZero + "\r\n");
  fem.Iterative = 0;
  fem.MatrixStorage = MatrixStorageProfile;
  fem.LongFormat = 1;
  const std::vector<std::string> lines = Lines(fem.WriteAssemblyReport(text));
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], std::string(80, '-'));
  EXPECT_EQ(lines[1].size(), 80u);
  EXPECT_EQ(lines[3].substr(0, 16), "\xA0 1.05000000e+04");
  EXPECT_EQ(lines[5].substr(0, 16), "\xA0-1.05000000e+04");
}

TEST_F(AssemblyReport, TheTableBlanksWhatIsNotStoredAndZeroesWhatIsNegligible) {
  Fem<double> structural(0);
  Fem<double> field(0);
  Read(field, FieldText(1, 1));
  ASSERT_TRUE(field.IsFieldProblem());
  DenseSystem<double> system;
  system.Stiffness = {{5e-7}, {0.0, 2.5}};
  system.Stored = {{1}, {0, 1}};
  system.Loads = {{}, {5e-7, -2.0}};
  const struct {
    Fem<double>* fem;
    int states;
    std::string table;
  } cases[] = {
      {&structural, 2,
       std::string(36, '-') + "\r\n\xA0" "ensamblaje " + std::string(10, ' ') + "\xA0K" + std::string(6, ' ') +
           "\xA0r1-f1\r\n" + std::string(36, '-') + "\r\n" + kZero + kBlank + kZero + "\r\n" + kBlank +
           "\xA0 2.5000e+00\xA0-2.0000e+00\r\n"},
      {&field, 2,
       std::string(36, '-') + "\r\n\xA0" "ensamblaje " + std::string(10, ' ') + "\xA0K" + std::string(6, ' ') +
           "\xA0r1-f1\r\n" + std::string(36, '-') + "\r\n\xA0 5.0000e-07" + kBlank + "\xA0 5.0000e-07\r\n" + kBlank +
           "\xA0 2.5000e+00\xA0-2.0000e+00\r\n"},
      // No load state solved: no load columns.
      {&structural, 1,
       std::string(24, '-') + "\r\n\xA0" "ensamblaje " + std::string(10, ' ') + "\xA0K\r\n" + std::string(24, '-') +
           "\r\n" + kZero + kBlank + "\r\n" + kBlank + "\xA0 2.5000e+00\r\n"},
  };
  for (const auto& each : cases) {
    each.fem->LoadStateCount = each.states;
    std::string text;
    WriteAssemblyTable(*each.fem, text, system);
    EXPECT_EQ(text, each.table) << each.states;
  }
  // One equation and none: the heading still has both cells.
  const struct {
    DenseSystem<double> system;
    std::string table;
  } small[] = {
      {{{{1.0}}, {{1}}, {}},
       std::string(12, '-') + "\r\n\xA0" "ensamblaje " + std::string(10, ' ') + "\xA0K\r\n" + std::string(12, '-') +
           "\r\n\xA0 1.0000e+00\r\n"},
      {{},
       "\r\n\xA0" "ensamblaje " + std::string(10, ' ') + "\xA0K\r\n\r\n"},
  };
  structural.LoadStateCount = 1;
  for (const auto& each : small) {
    std::string text;
    WriteAssemblyTable(structural, text, each.system);
    EXPECT_EQ(text, each.table);
  }
}

// A model that fails in the element-matrix phase of a re-run, after the prescribed values and
// the loads were written over.
class FailingFem : public Fem<double> {
 public:
  FailingFem() : Fem<double>(0) {}
  bool fail = false;
  void ComputeElementMatrices(ProgressCallback callback) override {
    if (fail) throw Error<std::string>(ErrorCodeData, "Error en an\xE1lisis: prueba");
    Fem<double>::ComputeElementMatrices(callback);
  }
};

TEST_F(AssemblyReport, TheResultsOfTheAnalysisSurviveTheReportOnEveryPath) {
  FailingFem fem;
  Read(fem, kBar);
  fem.MatrixStorage = MatrixStorageProfile;
  fem.Iterative = 0;
  Analyse(fem, PhaseMesh | PhaseElementMatrices | PhaseSolve | PhaseStresses);
  const std::string listing = fem.WriteResultsListing(-1);
  const Node<double>& held = *fem.Points[0]->Node;
  const Node<double>& pulled = *fem.Points[1]->Node;
  ASSERT_NEAR(pulled.Displacements.at(1).at(0), 5.0 / 10500, 1e-15);
  ASSERT_NEAR(held.Loads.at(1).at(0), -5.0, 1e-12);  // the reaction
  const auto equations = pulled.EquationsCoupled;
  const int dofs = fem.DofCount;
  std::string text;
  fem.WriteAssemblyReport(text);
  EXPECT_EQ(fem.WriteResultsListing(-1), listing);
  fem.fail = true;
  EXPECT_THROW(fem.WriteAssemblyReport(text), Error<std::string>);
  EXPECT_EQ(fem.WriteResultsListing(-1), listing);
  EXPECT_NEAR(held.Loads.at(1).at(0), -5.0, 1e-12);
  EXPECT_EQ(pulled.EquationsCoupled, equations);
  EXPECT_EQ(fem.DofCount, dofs);
}

// Above 64 equations: the summary, then the storage table of c + d + 59 columns, or twice the
// groups with renumbering. 65 equations: 2145 dense terms (c = 5), 33.0 a equation (d = 5).
TEST_F(AssemblyReport, ALargerModelComparesTheStoragesAfterItsSummary) {
  Fem<double> fem(0);
  Read(fem, FieldText(12, 4));
  Analyse(fem, PhaseMesh);
  ASSERT_EQ(fem.DofCount, 65);
  for (const char renumbering : {0, 1}) {
    fem.Renumbering = renumbering;
    std::string summary;
    fem.WriteModelSummary(summary);
    std::string text;
    fem.WriteAssemblyReport(text);
    ASSERT_EQ(text.substr(0, summary.size()), summary);
    const std::vector<std::string> lines = Lines(text.substr(summary.size()));
    const std::size_t width = renumbering ? 129 : 69;
    ASSERT_EQ(lines.size(), 6u) << text;
    EXPECT_EQ(lines[0], std::string(width, '-'));
    EXPECT_EQ(lines[2], lines[0]);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");  // no closing hyphen line
    std::string heading = "\xA0matriz de rigidez\xA0\xA0\xA0\xA0\xA0" + std::string(30, ' ') + "sin renumeraci\xF3n";
    if (renumbering) heading += "\xA0\xA0\xA0\xA0\xA0" + std::string(39, ' ') + "con renumeraci\xF3n";
    EXPECT_EQ(lines[1], heading);
    const std::string dense = "\xA0   densa\xA0 2145 t\xE9r\xA0 33.0 t\xE9r/gdl\xA0" "17.16 kbytes\xA0" "141.6 kflops\xA0";
    EXPECT_EQ(lines[3].substr(0, dense.size()), dense);
    EXPECT_EQ(lines[4].substr(0, 10), "\xA0  perfil\xA0");
    EXPECT_EQ(lines[5].substr(0, 10), "\xA0" "dispersa\xA0");
    for (int row = 3; row <= 5; ++row) EXPECT_EQ(lines[row].size(), width) << lines[row];
    if (renumbering) {
      EXPECT_EQ(lines[3].substr(69, dense.size() - 9), dense.substr(9));
    }
  }
}

TEST_F(AssemblyReport, SixtyFourEquationsStillGetTheMatrixForm) {
  Fem<double> fem(0);
  Read(fem, FieldText(15, 3));
  Analyse(fem, PhaseMesh);
  ASSERT_EQ(fem.DofCount, 64);
  std::string text;
  const std::vector<std::string> lines = Lines(fem.WriteAssemblyReport(text));
  EXPECT_EQ(lines.at(0), std::string(12 * 65, '-'));
  EXPECT_EQ(lines.size(), 3u + 64u);
}

TEST_F(AssemblyReport, EnglishTranslatesTheLabelsAndTheTermAbbreviation) {
  Fem<double> fem(0);
  Read(fem, FieldText(12, 4));
  Analyse(fem, PhaseMesh);
  LanguageCurrent = LanguageEnglish;
  std::string text;
  fem.WriteAssemblyReport(text);
  EXPECT_NE(text.find("stiffness matrix"), std::string::npos) << text;
  EXPECT_NE(text.find(" ter\xA0"), std::string::npos) << text;
  EXPECT_NE(text.find(" ter/dof\xA0"), std::string::npos) << text;
  EXPECT_EQ(text.find("t\xE9r"), std::string::npos) << text;
  EXPECT_EQ(text.find("densa"), std::string::npos) << text;
  const std::vector<std::string> lines = Lines(text);
  for (std::size_t i = lines.size() - 6; i < lines.size(); ++i) EXPECT_EQ(lines[i].size(), 69u) << lines[i];
}

}  // namespace
