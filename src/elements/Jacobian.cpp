#include "elements/Jacobian.h"

#include <array>
#include <stdexcept>

#include "elements/ShapeFunctions.h"
#include "elements/SmallMatrices.h"

namespace talu {

namespace {

constexpr int MostNodes = 32;

// Natural derivatives of D rows by n nodes, in fixed storage or in the caller's rows.
template <class T, int D>
struct NaturalDerivatives {
  std::array<std::array<T, MostNodes>, D> storage;
  std::array<T*, D> rows;

  NaturalDerivatives() {
    for (int r = 0; r < D; ++r) rows[static_cast<std::size_t>(r)] = storage[static_cast<std::size_t>(r)].data();
  }
  explicit NaturalDerivatives(DenseMatrix<T>& G) {
    const std::size_t n = G.at(0).size();
    for (int r = 0; r < D; ++r) {
      auto& row = G.at(static_cast<std::size_t>(r));
      if (row.size() != n) throw std::out_of_range("derivative rows of different lengths");
      rows[static_cast<std::size_t>(r)] = row.data();
    }
  }

  void Evaluate(int n, const T* point) {
    if (D == 2)
      EvaluateShapeArea<T>(n, point[0], point[1], nullptr, rows.data());
    else
      EvaluateShapeVolume<T>(n, point[0], point[1], point[2], nullptr, rows.data());
  }

  SmallSquare<T> Jacobian(int n, const NodeCoordinateList<T>& x) const {
    if (static_cast<int>(x.size()) < n) throw std::out_of_range("fewer node coordinates than nodes");
    SmallSquare<T> J;
    J.Order = D;
    for (int k = 0; k < n; ++k) {
      const std::vector<T>& coordinates = *x[static_cast<std::size_t>(k)];
      for (int j = 0; j < D; ++j) {
        const T c = coordinates.at(static_cast<std::size_t>(j));
        for (int i = 0; i < D; ++i) J.A[i][j] += rows[static_cast<std::size_t>(i)][k] * c;
      }
    }
    return J;
  }
};

template <class T, int D>
T DeterminantAt(const T* point, const NodeCoordinateList<T>& x) {
  if (x.size() > static_cast<std::size_t>(MostNodes)) throw std::out_of_range("more nodes than any shape");
  const int n = static_cast<int>(x.size());
  NaturalDerivatives<T, D> dN;
  dN.Evaluate(n, point);
  const SmallSquare<T> J = dN.Jacobian(n, x);
  return J.IsSingular() ? T(0) : J.Determinant();
}

template <class T, int D>
T GlobalDerivativesAt(const T* point, const NodeCoordinateList<T>& x, DenseMatrix<T>& G) {
  NaturalDerivatives<T, D> dN(G);
  const int n = static_cast<int>(G[0].size());
  dN.Evaluate(n, point);
  SmallSquare<T> inverse;
  const SmallSquare<T> J = dN.Jacobian(n, x);
  const bool regular = J.Invert(inverse);
  // Column k of G becomes J^-1 times column k of the natural derivatives.
  for (int k = 0; k < n; ++k) {
    std::array<T, D> natural;
    for (int i = 0; i < D; ++i) natural[static_cast<std::size_t>(i)] = dN.rows[static_cast<std::size_t>(i)][k];
    for (int i = 0; i < D; ++i) {
      T sum = 0;
      for (int j = 0; j < D; ++j) sum += inverse.A[i][j] * natural[static_cast<std::size_t>(j)];
      dN.rows[static_cast<std::size_t>(i)][k] = sum;
    }
  }
  return regular ? J.Determinant() : T(0);
}

}  // namespace

template <class T>
void ComputeJacobianMatrix(DenseMatrix<T>& J, const DenseMatrix<T>& dN, const NodeCoordinateList<T>& x) {
  for (std::size_t i = 0; i < J.size(); ++i)
    for (std::size_t j = 0; j < J[i].size(); ++j) {
      T sum = 0;
      for (std::size_t k = 0; k < x.size(); ++k) sum += dN.at(i).at(k) * x[k]->at(j);
      J[i][j] = sum;
    }
}

template <class T>
T ComputeJacobianDeterminantArea(T xi, T eta, const NodeCoordinateList<T>& x) {
  const T point[2] = {xi, eta};
  return DeterminantAt<T, 2>(point, x);
}

template <class T>
T ComputeJacobianDeterminantVolume(T xi, T eta, T zeta, const NodeCoordinateList<T>& x) {
  const T point[3] = {xi, eta, zeta};
  return DeterminantAt<T, 3>(point, x);
}

template <class T>
T ComputeShapeDerivativesGlobalArea(T xi, T eta, const NodeCoordinateList<T>& x, DenseMatrix<T>& G) {
  const T point[2] = {xi, eta};
  return GlobalDerivativesAt<T, 2>(point, x, G);
}

template <class T>
T ComputeShapeDerivativesGlobalVolume(T xi, T eta, T zeta, const NodeCoordinateList<T>& x, DenseMatrix<T>& G) {
  const T point[3] = {xi, eta, zeta};
  return GlobalDerivativesAt<T, 3>(point, x, G);
}

template void ComputeJacobianMatrix(DenseMatrix<double>&, const DenseMatrix<double>&,
                                    const NodeCoordinateList<double>&);
template double ComputeJacobianDeterminantArea(double, double, const NodeCoordinateList<double>&);
template double ComputeJacobianDeterminantVolume(double, double, double, const NodeCoordinateList<double>&);
template double ComputeShapeDerivativesGlobalArea(double, double, const NodeCoordinateList<double>&,
                                                  DenseMatrix<double>&);
template double ComputeShapeDerivativesGlobalVolume(double, double, double, const NodeCoordinateList<double>&,
                                                    DenseMatrix<double>&);

}  // namespace talu
