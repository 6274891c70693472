// Models drawn at the coordinates of a site plan, or in a small or large unit, mesh and solve as
// they do at the origin in metres: through Gmsh a plate with a small hole, a block with fillets
// and a hollow sphere; through the program's own mapped mesher a small quarter annulus. Every
// check of places gives the same verdict wherever the model stands and whatever its unit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../model/DataTextRoad.h"
#include "EntitiesByPlace.h"
#include "base/Error.h"
#include "elements/Element.h"
#include "geometry/Area.h"
#include "geometry/Line.h"
#include "geometry/Point.h"
#include "geometry/Volume.h"
#include "language/BilingualTables.h"
#include "language/Dictionaries.h"
#include "model/Fem.h"
#include "results/ResultQueries.h"

namespace {

using talu::testing_support::Analyse;
using talu::testing_support::ReadAndMesh;

class PlacementInvariance : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    talu::BuildDictionaries(talu::LanguageSpanish, talu::TableKeywords2, talu::TableResultNames, talu::TableMessages2);
  }
};

// The figure scaled about the origin by Scale, then moved by (X, Y).
struct Placement {
  double Scale, X, Y;

  std::string Number(double value) const {
    std::ostringstream text;
    text.precision(17);
    text << value;
    return text.str();
  }
  std::string At(double x, double y) const { return Number(X + Scale * x) + " " + Number(Y + Scale * y); }
  std::string Length(double length) const { return Number(Scale * length); }
};

const Placement AtTheOrigin{1, 0, 0};
const Placement FarOut{1, 1e6, 1e6};
const Placement OnASitePlan{1, 5e5, 4.6e6};
const Placement InASmallUnit{0x1p-10, 0, 0};
const Placement InALargeUnit{0x1p10, 0, 0};

using talu::testing_support::AreaWhere;
using talu::testing_support::LineWhere;
using talu::testing_support::Where;

std::string Row(int number, const std::string& rest) { return std::to_string(number) + " " + rest + "\r\n"; }

struct Outcome {
  std::string Message;
  std::size_t Nodes = 0, Elements = 0;
  double Largest = 0;  // the largest displacement of a node
};

// Reads the geometry alone, completes the text from the entities it made, then reads, meshes and
// solves the whole.
Outcome Solve(const std::string& geometry, const std::function<std::string(const talu::Fem<double>&)>& rest) {
  Outcome outcome;
  talu::Fem<double> shape(0);
  outcome.Message = ReadAndMesh(shape, geometry, false);
  if (!outcome.Message.empty()) return outcome;
  talu::Fem<double> fem(0);
  outcome.Message = talu::testing_support::ReadAndMeshThroughGmsh(fem, geometry + rest(shape));
  if (!outcome.Message.empty()) return outcome;
  if (Analyse(fem, false)) {
    outcome.Message = "analysis failed";
    return outcome;
  }
  outcome.Nodes = fem.Nodes.size();
  outcome.Elements = fem.Elements.size();
  for (const auto& node : fem.Nodes) {
    const auto& u = node->Displacements[1];
    double squares = 0;
    for (double component : u) squares += component * component;
    outcome.Largest = std::max(outcome.Largest, std::sqrt(squares));
  }
  return outcome;
}

// Each model at the origin in metres and at each other placement: the displacements scale with
// the figure, and Gmsh's meshes, which differ a little, give the largest within a thousandth.
void ExpectAlike(const std::function<Outcome(const Placement&)>& model, const std::vector<Placement>& placements) {
  const Outcome reference = model(AtTheOrigin);
  ASSERT_EQ(reference.Message, "");
  ASSERT_GT(reference.Largest, 0);
  for (const Placement& at : placements) {
    SCOPED_TRACE(at.At(0, 0) + " scaled by " + at.Number(at.Scale));
    const Outcome outcome = model(at);
    ASSERT_EQ(outcome.Message, "");
    EXPECT_NEAR(outcome.Largest / at.Scale, reference.Largest, 1e-3 * reference.Largest);
  }
}

const char* const Steel = "MATERIALES\r\n1 YOUNG 2e8 POISSON 0.3\r\n";

// The places on the side x (as the model at the origin has it) of the placed figure.
Where OnSide(const Placement& at, double x) {
  return [=](const std::vector<double>& p) { return std::fabs(p.at(0) - at.X - at.Scale * x) < 1e-6 * at.Scale; };
}

// A plate 10 m wide with a hole of radius 2 mm, held on its left side and pulled on its right. Its
// size is coarse but for the hole, whose cells stay far smaller than the round-off of products of
// coordinates a million out.
Outcome PlateWithASmallHole(const Placement& at) {
  const std::string geometry = "PUNTOS\r\n1 " + at.At(0, 0) + "\r\n2 " + at.At(10, 0) +
                               "\r\nLÍNEAS\r\n1 POLINOMIAL 1 2\r\nÁREAS\r\n1 EXTRUSIÓN 1 0 " + at.Length(10) +
                               "\r\n2 CÍRCULO " + at.At(5, 5) + " " + at.Length(0.002) + "\r\n3 RESTA 1 2\r\n";
  return Solve(geometry, [&](const talu::Fem<double>& shape) {
    return std::string(Steel) + "MALLADO_PUNTOS\r\nTODOS " + at.Length(5) + "\r\nPROPIEDADES\r\n1 1.0\r\nELEMENTOS_ÁREAS\r\n" +
           Row(shape.Areas.at(0)->Number, "TENSIÓN_PLANA TRIÁNGULO_CUADRÁTICO 1 1") +
           "DESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n" + Row(LineWhere(shape, OnSide(at, 0)), "0 0.0 0.0") +
           "CARGAS_GLOBALES_LÍNEAS\r\n" + Row(LineWhere(shape, OnSide(at, 10)), "1 UNIFORME 1000 0.0");
  });
}

// A hollow sphere of radii 1.024 m and 0.512 m, held on its inner face and pressed on its outer one.
Outcome HollowSphere(const Placement& at) {
  const std::string geometry = "VOLÚMENES\r\n1 ESFERA " + at.At(0, 0) + " 0 " + at.Length(1.024) + "\r\n2 ESFERA " +
                               at.At(0, 0) + " 0 " + at.Length(0.512) + "\r\n3 RESTA 1 2\r\n";
  return Solve(geometry, [&](const talu::Fem<double>& shape) {
    const auto onSphere = [&](double radius) {
      return [=](const auto& p) {
        return std::fabs(std::hypot(p.at(0) - at.X, p.at(1) - at.Y, p.at(2)) - at.Scale * radius) < 1e-6 * at.Scale;
      };
    };
    return std::string(Steel) + "MALLADO_PUNTOS\r\nTODOS " + at.Length(0.6) + "\r\nELEMENTOS_VOLÚMENES\r\n" +
           Row(shape.Volumes.at(0)->Number, "SÓLIDO TETRAEDRO_CUADRÁTICO 1") + "DESPLAZAMIENTOS_GLOBALES_ÁREAS\r\n" +
           Row(AreaWhere(shape, onSphere(0.512)), "0 0.0 0.0 0.0") + "CARGAS_LOCALES_ÁREAS\r\n" +
           Row(AreaWhere(shape, onSphere(1.024)), "1 UNIFORME 0.0 0.0 -1000");
  });
}

// A block 10 cm by 10 cm by 2 cm with its four edges across the thickness rounded to 3 mm, held
// on one side and pressed on the other.
Outcome BlockWithFillets(const Placement& at) {
  const std::string geometry = "VOLÚMENES\r\n1 BLOQUE " + at.At(0, 0) + " 0 " + at.Length(0.1) + " " + at.Length(0.1) +
                               " " + at.Length(0.02) + "\r\n2 RADIO_ACUERDO 1 1,3,5,7 " + at.Length(0.003) + "\r\n";
  return Solve(geometry, [&](const talu::Fem<double>& shape) {
    return std::string(Steel) + "MALLADO_PUNTOS\r\nTODOS " + at.Length(0.05) + "\r\nELEMENTOS_VOLÚMENES\r\n" +
           Row(shape.Volumes.at(0)->Number, "SÓLIDO TETRAEDRO_CUADRÁTICO 1") + "DESPLAZAMIENTOS_GLOBALES_ÁREAS\r\n" +
           Row(AreaWhere(shape, OnSide(at, 0)), "0 0.0 0.0 0.0") + "CARGAS_LOCALES_ÁREAS\r\n" +
           Row(AreaWhere(shape, OnSide(at, 0.1)), "1 UNIFORME 0.0 0.0 -1000");
  });
}

TEST_F(PlacementInvariance, GmshPlateWithASmallHoleMeshesAndSolvesAtSiteCoordinates) {
  ExpectAlike(PlateWithASmallHole, {FarOut, OnASitePlan, InASmallUnit});
}

TEST_F(PlacementInvariance, GmshBlockWithFilletsMeshesAndSolvesAtSiteCoordinatesAndInAnyUnit) {
  ExpectAlike(BlockWithFillets, {OnASitePlan, InALargeUnit, InASmallUnit});
}

TEST_F(PlacementInvariance, GmshHollowSphereOfAMillimetreMeshesAndSolvesAsOfAMetre) {
  ExpectAlike(HollowSphere, {InASmallUnit});
}

// A quarter annulus of radii 1 cm and 2 cm in quadratic quadrilaterals, under an inner pressure:
// the same nodes and elements wherever it stands, displacements alike within the seven digits
// that coordinates so far out lose, and the inner face moving out as Lamé's thick cylinder.
TEST_F(PlacementInvariance, MappedQuarterAnnulusMeshesAlikeWhereverItStands) {
  const auto annulus = [](const Placement& at) {
    const std::string text = "PUNTOS\r\n1 " + at.At(0, 0) + "\r\n2 " + at.At(0.01, 0) + "\r\n3 " + at.At(0.02, 0) +
                             "\r\n4 " + at.At(0, 0.02) + "\r\n5 " + at.At(0, 0.01) +
                             "\r\nLÍNEAS\r\n1 POLINOMIAL 2 3\r\n2 ARCO 1 3 4\r\n3 POLINOMIAL 4 5\r\n4 ARCO 1 2 5\r\n"
                             "ÁREAS\r\n1 MAPEADA 1:4\r\nMALLADO_LÍNEAS\r\n1 4\r\n2 8\r\n" +
                             std::string(Steel) +
                             "PROPIEDADES\r\n1 1.0\r\nELEMENTOS_ÁREAS\r\n1 TENSIÓN_PLANA CUADRÁNGULO_CUADRÁTICO 1 1\r\n"
                             "DESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n1 1 LIBRE 0.0\r\n3 1 0.0 LIBRE\r\n"
                             "CARGAS_LOCALES_LÍNEAS\r\n4 1 UNIFORME 0.0 -1000\r\n";
    return Solve(text, [](const talu::Fem<double>&) { return std::string(); });
  };
  const Outcome reference = annulus(AtTheOrigin);
  ASSERT_EQ(reference.Message, "");
  // u(a) = p a (a² (1 - ν) + b² (1 + ν)) / (E (b² - a²)) for plane stress.
  EXPECT_NEAR(reference.Largest, 9.8333e-8, 1e-3 * 9.8333e-8);
  for (const Placement& at : {FarOut, OnASitePlan, InASmallUnit}) {
    SCOPED_TRACE(at.At(0, 0) + " scaled by " + at.Number(at.Scale));
    const Outcome outcome = annulus(at);
    ASSERT_EQ(outcome.Message, "");
    EXPECT_EQ(outcome.Nodes, reference.Nodes);
    EXPECT_EQ(outcome.Elements, reference.Elements);
    EXPECT_NEAR(outcome.Largest / at.Scale, reference.Largest, 1e-6 * reference.Largest);
  }
}

// A 2 x 1 rectangle rounded at its four corners, meshed freely in linear triangles of 1/6: with
// radii of some negligible lengths (the fillet's arc one element beside elements ten thousand
// times longer) it meshes wherever it stands and in any unit, into triangles that cover it with
// the arcs' nodes on them; below the negligible length the fillet itself is refused.
TEST_F(PlacementInvariance, RectangleWithTinyRoundedCornersMeshesOrIsRefusedAlikeWhereverItStands) {
  const auto rounded = [](const Placement& at, double radius) {
    return "ÁREAS\r\n1 RECTÁNGULO " + at.At(0, 0) + " " + at.Length(2) + " " + at.Length(1) +
           "\r\n2 RADIO_ACUERDO 1 1:4 " + at.Length(radius) + "\r\nMALLADO_ÁREAS\r\n2 " + at.Length(1.0 / 6) +
           "\r\n" + std::string(Steel) +
           "PROPIEDADES\r\n1 1.0\r\nELEMENTOS_ÁREAS\r\n2 TENSIÓN_PLANA TRIÁNGULO_LINEAL 1 1\r\n";
  };
  for (const Placement& at : {AtTheOrigin, FarOut, OnASitePlan, InASmallUnit, InALargeUnit}) {
    const std::string where = at.At(0, 0) + " scaled by " + at.Number(at.Scale);
    for (double radius : {5e-6, 1e-5, 2e-5, 3e-5}) {
      SCOPED_TRACE(where + ", radius " + at.Number(radius));
      talu::Fem<double> fem(0);
      ASSERT_EQ(ReadAndMesh(fem, rounded(at, radius)), "");
      // Each corner loses the triangle between its tangent points: r²/2.
      double covered = 0;
      for (const auto& element : fem.Elements) {
        const auto& a = element->Nodes.at(0)->Coordinates;
        const auto& b = element->Nodes.at(1)->Coordinates;
        const auto& c = element->Nodes.at(2)->Coordinates;
        const double twice = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
        EXPECT_GT(twice, 0);
        covered += twice / 2;
      }
      const double scale2 = at.Scale * at.Scale;
      EXPECT_NEAR(covered / scale2, 2 - 2 * radius * radius, 1e-9);
      for (const auto& line : fem.Lines) {
        if (line->Type != talu::LineTypeArc) continue;
        const auto& centre = line->Points.at(1)->Coordinates;
        for (const talu::Node<double>* node : line->Nodes)
          EXPECT_NEAR(std::hypot(node->Coordinates[0] - centre[0], node->Coordinates[1] - centre[1]) / at.Scale,
                      radius, 1e-9);
      }
    }
    // Numbers as messages write them: six significant digits.
    const auto g = [](double value) {
      std::ostringstream text;
      text << value;
      return text.str();
    };
    talu::Fem<double> fem(0);
    EXPECT_EQ(ReadAndMesh(fem, rounded(at, 2e-6)), "Error en datos: Área radio de acuerdo [2] con radio [" +
                                                       g(2e-6 * at.Scale) +
                                                       "] demasiado pequeño para la extensión del modelo [" +
                                                       g(std::sqrt(5.0) * at.Scale) + "]")
        << where;
  }
}

// Each check of places on a model of a few units with a detail of a fraction of a millionth (below
// the negligible length) or of some millionths and more (above it): the verdict at the origin holds
// on a site plan and in units 2^10 times smaller or larger.
TEST_F(PlacementInvariance, ChecksOfPlacesGiveOneVerdictWhereverAndHoweverLargeTheModelIs) {
  using Verdict = std::function<std::string(const Placement&)>;
  const auto points = [](const Placement& at, const std::vector<std::pair<double, double>>& places) {
    std::string text = "PUNTOS\r\n";
    for (std::size_t k = 0; k < places.size(); ++k)
      text += Row(static_cast<int>(k) + 1, at.At(places[k].first, places[k].second));
    return text;
  };
  // The message of the whole reading and its checks, or "": the points, then the rest as placed.
  const auto reading = [&](const std::vector<std::pair<double, double>>& places,
                           const std::function<std::string(const Placement&)>& rest) {
    return [=](const Placement& at) {
      talu::Fem<double> fem(0);
      return ReadAndMesh(fem, points(at, places) + rest(at), false);
    };
  };
  const auto text = [](const std::string& rest) { return [=](const Placement&) { return rest; }; };
  // The model point that a Gmsh point at (x, y) is taken for: its number, or "none".
  const auto gmshPoint = [&](double x, double y) {
    return [=](const Placement& at) {
      talu::Fem<double> fem(0);
      const std::string message = ReadAndMesh(fem, points(at, {{0, 0}, {1, 0}, {0, 1}}), false);
      if (!message.empty()) return message;
      const talu::Point<double>* found = fem.FindPointOfGmshPoint({at.X + at.Scale * x, at.Y + at.Scale * y});
      return found == nullptr ? std::string("none") : std::to_string(found->Number);
    };
  };
  const std::string bars = std::string(Steel) + "PROPIEDADES\r\n1 0.01\r\nELEMENTOS_LÍNEAS\r\n1,2 ARTICULADO 1 1\r\n";
  struct Case {
    const char* what;
    Verdict verdict;
    std::string expected;
  };
  const Case cases[] = {
      {"a three-point line through two points at one place",
       reading({{0, 0}, {1, 0}, {1, 5e-7}, {0, 1}}, text("LÍNEAS\r\n1 POLINOMIAL 1 2 3\r\n")),
       "Error en datos: Línea [1] con puntos coincidentes [2 y 3]"},
      {"a straight line between points at one place",
       reading({{0, 0}, {5e-7, 0}, {1, 1}}, text("LÍNEAS\r\n1 POLINOMIAL 1 2\r\n")),
       "Error en datos: Línea [1] con puntos coincidentes [1 y 2]"},
      {"a spline through consecutive points at one place",
       reading({{0, 0}, {1, 0}, {1 + 5e-7, 0}, {2, 1}}, text("LÍNEAS\r\n1 SPLINE 1 2 3 4\r\n")),
       "Error en datos: Línea [1] con puntos coincidentes [2 y 3]"},
      {"a fillet beside a line bent by a ten-thousandth of its length",
       reading({{0, 0}, {2, 0}, {0, 2}, {1, 2e-4}},
               [](const Placement& at) {
                 return "LÍNEAS\r\n1 POLINOMIAL 2 4 1\r\n2 POLINOMIAL 1 3\r\n9 RADIO_ACUERDO 1 " + at.Length(0.5) + "\r\n";
               }),
       "Error en datos: Línea radio de acuerdo [9] con punto [1] con alguna línea no recta [1]"},
      {"bars side by side a millionth apart, three negligible lengths",
       reading({{0, 0}, {2, 0}, {1, 1e-6}, {3, 1e-6}}, text("LÍNEAS\r\n1 POLINOMIAL 1 2\r\n2 POLINOMIAL 3 4\r\n" + bars)),
       "Error en datos: Líneas superpuestas [1 y 2]"},
      {"a point a millionth off a bar 4 long, for the results along it",
       [&](const Placement& at) {
         talu::Fem<double> fem(0);
         const std::string message =
             ReadAndMesh(fem, points(at, {{0, 0}, {4, 0}, {1, 1e-6}}) + "LÍNEAS\r\n1 POLINOMIAL 1 2\r\n", false);
         if (!message.empty()) return message;
         const talu::Line<double>& line = *fem.Lines.at(0);
         const auto& p = fem.Points.at(2)->Coordinates;
         const talu::PlaneBox<double> box = talu::LocateSearchBox(fem, line);
         const bool boxed = box[0] <= p[0] && p[0] <= box[2] && box[1] <= p[1] && p[1] <= box[3];
         double t = 0;
         return std::string(boxed && talu::LocatePointOnLine(fem, *fem.Points.at(2), line, t) ? "on" : "off");
       },
       "on"},
      {"a Gmsh point half a millionth from a model point", gmshPoint(1, 5e-7), "2"},
      {"a Gmsh point some hundred-thousandths from a model point", gmshPoint(1, 5e-5), "none"},
  };
  for (const Case& c : cases)
    for (const Placement& at : {AtTheOrigin, OnASitePlan, InASmallUnit, InALargeUnit})
      EXPECT_EQ(c.verdict(at), c.expected) << c.what << " at " << at.At(0, 0) << " scaled by " << at.Number(at.Scale);
}

}  // namespace
