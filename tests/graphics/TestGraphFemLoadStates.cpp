// The load-state passes: which states each symbol family draws, with which factors, for a simple
// state, a combination and a combination of a combination; and the dispatch of area and volume
// loads by kind.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "RecordingGraph.h"
#include "geometry/AreaMapped.h"
#include "geometry/VolumeMapped.h"
#include "model/Fem.h"

namespace talu {
namespace {

using testing_support::RecordingGraph;

using Drawn = std::tuple<std::string, int, double>;

// Records each drawer a pass calls, with its state and factor.
class StateRecorder : public RecordingGraph {
 public:
  using RecordingGraph::RecordingGraph;
  std::vector<Drawn> Drawers;

  void DrawSupports(int state) override { Drawers.emplace_back("supports", state, 1); }
  void DrawLoadsPoints(int state, double factor) override { Drawers.emplace_back("points", state, factor); }
  void DrawLoadsLines(int state, double factor) override { Drawers.emplace_back("lines", state, factor); }
  void DrawLoadsAreas(int state, double factor) override { Drawers.emplace_back("areas", state, factor); }
  void DrawLoadsVolumes(int state, double factor) override { Drawers.emplace_back("volumes", state, factor); }

  // The states and factors of one family, in order.
  std::vector<std::pair<int, double>> Of(const std::string& family) const {
    std::vector<std::pair<int, double>> out;
    for (const auto& [name, state, factor] : Drawers)
      if (name == family) out.emplace_back(state, factor);
    return out;
  }
};

// Simple states 0 to 2, combination 3 = 1.5 x state 1 + 0.8 x state 2 and combination
// 4 = 2 x state 3 + state 1.
void AddCombinations(Fem<double>& fem) {
  fem.LoadStateCount = 5;
  fem.CombinationStates = {{3, 1, 2}, {4, 3, 1}};
  fem.CombinationCoefficients = {{0, 1.5, 0.8}, {0, 2, 1}};
}

struct StatesCase {
  const char* Name;
  int Shown;
  std::vector<std::pair<int, double>> Loads;
  std::vector<int> Supports;
};

TEST(LoadStatePasses, StatesAndFactorsOfTheStateShown) {
  const std::vector<StatesCase> cases = {
      {"simple state", 1, {{0, 1}, {1, 1}}, {0, 1}},
      {"base state shown", 0, {{0, 1}, {0, 1}}, {0, 0}},
      {"combination", 3, {{0, 1}, {1, 1.5}, {2, 0.8}}, {0, 1, 2}},
      {"combination of a combination", 4, {{0, 1}, {1, 3}, {2, 1.6}, {1, 1}}, {0, 3, 1}},
  };
  for (const StatesCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Fem<double> fem{0};
    AddCombinations(fem);
    fem.StateShown = c.Shown;
    StateRecorder view(&fem);
    view.DrawSupportsStates();
    view.DrawLoadsPointsStates();
    view.DrawLoadsLinesStates();
    view.DrawLoadsAreasStates();
    view.DrawLoadsVolumesStates();
    for (const char* family : {"points", "lines", "areas", "volumes"}) {
      const auto drawn = view.Of(family);
      ASSERT_EQ(drawn.size(), c.Loads.size()) << family;
      for (std::size_t k = 0; k < drawn.size(); ++k) {
        EXPECT_EQ(drawn[k].first, c.Loads[k].first) << family << " " << k;
        EXPECT_DOUBLE_EQ(drawn[k].second, c.Loads[k].second) << family << " " << k;
      }
    }
    std::vector<int> supports;
    for (const auto& [state, factor] : view.Of("supports")) supports.push_back(state);
    EXPECT_EQ(supports, c.Supports);
    // Every pass inside the view rotation; the load passes set red first, the supports no colour.
    EXPECT_EQ(view.Count("PushView"), 5);
    EXPECT_EQ(view.Count("PopView"), 5);
    EXPECT_EQ(view.Count("Color"), 4);
    for (const auto* colour : view.Find("Color")) EXPECT_EQ(colour->Values, (std::vector<double>{1, 0, 0}));
  }
}

TEST(LoadStatePasses, NothingWithoutAFurtherStateOrAStateShown) {
  struct Case {
    const char* Name;
    int Count;
    int Shown;
  };
  for (const Case& c : {Case{"only the base state", 1, 0}, Case{"no state shown", 3, -1},
                        Case{"an envelope shown", 3, 3}}) {
    SCOPED_TRACE(c.Name);
    Fem<double> fem{0};
    fem.LoadStateCount = c.Count;
    fem.StateShown = c.Shown;
    StateRecorder view(&fem);
    view.DrawSupportsStates();
    view.DrawLoadsPointsStates();
    view.DrawGravityStates();
    view.DrawReactionsStates();
    EXPECT_TRUE(view.Drawers.empty());
    EXPECT_TRUE(view.Calls.empty());
  }
}

TEST(LoadStatePasses, AStateNoCombinationBeginsWithShowsTheBaseStateOnly) {
  Fem<double> fem{0};
  fem.LoadStateCount = 5;
  fem.CombinationStates = {{3, 1, 2}, {9, 1}};
  fem.CombinationCoefficients = {{0, 1.5, 0.8}, {0, 2}};
  fem.StateShown = 4;
  StateRecorder view(&fem);
  view.DrawLoadsPointsStates();
  view.DrawSupportsStates();
  EXPECT_EQ(view.Of("points"), (std::vector<std::pair<int, double>>{{0, 1}}));
  EXPECT_EQ(view.Of("supports"), (std::vector<std::pair<int, double>>{{0, 1}}));
}

TEST(LoadStatePasses, ListsShorterThanTheirMembersAreNotReadPast) {
  Fem<double> fem{0};
  fem.LoadStateCount = 4;
  // The first combination lacks its last coefficient; its member 3 would be the combination with
  // list index 1, which the model does not have.
  fem.CombinationStates = {{3, 1, 2}};
  fem.CombinationCoefficients = {{0, 1.5}};
  fem.StateShown = 3;
  StateRecorder view(&fem);
  view.DrawLoadsLinesStates();
  EXPECT_EQ(view.Of("lines"), (std::vector<std::pair<int, double>>{{0, 1}, {1, 1.5}}));

  fem.LoadStateCount = 5;
  fem.CombinationStates = {{4, 1, 5}};
  fem.CombinationCoefficients = {{0, 2, 3}};
  fem.StateShown = 4;
  view.Drawers.clear();
  view.DrawLoadsLinesStates();
  EXPECT_EQ(view.Of("lines"), (std::vector<std::pair<int, double>>{{0, 1}, {1, 2}}));
}

// Records the kinds of area and volume loads drawn.
class KindRecorder : public RecordingGraph {
 public:
  using RecordingGraph::RecordingGraph;
  std::vector<std::string> Kinds;

  void DrawLoadsAreaGlobal(Area<double>&, int, double) override { Kinds.push_back("global"); }
  void DrawLoadsAreaLocal(Area<double>&, int, double) override { Kinds.push_back("local"); }
  void DrawLoadsAreaHydrostatic(Area<double>&, int, double) override { Kinds.push_back("hydrostatic"); }
  void DrawLoadsAreaCircumferential(Area<double>&, int, double) override { Kinds.push_back("circumferential"); }
  void DrawLoadsAreaVolumetric(Area<double>&, int, double) override { Kinds.push_back("volumetric"); }
  void DrawLoadsAreaThermal(Area<double>&, int, double) override { Kinds.push_back("thermal"); }
  void DrawLoadsAreaCentrifugal(Area<double>&, int, double) override { Kinds.push_back("centrifugal"); }
  void DrawLoadsVolumeVolumetric(Volume<double>&, int, double) override { Kinds.push_back("volume volumetric"); }
  void DrawLoadsVolumeThermal(Volume<double>&, int, double) override { Kinds.push_back("volume thermal"); }
};

TEST(LoadStatePasses, AreaAndVolumeLoadsByKindInOrder) {
  Fem<double> fem{0};
  fem.Areas.push_back(std::make_unique<AreaMapped<double>>());
  Area<double>& area = *fem.Areas.back();
  // State 1: a thermal increment and a body force; the other kinds only in state 2, or ending
  // before state 1.
  area.TemperatureIncrements = {0, 20, 0};
  area.VolumetricLoads = {{}, {0, -9}, {1, 1}};
  area.GlobalLoads = {{}, {}, {1, 2}};
  area.LocalLoads = {{1, 2}};
  area.HydrostaticLoads = {0, 0, 5};
  area.CircumferentialLoads = {{}, {}};
  area.AngularVelocities = {0, 0, 3};
  fem.Volumes.push_back(std::make_unique<VolumeMapped<double>>());
  fem.Volumes.back()->VolumetricLoads = {{}, {0, 0, -1}};
  fem.Volumes.back()->TemperatureIncrements = {0, 10};
  KindRecorder view(&fem);
  view.Flags = GraphFlags::Loads;
  view.DrawLoadsAreas(1, 1);
  view.DrawLoadsVolumes(1, 1);
  EXPECT_EQ(view.Kinds, (std::vector<std::string>{"volumetric", "thermal", "volume volumetric", "volume thermal"}));
  view.Kinds.clear();
  view.DrawLoadsAreas(2, 1);
  EXPECT_EQ(view.Kinds, (std::vector<std::string>{"global", "hydrostatic", "volumetric", "centrifugal"}));
  view.Kinds.clear();
  view.DrawLoadsAreas(7, 1);
  EXPECT_TRUE(view.Kinds.empty());
  // Without the Loads flag nothing, and the matrix stays untouched.
  view.Flags = 0;
  view.Calls.clear();
  view.DrawLoadsAreas(1, 1);
  view.DrawLoadsVolumes(1, 1);
  EXPECT_TRUE(view.Kinds.empty());
  EXPECT_TRUE(view.Calls.empty());
}

}  // namespace
}  // namespace talu
