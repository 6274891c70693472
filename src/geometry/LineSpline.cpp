#include "geometry/LineSpline.h"

#include <cmath>

namespace talu {

namespace {

constexpr double HalfPi = 1.5707963267948966;

}  // namespace

template <class T>
void LineSpline<T>::PrepareGeometry(T negligible) {
  const auto& points = this->Points;
  if (points.at(0) == points.at(1)) return;  // a degenerate curve of the Gmsh import, removed by it
  const std::size_t n = points.size();
  const std::size_t dimension = points[0]->Coordinates.size();
  Coordinates.assign(n, std::vector<T>(dimension, 0));
  QuadraticCoefficients.assign(n, std::vector<T>(dimension, 0));
  ChordSums.assign(n, 0);
  ChordLengths.assign(n, 0);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t k = 0; k < dimension; ++k) Coordinates[i][k] = points[i]->Coordinates.at(k);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    ChordLengths[i] = Line<T>::StraightDistance(Coordinates[i + 1], Coordinates[i]);
    // Two points at one place leave the chord parameter without a segment between them.
    if (points[i] == points[i + 1] || PointsCoincide(Coordinates[i], Coordinates[i + 1], negligible))
      this->ThrowCoincidentPoints(i, i + 1);
    ChordSums[i + 1] = ChordSums[i] + ChordLengths[i];
  }
  ChordLengths[n - 1] = 1;
  if (n < 3) return;
  const auto& h = ChordLengths;
  const auto& P = Coordinates;
  auto& C = QuadraticCoefficients;
  std::vector<T> R(n), D(n);
  for (std::size_t k = 0; k < dimension; ++k) {
    // Tridiagonal system of the interior coefficients, solved without pivoting.
    for (std::size_t j = 1; j + 1 < n; ++j) {
      R[j] = ((P[j + 1][k] - P[j][k]) * (h[j - 1] / h[j]) - (P[j][k] - P[j - 1][k])) * 3;
      D[j] = h[j - 1] * 4 / h[j];
    }
    for (std::size_t j = 2; j + 1 < n; ++j) {
      R[j] = R[j] - R[j - 1] / D[j - 1];
      D[j] = D[j] - (h[j - 1] / h[j]) / D[j - 1];
    }
    C[n - 1][k] = 0;
    for (std::size_t j = n - 2; j >= 1; --j) C[j][k] = (R[j] - C[j + 1][k] * (h[j] / h[j + 1])) / D[j];
    C[0][k] = 0;
  }
}

template <class T>
std::size_t LineSpline<T>::FindSegment(T s) const {
  std::size_t i = 1;
  while (s > ChordSums.at(i)) ++i;
  return i - 1;
}

template <class T>
void LineSpline<T>::Coefficients(std::size_t j, std::size_t k, T& a, T& b, T& c, T& d) const {
  const auto& P = Coordinates;
  const auto& C = QuadraticCoefficients;
  const T r = ChordLengths.at(j) / ChordLengths.at(j + 1);
  a = P.at(j).at(k);
  c = C.at(j).at(k);
  b = (P.at(j + 1).at(k) - a) - (r * C.at(j + 1).at(k) + 2 * c) / 3;
  d = (r * C[j + 1][k] - c) / 3;
}

template <class T>
void LineSpline<T>::ComputePosition(T x, std::vector<T>& out) const {
  const auto& points = this->Points;
  if (this->TakeEndPoint(x, out)) return;
  const T s = (x + 1) * ChordSums.at(points.size() - 1) * 0.5;
  const std::size_t j = FindSegment(s);
  if (ChordSums[j + 1] - ChordSums[j] < 1e-9) {
    out = points[0]->Coordinates;
    return;
  }
  const T t = (s - ChordSums[j]) / (ChordSums[j + 1] - ChordSums[j]);
  const std::size_t dimension = points[0]->Coordinates.size();
  out.resize(dimension);
  for (std::size_t k = 0; k < dimension; ++k) {
    T a, b, c, d;
    Coefficients(j, k, a, b, c, d);
    out[k] = ((d * t + c) * t + b) * t + a;
  }
}

template <class T>
T LineSpline<T>::ComputeTangentAngle(T x) const {
  if (ChordLengths.at(0) < 1e-9) return 0;
  const T s = (x + 1) * ChordSums.at(this->Points.size() - 1) * 0.5;
  const std::size_t j = FindSegment(s);
  const T t = (s - ChordSums[j]) / (ChordSums[j + 1] - ChordSums[j]);
  if (this->Points.at(0)->Coordinates.size() == 3) return 0;
  T derivative[2];
  for (std::size_t k = 0; k < 2; ++k) {
    T a, b, c, d;
    Coefficients(j, k, a, b, c, d);
    derivative[k] = b + 2 * c * t + 3 * d * t * t;
  }
  return std::atan2(derivative[1], derivative[0]) + (this->NormalLeft ? HalfPi : -HalfPi);
}

template <class T>
void LineSpline<T>::MeshNodes(NodeOwnerList<T>& nodes, int dofs, int results, int states, int properties, int order) {
  auto& points = this->Points;
  points.at(0)->MeshNode(nodes, dofs, results, states, properties);
  points.back()->MeshNode(nodes, dofs, results, states, properties);

  if (this->Divisions != Line<T>::UnsetNumber) {
    this->PlaceNodesByDivisions(order, this->Naturals);
  } else {
    std::vector<Point<T>*> needed;
    for (Point<T>* point : points)
      if (!point->Construction) needed.push_back(point);
    this->CheckSizes(needed);
    const auto& first = *points.front();
    const auto& last = *points.back();
    const auto& required = this->RequiredPositions;
    std::vector<T> keys{-1, 1};
    std::vector<T> sizes;
    if (required.empty()) {
      const T half = ComputeLength(1) / 2;
      sizes = {first.Size / half, last.Size / half};
    } else {
      // Along the chord here, not along the curve.
      const T half = Line<T>::StraightDistance(first.Coordinates, last.Coordinates) / 2;
      const T start = first.Size / half;
      const T end = last.Size / half;
      keys = required;
      for (std::size_t k = 0; k < keys.size(); ++k)
        sizes.push_back(k == 0 ? start : k + 1 == keys.size() ? end : start + (end - start) * (keys[k] + 1) / 2);
    }
    this->PlaceNodesBySizes(keys, sizes, order, this->Naturals);
  }

  if (this->Nodes.empty()) {
    this->StartNodeList(*points.back());
    const T length = ComputeLength(1);
    std::vector<T> position;
    for (std::size_t j = 1; j + 1 < this->Nodes.size(); ++j) {
      const T xi = this->Naturals[j];
      ComputePosition(xi, position);
      Node<T>* node = this->MakeNode(nodes, dofs, results, states, properties, xi, position);
      this->Nodes[j] = node;
      // An inner point without a node of its own takes the new node lying on it.
      for (std::size_t k = 1; k + 1 < points.size(); ++k)
        if (points[k]->Node == nullptr &&
            Line<T>::StraightDistance(points[k]->Coordinates, node->Coordinates) / length < 0.001)
          points[k]->Node = node;
    }
    this->BuildElementNodes(order);
  }
  if (!this->WriteSingleSetProperties()) this->InterpolateVertexProperties(order);
}

template class LineSpline<double>;

}  // namespace talu
