#include "results/ResultsAtPoint.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "elements/ElementFinite.h"
#include "elements/SmallMatrices.h"
#include "geometry/Node.h"
#include "model/Fem.h"

namespace talu {

namespace {

// Node matching ignores the search tolerance.
constexpr double NodeMatchTolerance = 1e-6;
// The fixed edge matrix overshoots on distorted shapes; a tenth of its step keeps the iteration
// contracting.
constexpr double Relaxation = 10;
constexpr int IterationLimit = 1000;
constexpr double DriftBound = 100;
constexpr double ResidualBound = 1e-8;

std::size_t Index(int i) { return static_cast<std::size_t>(i); }

template <class T>
std::size_t ModelDimension(const Fem<T>& fem) {
  return fem.GetDimension() == 3 ? 3 : 2;
}

template <class T>
std::size_t CornerCount(const ElementFinite<T>& element) {
  if (element.Dimension == 3) return element.IsSimplex() ? 4 : 8;
  return element.IsSimplex() ? 3 : 4;
}

// Whether the natural point lies inside the reference shape with its boundary moved out by margin
// (in by a negative margin), over the first count coordinates.
template <class T>
bool IsInsideReference(bool simplex, std::size_t count, const std::array<T, 3>& natural, T margin) {
  const T low = simplex ? -margin : -1 - margin, high = 1 + margin;
  T sum = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (!(natural[i] > low && natural[i] < high)) return false;
    sum += natural[i];
  }
  return !simplex || sum < 1 + margin;
}

// G := the inverse of the matrix whose columns are x(to[c]) - x(from), one row per coordinate.
template <class T>
void InvertEdges(const ElementFinite<T>& element, int from, const std::array<int, 3>& to, std::size_t dimension,
                 DenseMatrix<T>& G) {
  DenseMatrix<T> edges(dimension, std::vector<T>(dimension));
  const auto& origin = element.NodeAt(Index(from)).Coordinates;
  for (std::size_t c = 0; c < dimension; ++c) {
    const auto& end = element.NodeAt(Index(to[c])).Coordinates;
    for (std::size_t r = 0; r < dimension; ++r) edges[r][c] = end.at(r) - origin.at(r);
  }
  InvertMatrix(G, edges);
}

template <class T>
const Node<T>* NodeAtTarget(const Fem<T>& fem, const std::vector<T>& target) {
  for (const auto& node : fem.Nodes) {
    if (!node->Active) continue;
    bool matches = true;
    for (std::size_t i = 0; i < target.size() && matches; ++i)
      matches = std::fabs(node->Coordinates.at(i) - target[i]) < NodeMatchTolerance;
    if (matches) return node.get();
  }
  return nullptr;
}

// a += b over the entries both have.
template <class T>
void AddInto(std::vector<T>& a, const std::vector<T>& b) {
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) a[i] += b[i];
}

template <class T>
void DivideBy(std::vector<T>& a, T divisor) {
  for (T& v : a) v /= divisor;
}

// The average over the continuum elements that contain the target, into found (its node left as
// it is); the strains, stresses, equivalent and error only when asked. False, found untouched,
// when no element contains it.
template <class T>
bool SearchElements(const Fem<T>& fem, const std::vector<T>& target, int state, T tol, bool withStresses,
                    PointResults<T>& found) {
  const std::size_t dimension = ModelDimension(fem);
  PointResults<T> sum;
  std::vector<T> displacements, u, strain, stress;
  int count = 0;
  for (const auto& owned : fem.Elements) {
    if (!owned->Active || !IsContinuum(owned->Kind)) continue;
    auto* element = dynamic_cast<ElementFinite<T>*>(owned.get());
    if (element == nullptr) continue;
    std::array<T, 3> natural{};
    if (!LocatePointInElement(fem, *element, target, natural[0], natural[1], natural[2], tol)) continue;
    displacements.assign(Index(element->DofsPerNode), T(0));
    element->InterpolateDisplacements(state, natural[0], natural[1], natural[2], displacements);
    if (withStresses) {
      for (const Node<T>* node : element->Nodes) sum.Error = std::max(sum.Error, node->ErrorEstimate.at(Index(state)));
      u.assign(element->Nodes.size() * Index(element->DofsPerNode), T(0));
      element->GatherDisplacements(state, u);
      ComputeStrainStressAt(*element, state, natural[0], natural[1], natural[2], u, strain, stress);
    }
    if (count == 0) {
      sum.Displacements = displacements;
      sum.Strains = strain;
      sum.Stresses = stress;
    } else {
      AddInto(sum.Displacements, displacements);
      AddInto(sum.Strains, strain);
      AddInto(sum.Stresses, stress);
    }
    // The equivalent of the summed stresses, which the division below turns into that of their mean.
    if (withStresses) sum.Equivalent = element->ComputeEquivalent(sum.Stresses);
    ++count;
    if ((dimension == 2 && count == 2) || IsInsideReference(element->IsSimplex(), dimension, natural, -tol)) break;
  }
  if (count == 0) return false;
  if (count > 1) {
    const T n = static_cast<T>(count);
    DivideBy(sum.Displacements, n);
    DivideBy(sum.Strains, n);
    DivideBy(sum.Stresses, n);
    sum.Equivalent /= n;
  }
  found.Displacements = std::move(sum.Displacements);
  found.Strains = std::move(sum.Strains);
  found.Stresses = std::move(sum.Stresses);
  found.Equivalent = sum.Equivalent;
  found.Error = sum.Error;
  return true;
}

}  // namespace

template <class T>
bool EvaluateResultsAtPoint(const Fem<T>& fem, const std::vector<T>& target, int state, PointResults<T>& results,
                            T tol) {
  results.Node = nullptr;
  if (const Node<T>* node = NodeAtTarget(fem, target)) {
    results.Node = node;
    results.Displacements = node->Displacements.at(Index(state));
    results.Strains = node->Strains.at(Index(state));
    results.Stresses = node->Stresses.at(Index(state));
    results.Equivalent = node->EquivalentStress.at(Index(state));
    results.Error = node->ErrorEstimate.at(Index(state));
    return true;
  }
  return SearchElements(fem, target, state, tol, true, results);
}

template <class T>
bool FindNodeAtCoordinates(const Fem<T>& fem, const std::vector<T>& target, int state, const Node<T>*& node,
                           std::vector<T>& displacements, T tol) {
  node = NodeAtTarget(fem, target);
  if (node != nullptr) {
    displacements = node->Displacements.at(Index(state));
    return true;
  }
  PointResults<T> found;
  if (!SearchElements(fem, target, state, tol, false, found)) return false;
  displacements = std::move(found.Displacements);
  return true;
}

template <class T>
bool LocatePointInElement(const Fem<T>& fem, const ElementFinite<T>& element, const std::vector<T>& target, T& xi,
                          T& eta, T& zeta, T tol) {
  const std::size_t dimension = ModelDimension(fem);
  // An element of another dimension than the model's has no edge matrix of the model's order.
  if (Index(element.Dimension) != dimension || target.size() < dimension) return false;
  if (!IsPointInElementBounds(fem, element, target, tol)) return false;
  const bool solid = dimension == 3, simplex = element.IsSimplex();
  DenseMatrix<T> G;
  if (!solid)
    InvertEdges(element, 0, {1, 2, 0}, dimension, G);
  else
    InvertEdges(element, 0, simplex ? std::array<int, 3>{1, 2, 3} : std::array<int, 3>{1, 3, 4}, dimension, G);

  std::array<T, 3> natural{};
  const auto finish = [&](bool contains) {
    xi = natural[0];
    eta = natural[1];
    zeta = natural[2];
    return contains;
  };
  std::vector<T> x(dimension), r(dimension), step;
  bool retried = false;
  for (int iteration = 0;; ++iteration) {
    element.ComputePosition(natural[0], natural[1], natural[2], x);
    for (std::size_t i = 0; i < dimension; ++i) r[i] = target[i] - x[i];
    MultiplyMatrixVector(step, G, r);
    for (std::size_t i = 0; i < dimension; ++i) natural[i] += step[i] / Relaxation;
    if (iteration > IterationLimit) return finish(false);
    const bool drifted = std::any_of(natural.begin(), natural.begin() + static_cast<std::ptrdiff_t>(dimension),
                                     [](T c) { return c < -DriftBound || c > DriftBound; });
    if (drifted) {
      // One retry in the plane from the edges at node 1, which suit shapes that node 0's do not.
      if (solid || retried || element.Nodes.size() < 4) return finish(false);
      InvertEdges(element, 1, {2, 3, 0}, dimension, G);
      natural[0] = natural[1] = 0;
      retried = true;
    }
    if (Norm(r) <= ResidualBound) break;
  }
  return finish(IsInsideReference(simplex, dimension, natural, tol));
}

template <class T>
bool IsPointInElementBounds(const Fem<T>& fem, const ElementFinite<T>& element, const std::vector<T>& target, T tol) {
  const std::size_t corners = CornerCount(element);
  if (ModelDimension(fem) == 3) {
    for (std::size_t c = 0; c < 3; ++c) {
      T low = element.NodeAt(0).Coordinates.at(c), high = low;
      for (std::size_t k = 1; k < corners; ++k) {
        const T v = element.NodeAt(k).Coordinates.at(c);
        low = std::min(low, v);
        high = std::max(high, v);
      }
      if (!(target.at(c) >= low && target.at(c) <= high)) return false;
    }
    return true;
  }
  const auto towards = [&](std::size_t k) {
    const auto& corner = element.NodeAt(k % corners).Coordinates;
    std::vector<T> v{corner.at(0) - target.at(0), corner.at(1) - target.at(1)};
    DivideByNorm(v);
    return v;
  };
  for (std::size_t i = 0; i < corners; ++i) {
    const std::vector<T> u = towards(i), w = towards(i + 1);
    if (u[0] * w[1] - u[1] * w[0] < -tol) return false;
  }
  return true;
}

template bool EvaluateResultsAtPoint(const Fem<double>&, const std::vector<double>&, int, PointResults<double>&,
                                     double);
template bool FindNodeAtCoordinates(const Fem<double>&, const std::vector<double>&, int, const Node<double>*&,
                                    std::vector<double>&, double);
template bool LocatePointInElement(const Fem<double>&, const ElementFinite<double>&, const std::vector<double>&,
                                   double&, double&, double&, double);
template bool IsPointInElementBounds(const Fem<double>&, const ElementFinite<double>&, const std::vector<double>&,
                                     double);

}  // namespace talu
