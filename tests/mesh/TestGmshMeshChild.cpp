// The meshing driver's Gmsh road: Gmsh meshes in a child process that a stop request ends, and the
// mesh comes back as the model's nodes and elements.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <chrono>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "../base/ProgressRecorder.h"
#include "../geometry/GmshModelFixture.h"
#include "../model/DataTextRoad.h"
#include "../model/FemFixture.h"
#include "elements/Element.h"
#include "elements/ElementKinds.h"
#include "geometry/GeometryGmsh.h"
#include "mesh/GmshMeshChild.h"
#include "mesh/GmshMeshFile.h"

namespace {

using Clock = std::chrono::steady_clock;
using talu::testing::RecordedProgress;
using talu::testing::RecordProgress;

struct StopRequest {};

// A window whose user presses Stop once the stop time has passed.
Clock::time_point& StopTime() {
  static Clock::time_point time;
  return time;
}
std::vector<Clock::time_point>& ReportTimes() {
  static std::vector<Clock::time_point> times;
  return times;
}
void StopAfterTime(int id, const std::string& text, int busy, bool throttle) {
  RecordProgress(id, text, busy, throttle);
  ReportTimes().push_back(Clock::now());
  if (ReportTimes().back() >= StopTime()) throw StopRequest{};
}

bool WorkFileExists() { return std::ifstream(talu::GmshWorkFolder() + "gmsh.msh").good(); }

bool NoChildLeft() {
  int status = 0;
  return ::waitpid(-1, &status, WNOHANG) < 0 && errno == ECHILD;
}

class GmshMeshRoad : public GmshModel {
 protected:
  void SetUp() override {
    RecordedProgress().clear();
    Import("Box(1) = {0, 0, 0, 1, 1, 1};");
    fem->SecondPass = 1;
    fem->LoadStateCount = 1;
    fem->Volumes[0]->ElementKind = talu::ElementKindSolid;
    fem->Volumes[0]->Tetrahedra = true;
  }
  // Tetrahedra of about the size given at every corner of the unit cube.
  void MeshSize(double size) {
    for (auto& point : fem->Points) point->Size = size;
    fem->AddGmshMeshingDirectives();
  }
  // A mesh is cleared once its equations were numbered, as after a whole mesh phase.
  void ClearMesh() {
    fem->DofCount = 1;
    fem->ClearMesh(true);
  }
  std::pair<std::size_t, std::size_t> Counts() const { return {fem->Nodes.size(), fem->Elements.size()}; }
};

TEST_F(GmshMeshRoad, MeshesThroughTheChildAndMakesTheElements) {
  // A transfinite 2 x 2 x 2 block of hexahedra.
  for (auto& line : fem->Lines) line->Divisions = 2;
  fem->Volumes[0]->Tetrahedra = false;
  fem->AddGmshMeshingDirectives();
  fem->GenerateMesh(RecordProgress);
  EXPECT_EQ(Counts(), (std::pair<std::size_t, std::size_t>{27, 8}));
  for (const auto& element : fem->Elements) EXPECT_EQ(element->Nodes.size(), 8u);
  EXPECT_EQ(fem->Volumes[0]->Elements.size(), 8u);
  EXPECT_FALSE(WorkFileExists());
  EXPECT_TRUE(NoChildLeft());
  const auto& texts = RecordedProgress();
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts.front().text, "Mallando volúmenes");
  EXPECT_EQ(texts.front().busy, 0);
  EXPECT_EQ(texts.back().text, "Finalizado mallado (nod = 27, ele = 8)");
}

TEST_F(GmshMeshRoad, StopEndsALongMeshAtOnceAndTheModelMeshesAgain) {
  MeshSize(0.5);
  fem->GenerateMesh(RecordProgress);
  const auto coarse = Counts();
  ASSERT_GT(coarse.first, 8u);
  ASSERT_GT(coarse.second, 0u);
  ClearMesh();

  // Millions of tetrahedra: far longer than the stop comes after.
  MeshSize(0.012);
  ReportTimes().clear();
  RecordedProgress().clear();
  const auto started = Clock::now();
  StopTime() = started + std::chrono::seconds(3);
  bool stopped = false;
  Clock::time_point ended;
  try {
    fem->GenerateMesh(StopAfterTime);
  } catch (const StopRequest&) {
    stopped = true;
    ended = Clock::now();
  }
  ASSERT_TRUE(stopped);
  EXPECT_LT(ended - StopTime(), std::chrono::seconds(1));
  EXPECT_FALSE(WorkFileExists());
  EXPECT_TRUE(NoChildLeft());
  EXPECT_TRUE(fem->Nodes.empty());
  // The reports kept coming while Gmsh worked: never a second without one.
  Clock::time_point last = started;
  for (const auto& time : ReportTimes()) {
    EXPECT_LT(time - last, std::chrono::seconds(1));
    last = time;
  }
  // While the child meshes the status holds the program's own heading, never Gmsh's English
  // lines with their work files.
  EXPECT_TRUE(std::any_of(RecordedProgress().begin(), RecordedProgress().end(), [](const auto& record) {
    return record.text == "Mallando volúmenes" && record.busy == 1 && record.throttle;
  }));
  for (const auto& record : RecordedProgress()) {
    EXPECT_NE(record.text.rfind("Mallando volúmenes (", 0), 0u) << record.text;
    EXPECT_EQ(record.text.find(talu::GmshWorkFolder()), std::string::npos) << record.text;
    EXPECT_EQ(record.text.find("Meshing"), std::string::npos) << record.text;
  }

  MeshSize(0.5);
  fem->GenerateMesh(RecordProgress);
  EXPECT_EQ(Counts(), coarse);
}

TEST_F(GmshMeshRoad, CountedTextsOfTheVolumeSteps) {
  MeshSize(0.25);
  fem->Volumes[0]->ElementOrder = 2;
  fem->GenerateMesh(RecordProgress);
  const auto& records = RecordedProgress();
  const auto starts = [](const std::string& text, const char* head) { return text.rfind(head, 0) == 0; };
  const auto closing = std::find_if(records.begin(), records.end(), [&](const auto& record) {
    return starts(record.text, "Mallados nodos vértices volumen 1 (");
  });
  ASSERT_NE(closing, records.end());
  EXPECT_EQ(closing->busy, 0);
  EXPECT_FALSE(closing->throttle);
  EXPECT_TRUE(std::any_of(records.begin(), closing, [&](const auto& record) {
    return starts(record.text, "Mallando nodos vértices volumen 1 (") && record.busy == 1 && record.throttle;
  }));
  const std::string sides =
      "Mallando nodos laterales espacios volumen 1 (" + std::to_string(fem->Volumes[0]->Elements.size()) + ")";
  EXPECT_TRUE(std::any_of(closing, records.end(), [&](const auto& record) { return record.text == sides; })) << sides;
}

// A child whose Gmsh fails comes back as an Error with Gmsh's words, and is gone.
TEST_F(GmshMeshRoad, AFailedChildIsAnErrorWithGmshsLastError) {
  MeshSize(0.5);
  std::string message;
  try {
    talu::MeshGmshModelInChild(*fem->Gmsh, {}, "/nonexistent-folder/gmsh.msh");
  } catch (const talu::Error<std::string>& error) {
    message = error.message;
  }
  EXPECT_EQ(message, "Error en mallado: Unable to open file '/nonexistent-folder/gmsh.msh'");
  EXPECT_TRUE(NoChildLeft());
}

// The child mechanism itself: how the work ended, in the three ways it can.
TEST(GmshChild, TellsSuccessFailureAndTimeOutAndLeavesNoChild) {
  using talu::GmshChildEnd;
  const auto quick = std::chrono::milliseconds(300);
  EXPECT_EQ(talu::RunInGmshChild([] {}, {}, quick).End, GmshChildEnd::Succeeded);
  const auto failed = talu::RunInGmshChild([] { throw std::string("Unable to mesh"); }, {}, quick);
  EXPECT_EQ(failed.End, GmshChildEnd::Failed);
  EXPECT_EQ(failed.LastError, "Unable to mesh");
  const auto started = Clock::now();
  const auto endless = talu::RunInGmshChild(
      [] {
        for (;;) ::pause();
      },
      {}, quick);
  EXPECT_EQ(endless.End, GmshChildEnd::TimedOut);
  EXPECT_LT(Clock::now() - started, quick + std::chrono::seconds(1));
  EXPECT_TRUE(NoChildLeft());
}

TEST(GmshChild, AChildThatOutgrowsItsMemoryIsEnded) {
  std::vector<std::vector<char>> kept;
  const auto hungry = [&] {
    for (;;) kept.emplace_back(std::size_t(8) << 20, 'x');
  };
  const auto outcome = talu::RunInGmshChild(hungry, {}, std::chrono::seconds(120), std::size_t(64) << 20);
  EXPECT_EQ(outcome.End, talu::GmshChildEnd::OutgrewMemory);
  EXPECT_TRUE(NoChildLeft());
}

// Past its limit and the slack the kernel refuses the child memory, even memory it never touches
// (which the parent's looks at its resident size cannot see), and the child is told outgrown at
// once; without a limit the same work maps what it asks.
TEST(GmshChild, TheKernelBoundsAChildsMemory) {
  constexpr std::size_t piece = std::size_t(64) << 20, limit = std::size_t(256) << 20;
  constexpr std::size_t most = talu::GmshChildMemorySlack + 2 * limit;
  const auto mapping = [] {
    for (std::size_t mapped = 0; mapped < most; mapped += piece)
      if (::mmap(nullptr, piece, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0) ==
          MAP_FAILED)
        throw std::bad_alloc();
  };
  const auto started = Clock::now();
  const auto bounded = talu::RunInGmshChild(mapping, {}, std::chrono::seconds(60), limit);
  EXPECT_EQ(bounded.End, talu::GmshChildEnd::OutgrewMemory);
  EXPECT_LT(Clock::now() - started, std::chrono::seconds(30));
  EXPECT_EQ(talu::RunInGmshChild(mapping, {}, std::chrono::seconds(60)).End, talu::GmshChildEnd::Succeeded);
  EXPECT_TRUE(NoChildLeft());
}

TEST(GmshChild, TellsTheSignalThatEndedIt) {
  const auto killed = talu::RunInGmshChild([] { ::raise(SIGKILL); }, {}, std::chrono::seconds(30));
  EXPECT_EQ(killed.End, talu::GmshChildEnd::Failed);
  EXPECT_EQ(killed.Signal, SIGKILL);
  EXPECT_EQ(talu::RunInGmshChild([] { throw std::string("Unable to mesh"); }, {}).Signal, 0);
  EXPECT_TRUE(NoChildLeft());
}

// A child that aborts right after writing its error is failed for that error, in TALU's words.
TEST(GmshChild, AnErrorLineBeforeASignalIsTheCause) {
  const auto aborted = talu::RunInGmshChild(
      [] {
        std::printf("Error   : The 1D mesh seems not to be forming a closed loop\n");
        std::fflush(stdout);
        ::raise(SIGKILL);
      },
      {}, std::chrono::seconds(30));
  EXPECT_EQ(aborted.Signal, SIGKILL);
  const auto message = [](const talu::GmshChildOutcome& outcome) {
    try {
      talu::RaiseMeshChildFailure(outcome);
    } catch (const talu::Error<std::string>& error) {
      return error.message;
    }
    return std::string();
  };
  talu::GmshChildOutcome wordless = aborted;
  wordless.LastError.clear();
  const std::string signal = "Error en mallado: Proceso de mallado terminado por la señal [" + std::to_string(SIGKILL) + "]";
  EXPECT_EQ(message(aborted), "Error en mallado: The 1D mesh seems not to be forming a closed loop");
  EXPECT_EQ(message(wordless), signal);
  EXPECT_TRUE(NoChildLeft());
}

// A meshing child that failed or died inside Gmsh for a reason without the program's words is a
// mesh Gmsh could not make, said in the caller's words for the surface it was on; a child ended
// from outside, a failure the program words itself, or one after the mesh was made is not.
TEST(GmshChild, AMeshGmshCouldNotMakeIsSaidInTheCallersWords) {
  const auto unmeshed = [](int surface, const std::string& cause) {
    return "Volumen [" + std::to_string(surface) + "] no mallado" + cause;
  };
  const auto message = [&](const talu::GmshChildOutcome& outcome) {
    try {
      talu::RaiseMeshChildFailure(outcome, unmeshed);
    } catch (const talu::Error<std::string>& error) {
      return error.message;
    }
    return std::string();
  };
  using talu::GmshChildEnd;
  const std::string edge = "Edge 15386 15663 has no common node with edge 41 1435";
  struct Case {
    talu::GmshChildOutcome outcome;
    std::string message;
  };
  const Case cases[] = {
      {{GmshChildEnd::Failed, edge, SIGABRT, 0, false}, "Error en mallado: Volumen [0] no mallado"},
      {{GmshChildEnd::Failed, edge, 0, 7, false}, "Error en mallado: Volumen [7] no mallado"},
      // Words of the program that would quote Gmsh's text.
      {{GmshChildEnd::Failed, "No elements in volume 3 ", 0, 7, false}, "Error en mallado: Volumen [7] no mallado"},
      {{GmshChildEnd::Failed, "Impossible to mesh periodic surface 1", 0, 1, false},
       "Error en mallado: Volumen [1] no mallado"},
      // The memory ran out, whatever the child said before.
      {{GmshChildEnd::OutgrewMemory, edge, 0, 7, false}, "Error en mallado: Volumen [7] no mallado, memoria insuficiente"},
      {{GmshChildEnd::OutgrewMemory, "", 0, 7, true}, "Error en mallado: Volumen [7] no mallado, memoria insuficiente"},
      // Crashed, with the sanitizers' exit or by the signal itself.
      {{GmshChildEnd::Failed, "", 0, 7, false}, "Error en mallado: Volumen [7] no mallado"},
      {{GmshChildEnd::Failed, "", SIGSEGV, 7, false}, "Error en mallado: Volumen [7] no mallado"},
      {{GmshChildEnd::Failed, "", SIGKILL, 7, false},
       "Error en mallado: Proceso de mallado terminado por la señal [" + std::to_string(SIGKILL) + "]"},
      {{GmshChildEnd::Failed, "12 invalid cavities", 0, 7, false},
       "Error en mallado: 12 cavidades inválidas (cambiar densidad de malla)"},
      {{GmshChildEnd::Failed, "", SIGXFSZ, 0, true},
       "Error en mallado: Proceso de mallado terminado por la señal [" + std::to_string(SIGXFSZ) + "]"},
  };
  for (const Case& c : cases) EXPECT_EQ(message(c.outcome), c.message) << c.outcome.LastError << " " << c.outcome.Signal;
}

// The surface Gmsh's messages had it meshing when the child died, none once it went on to the
// volumes; and whether the work told its mesh made.
TEST(GmshChild, TellsTheSurfaceItWasMeshingAndWhetherTheMeshWasMade) {
  const auto dying = [](std::vector<const char*> lines) {
    return talu::RunInGmshChild(
        [lines] {
          for (const char* line : lines) std::printf("Info    : %s\n", line);
          std::fflush(stdout);
          ::raise(SIGSEGV);
        },
        {}, std::chrono::seconds(30));
  };
  const auto onSurface = dying({"[ 10%] Meshing surface 3 (Plane, Frontal-Delaunay)", "[ 40%] Meshing surface 7 (Cylinder, Frontal-Delaunay)"});
  EXPECT_EQ(onSurface.Surface, 7);
  EXPECT_FALSE(onSurface.Meshed);
  const auto inVolumes = dying({"[ 40%] Meshing surface 7 (Cylinder, Frontal-Delaunay)", "Meshing 3D..."});
  EXPECT_EQ(inVolumes.Surface, 0);
  EXPECT_TRUE(dying({talu::GmshMeshedLine}).Meshed);
  EXPECT_TRUE(NoChildLeft());
}

// A crash's signal that another process sent ends the child from outside: it is the cause, said
// as for any other signal, and no mesh Gmsh failed to make; the same signal of a crash inside is.
TEST(GmshChild, ACrashSignalSentFromOutsideIsTheSignalNotAFailedMesh) {
  const auto unmeshed = [](int, const std::string& cause) { return "Volumen [3] no mallado" + cause; };
  for (const int signal : {SIGSEGV, SIGABRT}) {
    SCOPED_TRACE(signal);
    const auto sent = talu::RunInGmshChild(
        [signal] {
          const pid_t meshing = ::getpid();
          if (::fork() == 0) {
            ::kill(meshing, signal);
            _exit(0);
          }
          for (;;) ::pause();
        },
        {}, std::chrono::seconds(30));
    EXPECT_EQ(sent.Signal, signal);
    EXPECT_TRUE(sent.SignalledFromOutside);
    const auto raised = talu::RunInGmshChild([signal] { ::raise(signal); }, {}, std::chrono::seconds(30));
    EXPECT_EQ(raised.Signal, signal);
    EXPECT_FALSE(raised.SignalledFromOutside);
    const auto message = [&](const talu::GmshChildOutcome& outcome) {
      try {
        talu::RaiseMeshChildFailure(outcome, unmeshed);
      } catch (const talu::Error<std::string>& error) {
        return error.message;
      }
      return std::string();
    };
    EXPECT_EQ(message(sent), "Error en mallado: Proceso de mallado terminado por la señal [" + std::to_string(signal) + "]");
    EXPECT_EQ(message(raised), "Error en mallado: Volumen [3] no mallado");
  }
}

// Gmsh's frontal surface mesher gives up on the long thin face of a narrow bore and leaves it to
// MeshAdapt in a state that it fails on for good; the bridge then meshes the model again with
// MeshAdapt from the start.
TEST_F(GmshModel, AMeshTheDefaultSurfaceMesherCannotMakeIsMadeByTheOther) {
  Import("Box(1) = {0, 0, 0, 1, 1, 1};\nCylinder(2) = {0.5, 0.5, -1, 0, 0, 3, 0.01};\n"
         "BooleanDifference(3) = {Volume{1}; Delete;} {Volume{2}; Delete;};");
  fem->SecondPass = 1;
  for (auto& point : fem->Points) point->Size = 0.05;
  fem->AddGmshMeshingDirectives();
  const auto defaults = talu::RunInGmshChild(
      [&] {
        fem->Gmsh->MakeCurrent();
        gmsh::model::mesh::generate(3);
      },
      {}, std::chrono::seconds(120));
  ASSERT_EQ(defaults.End, talu::GmshChildEnd::Failed);
  EXPECT_EQ(defaults.Surface, 7);
  talu::GmshMeshRun run;
  ASSERT_FALSE(talu::MeshAndReadGmshMesh(*fem->Gmsh, run));
  ASSERT_EQ(fem->Gmsh->VolumeMeshElements.size(), 1u);
  EXPECT_GT(fem->Gmsh->VolumeMeshElements[0].size(), 10000u);
  EXPECT_TRUE(NoChildLeft());
}

// Files of this process and its children may grow to a few kilobytes only while it lives, and
// the signal of a file grown too far is taken or left as asked: the mesh file cannot be written
// whole, as on a full disk.
class SmallFiles {
 public:
  explicit SmallFiles(bool signalEnds) {
    ::getrlimit(RLIMIT_FSIZE, &limit_);
    rlimit small = limit_;
    small.rlim_cur = 16 * 1024;
    ::setrlimit(RLIMIT_FSIZE, &small);
    previous_ = ::signal(SIGXFSZ, signalEnds ? SIG_DFL : SIG_IGN);
  }
  ~SmallFiles() {
    ::setrlimit(RLIMIT_FSIZE, &limit_);
    ::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit limit_{};
  sighandler_t previous_;
};

TEST_F(GmshMeshRoad, AChildEndedByASignalOrShortOfRoomSaysSo) {
  MeshSize(0.1);
  const auto message = [&](bool signalEnds) {
    const SmallFiles small(signalEnds);
    try {
      fem->GenerateMesh(RecordProgress);
    } catch (const talu::Error<std::string>& error) {
      return error.message;
    }
    return std::string();
  };
  EXPECT_EQ(message(true), "Error en mallado: Proceso de mallado terminado por la señal [" + std::to_string(SIGXFSZ) + "]");
  EXPECT_EQ(message(false),
            "Error en mallado: Sin espacio para escribir la malla en '" + talu::GmshWorkFolder() + "'");
  EXPECT_FALSE(WorkFileExists());
  EXPECT_TRUE(NoChildLeft());
}

TEST_F(GmshMeshRoad, AWorkFolderRemovedUnderTheProgramIsMadeAgain) {
  MeshSize(0.5);
  fem->GenerateMesh(RecordProgress);
  const auto counts = Counts();
  ClearMesh();
  std::filesystem::remove_all(talu::GmshWorkFolder());
  fem->GenerateMesh(RecordProgress);
  EXPECT_EQ(Counts(), counts);
  EXPECT_TRUE(std::filesystem::is_directory(talu::GmshWorkFolder()));
}

TEST_F(GmshMeshRoad, WithoutACallbackTheLastExchangeIsImported) {
  MeshSize(0.5);
  fem->GenerateMesh(RecordProgress);
  const auto first = Counts();
  ClearMesh();
  fem->GenerateMesh(nullptr);
  EXPECT_EQ(Counts(), first);
}

}  // namespace

namespace {

// The number of the block's face on which every point has the coordinate given along the axis.
int FaceNumber(const talu::Fem<double>& fem, std::size_t axis, double value) {
  for (const auto& area : fem.Areas) {
    bool on = true;
    for (const auto* line : area->Lines)
      for (const auto* point : line->Points) on = on && std::abs(point->Coordinates[axis] - value) < 1e-9;
    if (on) return area->Number;
  }
  return -1;
}

// A solid cantilever 20 long with a unit square section, meshed by Gmsh in transfinite quadratic
// hexahedra (an area size sends the text to Gmsh), clamped over its face x = 0 and pressed down by
// 1 per unit area over its top z = 1: the end goes down as a beam under a uniform load, with shear
// deformation.
class GmshMeshRoadEndToEnd : public FemTest {};

TEST_F(GmshMeshRoadEndToEnd, SolidCantileverOfGmshHexahedra) {
  const std::string block = "VOLÚMENES\r\n  1   BLOQUE  0 0 0 20 1 1\r\nMALLADO_ÁREAS\r\nTODAS 0.5\r\n";
  std::string divisions = "MALLADO_LÍNEAS\r\n";
  talu::Fem<double> geometry(0);
  ASSERT_EQ(talu::testing_support::ReadAndMesh(geometry, block, false), "");
  ASSERT_EQ(geometry.SecondPass, 1);
  for (const auto& line : geometry.Lines) {
    const auto& ends = line->Points;
    const bool alongX = std::abs(ends.front()->Coordinates[0] - ends.back()->Coordinates[0]) > 1e-9;
    divisions += "  " + std::to_string(line->Number) + (alongX ? " 20\r\n" : " 2\r\n");
  }
  const int clamped = FaceNumber(geometry, 0, 0), loaded = FaceNumber(geometry, 2, 1);
  ASSERT_GT(clamped, 0);
  ASSERT_GT(loaded, 0);
  const std::string text = block + divisions +
                           "MATERIALES\r\n  1   YOUNG 2e8  POISSON 0.3\r\n"
                           "ELEMENTOS_VOLÚMENES\r\n  1   SÓLIDO  HEXAEDRO_CUADRÁTICO  1\r\n"
                           "DESPLAZAMIENTOS_GLOBALES_ÁREAS\r\n  " +
                           std::to_string(clamped) + "   0   0.0  0.0  0.0\r\nCARGAS_GLOBALES_ÁREAS\r\n  " +
                           std::to_string(loaded) + "   1   UNIFORME  0 0 -1\r\n";
  const double young = 2e8, poisson = 0.3, length = 20, inertia = 1.0 / 12, load = 1;  // per unit length
  const double shearModulus = young / (2 * (1 + poisson));
  const double deflection = load * std::pow(length, 4) / (8 * young * inertia) +
                            load * length * length / (2 * 5.0 / 6 * shearModulus);

  talu::Fem<double> fem(0);
  ASSERT_EQ(talu::testing_support::ReadAndMesh(fem, text, false), "");
  RecordedProgress().clear();
  ASSERT_NO_THROW(fem.Mesh(RecordProgress));
  // 20 x 2 x 2 cells of 20 nodes: 21 x 3 x 3 corners and 20 x 3 x 3 + 21 x 2 x 3 + 21 x 3 x 2 sides.
  EXPECT_EQ(RecordedProgress().back().text, "Finalizado mallado (nod = 621, ele = 80, gdl = 1863)");
  fem.IntegrationOrder = 3;  // full integration: a quadratic hexahedron under the reduced rule has modes without energy
  ASSERT_FALSE(talu::testing_support::Analyse(fem, false));
  double tip = 0, shear = 0;
  int tipNodes = 0;
  for (const auto& node : fem.Nodes) {
    if (std::abs(node->Coordinates[0] - length) < 1e-9) {
      tip += node->Displacements[1][2];
      ++tipNodes;
    }
    if (std::abs(node->Coordinates[0]) < 1e-9) shear += node->Loads[1][2];
  }
  ASSERT_GT(tipNodes, 0);
  EXPECT_NEAR(tip / tipNodes, -deflection, 0.02 * deflection);
  EXPECT_NEAR(shear, load * length, 1e-6);
}

}  // namespace

// What the sizes from the curvature (twelve elements to a turn) would ask, in closed form: a sphere
// of radius R, at sizes of 2 pi R / 12, takes (4 / sqrt 3) 4 pi R^2 / (2 pi R / 12)^2 triangles
// whatever R, a bore of radius r through a unit block (4 / sqrt 3) 2 pi r / (2 pi r / 12)^2, and
// the volume twice as many tetrahedra besides; none where the size given is already finer, or on
// a block without curved faces. Those sizes are needed where the whole turn of the curvature holds
// fewer than three sizes; the smallest is a twelfth of the sharpest turn.
using GmshCurvatureDemand = GmshModel;
TEST_F(GmshCurvatureDemand, ElementsAskedByTheCurvatureBelowTheSizeGiven) {
  const double triangles = 4 / std::sqrt(3.0) * 144 / (2 * M_PI);
  struct Case {
    std::string geo;
    double size, elements, radius;
    double area;  // of the surface named, 0 when none is
    bool fewSizes;
  };
  const auto sphere = [](double radius) { return "Sphere(1) = {0, 0, 0, " + std::to_string(radius) + "};"; };
  const auto bore = [](double radius) {
    return "Box(1) = {0, 0, 0, 1, 1, 1};\nCylinder(2) = {0.5, 0.5, -1, 0, 0, 3, " + std::to_string(radius) +
           "};\nBooleanDifference(3) = {Volume{1}; Delete;}{Volume{2}; Delete;};";
  };
  const Case cases[] = {
      {sphere(1e-3), 1e-2, 3 * 2 * triangles, 1e-3, 4 * M_PI * 1e-6, true},
      {sphere(1e3), 1e4, 3 * 2 * triangles, 1e3, 4 * M_PI * 1e6, true},
      {sphere(1), 0.5, 0, 0, 0, false},
      // Curved below the size, but a whole turn of 2 pi holds more than three sizes of 1.5.
      {sphere(1), 1.5, 3 * 2 * triangles, 1, 4 * M_PI, false},
      {sphere(1), 2.2, 3 * 2 * triangles, 1, 4 * M_PI, true},
      {bore(1e-3), 0.3, 3 * triangles / 1e-3, 1e-3, 2 * M_PI * 1e-3, true},
      {bore(1e-4), 0.3, 3 * triangles / 1e-4, 1e-4, 2 * M_PI * 1e-4, true},
      {"Box(1) = {0, 0, 0, 1, 1, 1};", 0.3, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.geo);
    fem = std::make_unique<talu::Fem<double>>(0);
    Import(c.geo);
    const talu::GmshCurvedDetail detail = talu::CurvedDetailBelowSize(*fem->Gmsh, c.size);
    EXPECT_NEAR(detail.Elements, c.elements, 1e-6 * c.elements);
    EXPECT_NEAR(detail.Radius, c.radius, 1e-9 * c.radius);
    EXPECT_EQ(detail.FewSizes, c.fewSizes);
    EXPECT_NEAR(detail.SmallestSize, 2 * M_PI * c.radius / 12, 1e-9 * c.radius);
    if (c.area == 0) {
      EXPECT_EQ(detail.Surface, 0);
      continue;
    }
    const auto named = std::find_if(fem->Areas.begin(), fem->Areas.end(),
                                    [&](const auto& area) { return area->GmshTag == detail.Surface; });
    ASSERT_NE(named, fem->Areas.end());
    EXPECT_NEAR(Mass(2, detail.Surface), c.area, 1e-9 * c.area);
  }
}
