// The meshing driver's Gmsh road: Gmsh meshes in a child process that a stop request ends, and the
// mesh comes back as the model's nodes and elements.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "../geometry/GmshModelFixture.h"
#include "../model/ProgressRecorder.h"
#include "elements/Element.h"
#include "elements/ElementKinds.h"
#include "geometry/GeometryGmsh.h"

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
  // Gmsh's own messages come through while the child meshes.
  EXPECT_TRUE(std::any_of(RecordedProgress().begin(), RecordedProgress().end(), [](const auto& record) {
    return record.text.rfind("Mallando volúmenes (", 0) == 0 && record.busy == 1 && record.throttle;
  }));

  MeshSize(0.5);
  fem->GenerateMesh(RecordProgress);
  EXPECT_EQ(Counts(), coarse);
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
