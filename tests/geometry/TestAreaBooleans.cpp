#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "LineTestSupport.h"
#include "PlaneAreaChecks.h"
#include "geometry/AreaFree.h"
#include "geometry/Line.h"
#include "model/Fem.h"

using namespace talu;
using talu::testing::ExpectCleanGeometry;
using talu::testing::ExpectContourForm;
using talu::testing::SignedArea;
using testing_support::MessageOf;

namespace {

using Corner = std::vector<double>;

class AreaBooleans : public ::testing::Test {
 protected:
  Fem<double> fem{0};

  // A mapped area through the corners, sharing the points and lines that are already there.
  Area<double>* Polygon(const std::vector<Corner>& corners) {
    std::vector<Point<double>*> points;
    for (const Corner& c : corners) points.push_back(fem.FindPoint(c, 1, 1e-6, true));
    std::vector<Line<double>*> lines;
    for (std::size_t i = 0; i < points.size(); ++i)
      lines.push_back(fem.FindLine({points[i], points[(i + 1) % points.size()]}, true));
    return fem.FindArea(lines, true);
  }
  Area<double>* Rectangle(double x0, double y0, double x1, double y1) {
    return Polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
  }

  using Operation = void (Fem<double>::*)(const std::vector<Area<double>*>&);

  // The result as the reader makes it: a new free area, the operation, then the contour check.
  // The message of the error raised, or "no error".
  std::string Combine(Operation operation, const std::vector<Area<double>*>& operands, int number = 9) {
    auto result = std::make_unique<AreaFree<double>>(true);
    result->Number = number;
    fem.Areas.push_back(std::move(result));
    return MessageOf([&] {
      (fem.*operation)(operands);
      fem.Areas.back()->CheckFreeContours();
    });
  }

  const Area<double>& Result() const { return *fem.Areas.back(); }

  // Every point of the model, sorted by x then y.
  std::vector<Corner> PointCoordinates() const {
    std::vector<Corner> all;
    for (const auto& point : fem.Points) all.push_back(point->Coordinates);
    std::sort(all.begin(), all.end());
    return all;
  }

  // The result is a plane area in contour form of the given area, alone in the model, with every
  // line and point of the model on its contour.
  void ExpectResult(double area, std::vector<Corner> corners) {
    ASSERT_EQ(fem.Areas.size(), 1u);
    ExpectContourForm(Result());
    EXPECT_NEAR(SignedArea(Result()), area, 1e-12);
    ExpectCleanGeometry(fem);
    EXPECT_EQ(fem.Lines.size(), Result().Lines.size());
    std::sort(corners.begin(), corners.end());
    EXPECT_EQ(PointCoordinates(), corners);
  }
};

const auto Union = &Fem<double>::CreateAreaUnion;
const auto Difference = &Fem<double>::CreateAreaDifference;
const auto Intersection = &Fem<double>::CreateAreaIntersection;

}  // namespace

TEST_F(AreaBooleans, UnionOfSquaresSharingASideDropsIt) {
  Area<double>* a = Rectangle(0, 0, 1, 1);
  Area<double>* b = Rectangle(1, 0, 2, 1);
  ASSERT_EQ(fem.Lines.size(), 7u);
  ASSERT_EQ(Combine(Union, {a, b}), "no error");
  EXPECT_EQ(Result().Lines.size(), 6u);
  ExpectResult(2, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}});
}

TEST_F(AreaBooleans, UnionOfOverlappingSquaresKeepsTheOuterPieces) {
  Area<double>* a = Rectangle(0, 0, 2, 2);
  Area<double>* b = Rectangle(1, 1, 3, 3);
  ASSERT_EQ(Combine(Union, {a, b}), "no error");
  EXPECT_EQ(Result().Lines.size(), 8u);
  ExpectResult(7, {{0, 0}, {2, 0}, {2, 1}, {3, 1}, {3, 3}, {1, 3}, {1, 2}, {0, 2}});
}

TEST_F(AreaBooleans, UnionOfUnitSquaresOverlappingByHalf) {
  Area<double>* a = Rectangle(0, 0, 1, 1);
  Area<double>* b = Rectangle(0.5, 0, 1.5, 1);
  ASSERT_EQ(Combine(Union, {a, b}), "no error");
  ExpectResult(1.5, {{0, 0}, {0.5, 0}, {1, 0}, {1.5, 0}, {1.5, 1}, {1, 1}, {0.5, 1}, {0, 1}});
}

TEST_F(AreaBooleans, UnionOfThreeSquaresInARow) {
  Area<double>* a = Rectangle(0, 0, 2, 1);
  Area<double>* b = Rectangle(1, 0, 3, 1);
  Area<double>* c = Rectangle(2.5, -1, 4, 2);
  ASSERT_EQ(Combine(Union, {a, b, c}), "no error");
  ExpectResult(3 + 1.5 * 3 - 0.5, {{0, 0}, {1, 0}, {2, 0}, {2.5, 0}, {2.5, -1}, {4, -1}, {4, 2}, {2.5, 2}, {2.5, 1},
                                   {2, 1}, {1, 1}, {0, 1}});
}

TEST_F(AreaBooleans, UnionOfDisjointAreasKeepsBothContours) {
  Area<double>* a = Rectangle(0, 0, 1, 1);
  Area<double>* b = Rectangle(5, 0, 6, 1);
  EXPECT_EQ(Combine(Union, {a, b}),
            "Error en datos: Área libre [9] con algún punto de un contorno interior fuera del contorno exterior");
  EXPECT_EQ(Result().Lines.size(), 8u);
  EXPECT_EQ(fem.Areas.size(), 1u);
}

TEST_F(AreaBooleans, DifferenceWithAHoleInside) {
  Area<double>* a = Rectangle(0, 0, 4, 4);
  Area<double>* b = Rectangle(1, 1, 2, 2);
  ASSERT_EQ(Combine(Difference, {a, b}), "no error");
  ExpectResult(15, {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {1, 1}, {2, 1}, {2, 2}, {1, 2}});
}

TEST_F(AreaBooleans, DifferenceOfOverlappingSquaresLeavesAnL) {
  Area<double>* a = Rectangle(0, 0, 2, 2);
  Area<double>* b = Rectangle(1, 1, 3, 3);
  ASSERT_EQ(Combine(Difference, {a, b}), "no error");
  ExpectResult(3, {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
}

// The first square's piece on the common part of a side goes when the subtracted square lies on
// the same side of it, and stays when it lies beyond.
TEST_F(AreaBooleans, DifferenceAlongPartOfASide) {
  Area<double>* a = Rectangle(0, 0, 2, 2);
  Area<double>* beyond = Rectangle(1, 2, 3, 3);
  ASSERT_EQ(Combine(Difference, {a, beyond}), "no error");
  ExpectResult(4, {{0, 0}, {2, 0}, {2, 2}, {1, 2}, {0, 2}});

  fem.Clear();
  a = Rectangle(0, 0, 2, 2);
  Area<double>* within = Rectangle(1, 1, 3, 2);
  ASSERT_EQ(Combine(Difference, {a, within}), "no error");
  ExpectResult(3, {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
}

TEST_F(AreaBooleans, DifferenceOfTwoHolesCuttingTheEdge) {
  Area<double>* a = Rectangle(0, 0, 4, 2);
  Area<double>* b = Rectangle(-1, 1, 1, 3);
  Area<double>* c = Rectangle(3, 1, 5, 3);
  ASSERT_EQ(Combine(Difference, {a, b, c}), "no error");
  ExpectResult(8 - 1 - 1, {{0, 0}, {4, 0}, {4, 1}, {3, 1}, {3, 2}, {1, 2}, {1, 1}, {0, 1}});
}

TEST_F(AreaBooleans, IntersectionOfOverlappingSquares) {
  Area<double>* a = Rectangle(0, 0, 2, 2);
  Area<double>* b = Rectangle(1, 1, 3, 3);
  ASSERT_EQ(Combine(Intersection, {a, b}), "no error");
  ExpectResult(1, {{1, 1}, {2, 1}, {2, 2}, {1, 2}});
}

// Nothing is left: the message comes once the operands, their lines and their points are gone,
// also the crossings that the cutting made.
TEST_F(AreaBooleans, NoResultingArea) {
  struct Case {
    const char* what;
    Operation operation;
    std::vector<std::vector<double>> rectangles;
    const char* message;
  };
  const std::vector<Case> cases{
      {"difference covering the first", Difference, {{1, 1, 2, 2}, {0, 0, 3, 3}},
       "Error en datos: Área resta [9] sin área resultante"},
      {"difference by two crossing squares covering the first", Difference,
       {{0, 0, 2, 1}, {-1, -1, 1.5, 2}, {0.5, -1, 3, 2}}, "Error en datos: Área resta [9] sin área resultante"},
      {"intersection of disjoint squares", Intersection, {{0, 0, 1, 1}, {5, 5, 6, 6}},
       "Error en datos: Área intersección [9] sin área resultante"},
      {"intersection of squares sharing a side", Intersection, {{0, 0, 1, 1}, {1, 0, 2, 1}},
       "Error en datos: Área intersección [9] sin área resultante"},
      {"intersection of three squares without a common part", Intersection,
       {{0, 0, 2, 2}, {1, 0, 3, 2}, {2.5, 0, 4, 2}}, "Error en datos: Área intersección [9] sin área resultante"},
  };
  for (const Case& c : cases) {
    fem.Clear();
    std::vector<Area<double>*> operands;
    for (const auto& r : c.rectangles) operands.push_back(Rectangle(r[0], r[1], r[2], r[3]));
    EXPECT_EQ(Combine(c.operation, operands), c.message) << c.what;
    EXPECT_EQ(fem.Areas.size(), 1u) << c.what;
    EXPECT_TRUE(Result().Lines.empty()) << c.what;
    EXPECT_TRUE(fem.Lines.empty()) << c.what;
    EXPECT_TRUE(fem.Points.empty()) << c.what;
  }
}

// Geometry of other areas that the operands touch stays with them.
TEST_F(AreaBooleans, BystandersKeepTheirLinesAndPoints) {
  Area<double>* bystander = Rectangle(2, 0, 3, 2);
  Area<double>* a = Rectangle(0, 0, 2, 2);
  Area<double>* b = Rectangle(1, 1, 3, 3);
  ASSERT_EQ(Combine(Intersection, {a, b}), "no error");
  ASSERT_EQ(fem.Areas.size(), 2u);
  EXPECT_EQ(fem.Areas.front().get(), bystander);
  ExpectContourForm(Result());
  EXPECT_NEAR(SignedArea(Result()), 1, 1e-12);
  ExpectCleanGeometry(fem);
  for (const Line<double>* line : bystander->Lines)
    EXPECT_TRUE(std::any_of(fem.Lines.begin(), fem.Lines.end(), [&](const auto& l) { return l.get() == line; }));
}

TEST_F(AreaBooleans, CurvedLineThatMustBeCutIsRefusedBeforeTheResultTakesAnyLine) {
  // A parabolic arch over the base from (0, 0) to (2, 0), crossed inside by a rectangle's sides.
  Point<double>* a = fem.FindPoint({0, 0}, 1, 1e-6, true);
  Point<double>* top = fem.FindPoint({1, 1}, 1, 1e-6, true);
  Point<double>* b = fem.FindPoint({2, 0}, 1, 1e-6, true);
  auto free = std::make_unique<AreaFree<double>>(true);
  free->Number = 1;
  free->Lines = {fem.FindLine({a, top, b}, true), fem.FindLine({b, a}, true)};
  free->PrepareGeometry(1);
  Area<double>* arch = free.get();
  fem.Areas.push_back(std::move(free));
  Area<double>* box = Rectangle(0.5, -1, 1.5, 1.5);
  struct Case {
    Operation operation;
    const char* message;
  };
  for (const Case& c : {Case{&Fem<double>::CreateAreaUnion, "Error en datos: Área suma [9]"},
                        Case{&Fem<double>::CreateAreaDifference, "Error en datos: Área resta [9]"},
                        Case{&Fem<double>::CreateAreaIntersection, "Error en datos: Área intersección [9]"}}) {
    EXPECT_EQ(Combine(c.operation, {arch, box}),
              std::string(c.message) + " con áreas con intersección de líneas de tipo no válido (no implementado)");
    EXPECT_TRUE(Result().Lines.empty());
    fem.Areas.pop_back();
  }
}
