// The stiffness of one continuum element of every shape, on a distorted element with curved
// sides, with the automatic integration order. Counters: the integration points, the element's
// degrees of freedom, and the time per multiply-add of the work measure n_points x (dofs)^2
// (dofs = 3n for the solids, 2n for the plane shapes).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "elements/ElementFiniteElasticityPlanestress.h"
#include "elements/ElementFiniteElasticitySolid.h"
#include "elements/Material.h"
#include "elements/ShapeFunctions.h"
#include "geometry/Node.h"

using namespace talu;

namespace {

struct ElementOnNodes {
  Material<double> material;
  std::vector<std::unique_ptr<Node<double>>> nodes;
  std::unique_ptr<ElementFinite<double>> element;
};

// The reference nodes moved by a smooth map whose quadratic terms curve the sides.
std::unique_ptr<ElementOnNodes> MakeElement(int dimension, int nodeCount) {
  auto made = std::make_unique<ElementOnNodes>();
  made->material.Young = 2.1e11;
  made->material.Poisson = 0.3;
  if (dimension == 2)
    made->element = std::make_unique<ElementFiniteElasticityPlanestress<double>>(nodeCount, 2, 2, 3, 1, 1, nullptr);
  else
    made->element = std::make_unique<ElementFiniteElasticitySolid<double>>(nodeCount, 3, 3, 6, 1, 0, nullptr);
  ElementFinite<double>& element = *made->element;
  for (int k = 0; k < nodeCount; ++k) {
    std::vector<double> p(3);
    for (int c = 0; c < dimension; ++c)
      p[static_cast<std::size_t>(c)] = GetReferenceNodeCoordinate(dimension, nodeCount, k, c);
    auto node =
        std::make_unique<Node<double>>(dimension, element.DofsPerNode, element.DofsPerNode, 1, dimension == 2 ? 1 : 0);
    node->Coordinates = {0.9 * p[0] + 0.2 * p[1] + 0.08 * p[0] * p[1], 0.1 * p[0] + 0.85 * p[1] - 0.06 * p[0] * p[0],
                         0.12 * p[0] + 0.95 * p[2] + 0.05 * p[1] * p[1]};
    node->Coordinates.resize(static_cast<std::size_t>(dimension));
    if (dimension == 2) node->Properties = {0.01};
    element.Nodes[static_cast<std::size_t>(k)] = node.get();
    made->nodes.push_back(std::move(node));
  }
  element.Kind = dimension == 2 ? ElementKindPlaneStress : ElementKindSolid;
  element.Material = &made->material;
  element.UpdateFromNodes(false);
  return made;
}

int IntegrationPoints(const ElementFinite<double>& element) {
  static const std::vector<int> triangle = {1, 4, 7, 13, 19, 27, 37, 48, 61, 73};
  static const std::vector<int> tetrahedron = {1, 4, 5, 10, 11, 14, 15, 24, 31, 45};
  const int order = element.ChooseIntegrationOrder(0);
  if (element.IsSimplex())
    return (element.Dimension == 3 ? tetrahedron : triangle).at(static_cast<std::size_t>(order - 1));
  int points = 1;
  for (int d = 0; d < element.Dimension; ++d) points *= order;
  return points;
}

void Stiffness(benchmark::State& state) {
  const int dimension = static_cast<int>(state.range(0));
  const int nodeCount = static_cast<int>(state.range(1));
  auto made = MakeElement(dimension, nodeCount);
  ElementFinite<double>& element = *made->element;
  for (auto _ : state) {
    element.ComputeStiffness(0);
    benchmark::DoNotOptimize(element.Stiffness.data());
  }
  const double dofs = nodeCount * element.DofsPerNode;
  const double points = IntegrationPoints(element);
  state.counters["points"] = points;
  state.counters["dofs"] = dofs;
  // Seconds per multiply-add of the measure, shown by the library as time per unit.
  state.counters["per_madd"] = benchmark::Counter(
      points * dofs * dofs, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(Stiffness)
    ->ArgNames({"dim", "nodes"})
    ->Args({2, 3})
    ->Args({2, 4})
    ->Args({2, 6})
    ->Args({2, 8})
    ->Args({2, 10})
    ->Args({2, 12})
    ->Args({3, 4})
    ->Args({3, 10})
    ->Args({3, 8})
    ->Args({3, 20})
    ->Args({3, 32});
