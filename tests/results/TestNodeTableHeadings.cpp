#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ListingText.h"
#include "elements/Element.h"
#include "geometry/AreaMapped.h"
#include "geometry/VolumeMapped.h"
#include "geometry/LinePolynomial.h"
#include "model/Fem.h"
#include "results/ListingWriter.h"

using namespace talu;
using talu::testing::Cells;
using talu::testing::ListingLines;

namespace {

struct Layout {
  std::vector<int> continuumKinds;  // of areas, or of a volume for the solid kind
  std::vector<int> lineKinds;
  int dimension;
  double stressMax;
  bool longFormat;
  std::vector<std::string> texts;  // heading texts after the first cell
  std::size_t width;
};

const std::string Mg = "m\xF3"
                       "dGra",
                  Mf = "m\xF3"
                       "dFlu";

const Layout Layouts[] = {
    {{14}, {}, 2, 0, false, {"pot"}, 16},
    {{14}, {}, 2, 0, true, {"pot"}, 20},
    {{14}, {}, 2, 1, false, {"pot", "graX", "graY", Mg, "fluX", "fluY", Mf, "errEst"}, 98},
    {{14}, {}, 3, 1, false, {"pot", "graX", "graY", "graZ", Mg, "fluX", "fluY", "fluZ", Mf, "errEst"}, 122},
    {{14}, {}, 3, 1, true, {"pot", "graX", "graY", "graZ", Mg, "fluX", "fluY", "fluZ", Mf, "errEst"}, 160},
    {{14, 15}, {3}, 2, 0, false, {"pot"}, 16},
    {{15}, {}, 2, 0, false, {"desX", "desY", "reaX", "reaY"}, 52},
    {{16}, {}, 2, 0, false, {"desX", "desY", "reaX", "reaY"}, 52},
    {{17}, {}, 2, 0, false, {"desR", "desZ", "reaR", "reaZ"}, 52},
    {{18}, {}, 3, 0, false, {"desX", "desY", "desZ", "reaX", "reaY", "reaZ"}, 76},
    {{15},
     {},
     2,
     1,
     false,
     {"desX", "desY", "reaX", "reaY", "tenNorX", "tenNorY", "tenTanXY", "tenPri1", "tenPri2", "tenVonMis", "errEst"},
     134},
    {{15},
     {},
     2,
     1,
     true,
     {"desX", "desY", "reaX", "reaY", "tenNorX", "tenNorY", "tenTanXY", "tenPri1", "tenPri2", "tenVonMis", "errEst"},
     176},
    {{16, 15},
     {},
     2,
     1,
     false,
     {"desX", "desY", "reaX", "reaY", "tenNorX", "tenNorY", "tenTanXY", "tenPri1", "tenPri2", "tenVonMis", "errEst"},
     134},
    {{16},
     {},
     2,
     1,
     false,
     {"desX", "desY", "reaX", "reaY", "tenNorX", "tenNorY", "tenNorZ", "tenTanXY", "tenPri1", "tenPri2", "tenVonMis",
      "errEst"},
     146},
    {{17},
     {},
     2,
     1,
     true,
     {"desR", "desZ", "reaR", "reaZ", "tenNorR", "tenNorZ", "tenNorC", "tenTanRZ", "tenPri1", "tenPri2", "tenVonMis",
      "errEst"},
     192},
    {{18},
     {},
     3,
     1,
     false,
     {"desX", "desY", "desZ", "reaX", "reaY", "reaZ", "tenNorX", "tenNorY", "tenNorZ", "tenTanXY", "tenTanXZ",
      "tenTanYZ", "tenVonMis", "errEst"},
     170},
    {{18},
     {},
     3,
     1,
     true,
     {"desX", "desY", "desZ", "reaX", "reaY", "reaZ", "tenNorX", "tenNorY", "tenNorZ", "tenTanXY", "tenTanXZ",
      "tenTanYZ", "tenVonMis", "errEst"},
     224},
    {{15},
     {3},
     2,
     1,
     false,
     {"desX", "desY", "girZ", "reaX", "reaY", "momZ", "tenNorX", "tenNorY", "tenTanXY", "tenPri1", "tenPri2",
      "tenVonMis", "errEst"},
     158},
    {{15}, {7}, 2, 0, false, {"desX", "desY", "girZ", "reaX", "reaY", "momZ"}, 76},
    {{}, {2, 12}, 2, 1, false, {"desX", "desY", "girZ", "reaX", "reaY", "momZ"}, 76},
    {{},
     {3},
     3,
     1,
     false,
     {"desX", "desY", "desZ", "girX", "girY", "girZ", "reaX", "reaY", "reaZ", "momX", "momY", "momZ"},
     148},
    {{},
     {3},
     3,
     1,
     true,
     {"desX", "desY", "desZ", "girX", "girY", "girZ", "reaX", "reaY", "reaZ", "momX", "momY", "momZ"},
     196},
    {{}, {2}, 2, 1, false, {"desX", "desY", "reaX", "reaY"}, 52},
    {{}, {2}, 3, 1, true, {"desX", "desY", "desZ", "reaX", "reaY", "reaZ"}, 100},
    {{}, {13}, 2, 1, false, {"desX", "desY", "reaX", "reaY"}, 52},
    {{}, {13, 4}, 2, 1, false, {"desX", "desY", "girZ", "reaX", "reaY", "momZ"}, 76},
};

std::string Heading(const Layout& layout, bool elementModel) {
  Fem<double> fem(0);
  fem.LoadStateCount = 2;
  fem.LongFormat = layout.longFormat;
  fem.ElementModel = elementModel;
  fem.ResultMaxima = {1, 1, layout.stressMax};
  auto point = std::make_unique<Point<double>>();
  point->Coordinates.assign(layout.dimension, 0.0);
  fem.Points.push_back(std::move(point));
  // The kinds given, with no mesh: the headings depend on the kinds present, not on results.
  for (int kind : layout.continuumKinds) {
    if (kind == ElementKindSolid) {
      fem.Volumes.push_back(std::make_unique<VolumeMapped<double>>());
      fem.Volumes.back()->ElementKind = kind;
    } else {
      fem.Areas.push_back(std::make_unique<AreaMapped<double>>());
      fem.Areas.back()->ElementKind = kind;
    }
  }
  for (int kind : layout.lineKinds) {
    auto line = std::make_unique<LinePolynomial<double>>();
    line->ElementKind = kind;
    fem.Lines.push_back(std::move(line));
  }
  std::string text;
  ListingWriter<double>(fem, text).WriteNodeHeading();
  const auto lines = ListingLines(text);
  EXPECT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines.at(0), std::string(layout.width, '-'));
  EXPECT_EQ(lines.at(2), std::string(layout.width, '-'));
  EXPECT_EQ(lines.at(1).size(), layout.width);
  return lines.at(1);
}

}  // namespace

TEST(NodeTableHeadings, EveryLayoutWithItsTextsAndWidth) {
  for (const auto& layout : Layouts) {
    SCOPED_TRACE(::testing::Message() << "width " << layout.width << ", first text " << layout.texts.front());
    const std::string heading = Heading(layout, false);
    auto cells = Cells(heading);
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(cells.front(), "pun");
    cells.erase(cells.begin());
    EXPECT_EQ(cells, layout.texts);
  }
}

TEST(NodeTableHeadings, FirstColumnAndExactCells) {
  const Layout& planeStress = Layouts[10];
  const std::string design = Heading(planeStress, false), element = Heading(planeStress, true);
  EXPECT_EQ(design.substr(0, 4), "\xA0pun");
  EXPECT_EQ(element.substr(0, 4), "\xA0nod");
  EXPECT_EQ(design.substr(4), element.substr(4));
  // Right-aligned texts with their own leading blanks: "desX", " tenNorX", " tenTanXY", "   tenPri1", "errEst".
  EXPECT_EQ(design.substr(4, 12),
            "       \xA0"
            "desX");
  EXPECT_EQ(design.substr(52, 12), "   \xA0 tenNorX");
  EXPECT_EQ(design.substr(76, 12), "  \xA0 tenTanXY");
  EXPECT_EQ(design.substr(88, 12), " \xA0   tenPri1");
  EXPECT_EQ(design.substr(124, 10),
            "   \xA0"
            "errEst");
}

TEST(NodeTableHeadings, NoElementKindNoHeading) {
  Fem<double> fem(0);
  fem.Points.push_back(std::make_unique<Point<double>>());
  fem.Points.back()->ElementKind = 1;
  std::string text;
  ListingWriter<double>(fem, text).WriteNodeHeading();
  EXPECT_EQ(text, "");
}
