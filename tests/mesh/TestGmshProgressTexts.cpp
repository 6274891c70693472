// The counted texts of a Gmsh meshing, told from the messages Gmsh 4.8 writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mesh/GmshProgressTexts.h"

namespace {

using talu::GmshProgressText;
using talu::GmshProgressTexts;

struct Told {
  std::string text;
  bool closing;
  bool operator==(const Told&) const = default;
};

std::vector<Told> TellAll(GmshProgressTexts& texts, const std::vector<std::string>& messages) {
  std::vector<Told> told;
  for (const std::string& message : messages) texts.Take(message);
  for (const GmshProgressText& text : texts.Taken()) told.push_back({text.Text, text.Closing});
  return told;
}

TEST(GmshProgressTexts, DelaunayRefinementCountsTheVerticesOfEachVolume) {
  GmshProgressTexts texts;
  const std::vector<std::string> messages = {
      "Meshing 3D...",
      "3D Meshing 2 volumes with 2 connected components",
      "Tetrahedrizing 730 nodes...",
      "Done tetrahedrizing 738 nodes (Wall 0.01s, CPU 0.006588s)",
      "Found volume 1",
      "It. 0 - 0 nodes created - worst tet radius 5.00073 (nodes removed 0 0)",
      "It. 500 - 480 nodes created - worst tet radius 1.9 (nodes removed 0 0)",
      "3D refinement terminated (1936 nodes total):",
      " - 0 Delaunay cavities modified for star shapeness",
      "Tetrahedrizing 735 nodes...",
      "Found volume 2",
      "No tetrahedra in region 2",
  };
  EXPECT_EQ(TellAll(texts, messages), (std::vector<Told>{
                                          {"Mallando nodos vértices volumen 1 (730)", false},
                                          {"Mallando nodos vértices volumen 1 (730)", false},
                                          {"Mallando nodos vértices volumen 1 (1210)", false},
                                          {"Mallados nodos vértices volumen 1 (1936)", true},
                                          {"Mallando nodos vértices volumen 2 (735)", false},
                                          {"Mallados nodos vértices volumen 2 (735)", true},
                                      }));
  // After its closing text a step shows no count of its own.
  EXPECT_EQ(texts.Current(), "");
}

TEST(GmshProgressTexts, CountWhileTheRefinementRuns) {
  GmshProgressTexts texts;
  TellAll(texts, {"Tetrahedrizing 12 nodes...", "Found volume 3", "It. 500 - 40 nodes created - worst tet radius 2"});
  EXPECT_EQ(texts.Current(), "Mallando nodos vértices volumen 3 (52)");
}

TEST(GmshProgressTexts, OrderRaisingCountsTheElementsOfEachVolume) {
  GmshProgressTexts texts;
  // The child's own lines carry the counts and are not Gmsh's to show.
  EXPECT_TRUE(texts.Take(GmshProgressTexts::VolumeElementsLine(1, 5100)));
  EXPECT_TRUE(texts.Take(GmshProgressTexts::VolumeElementsLine(2, 14)));
  EXPECT_FALSE(texts.Take("Meshing order 2 (curvilinear off)..."));
  const std::vector<std::string> messages = {
      "[ 90%] Meshing surface 12 order 2",
      "[100%] Meshing volume 1 order 2",
      "[100%] Meshing volume 2 order 2",
      "Surface mesh: worst distortion = 1 (0 elements in ]0, 0.2]); worst gamma = 0.86",
  };
  EXPECT_EQ(TellAll(texts, messages), (std::vector<Told>{
                                          {"Mallando nodos laterales espacios volumen 1 (5100)", false},
                                          {"Mallando nodos laterales espacios volumen 2 (14)", false},
                                      }));
}

TEST(GmshProgressTexts, OtherMessagesTellNothing) {
  GmshProgressTexts texts;
  EXPECT_TRUE(TellAll(texts, {"Meshing 1D...", "[  0%] Meshing curve 1 (Line)", "It. 3 - 2 nodes created",
                              "3D refinement terminated (10 nodes total):", "Done meshing 3D (Wall 0.15s, CPU 0.12s)"})
                  .empty());
  EXPECT_EQ(texts.Current(), "");
}

}  // namespace
