/*
 * Checks how Gmsh's error texts become the program's Spanish messages, what a failed import leaves
 * in the model, and when the work folder is removed. The wording tests call the translation
 * directly; the fixture tests go through ImportError, which gives the message, or an empty string
 * when the import succeeds. The error counter is reset without any model at hand, so a test that
 * has provoked an error resets it before a later checked import. The folder tests fork, since exit
 * handlers and deadly signals need a process that may end.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "GmshModelFixture.h"
#include "geometry/GeometryGmsh.h"

using namespace talu;

namespace {

struct WordingCase {
  const char* gmsh;
  const char* words;
};

}  // namespace

TEST(GmshErrorWording, GmshTextsBecomeTheProgramsWords) {
  // The number in brackets is taken from Gmsh's text. Where several numbers appear, the surface
  // counts: "edge 12 (3/8) on curve 4 (on surface 6)" gives Área [6], and of two overlapping
  // surfaces the first is named.
  const WordingCase cases[] = {
      {"Cannot bind multiple faces to single tag 7", "Área [7] sin área resultante única"},
      {"Cannot bind multiple regions to single tag 12", "Volumen [12] sin volumen resultante único"},
      {"OpenCASCADE: Could not compute fillet", "Volumen radio de acuerdo con radio demasiado grande"},
      {"Could not create circle arc", "No se puede crear el arco"},
      {"12 invalid cavities", "12 cavidades inválidas (cambiar densidad de malla)"},
      {"Too dense mesh", "Mallado demasiado denso"},
      {"Line Loop is not closed", "Área con contorno no cerrado"},
      {"Problem in triangulation of surface 3", "Volumen mal generado"},
      {"OpenCASCADE exception ChFi3d_Builder:only 2 faces", "Volumen radio de acuerdo con línea no adecuada"},
      {"OpenCASCADE exception gce_MakePln::Value() - no result", "Arco de 180º"},
      {"OpenCASCADE exception There are no suitable edges for chamfer or fillet",
       "Volumen radio de acuerdo con línea no adecuada"},
      {"Cannot bind multiple surfaces to single tag 7", "Área [7] sin área resultante única"},
      {"Cannot bind multiple volumes to single tag 3", "Volumen [3] sin volumen resultante único"},
      // Mesh failures name their entity, with Gmsh's text after them.
      {"Invalid boundary mesh (overlapping facets) on surface 1 surface 2",
       "Área [1] con malla de contorno no válida {Invalid boundary mesh (overlapping facets) on surface 1 surface 2}"},
      {"Unable to recover the edge 12 (3/8) on curve 4 (on surface 6)",
       "Área [6] con arista no recuperada {Unable to recover the edge 12 (3/8) on curve 4 (on surface 6)}"},
      {"No elements in volume 1", "Volumen [1] sin elementos {No elements in volume 1}"},
      // Texts of no row reach the user in Gmsh's own words.
      {"Cannot bind multiple curves to single tag 3", "Cannot bind multiple curves to single tag 3"},
      {"OCC Project Point on Surface FAIL", "OCC Project Point on Surface FAIL"},
      {"", ""},
  };
  for (const WordingCase& c : cases) EXPECT_EQ(GeometryGmsh<double>::TranslateError(c.gmsh), c.words) << c.gmsh;
}

TEST(GmshErrorWording, NoErrorTextIsShownInBraces) {
  GeometryGmsh<double> holder;
  // With no error recorded, the prefix and the braces remain around an empty text.
  EXPECT_EQ(GeometryGmsh<double>::DescribeError(), "Error en datos: {}");
}

TEST_F(GmshModel, GmshErrorsBecomeDataErrorsOfTheImport) {
  // The fillet's radius 5 is far beyond the unit box. The circle runs from (1, 0) to (-1, 0) about
  // the origin, so its three points lie on one line and fix no plane. The cutting box takes x from
  // 1 to 2 out of 0 to 3, which leaves two pieces for tag 3.
  const std::vector<std::pair<std::string, std::string>> cases = {
      // Curves listed out of their order round the loop.
      {"Point(1) = {0, 0, 0, 1};\nPoint(2) = {1, 0, 0, 1};\nPoint(3) = {1, 1, 0, 1};\nPoint(4) = {0, 1, 0, 1};\n"
       "Line(1) = {1, 2};\nLine(2) = {2, 3};\nLine(3) = {3, 4};\nLine(4) = {4, 1};\n"
       "Curve Loop(1) = {1, 3, 2, 4};\nPlane Surface(1) = {1};",
       "Error en datos: Área con contorno no cerrado"},
      {"Box(1) = {0, 0, 0, 1, 1, 1};\nFillet{1}{1}{5}", "Error en datos: Volumen radio de acuerdo con radio demasiado grande"},
      {"Point(1) = {0, 0, 0, 1};\nPoint(2) = {1, 0, 0, 1};\nPoint(3) = {-1, 0, 0, 1};\nCircle(1) = {2, 1, 3};",
       "Error en datos: Arco de 180º"},
      // A block cut in two pieces cannot keep one tag.
      {"Box(1) = {0, 0, 0, 3, 1, 1};\nBox(2) = {1, -1, -1, 1, 3, 3};\n"
       "BooleanDifference(3) = {Volume{1}; Delete;} {Volume{2}; Delete;};",
       "Error en datos: Volumen [3] sin volumen resultante único"},
  };
  for (const auto& [statements, message] : cases) {
    // A new model for each row: the rows use the same tags again, and a failed one must not affect
    // the next.
    fem = std::make_unique<Fem<double>>(0);
    EXPECT_EQ(ImportError(statements), message) << statements;
    EXPECT_TRUE(fem->Points.empty());
  }
}

TEST_F(GmshModel, StatementGmshCannotReadIsWordedInItsOwnTerms) {
  const std::string message = ImportError("Box(1) = {0, 0, 0, 1, 1, 1};\nBox(2) = {0, 0, 0, 1, 1;");
  // A syntax error has no translation, so Gmsh's text follows the prefix unchanged, path included.
  // The file name is joined on directly because the folder's path ends in a slash.
  EXPECT_EQ(message, "Error en datos: '" + GmshWorkFolder() + "gmsh.geo_partial', line 2: syntax error (;)");
}

TEST_F(GmshModel, EmptyBooleanLeavesTheModelWithoutEntities) {
  // The boxes span x from 0 to 1 and from 5 to 6, so they share nothing. Both operands are
  // deleted, and the empty result counts as a success.
  EXPECT_EQ(ImportError("Box(1) = {0, 0, 0, 1, 1, 1};\nBox(2) = {5, 5, 5, 1, 1, 1};\n"
                        "BooleanIntersection(3) = {Volume{1}; Delete;} {Volume{2}; Delete;};"),
            "");
  EXPECT_TRUE(fem->Points.empty());
  EXPECT_TRUE(fem->Volumes.empty());
}

TEST_F(GmshModel, FailedStepIsDiscardedBeforeTheModelIsUsedAgain) {
  Import("Box(1) = {0, 0, 0, 1, 1, 1};");
  const std::string sound = fem->Gmsh->GeoText;
  // Box 2 is valid by itself, but it comes in the same chunk as the failing fillet and must be
  // dropped with it.
  EXPECT_NE(ImportError("Box(2) = {5, 0, 0, 1, 1, 1};\nFillet{2}{1}{5}"), "");
  GeometryGmsh<double>::ResetErrorCounter();
  // Whatever the broken chunk left in Gmsh's kernels is gone: only the sound text is built on.
  Import("Box(3) = {0, 5, 0, 1, 1, 1};");
  EXPECT_EQ(fem->Gmsh->GeoText, sound + Geo("Box(3) = {0, 5, 0, 1, 1, 1};"));
  ASSERT_EQ(fem->Volumes.size(), 2u);
  EXPECT_EQ(fem->Volumes[0]->Number, 1);
  // Number 3 directly after 1 shows that box 2 was not built again.
  EXPECT_EQ(fem->Volumes[1]->Number, 3);
  EXPECT_NEAR(TotalVolume(), 2.0, 2e-6);
}

TEST_F(GmshModel, UncheckedImportPassesOverGmshErrors) {
  Import("Box(1) = {0, 0, 0, 1, 1, 1};");
  EXPECT_NE(ImportError("Fillet{1}{1}{5}"), "");
  // The counter still holds the fillet's error here; with the first argument false the import goes
  // ahead and finds the earlier box.
  fem->ImportGmshEntities(false, false);
  EXPECT_EQ(fem->Volumes.size(), 1u);
  GeometryGmsh<double>::ResetErrorCounter();
}

TEST_F(GmshModel, HarmlessErrorThatBrokeOffTheReadingStopsTheBuilder) {
  Import("Box(1) = {0, 0, 0, 1, 1, 1};");
  // The Error statement raises a text that has no translation, so it arrives in Gmsh's own words
  // after the prefix.
  EXPECT_EQ(ImportError("Error(\"OCC Project Point on Surface FAIL\");\nBox(2) = {5, 0, 0, 1, 1, 1};"),
            "Error en datos: OCC Project Point on Surface FAIL");
  GeometryGmsh<double>::ResetErrorCounter();
}

// A child of the program that leaves through exit() (as a meshing child would on a fatal Gmsh
// message) runs the exit handlers it inherited: the work folder must stay for the program.
TEST(GmshWorkFolder, StaysWhenAChildOfTheProgramExits) {
  // Asked for before the fork, so that the child inherits the folder together with its exit
  // handlers.
  const std::string folder = talu::GmshWorkFolder();
  // Output still buffered would be copied into the child and written a second time by its exit().
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) std::exit(0);
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(std::filesystem::is_directory(folder));
}

// Run alone in a process of its own by the test below: makes the work folder with a file in it,
// tells where, and is ended by the signal named in TALU_END_BY_SIGNAL.
TEST(GmshWorkFolder, DISABLED_EndedBySignal) {
  const char* signal = std::getenv("TALU_END_BY_SIGNAL");
  // Without the variable the test skips, so running the disabled tests by hand does not kill the
  // runner.
  if (signal == nullptr) GTEST_SKIP();
  const std::string folder = talu::GmshWorkFolder();
  // The temporary stream closes at the end of the statement, so the folder already holds a file
  // when the signal comes.
  std::ofstream(folder + "gmsh.geo_partial") << "Point(1) = {0, 0, 0};";
  std::printf("%s\n", folder.c_str());
  // Into a pipe stdout is fully buffered, and death by a signal would lose the line.
  std::fflush(stdout);
  ::raise(std::atoi(signal));
}

TEST(GmshWorkFolder, GoesWhenTheProgramIsEndedBySigtermOrSigint) {
  for (const int signal : {SIGTERM, SIGINT}) {
    int output[2];
    ASSERT_EQ(::pipe(output), 0);
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
      ::dup2(output[1], STDOUT_FILENO);
      ::setenv("TALU_END_BY_SIGNAL", std::to_string(signal).c_str(), 1);
      ::execl("/proc/self/exe", "test_geometry", "--gtest_filter=GmshWorkFolder.DISABLED_EndedBySignal",
              "--gtest_also_run_disabled_tests", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ASSERT_GT(child, 0);
    ::close(output[1]);
    std::string text;
    char buffer[512];
    // Reading ends when no write end is open, which is why the parent has just closed its own. It
    // comes before waitpid so that a child with much output cannot block on a full pipe.
    for (ssize_t got; (got = ::read(output[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(got));
    ::close(output[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The process must die of the signal itself; an ordinary exit, such as the 127 after a failed
    // exec, does not pass.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal;
    // The folder is the line the child wrote that names one of this program's work folders.
    const std::size_t at = text.find("/talu-");
    ASSERT_NE(at, std::string::npos) << text;
    // In "Note\n/tmp/talu-x/\n" the match is at 9 and the newline before it at 4, so the folder
    // starts at 5 and runs 12 characters to the newline at 17. With no newline before the match it
    // starts at 0.
    const std::size_t start = text.rfind('\n', at) == std::string::npos ? 0 : text.rfind('\n', at) + 1;
    const std::string folder = text.substr(start, text.find('\n', at) - start);
    EXPECT_FALSE(std::filesystem::exists(folder)) << folder;
  }
}
