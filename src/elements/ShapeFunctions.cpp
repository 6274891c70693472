#include "elements/ShapeFunctions.h"

#include <array>
#include <stdexcept>
#include <string>

#include "base/Error.h"
#include "elements/ReferenceNodes.h"

namespace talu {

namespace {

[[noreturn]] void ThrowUnknownNodeCount() {
  throw Error<std::string>(ErrorCodeData, "Error en datos: Función de forma con número de nodos desconocido");
}

[[noreturn]] void ThrowCubicTetrahedron() {
  throw Error<std::string>(ErrorCodeData, "Error en datos: Elemento tetraédrico cúbico (no implementado)");
}

constexpr int CubicTetrahedronNodes = 17;

// Simplex shapes through their barycentric coordinates l[0] = L = 1 - sum x, l[a + 1] = x[a]; the
// gradient of l[0] is -1 along every axis, that of l[a + 1] the unit vector a.
template <class T, int D>
class Simplex {
 public:
  Simplex(const T* x, T* N, T* const* dN) : N_(N), dN_(dN) {
    l_[0] = 1;
    for (int a = 0; a < D; ++a) {
      l_[a + 1] = x[a];
      l_[0] -= x[a];
    }
  }

  // Corner i of the linear (degree 1), quadratic (2) or cubic (3) simplex.
  void Corner(int k, int i, int degree) {
    const T s = l_[i];
    T value = s, slope = 1;
    if (degree == 2) {
      value = s * (2 * s - 1);
      slope = 4 * s - 1;
    } else if (degree == 3) {
      value = s * (3 * s - 1) * (3 * s - 2) * 0.5;
      slope = ((27 * s - 18) * s + 2) * 0.5;
    }
    Set(k, value, [&](int j) { return j == i ? slope : T(0); });
  }

  // The quadratic edge node between corners i and j: 4 l_i l_j.
  void Edge(int k, int i, int j) {
    Set(k, 4 * l_[i] * l_[j], [&](int c) { return (c == i ? 4 * l_[j] : T(0)) + (c == j ? 4 * l_[i] : T(0)); });
  }

  // The cubic edge node a third of the way from corner i towards j: 4.5 l_i l_j (3 l_i - 1).
  void Third(int k, int i, int j) {
    const T a = l_[i], b = l_[j];
    Set(k, 4.5 * a * b * (3 * a - 1),
        [&](int c) { return (c == i ? 4.5 * b * (6 * a - 1) : T(0)) + (c == j ? 4.5 * a * (3 * a - 1) : T(0)); });
  }

  // The cubic triangle's centroid node: 27 L xi eta.
  void Centroid(int k) {
    Set(k, 27 * l_[0] * l_[1] * l_[2], [&](int c) {
      T product = 27;
      for (int m = 0; m < 3; ++m)
        if (m != c) product *= l_[m];
      return product;
    });
  }

 private:
  // Value and derivatives of node k from the partial derivatives by each barycentric coordinate.
  template <class Partial>
  void Set(int k, T value, Partial&& partial) {
    if (N_ != nullptr) N_[k] = value;
    if (dN_ == nullptr) return;
    const T byL = partial(0);
    for (int a = 0; a < D; ++a) dN_[a][k] = partial(a + 1) - byL;
  }

  std::array<T, D + 1> l_;
  T* N_;
  T* const* dN_;
};

// Quadrilaterals and hexahedra of degree 1 to 3: per axis a factor of the node's own reference
// coordinate c (1 + x c at a corner-type coordinate, the edge polynomial along the node's edge),
// times a correction common to the corners of the quadratic and cubic shapes.
template <class T, int D>
void EvaluateTensorShape(int n, const T* x, T* N, T* const* dN, int entry, int degree) {
  // The 9 (x^2 + ...) - 10 or - 19 of the cubic corners and their scaling 1/32 or 1/64.
  const T cubicConstant = D == 2 ? 10 : 19;
  const T scale = degree == 3 ? T(1) / (D == 2 ? 32 : 64) : T(1) / (1 << D);
  const auto& nodes = ElementReferenceNodes().at(static_cast<std::size_t>(entry));
  for (int k = 0; k < n; ++k) {
    const auto& c = nodes.at(static_cast<std::size_t>(k));
    std::array<T, D> factor{}, slope{};
    int edgeAxis = -1;
    for (int a = 0; a < D; ++a) {
      const T ca = c.at(static_cast<std::size_t>(a));
      if (ca == 1 || ca == -1) {
        factor[a] = 1 + x[a] * ca;
        slope[a] = ca;
      } else if (degree == 2) {  // mid-edge: 1 - x^2
        edgeAxis = a;
        factor[a] = 1 - x[a] * x[a];
        slope[a] = -2 * x[a];
      } else {  // third point: (1 - x^2)(1 + 9 x c)
        edgeAxis = a;
        factor[a] = (1 - x[a] * x[a]) * (1 + 9 * x[a] * ca);
        slope[a] = -2 * x[a] * (1 + 9 * x[a] * ca) + 9 * ca * (1 - x[a] * x[a]);
      }
    }
    // Corner correction q and its derivatives.
    T q = 1;
    std::array<T, D> dq{};
    T nodeScale = scale;
    if (edgeAxis >= 0) {
      nodeScale = degree == 2 ? T(2) / (1 << D) : 9 * scale;
    } else if (degree == 2) {
      q = -(D - 1);
      for (int a = 0; a < D; ++a) {
        const T ca = c[static_cast<std::size_t>(a)];
        q += x[a] * ca;
        dq[a] = ca;
      }
    } else if (degree == 3) {
      q = -cubicConstant;
      for (int a = 0; a < D; ++a) {
        q += 9 * x[a] * x[a];
        dq[a] = 18 * x[a];
      }
    }
    T product = nodeScale;
    for (int a = 0; a < D; ++a) product *= factor[a];
    if (N != nullptr) N[k] = product * q;
    if (dN == nullptr) continue;
    for (int b = 0; b < D; ++b) {
      T others = nodeScale * slope[b];
      for (int a = 0; a < D; ++a)
        if (a != b) others *= factor[a];
      dN[b][k] = others * q + product * dq[b];
    }
  }
}

template <class T>
void EvaluateTriangle(int n, const T* x, T* N, T* const* dN) {
  Simplex<T, 2> s(x, N, dN);
  const int degree = n == 3 ? 1 : n == 6 ? 2 : 3;
  for (int i = 0; i < 3; ++i) s.Corner(i, i, degree);
  if (degree == 2) {
    s.Edge(3, 0, 1);
    s.Edge(4, 1, 2);
    s.Edge(5, 2, 0);
  } else if (degree == 3) {
    // Third points of the edges 1-2, 2-3, 3-1, then their two-thirds points, then the centroid.
    s.Third(3, 0, 1);
    s.Third(4, 1, 2);
    s.Third(5, 2, 0);
    s.Third(6, 1, 0);
    s.Third(7, 2, 1);
    s.Third(8, 0, 2);
    s.Centroid(9);
  }
}

template <class T>
void EvaluateTetrahedron(int n, const T* x, T* N, T* const* dN) {
  Simplex<T, 3> s(x, N, dN);
  const int degree = n == 4 ? 1 : 2;
  for (int i = 0; i < 4; ++i) s.Corner(i, i, degree);
  if (degree == 2) {
    // Edges 1-2, 2-3, 3-1, 1-4, 2-4, 3-4.
    s.Edge(4, 0, 1);
    s.Edge(5, 1, 2);
    s.Edge(6, 2, 0);
    s.Edge(7, 0, 3);
    s.Edge(8, 1, 3);
    s.Edge(9, 2, 3);
  }
}

// The first row's length is the node count; every row must hold it.
template <class T, std::size_t R>
std::array<T*, R> Rows(DenseMatrix<T>& dN) {
  std::array<T*, R> rows{};
  const std::size_t n = dN.at(0).size();
  for (std::size_t r = 0; r < R; ++r) {
    if (dN.at(r).size() < n) throw std::out_of_range("shape derivative row too short");
    rows[r] = dN[r].data();
  }
  return rows;
}

// The entry of ElementReferenceNodes for the dimension and node count.
int ReferenceEntry(int dimension, int nodeCount) {
  if (dimension == 1) return nodeCount == 2 ? 0 : nodeCount == 3 ? 1 : 2;
  if (dimension == 2) {
    constexpr std::array<int, 5> counts = {3, 4, 6, 8, 10};
    for (std::size_t i = 0; i < counts.size(); ++i)
      if (nodeCount == counts[i]) return 3 + static_cast<int>(i);
    return 8;
  }
  if (nodeCount == CubicTetrahedronNodes) ThrowCubicTetrahedron();
  constexpr std::array<int, 4> counts = {4, 8, 10, 20};
  for (std::size_t i = 0; i < counts.size(); ++i)
    if (nodeCount == counts[i]) return 9 + static_cast<int>(i);
  return 14;
}

}  // namespace

template <class T>
void EvaluateShapeArea(int n, T xi, T eta, T* N, T* const* dN) {
  const T x[2] = {xi, eta};
  switch (n) {
    case 3:
    case 6:
    case 10:
      EvaluateTriangle(n, x, N, dN);
      return;
    case 4:
    case 8:
    case 12:
      EvaluateTensorShape<T, 2>(n, x, N, dN, ReferenceEntry(2, n), n / 4);
      return;
    default:
      ThrowUnknownNodeCount();
  }
}

template <class T>
void EvaluateShapeVolume(int n, T xi, T eta, T zeta, T* N, T* const* dN) {
  const T x[3] = {xi, eta, zeta};
  switch (n) {
    case 4:
    case 10:
      EvaluateTetrahedron(n, x, N, dN);
      return;
    case 8:
    case 20:
    case 32:
      EvaluateTensorShape<T, 3>(n, x, N, dN, ReferenceEntry(3, n), (n / 4 + 1) / 3);
      return;
    case CubicTetrahedronNodes:
      ThrowCubicTetrahedron();
    default:
      ThrowUnknownNodeCount();
  }
}

template <class T>
void ComputeShapeFunctionsArea(T xi, T eta, std::vector<T>& N) {
  EvaluateShapeArea<T>(static_cast<int>(N.size()), xi, eta, N.data(), nullptr);
}

template <class T>
void ComputeShapeDerivativesArea(T xi, T eta, DenseMatrix<T>& dN) {
  const auto rows = Rows<T, 2>(dN);
  EvaluateShapeArea<T>(static_cast<int>(dN[0].size()), xi, eta, nullptr, rows.data());
}

template <class T>
void ComputeShapeFunctionsVolume(T xi, T eta, T zeta, std::vector<T>& N) {
  EvaluateShapeVolume<T>(static_cast<int>(N.size()), xi, eta, zeta, N.data(), nullptr);
}

template <class T>
void ComputeShapeDerivativesVolume(T xi, T eta, T zeta, DenseMatrix<T>& dN) {
  const auto rows = Rows<T, 3>(dN);
  EvaluateShapeVolume<T>(static_cast<int>(dN[0].size()), xi, eta, zeta, nullptr, rows.data());
}

double GetReferenceNodeCoordinate(int dimension, int nodeCount, int node, int coordinate) {
  return ElementReferenceNodes()
      .at(static_cast<std::size_t>(ReferenceEntry(dimension, nodeCount)))
      .at(static_cast<std::size_t>(node))
      .at(static_cast<std::size_t>(coordinate));
}

template <class T>
T CubicTriangleCentre(T cornerMean, T sideOffsets) {
  return cornerMean + sideOffsets / 4;
}

template void ComputeShapeFunctionsArea(double, double, std::vector<double>&);
template void ComputeShapeDerivativesArea(double, double, DenseMatrix<double>&);
template void ComputeShapeFunctionsVolume(double, double, double, std::vector<double>&);
template void ComputeShapeDerivativesVolume(double, double, double, DenseMatrix<double>&);
template void EvaluateShapeArea(int, double, double, double*, double* const*);
template void EvaluateShapeVolume(int, double, double, double, double*, double* const*);
template double CubicTriangleCentre(double, double);

}  // namespace talu
