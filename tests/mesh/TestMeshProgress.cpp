// The mesh phase of a long bar model reports every line it meshes and every line it loads, and a
// stop thrown from one of those reports ends the phase there. The pacers' clock moves a whole
// interval at each reading, so that every question finds a report due.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "../base/PacerClock.h"
#include "../model/FemFixture.h"
#include "../results/FrameDataText.h"
#include "geometry/Line.h"

using namespace talu;

namespace {

std::vector<std::string> texts;
std::string stopText;  // the report at which Stop is pressed; empty: never

void Observe(int /*progressId*/, const std::string& text, int /*busy*/, bool /*throttle*/) {
  texts.push_back(text);
  if (text == stopText) throw Error<std::string>(ErrorCodeInterrupted, "Proceso interrumpido por el usuario");
}

class MeshProgress : public FemTest {
 protected:
  static constexpr std::size_t Bars = 40;
  const talu::testing::PacerClock clock{ProgressPacer::Interval};

  // A new model of the beam, read without progress, and no report heard yet.
  void ReadBeam() {
    fem = std::make_unique<Fem<double>>(0);
    texts.clear();
    stopText.clear();
    ASSERT_EQ(ReadError(talu::testing::BeamDataText(static_cast<int>(Bars))), "");
  }

  // The per-item reports of one step, in the order sent.
  static std::vector<std::string> ItemsOf(const std::string& step) {
    std::vector<std::string> items;
    for (const std::string& text : texts)
      if (text.rfind(step + " (", 0) == 0) items.push_back(text);
    return items;
  }
};

}  // namespace

// The loads count the lines of state 0 and then those of state 1, each state out of the lines.
TEST_F(MeshProgress, EveryLineIsReportedWhileItIsMeshedAndWhileItIsLoaded) {
  ReadBeam();
  fem->Mesh(&Observe);
  std::vector<std::string> meshed;
  for (std::size_t k = 1; k <= Bars; ++k) meshed.push_back("Mallando líneas (" + std::to_string(k) + ")");
  EXPECT_EQ(ItemsOf("Mallando líneas"), meshed);
  std::vector<std::string> loaded;
  for (int state : {0, 1})
    for (std::size_t k = 1; k <= Bars; ++k)
      loaded.push_back("Aplicando cargas del estado " + std::to_string(state) + " (línea " + std::to_string(k) +
                       " de " + std::to_string(Bars) + ")");
  std::vector<std::string> loadTexts;
  for (const std::string& text : texts)
    if (text.rfind("Aplicando cargas del estado ", 0) == 0) loadTexts.push_back(text);
  EXPECT_EQ(loadTexts, loaded);
  EXPECT_EQ(texts.back(), "Finalizado mallado (nod = 41, ele = 40, gdl = 123)");
}

TEST_F(MeshProgress, StopIsHeardInsideTheMeshingAndTheLoadingOfTheLines) {
  for (const std::string stop : {"Mallando líneas (17)", "Aplicando cargas del estado 0 (línea 17 de 40)"}) {
    ReadBeam();
    stopText = stop;
    try {
      fem->Mesh(&Observe);
      ADD_FAILURE() << stop << ": the mesh ran to its end";
    } catch (const Error<std::string>& error) {
      EXPECT_EQ(error.code, ErrorCodeInterrupted) << stop;
    }
    EXPECT_EQ(texts.back(), stop);
    // Meshing stops before the line it names.
    const bool meshing = stop.rfind("Mallando", 0) == 0;
    EXPECT_EQ(fem->Lines.at(16)->Elements.empty(), meshing) << stop;
    EXPECT_FALSE(fem->Lines.at(15)->Elements.empty()) << stop;
  }
}
