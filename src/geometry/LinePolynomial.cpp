#include "geometry/LinePolynomial.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "base/Error.h"
#include "base/MatrixHelpers.h"

namespace talu {

namespace {

constexpr double Epsilon = 2.220446049250313e-16;
constexpr double HalfPi = 1.5707963267948966;

[[noreturn]] void ThrowUnknownNodeCount() {
  throw Error<std::string>(ErrorCodeData, "Error en datos: Función de forma con número de nodos desconocido");
}

}  // namespace

template <class T>
void ComputeShapeFunctionsLine(T x, std::vector<T>& N) {
  switch (N.size()) {
    case 2:
      N[0] = (1 - x) * 0.5;
      N[1] = (1 + x) * 0.5;
      return;
    case 3:
      N[0] = (1 - x) * (-0.5 * x);
      N[1] = (1 + x) * (0.5 * x);
      N[2] = 1 - x * x;
      return;
    case 4: {
      const T a = (1 + x * x) * 9 - 10;
      const T g = 1 - x * x;
      N[0] = (1 - x) * 0.0625 * a;
      N[1] = (1 + x) * 0.0625 * a;
      N[2] = (1 - 3 * x) * 0.5625 * g;
      N[3] = (1 + 3 * x) * 0.5625 * g;
      return;
    }
    default:
      ThrowUnknownNodeCount();
  }
}

template <class T>
void ComputeShapeDerivativesLine(T x, std::vector<std::vector<T>>& dN) {
  auto& row = dN.at(0);
  switch (row.size()) {
    case 2:
      row[0] = -0.5;
      row[1] = 0.5;
      return;
    case 3:
      row[0] = x - 0.5;
      row[1] = x + 0.5;
      row[2] = -2 * x;
      return;
    case 4:
      row[0] = (1.125 - 1.6875 * x) * x + 0.0625;
      row[1] = (1.6875 * x + 1.125) * x - 0.0625;
      row[2] = (5.0625 * x - 1.125) * x - 1.6875;
      row[3] = (-1.125 - 5.0625 * x) * x + 1.6875;
      return;
    default:
      ThrowUnknownNodeCount();
  }
}

template <class T>
void LinePolynomial<T>::ComputePosition(T x, std::vector<T>& out) const {
  const auto& points = this->Points;
  if (this->TakeEndPoint(x, out)) return;
  std::vector<T> N(points.size());
  ComputeShapeFunctionsLine(x, N);
  const auto& first = points[0]->Coordinates;
  const auto& last = points.back()->Coordinates;
  const std::size_t dimension = first.size();
  for (std::size_t i = 0; i < dimension; ++i) {
    if (points.size() == 2)
      out.at(i) = N[0] * first[i] + N[1] * last.at(i);
    else
      out.at(i) = N[0] * first[i] + N[1] * last.at(i) + N.at(2) * points[1]->Coordinates.at(i);
  }
}

template <class T>
void LinePolynomial<T>::ComputeRowsAndTangent(T x, std::vector<std::vector<T>>& rows, std::vector<T>& tangent) const {
  const auto& points = this->Points;
  const std::size_t dimension = points.at(0)->Coordinates.size();
  rows.assign(3, std::vector<T>(dimension));
  for (std::size_t i = 0; i < dimension; ++i) {
    rows[0][i] = points[0]->Coordinates[i];
    rows[1][i] = points.back()->Coordinates.at(i);
    rows[2][i] = points.size() == 3 ? points[1]->Coordinates.at(i) : (rows[0][i] + rows[1][i]) / 2.0;
  }
  std::vector<std::vector<T>> dN{std::vector<T>(3)};
  ComputeShapeDerivativesLine(x, dN);
  tangent.assign(dimension, 0);
  for (std::size_t i = 0; i < dimension; ++i)
    tangent[i] = dN[0][0] * rows[0][i] + dN[0][1] * rows[1][i] + dN[0][2] * rows[2][i];
}

template <class T>
T LinePolynomial<T>::ComputeTangentAngle(T x) const {
  std::vector<std::vector<T>> rows;
  std::vector<T> t;
  ComputeRowsAndTangent(x, rows, t);
  const auto& R0 = rows[0];
  const auto& R1 = rows[1];
  const auto& R2 = rows[2];
  if (std::fabs(R0.at(0) - R1[0]) <= Epsilon && std::fabs(R0[0] - R2[0]) <= Epsilon) {
    const bool upwards = R1.at(1) > R0.at(1);
    if (this->NormalLeft) return upwards ? 3.141592653589793 : 0.0;
    return upwards ? 0.0 : 3.141592653589793;
  }
  if (std::fabs(t[0]) <= Epsilon && std::fabs(t.at(1)) <= Epsilon) return 0;
  return std::atan2(t.at(1), t[0]) + (this->NormalLeft ? HalfPi : -HalfPi);
}

template <class T>
void LinePolynomial<T>::ComputeNormal(T x, std::vector<T>& out) const {
  std::vector<std::vector<T>> rows;
  std::vector<T> t;
  ComputeRowsAndTangent(x, rows, t);
  if (t.size() == 2) {
    std::vector<T> normal;
    CrossProduct(normal, std::vector<T>{0, 0, 1}, std::vector<T>{t[0], t[1], 0});
    out = {normal[0], normal[1]};
  } else {
    std::vector<T> p(3), q(3), w;
    for (std::size_t i = 0; i < 3; ++i) {
      p[i] = rows[0].at(i) - rows[1].at(i);
      q[i] = rows[2].at(i) - rows[1].at(i);
    }
    DivideByNorm(p);
    DivideByNorm(q);
    CrossProduct(w, p, q);
    if (Norm(w) < 1e-6) {
      // Collinear rows span no plane: any vector off the tangent gives a perpendicular.
      w = t;
      w.at(0) += 1.0;
    }
    CrossProduct(out, t, w);
  }
  DivideByNorm(out);
  if (!this->NormalLeft)
    for (T& value : out) value = -value;
}

template <class T>
void LinePolynomial<T>::PrepareGeometry(T negligible) {
  // Two points at one place may be joined by a spring, which only the element assignment tells:
  // the checks after reading refuse any other line of two such points.
  const std::size_t count = this->Points.size();
  if (count < 3) return;
  for (std::size_t first = 0; first + 1 < count; ++first)
    for (std::size_t second = first + 1; second < count; ++second) this->RefuseCoincidentPoints(first, second, negligible);
}

template <class T>
void LinePolynomial<T>::MeshNodes(NodeOwnerList<T>& nodes, int dofs, int results, int states, int properties,
                                  int order) {
  auto& points = this->Points;
  const bool quadratic = points.size() == 3;
  const bool divisionsSet = this->Divisions != Line<T>::UnsetNumber;
  points.at(0)->MeshNode(nodes, dofs, results, states, properties);
  points.back()->MeshNode(nodes, dofs, results, states, properties);
  // The middle point is a node of the line when some node is sure to land on it.
  if (quadratic &&
      (order == 2 || !divisionsSet || (this->Divisions % 2 == 0 && std::fabs(this->SpacingRatio - 1) <= Epsilon)))
    points[1]->MeshNode(nodes, dofs, results, states, properties);

  if (divisionsSet)
    this->PlaceNodesByDivisions(order, this->Naturals);
  else
    PlaceBySizes(order);

  if (this->Nodes.empty()) {
    this->StartNodeList(*points.back());
    std::vector<T> position(static_cast<std::size_t>(this->Dimension()), 0);
    for (std::size_t j = 1; j + 1 < this->Nodes.size(); ++j) {
      const T xi = this->Naturals[j];
      if (quadratic && std::fabs(xi) < 1e-6) {
        // A node at the middle point is that point's own node, made now if step one did not.
        points[1]->MeshNode(nodes, dofs, results, states, properties);
        this->Nodes[j] = points[1]->Node;
        continue;
      }
      ComputePosition(xi, position);
      this->Nodes[j] = this->MakeNode(nodes, dofs, results, states, properties, xi, position);
    }
    this->BuildElementNodes(order);
  }
  if (!this->WriteSingleSetProperties()) this->InterpolateVertexProperties(order);
}

template <class T>
void LinePolynomial<T>::PlaceBySizes(int order) {
  const auto& points = this->Points;
  this->CheckSizes(points);
  const auto& required = this->RequiredPositions;
  std::vector<T> keys;
  std::vector<T> sizes;
  if (points.size() == 2) {
    const T half = Line<T>::StraightDistance(points[0]->Coordinates, points[1]->Coordinates) / 2;
    const T start = points[0]->Size / half;
    const T end = points[1]->Size / half;
    if (required.empty()) {
      keys = {-1, 1};
      sizes = {start, end};
    } else {
      keys = required;
      for (std::size_t k = 0; k < keys.size(); ++k)
        sizes.push_back(k == 0 ? start : k + 1 == keys.size() ? end : start + (end - start) * (keys[k] + 1) / 2);
    }
  } else {
    const T l = Line<T>::StraightDistance(points.at(0)->Coordinates, points.at(1)->Coordinates);
    const T m = Line<T>::StraightDistance(points.at(1)->Coordinates, points.at(2)->Coordinates);
    const T start = points[0]->Size / l;
    const T middle = 2 * points[1]->Size / (l + m);
    const T end = points[2]->Size / m;
    if (required.empty()) {
      keys = {-1, 0, 1};
      sizes = {start, middle, end};
    } else {
      keys = required;
      std::size_t centre = keys.size();
      for (std::size_t k = 0; k < keys.size() && centre == keys.size(); ++k)
        if (std::fabs(keys[k]) <= Epsilon) centre = k;
      if (centre == keys.size()) throw std::out_of_range("no required node position at the middle point");
      for (std::size_t k = 0; k < keys.size(); ++k) {
        const T r = keys[k];
        sizes.push_back(k < centre    ? start * (-r) + middle * (r + 1)
                        : k == centre ? middle
                                      : end * r + middle * (1 - r));
      }
    }
  }
  this->PlaceNodesBySizes(keys, sizes, order, this->Naturals);
}

template class LinePolynomial<double>;
template void ComputeShapeFunctionsLine<double>(double, std::vector<double>&);
template void ComputeShapeDerivativesLine<double>(double, std::vector<std::vector<double>>&);

}  // namespace talu
