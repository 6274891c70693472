#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "TestFemMeshModel.h"

using namespace talu;
using testing_support::ModelTest;

namespace {

using ChecksAfterReading = ModelTest;

TEST_F(ChecksAfterReading, OverlappingBarsAreRefusedByTheirNumbers) {
  struct Case {
    const char* name;
    std::vector<double> a0, a1, b0, b1;
    bool overlap;
  };
  const Case cases[] = {
      {"identical", {0, 0}, {4, 0}, {0, 0}, {4, 0}, true},
      {"identical, reversed", {0, 0}, {4, 3}, {4, 3}, {0, 0}, true},
      {"collinear, one common end", {0, 0}, {4, 0}, {4, 0}, {8, 0}, false},
      {"both ends inside the other", {0, 0}, {0, 8}, {0, 2}, {0, 5}, true},
      {"partly overlapping", {0, 0}, {4, 4}, {2, 2}, {6, 6}, true},
      {"crossing", {0, 0}, {4, 4}, {0, 4}, {4, 0}, false},
      {"parallel", {0, 0}, {4, 0}, {0, 1}, {4, 1}, false},
  };
  for (const auto& c : cases) {
    fem = std::make_unique<Fem<double>>(0);
    Line<double>* a = AddLine(1, 2, {AddPoint(1, c.a0), AddPoint(2, c.a1)});
    AddLine(2, 3, {AddPoint(3, c.b0), AddPoint(4, c.b1)});
    // Shared end points are one point, as the reader makes them.
    for (auto& line : fem->Lines)
      for (auto*& point : line->Points)
        for (Point<double>* earlier : a->Points)
          if (point != earlier && point->Coordinates == earlier->Coordinates) point = earlier;
    EXPECT_EQ(ErrorOf([&] { fem->CheckData(); }), c.overlap ? "Error en datos: Líneas superpuestas [1 y 2]" : "")
        << c.name;
  }
}

// The first overlapping pair in the order of the list is the one reported, whichever bars sit
// close together: the faster check must name the pair that trying every pair in turn names.
class OverlapOrder : public ModelTest {
 protected:
  struct Bar {
    int number;
    std::vector<double> from, to;
    int kind = 3;
  };

  // Bars between points made once per place, as the reader makes them.
  void Build(const std::vector<Bar>& bars) {
    fem = std::make_unique<Fem<double>>(0);
    for (const Bar& bar : bars) AddLine(bar.number, bar.kind, {PointAt(bar.from), PointAt(bar.to)});
  }

  Point<double>* PointAt(const std::vector<double>& coordinates) {
    for (const auto& point : fem->Points)
      if (point->Coordinates == coordinates) return point.get();
    return AddPoint(static_cast<int>(fem->Points.size()) + 1, coordinates);
  }

  // The message of the check that tries every pair of bars in the order of the list.
  std::string EveryPairInTurn() const {
    const auto& lines = fem->Lines;
    const auto bar = [](const Line<double>& line) { return line.ElementKind >= 2 && line.ElementKind <= 12; };
    for (std::size_t k = 0; k < lines.size(); ++k)
      for (std::size_t l = k + 1; l < lines.size(); ++l)
        if (bar(*lines[k]) && bar(*lines[l]) && fem->AreLinesOverlapping(*lines[k], *lines[l]))
          return "Error en datos: Líneas superpuestas [" + std::to_string(lines[k]->Number) + " y " +
                 std::to_string(lines[l]->Number) + "]";
    return "";
  }
};

TEST_F(OverlapOrder, TheFirstPairOfTheListIsReported) {
  struct Case {
    const char* name;
    std::vector<Bar> bars;
    const char* message;
  };
  const double far = 1e8;  // beyond the reach of the boxes: compared with every bar
  const Case cases[] = {
      {"touching, collinear overlapping and repeated",
       {{10, {0, 0}, {4, 0}}, {20, {4, 0}, {8, 0}}, {30, {10, 0}, {14, 0}}, {40, {2, 0}, {6, 0}}, {50, {10, 0}, {14, 0}}},
       "Error en datos: Líneas superpuestas [10 y 40]"},
      {"a repeated bar before a nearer pair",
       {{1, {10, 0}, {14, 0}}, {2, {0, 0}, {4, 0}}, {3, {14, 0}, {10, 0}}, {4, {1, 0}, {3, 0}}},
       "Error en datos: Líneas superpuestas [1 y 3]"},
      {"chain, tee and cross only touch",
       {{1, {0, 0}, {4, 0}}, {2, {4, 0}, {8, 0}}, {3, {2, 0}, {2, 3}}, {4, {0, 1}, {4, -1}}, {5, {8, 0}, {8, 4}}},
       ""},
      {"a long bar and a short one on it, far apart in the list",
       {{1, {0, 0}, {1000, 0}}, {2, {0, 5}, {1, 5}}, {3, {2, 5}, {3, 5}}, {4, {500, 0}, {501, 0}}},
       "Error en datos: Líneas superpuestas [1 y 4]"},
      {"far from the origin", {{1, {far, 0}, {far + 4, 0}}, {2, {far + 2, 0}, {far + 6, 0}}},
       "Error en datos: Líneas superpuestas [1 y 2]"},
      {"a hair apart, within the tolerance", {{1, {0, 0}, {4, 0}}, {2, {0, 1e-9}, {4, 1e-9}}},
       "Error en datos: Líneas superpuestas [1 y 2]"},
      {"a spring and an unassigned line are no bars",
       {{1, {0, 0}, {4, 0}, 0}, {2, {0, 0}, {4, 0}, 13}, {3, {0, 0}, {4, 0}}}, ""},
  };
  for (const Case& c : cases) {
    Build(c.bars);
    ASSERT_EQ(EveryPairInTurn(), c.message) << c.name;
    EXPECT_EQ(ErrorOf([&] { fem->CheckData(); }), c.message) << c.name;
  }
}

// Random bars and quarter arcs on a coarse grid: many touch, repeat, cross or lie along others.
TEST_F(OverlapOrder, RandomModelsReportWhatEveryPairTriedInTurnReports) {
  std::mt19937 random(3);
  std::uniform_int_distribution<int> coordinate(0, 6);
  std::uniform_int_distribution<int> shape(0, 9);
  int overlapping = 0;
  for (int model = 0; model < 300; ++model) {
    fem = std::make_unique<Fem<double>>(0);
    for (int number = 1; number <= 20; ++number) {
      const std::vector<double> a{double(coordinate(random)), double(coordinate(random))};
      if (shape(random) == 0) {
        // A quarter of the circle of radius 1 or 2 about a, one way round or the other.
        const double r = 1 + coordinate(random) % 2;
        const bool reversed = coordinate(random) % 2 != 0;
        Point<double>* start = PointAt({a[0] + r, a[1]});
        Point<double>* end = PointAt({a[0], a[1] + r});
        AddArc(number, 3, reversed ? end : start, PointAt(a), reversed ? start : end);
        continue;
      }
      std::vector<double> b{double(coordinate(random)), double(coordinate(random))};
      if (b == a) b[0] += 1;
      AddLine(number, 3, {PointAt(a), PointAt(b)});
    }
    const std::string expected = EveryPairInTurn();
    if (!expected.empty()) ++overlapping;
    ASSERT_EQ(ErrorOf([&] { fem->CheckData(); }), expected) << "model " << model;
  }
  // Both outcomes were tried.
  EXPECT_GT(overlapping, 30);
  EXPECT_LT(overlapping, 300);
}

TEST_F(ChecksAfterReading, SpringsUnassignedLinesAndSpaceModelsAreNotTestedForOverlap) {
  for (int kind : {0, 13}) {
    fem = std::make_unique<Fem<double>>(0);
    Point<double>* p = AddPoint(1, {0, 0});
    Point<double>* q = AddPoint(2, {4, 0});
    AddLine(1, 2, {p, q});
    AddLine(2, kind, {p, q});
    EXPECT_EQ(ErrorOf([&] { fem->CheckData(); }), "") << kind;
  }
  fem = std::make_unique<Fem<double>>(0);
  Point<double>* p = AddPoint(1, {0, 0, 0});
  Point<double>* q = AddPoint(2, {4, 0, 0});
  AddLine(1, 3, {p, q});
  AddLine(2, 3, {p, q});
  EXPECT_EQ(ErrorOf([&] { fem->CheckData(); }), "");
}

TEST_F(ChecksAfterReading, ArcsOverlapWhenTheyRunTheSameWay) {
  Point<double>* a = AddPoint(1, {1, 0});
  Point<double>* centre = AddPoint(2, {0, 0});
  Point<double>* b = AddPoint(3, {0, 1});
  AddArc(5, 3, a, centre, b);
  AddArc(6, 3, a, centre, b);
  EXPECT_EQ(ErrorOf([&] { fem->CheckData(); }), "Error en datos: Líneas superpuestas [5 y 6]");

  fem->Lines.pop_back();
  AddArc(6, 3, b, centre, a);  // the other three quarters of the circle
  EXPECT_EQ(ErrorOf([&] { fem->CheckData(); }), "");
}

TEST_F(ChecksAfterReading, PointsOnSegmentsAndArcs) {
  using F = Fem<double>;
  // The negligible length of a model a few units across.
  const double e = ModelExtent<double>::NegligibleAt(4, 4);
  EXPECT_TRUE(F::IsPointOnSegment(2, 0, 0, 0, 4, 0, false, e));
  EXPECT_TRUE(F::IsPointOnSegment(0, 0, 0, 0, 4, 0, true, e));
  EXPECT_FALSE(F::IsPointOnSegment(0, 0, 0, 0, 4, 0, false, e));
  EXPECT_FALSE(F::IsPointOnSegment(5, 0, 0, 0, 4, 0, true, e));
  EXPECT_TRUE(F::IsPointOnSegment(0, 3, 0, 0, 0, 4, false, e));
  EXPECT_FALSE(F::IsPointOnSegment(0.001, 3, 0, 0, 0, 4, true, e));
  EXPECT_TRUE(F::IsPointOnSegment(2, 1, 0, 0, 4, 2, false, e));
  EXPECT_FALSE(F::IsPointOnSegment(2, 1.001, 0, 0, 4, 2, true, e));
  EXPECT_TRUE(F::IsPointOnSegment(2e6, 1e6, 0, 0, 4e6, 2e6, false, e));

  const double h = std::sqrt(0.5);
  EXPECT_TRUE(F::IsPointOnArc(h, h, 1, 0, 0, 0, 0, 1, false, e));
  EXPECT_FALSE(F::IsPointOnArc(-h, -h, 1, 0, 0, 0, 0, 1, true, e));
  EXPECT_TRUE(F::IsPointOnArc(-h, -h, 0, 1, 0, 0, 1, 0, false, e));  // counter-clockwise from (0, 1)
  EXPECT_TRUE(F::IsPointOnArc(1, 0, 1, 0, 0, 0, 0, 1, true, e));
  EXPECT_FALSE(F::IsPointOnArc(1, 0, 1, 0, 0, 0, 0, 1, false, e));
  EXPECT_FALSE(F::IsPointOnArc(0.5, 0.5, 1, 0, 0, 0, 0, 1, true, e));
  // Ellipse with semi-axes 2 (x) and 1 (y).
  EXPECT_TRUE(F::IsPointOnArc(2 * h, h, 2, 0, 0, 0, 0, 1, false, e));
  EXPECT_FALSE(F::IsPointOnArc(h, h, 2, 0, 0, 0, 0, 1, false, e));
}

TEST_F(ChecksAfterReading, ArticulatedPointsAreThoseWhereEveryFrameBarIsHinged) {
  Point<double>* p = AddPoint(1, {0, 0});
  Point<double>* q = AddPoint(2, {4, 0});
  Point<double>* r = AddPoint(3, {4, 4});
  Point<double>* s = AddPoint(4, {0, 4});
  AddLine(1, 4, {p, q});  // hinged at both ends
  AddLine(2, 2, {q, r});  // link bar
  EXPECT_FALSE(fem->IsArticulatedPoint(*r));
  EXPECT_TRUE(fem->IsArticulatedPoint(*q));
  fem->CheckData();
  EXPECT_TRUE(q->PinnedRotation);
  EXPECT_TRUE(p->PinnedRotation);

  AddLine(3, 3, {q, s});
  EXPECT_FALSE(fem->IsArticulatedPoint(*q));
  EXPECT_TRUE(fem->IsArticulatedPoint(*p));

  struct Case {
    int kind;
    bool atFirst, atLast;
  };
  for (const Case c : {Case{5, true, false}, Case{8, true, false}, Case{6, false, true}, Case{9, false, true},
                       Case{7, false, false}, Case{12, false, false}}) {
    fem = std::make_unique<Fem<double>>(0);
    Point<double>* a = AddPoint(1, {0, 0});
    Point<double>* b = AddPoint(2, {4, 0});
    AddLine(1, c.kind, {a, b});
    EXPECT_EQ(fem->IsArticulatedPoint(*a), c.atFirst) << c.kind;
    EXPECT_EQ(fem->IsArticulatedPoint(*b), c.atLast) << c.kind;
  }
}

TEST_F(ChecksAfterReading, AnInnerPointOfAHingedPolynomialBarIsNotArticulated) {
  Point<double>* p = AddPoint(1, {0, 0});
  Point<double>* q = AddPoint(2, {2, 0});
  Point<double>* r = AddPoint(3, {4, 0});
  Point<double>* s = AddPoint(4, {2, 3});
  AddLine(1, 4, {s, q});
  AddLine(2, 4, {p, q, r});
  EXPECT_FALSE(fem->IsArticulatedPoint(*q));
  EXPECT_TRUE(fem->IsArticulatedPoint(*s));
}

TEST_F(ChecksAfterReading, SpaceModelsHaveNoArticulatedPointsAndPassEveryCoupling) {
  Point<double>* p = AddPoint(1, {0, 0, 0});
  Point<double>* q = AddPoint(2, {4, 0, 0});
  AddLine(1, 4, {p, q});
  EXPECT_FALSE(fem->IsArticulatedPoint(*p));
  p->PrescribedFlags = {{1, 1, 0, 0, 0, 0}};
  AddCoupling({p, q});
  EXPECT_TRUE(fem->IsCouplingAtRigidEnd(*fem->CouplingPoints[0]));
}

TEST_F(ChecksAfterReading, HingedCouplingsNeedARigidBarEndOrAFreeRotation) {
  Point<double>* p = AddPoint(7, {0, 0});
  Point<double>* q = AddPoint(8, {4, 0});
  Point<double>* r = AddPoint(9, {4, 3});
  AddLine(1, 5, {p, q});  // hinged at p, rigid at q
  AddCoupling({p, r});
  fem->LoadStateCount = 2;
  EXPECT_EQ(ErrorOf([&] { fem->CheckData(); }), "");  // no prescribed displacement on p
  p->PrescribedFlags = {{1, 1, 0}};
  EXPECT_EQ(ErrorOf([&] { fem->CheckData(); }),
            "Error en datos: Nudo articulado [7] no unido a ningún extremo de elemento rígido");
  p->PrescribedFlags = {{1, 1, 1}};
  EXPECT_EQ(ErrorOf([&] { fem->CheckData(); }), "");  // the rotation is prescribed
  p->PrescribedFlags = {{1, 1, 0}, {1, 1}};
  EXPECT_EQ(ErrorOf([&] { fem->CheckData(); }), "");  // a state with fewer than three flags
  p->PrescribedFlags = {{1, 1, 0}};
  fem->CouplingPoints.clear();
  AddCoupling({q, r});
  EXPECT_EQ(ErrorOf([&] { fem->CheckData(); }), "");  // q is the rigid end
  fem->Lines.front()->ElementKind = 6;
  EXPECT_EQ(ErrorOf([&] { fem->CheckData(); }), "");  // no flags on q
  q->PrescribedFlags = {{0, 0, 0}};
  EXPECT_EQ(ErrorOf([&] { fem->CheckData(); }),
            "Error en datos: Nudo articulado [8] no unido a ningún extremo de elemento rígido");
}

TEST_F(ChecksAfterReading, LoadStateChecks) {
  Point<double>* p = AddPoint(1, {0, 0});
  Point<double>* q = AddPoint(2, {4, 0});
  AddLine(1, 2, {p, q});
  p->Loads = {{0, -1}};
  EXPECT_EQ(ErrorOf([&] { fem->CheckData(); }),
            "Error en datos: No hay ningún estado de cargas definido (sólo se ha definido el estado de cargas 0: debe "
            "haber al menos un estado > 0)");
  EXPECT_EQ(fem->LoadStateCount, 1);

  fem->LoadStateCount = 0;
  p->Loads.clear();
  EXPECT_EQ(ErrorOf([&] { fem->CheckData(); }), "");  // no load state at all

  fem->LoadStateCount = 4;
  fem->StateDerived = {0, 0, 1, 1};
  EXPECT_EQ(ErrorOf([&] { fem->CheckData(); }), "Error en datos: Estado de cargas no definido [1]");
  fem->StateDerived = {1, 0, 1, 0};
  EXPECT_EQ(ErrorOf([&] { fem->CheckData(); }), "");  // state 0 is defined

  fem->LoadStateCount = 3;
  fem->StateDerived = {1, 1, 1};
  fem->CombinationStates = {{2, 1}, {3, 1}};
  EXPECT_EQ(ErrorOf([&] { fem->CheckData(); }),
            "Error en datos: No hay ningún estado de cargas definido (sólo se ha definido el estado de cargas 0: debe "
            "haber al menos un estado > 0)");
}

TEST_F(ChecksAfterReading, EnvelopesBelongToBarProblems) {
  Point<double>* p = AddPoint(1, {0, 0});
  Point<double>* q = AddPoint(2, {4, 0});
  Line<double>* line = AddLine(1, 13, {p, q});
  fem->EnvelopeStates = {{3, 1, 2}};
  EXPECT_EQ(ErrorOf([&] { fem->CheckData(); }),
            "Error en datos: Estado envolvente en un problema que no es de barras");
  line->ElementKind = 2;
  EXPECT_EQ(ErrorOf([&] { fem->CheckData(); }), "");
  line->ElementKind = 12;
  EXPECT_EQ(ErrorOf([&] { fem->CheckData(); }), "");
}

TEST_F(ChecksAfterReading, InclinedSupportsOnCoupledPointsAreNotOffered) {
  Point<double>* p = AddPoint(1, {0, 0});
  Point<double>* q = AddPoint(2, {4, 0});
  AddLine(1, 3, {p, q});
  q->PrescribedLocal = {{}, {0.0}, {30.0}};
  EXPECT_EQ(ErrorOf([&] { fem->CheckData(); }), "");
  AddCoupling({p, q});
  EXPECT_EQ(ErrorOf([&] { fem->CheckData(); }), "Error en datos: Apoyo inclinado con acoplamiento (no implementado)");
}

TEST_F(ChecksAfterReading, UnnumberedEntitiesAndTheStateCountAreCompletedWhenNoStateWasCounted) {
  Point<double>* p = AddPoint(UnsetInteger, {0, 0});
  Point<double>* q = AddPoint(UnsetInteger, {4, 0});
  Line<double>* line = AddLine(UnsetInteger, 2, {p, q});
  line->PointLoadsGlobal.resize(3);
  p->PrescribedFlags.resize(2);
  fem->Materials.push_back(std::make_unique<Material<double>>());
  fem->Properties.push_back(std::make_unique<PropertySet<double>>());
  fem->Properties.push_back(std::make_unique<PropertySet<double>>());
  fem->Properties[0]->Number = 7;
  fem->CheckData();
  EXPECT_EQ(PointNumbers(), (std::vector<int>{1, 2}));
  EXPECT_EQ(line->Number, 1);
  EXPECT_EQ(fem->LoadStateCount, 3);
  EXPECT_EQ(fem->Materials[0]->Number, 1);
  EXPECT_EQ(fem->Properties[0]->Number, 7);
  EXPECT_EQ(fem->Properties[1]->Number, 2);

  // A count the readers set leaves unnumbered entities as they are.
  AddPoint(UnsetInteger, {9, 9});
  fem->CheckData();
  EXPECT_EQ(PointNumbers(), (std::vector<int>{1, 2, UnsetInteger}));
}

TEST_F(ChecksAfterReading, PointsOfAnElementModelAreSortedStably) {
  fem->ElementModel = 1;
  AddPoint(3, {0, 0});
  AddPoint(1, {1, 0});
  Point<double>* first2 = AddPoint(2, {2, 0});
  Point<double>* second2 = AddPoint(2, {3, 0});
  fem->CheckData();
  EXPECT_EQ(PointNumbers(), (std::vector<int>{1, 2, 2, 3}));
  EXPECT_EQ(fem->Points[1].get(), first2);
  EXPECT_EQ(fem->Points[2].get(), second2);

  fem = std::make_unique<Fem<double>>(0);
  AddPoint(3, {0, 0});
  AddPoint(1, {1, 0});
  fem->CheckData();
  EXPECT_EQ(PointNumbers(), (std::vector<int>{3, 1}));  // a design model keeps its reading order
}

TEST_F(ChecksAfterReading, ALargeNodeSectionIsSorted) {
  fem->ElementModel = 1;
  const int count = 100000;
  for (int i = 0; i < count; ++i) AddPoint(count - i, {static_cast<double>(i), 0});
  fem->CheckData();
  ASSERT_EQ(fem->Points.size(), static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) ASSERT_EQ(fem->Points[static_cast<std::size_t>(i)]->Number, i + 1);
}

}  // namespace
