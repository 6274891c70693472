// The check of a finished plane mesh: every element's boundary, corners and side nodes in turn,
// must turn counter-clockwise about the element's centre.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../model/TestFemMeshModel.h"
#include "base/Error.h"
#include "elements/Element.h"
#include "model/Fem.h"

using namespace talu;
using testing_support::ProgressText;
using testing_support::RecordedProgress;
using testing_support::RecordedTexts;
using testing_support::RecordProgress;

namespace {

const std::string kRefused = "Error en datos: Elemento con demasiada distorsión en área [1]";

// Area 1, the rectangle [0, 2] x [0, 1] in one element of the shape, in plane stress; rectangle
// asks for the rectangle area, whose elements share one element's matrices, instead of the mapped
// area of four lines.
std::string PlateText(const std::string& shape, bool rectangle = false) {
  const std::string geometry = rectangle ? "ÁREAS\r\n  1   RECTÁNGULO  0 0 2 1\r\n"
                                         : "PUNTOS\r\n1 0 0\r\n2 2 0\r\n3 2 1\r\n4 0 1\r\n"
                                           "LÍNEAS\r\n1 POLINOMIAL 1 2\r\n2 POLINOMIAL 2 3\r\n"
                                           "3 POLINOMIAL 3 4\r\n4 POLINOMIAL 4 1\r\n"
                                           "ÁREAS\r\n  1   MAPEADA 1:4\r\n";
  return geometry +
         "MALLADO_LÍNEAS\r\n  1:4 1\r\n"
         "MATERIALES\r\n  1   YOUNG 2e8  POISSON 0.3\r\n"
         "PROPIEDADES\r\n  1   0.1\r\n"
         "ELEMENTOS_ÁREAS\r\n  1   TENSIÓN_PLANA  " +
         shape + "  1  1\r\n";
}

class MeshCheck : public testing::Test {
 protected:
  std::unique_ptr<Fem<double>> model = std::make_unique<Fem<double>>(0);

  void SetUp() override { RecordedProgress().clear(); }

  // Reads and meshes the text in a new model and hands its first element to change, before the
  // check runs.
  Element<double>& Meshed(const std::string& text) {
    model = std::make_unique<Fem<double>>(0);
    model->ReadData(text);
    model->GenerateMesh(nullptr);
    return *model->Elements.at(0);
  }

  // The message of the check, "" when the mesh passes.
  std::string Checked() {
    try {
      model->CheckMesh(nullptr);
    } catch (const Error<std::string>& error) {
      return error.message;
    }
    return "";
  }
};

// The bottom side node of a quadratic quadrilateral pulled up towards the right corner: its
// boundary folds there (the Jacobian is negative at that corner), yet the Jacobian is positive at
// every point where the stiffness and the volume are integrated, so nothing else refuses it.
TEST_F(MeshCheck, AFoldWithAPositiveJacobianAtTheIntegrationPointsStopsTheMeshPhase) {
  Element<double>& element = Meshed(PlateText("CUADRÁNGULO_CUADRÁTICO"));
  element.Nodes.at(4)->Coordinates = {1.55, 0.5};
  EXPECT_NO_THROW(element.ComputeStiffness(0));
  EXPECT_NO_THROW(element.ComputeVolumeMass());

  try {
    model->Mesh(RecordProgress);
    FAIL() << "the folded element was meshed";
  } catch (const Error<std::string>& error) {
    EXPECT_EQ(error.code, ErrorCodeData);
    EXPECT_EQ(error.message, kRefused);
    EXPECT_EQ(error.element, &element);
  }
  EXPECT_EQ(model->ErrorElement, &element);
  // The check ends the phase: no closing text, no numbering.
  EXPECT_EQ(RecordedProgress(), (std::vector<ProgressText>{{"Chequeando mallado", 1, false}}));
  EXPECT_EQ(model->DofCount, 0);
}

TEST_F(MeshCheck, ASoundMeshPassesWithBothTexts) {
  model->ReadData(PlateText("CUADRÁNGULO_CÚBICO"));
  model->Mesh(RecordProgress);
  EXPECT_EQ(model->ErrorElement, nullptr);
  const std::vector<std::string> texts = RecordedTexts();
  const auto checking = std::find(texts.begin(), texts.end(), "Chequeando mallado");
  ASSERT_NE(checking, texts.end());
  ASSERT_NE(checking + 1, texts.end());
  EXPECT_EQ(*(checking + 1), "Chequeado mallado");
  EXPECT_EQ(RecordedProgress()[static_cast<std::size_t>(checking - texts.begin()) + 1],
            (ProgressText{"Chequeado mallado", 0, false}));
}

// Each case moves nodes of the first element of a sound one-element (two for triangles) mesh.
struct Change {
  const char* what;
  std::string text;
  std::function<void(Element<double>&)> change;
  bool refused;
};

// Node k's coordinates.
std::vector<double>& At(Element<double>& element, std::size_t k) { return element.Nodes.at(k)->Coordinates; }

// The point t of the way from node a's to node b's position (t beyond 1 lies past b).
std::vector<double> Along(Element<double>& element, std::size_t a, std::size_t b, double t) {
  const auto& p = At(element, a);
  const auto& q = At(element, b);
  return {p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1])};
}

TEST_F(MeshCheck, EveryStepAlongTheBoundaryMustTurnCounterClockwise) {
  const auto mirror = [](Element<double>& element) {
    for (Node<double>* node : element.Nodes) node->Coordinates[1] = -node->Coordinates[1];
  };
  const std::vector<Change> cases{
      {"a sound element", PlateText("CUADRÁNGULO_LINEAL"), [](Element<double>&) {}, false},
      {"corners clockwise", PlateText("CUADRÁNGULO_LINEAL"), mirror, true},
      {"side nodes clockwise too", PlateText("CUADRÁNGULO_CUADRÁTICO"), mirror, true},
      // The corners alone would pass; the side node of 0-1 lies past corner 1 on the side's line.
      {"a side node past its corner", PlateText("TRIÁNGULO_CUADRÁTICO"),
       [](Element<double>& e) { At(e, 3) = Along(e, 0, 1, 1.25); }, true},
      {"a side node off the middle, still between its corners", PlateText("TRIÁNGULO_CUADRÁTICO"),
       [](Element<double>& e) { At(e, 3) = Along(e, 0, 1, 0.8); }, false},
      // The first node of side 0-1 moved past the second one.
      {"cubic side nodes out of turn", PlateText("CUADRÁNGULO_CÚBICO"),
       [](Element<double>& e) { At(e, 4) = Along(e, 0, 1, 0.8); }, true},
      {"a cubic triangle's second side node past its corner", PlateText("TRIÁNGULO_CÚBICO"),
       [](Element<double>& e) { At(e, 7) = Along(e, 2, 1, -0.2); }, true},
      // Elements of the rectangle share one element's matrices: the area is not checked.
      {"a fold in a rectangle", PlateText("CUADRÁNGULO_CUADRÁTICO", true),
       [](Element<double>& e) { At(e, 4) = {1.55, 0.5}; }, false},
  };
  for (const Change& c : cases) {
    c.change(Meshed(c.text));
    EXPECT_EQ(Checked(), c.refused ? kRefused : "") << c.what;
  }
}

}  // namespace
