// The element block of a picked element, on models read from small data texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../model/DataTextRoad.h"
#include "base/NumberFormat.h"
#include "elements/Element.h"
#include "elements/ElementMatrixMass.h"
#include "geometry/Area.h"
#include "geometry/Line.h"
#include "geometry/Point.h"
#include "geometry/Volume.h"
#include "graphics/ElementHeading.h"
#include "language/BilingualTables.h"
#include "language/Dictionaries.h"
#include "model/Fem.h"

using namespace talu;
using talu::testing_support::ReadAndMesh;

namespace {

constexpr char Nbsp = '\xA0';

// The model of the text, meshed and, when asked, with its element matrices computed.
std::unique_ptr<Fem<double>> Model(const std::string& text, bool matrices = true) {
  auto fem = std::make_unique<Fem<double>>(0);
  const std::string failure = ReadAndMesh(*fem, text);
  EXPECT_EQ(failure, "");
  if (failure.empty() && matrices) fem->ComputeElementMatrices(nullptr);
  return fem;
}

std::string Block(const Fem<double>& fem, Element<double>& element) {
  std::string out = "left over";
  return FormatElementHeading(fem, out, element);
}

// The lines of a block, each ended by CR LF; a missing last line end fails.
std::vector<std::string> Lines(const std::string& block) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = block.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(block.substr(start, end - start));
  EXPECT_EQ(start, block.size()) << "the block does not end with CR LF";
  return lines;
}

std::size_t Separators(const std::string& line) { return static_cast<std::size_t>(std::count(line.begin(), line.end(), Nbsp)); }

// The value of the cell of a value line: column c (from 0) of cells w characters wide.
double Cell(const std::string& line, int c, int w) {
  const std::string cell = line.substr(static_cast<std::size_t>(c * w), static_cast<std::size_t>(w));
  EXPECT_EQ(cell.front(), Nbsp) << line;
  return std::stod(cell.substr(1));
}

// The heading without its leading separator, up to the next separator or the "K" field.
std::string HeadingText(const std::string& block) {
  const std::string heading = Lines(block).at(1);
  EXPECT_EQ(heading.front(), Nbsp);
  const std::size_t end = heading.find_first_of(std::string{Nbsp, 'K'}, 1);
  return heading.substr(1, end == std::string::npos ? std::string::npos : end - 1);
}

const char* const kMaterialAndSection = "MATERIALES\r\n1 YOUNG 2e8\r\nPROPIEDADES\r\n1 0.01 1e-4\r\n2 0.01 1e-4 0.5\r\n";

// A plane bar 4 long on the x axis, of the given kind, with a uniform load -10 in state 1 and
// -20 in state 2 and the combination 3 of both.
std::string BarText(const std::string& kind, int property = 1) {
  return std::string("PUNTOS\r\n1 0 0\r\n2 4 0\r\nLÍNEAS\r\n1 POLINOMIAL 1 2\r\n") + kMaterialAndSection +
         "ELEMENTOS_LÍNEAS\r\n1 " + kind + " 1 " + std::to_string(property) +
         "\r\n"
         "CARGAS_GLOBALES_LÍNEAS\r\n1 1 UNIFORME 0 -10\r\n1 2 UNIFORME 0 -20\r\n"
         "COMBINACIONES_ESTADOS_CARGAS\r\n3 1 1 2 1\r\n";
}

// A portal of three lines, the first divided in five, with a point mass at its corner 2; line
// numbers 7, 8, 9.
const char* const kPortal =
    "PUNTOS\r\n1 0 0\r\n2 0 3\r\n3 4 3\r\n4 4 0\r\n"
    "LÍNEAS\r\n7 POLINOMIAL 1 2\r\n8 POLINOMIAL 2 3\r\n9 POLINOMIAL 3 4\r\n"
    "MALLADO_LÍNEAS\r\n7 5\r\n"
    "MATERIALES\r\n1 YOUNG 2e11 POISSON 0.3\r\n"
    "PROPIEDADES\r\n4 5\r\n5 0.01 8e-5\r\n6 1e6\r\n"
    "ELEMENTOS_LÍNEAS\r\n7:8 RÍGIDO 1 5\r\n9 MUELLE NO 6\r\n"
    "ELEMENTOS_PUNTOS\r\n2 MASA NO 4\r\n";

// A plane-stress square 1 by 1, 0.1 thick, of one linear quadrangle numbered as area 4.
std::string SquareText(const std::string& loads) {
  return std::string(
             "ÁREAS\r\n4 RECTÁNGULO 0 0 1 1\r\n"
             "MALLADO_LÍNEAS\r\n1 1\r\n2 1\r\n3 1\r\n4 1\r\n"
             "MATERIALES\r\n1 YOUNG 2e8 POISSON 0.3\r\n"
             "PROPIEDADES\r\n1 0.1\r\n"
             "ELEMENTOS_ÁREAS\r\n4 TENSIÓN_PLANA CUADRÁNGULO_LINEAL 1 1\r\n") +
         loads;
}

const char* const kBlock =
    "VOLÚMENES\r\n1 BLOQUE 0 0 0 2 1 1\r\n"
    "MALLADO_LÍNEAS\r\n1 2\r\n3 2\r\n9 2\r\n11 2\r\n2 1\r\n4 1\r\n5 1\r\n6 1\r\n7 1\r\n8 1\r\n10 1\r\n12 1\r\n"
    "MATERIALES\r\n1 YOUNG 2e8 POISSON 0.3\r\n"
    "ELEMENTOS_VOLÚMENES\r\n1 SÓLIDO HEXAEDRO_LINEAL 1\r\n";

TEST(ElementHeading, NamesTheElementByWhereItComesFrom) {
  auto portal = Model(kPortal);
  ASSERT_EQ(portal->Lines.size(), 3u);
  ASSERT_EQ(portal->Lines[0]->Elements.size(), 5u);
  EXPECT_EQ(HeadingText(Block(*portal, *portal->Points[1]->Element)), "elemento punto 2");
  EXPECT_EQ(HeadingText(Block(*portal, *portal->Lines[1]->Elements.at(0))), "elemento línea 8");
  EXPECT_EQ(HeadingText(Block(*portal, *portal->Lines[0]->Elements.at(2))), "elemento 3 línea 7");
  EXPECT_EQ(HeadingText(Block(*portal, *portal->Lines[2]->Elements.at(0))), "elemento línea 9");

  auto square = Model(SquareText(""));
  ASSERT_EQ(square->Areas.at(0)->Elements.size(), 1u);
  EXPECT_EQ(HeadingText(Block(*square, *square->Areas[0]->Elements[0])), "elemento 1 área 4");

  auto block = Model(kBlock);
  ASSERT_EQ(block->Volumes.at(0)->Elements.size(), 2u);
  EXPECT_EQ(HeadingText(Block(*block, *block->Volumes[0]->Elements[1])), "elemento 2 volumen 1");

  // An element no entity holds any more.
  Element<double>& mass = *portal->Points[1]->Element;
  portal->Points[1]->Element = nullptr;
  EXPECT_EQ(HeadingText(Block(*portal, mass)), "elemento 0");
}

class EnglishHeading : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = LanguageCurrent;
    BuildDictionaries(LanguageSpanish, TableKeywords2, TableResultNames, TableMessages2);
    LanguageCurrent = LanguageEnglish;
  }
  void TearDown() override { LanguageCurrent = saved_; }

 private:
  int saved_ = LanguageSpanish;
};

// The translation keeps the heading's length, so the columns stay where they were; "K" and the
// load labels stay as they are.
TEST_F(EnglishHeading, IsTranslatedInPlace) {
  auto portal = Model(kPortal);
  auto square = Model(SquareText(""));
  auto block = Model(kBlock);
  struct Case {
    const Fem<double>& fem;
    Element<double>& element;
    std::string english;
  };
  const Case cases[] = {
      {*portal, *portal->Points[1]->Element, " point element 2"},
      {*portal, *portal->Lines[1]->Elements.at(0), "  line element 8"},
      {*portal, *portal->Lines[0]->Elements.at(2), " element 3  line 7"},
      {*square, *square->Areas[0]->Elements.at(0), " element 1 area 4"},
      {*block, *block->Volumes[0]->Elements.at(1), " element 2  volume 1"},
  };
  for (const Case& c : cases) {
    const std::string block = Block(c.fem, c.element);
    EXPECT_EQ(HeadingText(block), c.english);
    LanguageCurrent = LanguageSpanish;
    const std::string spanish = Block(c.fem, c.element);
    LanguageCurrent = LanguageEnglish;
    EXPECT_EQ(Lines(block).at(1).size(), Lines(spanish).at(1).size()) << c.english;
    EXPECT_EQ(Lines(block).at(1).back(), 'K') << c.english;
  }
  auto bar = Model(BarText("RÍGIDO"));
  const std::string heading = Lines(Block(*bar, *bar->Elements.at(0))).at(1);
  EXPECT_EQ(heading.substr(heading.size() - 24), std::string(9, ' ') + Nbsp + "f1" + std::string(9, ' ') + Nbsp + "f2");
}

// A plane bar hinged at its start under two load states and one combination: five shown rows
// of five matrix cells and two load cells, 12 characters each, "K" ending at column 60; the
// propped-cantilever stiffness and fixed-end forces.
TEST(ElementHeading, HingedBarLayout) {
  auto fem = Model(BarText("ARTICULADO_RÍGIDO"));
  Element<double>& bar = *fem->Lines.at(0)->Elements.at(0);
  ASSERT_EQ(bar.Kind, ElementKindLinkRigid);
  const std::vector<std::string> lines = Lines(Block(*fem, bar));
  ASSERT_EQ(lines.size(), 8u);
  const std::string rule(84, '-');
  EXPECT_EQ(lines[0], rule);
  EXPECT_EQ(lines[2], rule);
  const std::string& heading = lines[1];
  ASSERT_EQ(heading.size(), 84u);
  EXPECT_EQ(heading.find('K'), 59u);
  EXPECT_EQ(heading.substr(0, 17), Nbsp + std::string("elemento línea 1"));
  EXPECT_EQ(heading.substr(17, 4), std::string(4, Nbsp));
  EXPECT_EQ(heading.substr(60), std::string(9, ' ') + Nbsp + "f1" + std::string(9, ' ') + Nbsp + "f2");
  EXPECT_EQ(Separators(heading), 7u);

  const double ea = 2e8 * 0.01 / 4, bending = 2e8 * 1e-4;
  // Shown rows: u1, v1, u2, v2, rotation 2.
  const double diagonal[] = {ea, 3 * bending / 64, ea, 3 * bending / 64, 3 * bending / 4};
  for (int r = 0; r < 5; ++r) {
    const std::string& line = lines[static_cast<std::size_t>(3 + r)];
    ASSERT_EQ(line.size(), 84u) << r;
    EXPECT_EQ(Separators(line), 7u) << r;
    EXPECT_NEAR(Cell(line, r, 12), diagonal[r], 1e-4 * diagonal[r]) << r;
    for (int c = r + 1; c < 5; ++c)
      EXPECT_EQ(line.substr(static_cast<std::size_t>(12 * c), 12), Nbsp + std::string(11, ' ')) << r << " " << c;
  }
  EXPECT_NEAR(Cell(lines[4 + 3], 3, 12), -3 * bending / 16, 1e-4 * 3 * bending / 16);
  EXPECT_EQ(lines[3].substr(12, 12), Nbsp + std::string(11, ' '));
  // Fixed-end forces of the propped cantilever, q L = 40 in state 1 and 80 in state 2.
  for (int s = 0; s < 2; ++s) {
    const double scale = s + 1;
    EXPECT_NEAR(Cell(lines[3], 5 + s, 12), 0, 1e-9);
    EXPECT_NEAR(std::abs(Cell(lines[4], 5 + s, 12)), scale * 15, 1e-6);
    EXPECT_NEAR(std::abs(Cell(lines[6], 5 + s, 12)), scale * 25, 1e-6);
    EXPECT_NEAR(std::abs(Cell(lines[7], 5 + s, 12)), scale * 20, 1e-6);
    EXPECT_EQ(Cell(lines[4], 5 + s, 12) > 0, Cell(lines[6], 5 + s, 12) > 0);
  }
}

TEST(ElementHeading, LongFormatWidensColumnsAndDecimals) {
  auto fem = Model(BarText("ARTICULADO_RÍGIDO"));
  fem->LongFormat = 1;
  const std::vector<std::string> lines = Lines(Block(*fem, *fem->Elements.at(0)));
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], std::string(7 * 16, '-'));
  EXPECT_EQ(lines[1].size(), 7u * 16);
  EXPECT_EQ(lines[1].find('K'), 5u * 16 - 1);
  EXPECT_EQ(lines[1].substr(5 * 16), std::string(13, ' ') + Nbsp + "f1" + std::string(13, ' ') + Nbsp + "f2");
  EXPECT_EQ(lines[3].size(), 7u * 16);
  EXPECT_EQ(lines[3].substr(0, 16), Nbsp + FormatNumber(5e5, 15, 8, NotationScientific));
  EXPECT_EQ(lines[3].substr(0, 16), Nbsp + std::string(" 5.00000000e+05"));
}

// The rows and columns of hinged ends are not shown: a bar hinged at both ends of a plane frame
// is a 4 x 4 triangle of its axial and transverse translations.
TEST(ElementHeading, HingedEndsHideTheirRotations) {
  struct Case {
    const char* kind;
    int property;
    int code;
    std::vector<int> shown;  // stiffness rows shown, in order
  };
  const Case cases[] = {
      {"ARTICULADO_ARTICULADO", 1, ElementKindLinkLink, {0, 1, 3, 4}},
      {"ARTICULADO_RÍGIDO", 1, ElementKindLinkRigid, {0, 1, 3, 4, 5}},
      {"RÍGIDO_ARTICULADO", 1, ElementKindRigidLink, {0, 1, 2, 3, 4}},
      {"ARTICULADO_SEMIRRÍGIDO", 2, ElementKindLinkSemirigid, {0, 1, 3, 4, 5}},
      {"SEMIRRÍGIDO_ARTICULADO", 2, ElementKindSemirigidLink, {0, 1, 2, 3, 4}},
      {"RÍGIDO", 1, ElementKindRigid, {0, 1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    auto fem = Model(BarText(c.kind, c.property));
    Element<double>& bar = *fem->Elements.at(0);
    ASSERT_EQ(bar.Kind, c.code) << c.kind;
    ASSERT_EQ(bar.Stiffness.size(), 6u) << c.kind;
    const std::vector<std::string> lines = Lines(Block(*fem, bar));
    const std::size_t n = c.shown.size();
    ASSERT_EQ(lines.size(), 3 + n) << c.kind;
    EXPECT_EQ(lines[0].size(), (n + 2) * 12) << c.kind;
    EXPECT_EQ(Separators(lines[1]), n + 2) << c.kind;
    for (std::size_t i = 0; i < n; ++i) {
      const std::string& line = lines[3 + i];
      EXPECT_EQ(Separators(line), n + 2) << c.kind;
      for (std::size_t j = 0; j <= i; ++j) {
        const double k = bar.Stiffness[static_cast<std::size_t>(c.shown[i])][static_cast<std::size_t>(c.shown[j])];
        EXPECT_EQ(line.substr(12 * j, 12), Nbsp + FormatNumber(std::abs(k) <= 1e-6 ? 0.0 : k, 11, 4, NotationScientific))
            << c.kind << " " << i << " " << j;
      }
    }
  }
}

// Values at most the zero tolerance print as zero: 1e-6 in a structural model, 1e-12 once a
// field element is present.
TEST(ElementHeading, ZeroToleranceFollowsTheProblem) {
  auto structural = Model(SquareText(""));
  auto field = Model(
      "ÁREAS\r\n1 RECTÁNGULO 0 0 4 2\r\nMALLADO_LÍNEAS\r\n1 1\r\n2 1\r\n3 1\r\n4 1\r\n"
      "MATERIALES\r\n1 CONDUCTIVIDAD 50\r\nELEMENTOS_ÁREAS\r\n1 CAMPO CUADRÁNGULO_LINEAL 1\r\n");
  struct Case {
    Fem<double>& fem;
    double value;
    std::string shown;
  };
  const Case cases[] = {
      {*structural, 5e-7, "0.0000e+00"},   {*structural, -1e-6, "0.0000e+00"},
      {*structural, 1.1e-6, "1.1000e-06"}, {*field, 5e-7, "5.0000e-07"},
      {*field, 1e-12, "0.0000e+00"},       {*field, -2e-12, "-2.0000e-12"},
  };
  for (const Case& c : cases) {
    Element<double>& element = *c.fem.Elements.at(0);
    ASSERT_FALSE(element.Stiffness.empty());
    element.Stiffness[0][0] = c.value;
    const std::string first = Lines(Block(c.fem, element)).at(3);
    EXPECT_EQ(first.substr(0, 12), Nbsp + FormatField(c.shown, 11, ' ')) << c.value;
  }
}

// Without a simple state after state 0 there are no load columns: none read, or state 0 alone.
// Every line still splits into aligned columns.
TEST(ElementHeading, NoSimpleStateGivesNoLoadColumns) {
  auto fem = Model(kPortal);
  ASSERT_EQ(fem->LoadStateCount, 0);
  for (const int states : {0, 1}) {
    fem->LoadStateCount = states;
    const std::vector<std::string> lines = Lines(Block(*fem, *fem->Lines[1]->Elements.at(0)));
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], std::string(72, '-'));
    EXPECT_EQ(lines[2], lines[0]);
    EXPECT_EQ(lines[1].back(), 'K');
    for (std::size_t i = 1; i < lines.size(); ++i) {
      if (i == 2) continue;
      EXPECT_EQ(Separators(lines[i]), 6u) << i;
      EXPECT_EQ(lines[i].size(), 72u) << i;
    }
  }
}

// A continuum element's load column gathers the edge loads the lines on its sides carry, in
// state 0 into every column and in the column's own state.
TEST(ElementHeading, ContinuumLoadsGatherTheEdgeLoads) {
  // Line 2 is the side x = 1, running upwards: the local load's second component points back.
  auto fem = Model(SquareText(
      "CARGAS_LOCALES_LÍNEAS\r\n2 0 UNIFORME 0 -10\r\n2 1 UNIFORME 0 -4\r\n3 2 UNIFORME 0 6\r\n"));
  ASSERT_EQ(fem->LoadStateCount, 3);
  Element<double>& element = *fem->Areas.at(0)->Elements.at(0);
  ASSERT_EQ(element.Nodes.size(), 4u);
  const std::vector<std::string> lines = Lines(Block(*fem, element));
  ASSERT_EQ(lines.size(), 3u + 8);
  // Per state, the sums over the x and the y rows of the nodes on each side.
  const auto sideSum = [&](int column, double x, double y, int component) {
    double sum = 0;
    for (std::size_t p = 0; p < 4; ++p) {
      const auto& at = element.Nodes[p]->Coordinates;
      if ((x < 0 || std::abs(at[0] - x) < 1e-9) && (y < 0 || std::abs(at[1] - y) < 1e-9))
        sum += Cell(lines[3 + 2 * p + static_cast<std::size_t>(component)], 8 + column, 12);
    }
    return sum;
  };
  for (const std::string& line : lines) {
    if (line.front() == '-') continue;
    EXPECT_EQ(Separators(line), 10u) << line;
  }
  // State 1: the pull 10 of state 0 and 4 of its own along x on side 2.
  EXPECT_NEAR(std::abs(sideSum(0, 1, -1, 0)), 14, 1e-9);
  EXPECT_NEAR(sideSum(0, -1, -1, 1), 0, 1e-9);
  EXPECT_NEAR(sideSum(0, 0, -1, 0), 0, 1e-9);
  // State 2: the pull of state 0 and the push 6 across side 3, the top.
  EXPECT_NEAR(std::abs(sideSum(1, 1, -1, 0)), 10, 1e-9);
  EXPECT_NEAR(std::abs(sideSum(1, -1, 1, 1)), 6, 1e-9);
  EXPECT_NEAR(sideSum(1, -1, 0, 1), 0, 1e-9);
  EXPECT_NEAR(sideSum(1, 0, -1, 0), 0, 1e-9);
}

// A solid element's load column gathers the face loads of the areas on its faces: the top of the
// block (area 6) pushed down by 3 per unit area in state 1, its end x = 2 (area 3) pushed along x
// by 5 in state 0. Each of the two hexahedra carries half the top and only the second the end.
TEST(ElementHeading, SolidLoadsGatherTheFaceLoads) {
  auto fem = Model(std::string(kBlock) + "CARGAS_GLOBALES_ÁREAS\r\n6 1 UNIFORME 0 0 -3\r\n3 0 UNIFORME 5 0 0\r\n");
  ASSERT_EQ(fem->LoadStateCount, 2);
  for (Element<double>* element : fem->Volumes.at(0)->Elements) {
    ASSERT_EQ(element->Nodes.size(), 8u);
    const std::vector<std::string> lines = Lines(Block(*fem, *element));
    ASSERT_EQ(lines.size(), 3u + 24);
    bool atEnd = false;
    double top = 0, bottom = 0, end = 0, across = 0;
    for (std::size_t p = 0; p < 8; ++p) {
      const auto& at = element->Nodes[p]->Coordinates;
      const auto load = [&](std::size_t q) { return Cell(lines.at(3 + 3 * p + q), 24, 12); };
      EXPECT_EQ(Separators(lines[3 + 3 * p]), 25u);
      (std::abs(at[2] - 1) < 1e-9 ? top : bottom) += load(2);
      if (std::abs(at[0] - 2) < 1e-9) {
        atEnd = true;
        end += load(0);
      } else {
        across += std::abs(load(0));
      }
      across += std::abs(load(1));
    }
    EXPECT_NEAR(std::abs(top), 3, 1e-9);
    EXPECT_NEAR(bottom, 0, 1e-9);
    EXPECT_NEAR(std::abs(end), atEnd ? 5 : 0, 1e-9);
    EXPECT_NEAR(across, 0, 1e-9);
  }
}

// An element whose matrices are not computed has no rows: the heading between two rules, and a
// hinged bar's shown count would be negative, which must give an empty rule.
TEST(ElementHeading, NoStiffnessYetGivesTheHeadingOnly) {
  for (const char* kind : {"ARTICULADO_ARTICULADO", "ARTICULADO_RÍGIDO", "RÍGIDO"}) {
    auto fem = Model(BarText(kind), false);
    Element<double>& bar = *fem->Elements.at(0);
    bar.Stiffness.clear();  // as before the element matrices are computed
    const std::string loads = std::string(24, '-');
    EXPECT_EQ(Block(*fem, bar), loads + "\r\n" + Nbsp + "elemento línea 1K" + std::string(9, ' ') + Nbsp + "f1" +
                                    std::string(9, ' ') + Nbsp + "f2\r\n" + loads + "\r\n")
        << kind;
  }
  auto fem = Model(kPortal, false);
  Element<double>& bar = *fem->Lines[1]->Elements.at(0);
  bar.Stiffness.clear();
  EXPECT_EQ(Block(*fem, bar), std::string("\r\n") + Nbsp + "elemento línea 8K\r\n\r\n");
}

}  // namespace
