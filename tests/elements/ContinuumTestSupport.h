// The eleven continuum shapes and points on them, shared by the shape-function and element tests.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "ElementTestSupport.h"
#include "elements/ElementFactory.h"
#include "elements/ElementFiniteElasticityAxisymmetric.h"
#include "elements/ElementFiniteElasticityPlanestrain.h"
#include "elements/ElementFiniteElasticityPlanestress.h"
#include "elements/ElementFiniteElasticitySolid.h"
#include "elements/ElementFiniteField.h"
#include "elements/ShapeFunctions.h"
#include "base/Error.h"

namespace talu::testing {

struct Shape {
  const char* name;
  int dimension;
  int nodes;
  bool simplex;
  int degree;
};

inline const std::vector<Shape>& AllShapes() {
  static const std::vector<Shape> shapes = {
      {"triangle 3", 2, 3, true, 1},       {"quadrilateral 4", 2, 4, false, 1}, {"triangle 6", 2, 6, true, 2},
      {"quadrilateral 8", 2, 8, false, 2}, {"triangle 10", 2, 10, true, 3},     {"quadrilateral 12", 2, 12, false, 3},
      {"tetrahedron 4", 3, 4, true, 1},    {"tetrahedron 10", 3, 10, true, 2},  {"hexahedron 8", 3, 8, false, 1},
      {"hexahedron 20", 3, 20, false, 2},  {"hexahedron 32", 3, 32, false, 3},
  };
  return shapes;
}

// Natural coordinates of node k of the shape.
inline std::vector<double> ReferenceNode(const Shape& shape, int k) {
  std::vector<double> x(static_cast<std::size_t>(shape.dimension));
  for (int c = 0; c < shape.dimension; ++c)
    x[static_cast<std::size_t>(c)] = GetReferenceNodeCoordinate(shape.dimension, shape.nodes, k, c);
  return x;
}

// A point strictly inside the reference shape.
inline std::vector<double> RandomInside(const Shape& shape, std::mt19937& random) {
  std::uniform_real_distribution<double> unit(0.02, 0.98);
  std::vector<double> x(static_cast<std::size_t>(shape.dimension));
  if (!shape.simplex) {
    for (double& v : x) v = 2 * unit(random) - 1;
    return x;
  }
  double left = 1;
  for (double& v : x) {
    v = left * unit(random) * 0.9;
    left -= v;
  }
  std::shuffle(x.begin(), x.end(), random);
  return x;
}

inline void Evaluate(const Shape& shape, const std::vector<double>& x, std::vector<double>& N,
                     DenseMatrix<double>& dN) {
  N.assign(static_cast<std::size_t>(shape.nodes), 0);
  ResizeMatrix(dN, shape.dimension, shape.nodes);
  if (shape.dimension == 2) {
    ComputeShapeFunctionsArea(x[0], x[1], N);
    ComputeShapeDerivativesArea(x[0], x[1], dN);
  } else {
    ComputeShapeFunctionsVolume(x[0], x[1], x[2], N);
    ComputeShapeDerivativesVolume(x[0], x[1], x[2], dN);
  }
}

// The message of the data error the action raises, or "no error".
inline std::string DataErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Error<std::string>& error) {
    return error.code == ErrorCodeData ? error.message : "code " + std::to_string(error.code);
  }
  return "no error";
}

// A continuum element of the kind and shape, made by the area or volume factory.
inline std::unique_ptr<ElementFinite<double>> MakeContinuum(int kind, const Shape& shape, int states,
                                                            Element<double>* source = nullptr) {
  auto element = shape.dimension == 2 ? MakeAreaElement<double>(kind, shape.nodes, states, source)
                                      : MakeVolumeElement<double>(kind, shape.nodes, states, source);
  if (element == nullptr) throw std::invalid_argument(std::string("no element of this kind in a ") + shape.name);
  return element;
}

// Nodes at the images of the reference nodes under map, made in the world and given to the element.
template <class Map>
std::vector<Node<double>*> PlaceOnMap(ElementWorld& world, ElementFinite<double>& element, int kind, const Shape& shape,
                                      Map&& map, std::vector<double> properties = {}) {
  std::vector<Node<double>*> nodes;
  for (int k = 0; k < shape.nodes; ++k)
    nodes.push_back(world.AddNode(map(ReferenceNode(shape, k)), element.DofsPerNode, element.StateCount, properties));
  world.Place(element, kind, nodes);
  return nodes;
}

// Nodes at the given places.
inline std::vector<Node<double>*> PlaceAt(ElementWorld& world, ElementFinite<double>& element, int kind,
                                          const std::vector<std::vector<double>>& places,
                                          std::vector<double> properties = {}) {
  std::vector<Node<double>*> nodes;
  for (const auto& place : places)
    nodes.push_back(world.AddNode(place, element.DofsPerNode, element.StateCount, properties));
  world.Place(element, kind, nodes);
  return nodes;
}

}  // namespace talu::testing
