#include "elements/ElementFinite.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include "base/Error.h"
#include "elements/Integration.h"
#include "elements/Material.h"
#include "elements/ShapeFunctions.h"
#include "elements/SmallMatrices.h"
#include "geometry/Node.h"

namespace talu {

namespace {

constexpr double Epsilon = 2.220446049250313e-16;
constexpr int CubicTetrahedronNodes = 17;
// How far towards the centre of the reference shape the results of a node at a singular corner
// are taken, as a fraction of the way.
constexpr double CornerStep = 1e-3;
// The margin of a Jacobian determinant's sign, as a fraction of its mean over the element: the
// rounding of a determinant at a singular point such as a collapsed corner stays far below it.
constexpr double FoldMargin = 1e-12;

std::size_t Index(int i) { return static_cast<std::size_t>(i); }

// ceil(1.5 p) in integers.
int HalfAgainDegree(int degree) { return (3 * degree + 1) / 2; }

// The state's row of a per-state list when it has a component other than 0, or null.
template <class T>
const std::vector<T>* LoadingRow(const std::vector<std::vector<T>>& rows, int state) {
  if (state < 0 || Index(state) >= rows.size()) return nullptr;
  return AnyNonZero(rows[Index(state)]) ? &rows[Index(state)] : nullptr;
}

// The integration loops of the element's dimension and shape; integrands take (xi, eta, zeta, ...)
// with zeta = 0 in areas.
template <class T, class Integrand>
void IntegrateMatrix(const ElementFinite<T>& element, int order, SymmetricMatrix<T>& k, Integrand&& integrand) {
  if (element.Dimension == 3) return IntegrateMatrixVolume<T>(integrand, order, k, element.IsSimplex());
  IntegrateMatrixArea<T>([&](T xi, T eta, T weight, SymmetricMatrix<T>& sum) { integrand(xi, eta, T(0), weight, sum); },
                         order, k, element.IsSimplex());
}

template <class T, class Integrand>
void IntegrateVector(const ElementFinite<T>& element, int order, std::vector<T>& f, Integrand&& integrand) {
  if (element.Dimension == 3) return IntegrateVectorVolume<T>(integrand, order, f, element.IsSimplex());
  IntegrateVectorArea<T>([&](T xi, T eta, T weight, std::vector<T>& sum) { integrand(xi, eta, T(0), weight, sum); },
                         order, f, element.IsSimplex());
}

template <class T, class Integrand>
T IntegrateScalar(const ElementFinite<T>& element, int order, Integrand&& integrand) {
  if (element.Dimension == 3) return IntegrateScalarVolume<T>(integrand, order, element.IsSimplex());
  return IntegrateScalarArea<T>([&](T xi, T eta) { return integrand(xi, eta, T(0)); }, order, element.IsSimplex());
}

}  // namespace

template <class T>
ElementFinite<T>::ElementFinite(int nodeCount, int dimension, int dofsPerNode, int resultCount, int stateCount,
                                int propertyCount, Element<T>* sharedSource)
    : Element<T>(nodeCount, dimension, dofsPerNode, resultCount, stateCount, propertyCount, sharedSource),
      NodeCoordinates(Index(nodeCount), nullptr),
      ShapeValues(Index(nodeCount)),
      GlobalDerivatives(Index(dimension), std::vector<T>(Index(nodeCount))) {
  if (dimension == 3) FaceFlags.assign(6, 0);
  if (sharedSource != nullptr) return;
  ResizeMatrix(StrainMatrix, resultCount, nodeCount * dofsPerNode);
  ConstitutiveMatrix = InitSymmetricMatrix<T>(resultCount);
}

template <class T>
std::int64_t ElementFinite<T>::CountMemory() const {
  std::int64_t bytes = Element<T>::CountMemory() + 664;
  bytes += static_cast<std::int64_t>(NodeCoordinates.capacity() * sizeof(const std::vector<T>*));
  bytes += 32;
  for (const auto& row : StrainMatrix) bytes += static_cast<std::int64_t>(row.capacity() * sizeof(T));
  for (const auto& row : ConstitutiveMatrix) bytes += 8 + static_cast<std::int64_t>(row.size() * sizeof(T));
  bytes += static_cast<std::int64_t>(FaceFlags.capacity());
  return bytes;
}

template <class T>
bool ElementFinite<T>::IsSimplex() const {
  const int n = static_cast<int>(this->Nodes.size());
  if (this->Dimension == 3) return n == 4 || n == 10 || n == CubicTetrahedronNodes;
  return n == 3 || n == 6 || n == 10;
}

template <class T>
int ElementFinite<T>::ShapeDegree() const {
  const int n = static_cast<int>(this->Nodes.size());
  if (this->Dimension == 3) {
    if (IsSimplex()) return n == 4 ? 1 : n == 10 ? 2 : 3;
    return (n / 4 + 1) / 3;
  }
  if (IsSimplex()) return n == 3 ? 1 : n == 6 ? 2 : 3;
  return n / 4;
}

template <class T>
int ElementFinite<T>::ChooseIntegrationOrder(int requested) const {
  if (requested > 0) return requested;
  const int p = ShapeDegree();
  if (requested < 0) return p + 1;
  return !IsSimplex() && p == 1 ? 2 : p;
}

template <class T>
int ElementFinite<T>::LoadIntegrationOrder(bool exactIntegration) const {
  if (!exactIntegration) return 1;
  // ceil(p (d + 1) / 2) in integers.
  return (ShapeDegree() * (this->Dimension + 1) + 1) / 2;
}

template <class T>
int ElementFinite<T>::VolumeIntegrationOrder() const {
  if (this->Dimension != 3) return ShapeDegree();
  return IsSimplex() ? 1 : HalfAgainDegree(ShapeDegree());
}

template <class T>
T ElementFinite<T>::IntegrationFactor(T, T) const {
  return 1;
}

template <class T>
bool ElementFinite<T>::HasOwnLoad(int) const {
  return false;
}

template <class T>
void ElementFinite<T>::AddOwnBodyForce(int, T, T, std::vector<T>&) const {}

template <class T>
ElementFinite<T>& ElementFinite<T>::Owner() {
  auto* owner = dynamic_cast<ElementFinite*>(this->MatrixOwner());
  if (owner == nullptr) throw std::logic_error("a continuum element shares the matrices of another kind");
  return *owner;
}

template <class T>
const Material<T>& ElementFinite<T>::MaterialOf() const {
  if (this->Material == nullptr) throw std::logic_error("continuum element without a material");
  return *this->Material;
}

template <class T>
void ElementFinite<T>::ThrowDistorted() const {
  throw Error<std::string>(ErrorCodeData, "Error en mallado: Elemento con demasiada distorsión",
                           static_cast<Element<double>*>(const_cast<ElementFinite*>(this)));
}

template <class T>
void ElementFinite<T>::CheckFinite(const std::vector<T>& values, const char* what) const {
  for (T v : values)
    if (!std::isfinite(v))
      throw Error<std::string>(ErrorCodeData, "Error en análisis: Elemento con ", what,
                               static_cast<Element<double>*>(const_cast<ElementFinite*>(this)));
}

template <class T>
T ElementFinite<T>::EvaluateGlobalDerivatives(T xi, T eta, T zeta) {
  // A sharer evaluating for itself takes its owner's geometry, so that it gets the owner's B bit for bit.
  const auto& x = this->SharedSource == nullptr ? NodeCoordinates : Owner().NodeCoordinates;
  const T det = this->Dimension == 3 ? ComputeShapeDerivativesGlobalVolume(xi, eta, zeta, x, GlobalDerivatives)
                                     : ComputeShapeDerivativesGlobalArea(xi, eta, x, GlobalDerivatives);
  if (det == 0) ThrowDistorted();
  if (std::abs(JacobianDeterminant) <= Epsilon) JacobianDeterminant = det;
  return det;
}

template <class T>
T ElementFinite<T>::DeterminantOf(const NodeCoordinateList<T>& x, T xi, T eta, T zeta) const {
  return this->Dimension == 3 ? ComputeJacobianDeterminantVolume(xi, eta, zeta, x)
                              : ComputeJacobianDeterminantArea(xi, eta, x);
}

template <class T>
T ElementFinite<T>::PositiveDeterminant(T xi, T eta, T zeta) const {
  const T det = DeterminantOf(NodeCoordinates, xi, eta, zeta);
  if (!(det > 0)) ThrowDistorted();
  return det;
}

template <class T>
bool ElementFinite<T>::Folds() const {
  // Scratch of the thread, kept from element to element: a large mesh is judged without a
  // heap allocation per element.
  thread_local std::vector<std::vector<T>> local;
  thread_local NodeCoordinateList<T> x;
  thread_local std::vector<T> inner;
  const std::size_t n = NodeCoordinates.size();
  const std::size_t d = Index(this->Dimension);
  if (local.size() < n) local.resize(n);
  x.resize(n);
  // The sums of the Jacobian are taken about the first node, as its shape derivatives sum to 0.
  for (std::size_t k = 0; k < n; ++k) {
    local[k].resize(d);
    for (std::size_t c = 0; c < d; ++c) local[k][c] = NodeCoordinates[k]->at(c) - NodeCoordinates[0]->at(c);
    x[k] = &local[k];
  }
  inner.clear();
  const int order = ChooseIntegrationOrder(0);
  const T integral = IntegrateScalar(*this, order, [&](T xi, T eta, T zeta) {
    inner.push_back(DeterminantOf(x, xi, eta, zeta));
    return inner.back();
  });
  const T measure = IntegrateScalar(*this, order, [](T, T, T) { return T(1); });
  const T margin = FoldMargin * integral / measure;
  if (!(margin > 0)) return true;
  for (T det : inner)
    if (!(det > margin)) return true;
  for (std::size_t k = 0; k < n; ++k) {
    const std::array<T, 3> p = ReferenceNode(static_cast<int>(k));
    if (!(DeterminantOf(x, p[0], p[1], p[2]) >= -margin)) return true;
  }
  return false;
}

template <class T>
void ElementFinite<T>::ComputeShapeFunctions(T xi, T eta, T zeta, std::vector<T>& out) const {
  if (this->Dimension == 3)
    ComputeShapeFunctionsVolume(xi, eta, zeta, out);
  else
    ComputeShapeFunctionsArea(xi, eta, out);
}

template <class T>
void ElementFinite<T>::ComputePosition(T xi, T eta, T zeta, std::vector<T>& out) const {
  std::vector<T> N(this->Nodes.size());
  ComputeShapeFunctions(xi, eta, zeta, N);
  for (int c = 0; c < this->Dimension; ++c) {
    T sum = 0;
    for (std::size_t k = 0; k < N.size(); ++k) sum += N[k] * NodeCoordinates.at(k)->at(Index(c));
    out.at(Index(c)) = sum;
  }
}

template <class T>
void ElementFinite<T>::InterpolateDisplacements(int state, T xi, T eta, T zeta, std::vector<T>& out) const {
  std::vector<T> N(this->Nodes.size());
  ComputeShapeFunctions(xi, eta, zeta, N);
  std::fill(out.begin(), out.end(), T(0));
  for (std::size_t i = 0; i < N.size(); ++i) {
    const auto& displacements = this->NodeAt(i).Displacements.at(Index(state));
    for (int j = 0; j < this->DofsPerNode; ++j) out.at(Index(j)) += N[i] * displacements.at(Index(j));
  }
}

template <class T>
const DenseMatrix<T>& ElementFinite<T>::ComputeStrainMatrix(T xi, T eta, T zeta) {
  if (StrainMatrix.empty() && this->SharedSource != nullptr) return Owner().ComputeStrainMatrix(xi, eta, zeta);
  FillStrainMatrix(xi, eta, zeta);
  return StrainMatrix;
}

template <class T>
void ElementFinite<T>::ComputeConstitutive() {
  if (this->SharedSource != nullptr) return;
  FillConstitutive();
  constitutiveFilled_ = true;
}

template <class T>
void ElementFinite<T>::UpdateFromNodes(bool) {
  const std::size_t n = this->Nodes.size();
  NodeCoordinates.assign(n, nullptr);
  for (std::size_t i = 0; i < n; ++i) {
    const auto& coordinates = this->NodeAt(i).Coordinates;
    // Every later read takes the element's dimension from this list.
    (void)coordinates.at(Index(this->Dimension - 1));
    NodeCoordinates[i] = &coordinates;
  }
  auto& properties = this->Properties;
  if (properties.empty()) return;
  std::fill(properties.begin(), properties.end(), T(0));
  for (std::size_t i = 0; i < n; ++i) {
    const auto& values = this->NodeAt(i).Properties;
    if (values.size() != properties.size()) continue;
    for (std::size_t j = 0; j < values.size(); ++j) properties[j] += values[j];
  }
  // Every node counts, also one that carries no values.
  for (T& value : properties) value /= static_cast<T>(n);
}

template <class T>
void ElementFinite<T>::ComputeStiffness(int requestedOrder) {
  if (this->SharedSource != nullptr) return;
  ComputeConstitutive();
  // D B at a point, reused from element to element.
  thread_local DenseMatrix<T> work;
  auto& stiffness = this->Stiffness;
  ResizeSymmetricMatrix(stiffness, static_cast<int>(this->Nodes.size()) * this->DofsPerNode);
  IntegrateMatrix(*this, ChooseIntegrationOrder(requestedOrder), stiffness,
                  [&](T xi, T eta, T zeta, T weight, SymmetricMatrix<T>& sum) {
                    JacobianDeterminant = 0;
                    FillStrainMatrix(xi, eta, zeta);
                    if (!(JacobianDeterminant > 0)) ThrowDistorted();
                    const T factor = weight * JacobianDeterminant * IntegrationFactor(xi, eta);
                    AddScaledTransformSymmetric(sum, ConstitutiveMatrix, StrainMatrix, factor, work);
                  });
  for (const auto& row : stiffness) CheckFinite(row, "matriz de rigidez no finita");
}

template <class T>
void ElementFinite<T>::ComputeLoads(int state, bool exactIntegration) {
  if (this->SharedSource != nullptr) return;
  const std::vector<T>* strains = LoadingRow(this->InitialStrains, state);
  const std::vector<T>* body = LoadingRow(this->BodyLoads, state);
  if (strains == nullptr && body == nullptr && !HasOwnLoad(state)) return;
  if (strains != nullptr) ComputeConstitutive();
  auto& loads = this->Loads.at(Index(state));
  const int dofs = this->DofsPerNode;
  const int components = dofs == 1 ? 1 : this->Dimension;
  std::vector<T> f(loads.size()), force(Index(this->Dimension));
  const auto integrand = [&](T xi, T eta, T zeta, T weight, std::vector<T>& sum) {
    std::fill(force.begin(), force.end(), T(0));
    if (body != nullptr) std::copy_n(body->begin(), std::min(force.size(), body->size()), force.begin());
    AddOwnBodyForce(state, xi, eta, force);
    if (strains != nullptr) {
      FillStrainMatrix(xi, eta, zeta);
      ComputeInitialStrainForces(f, *strains, ConstitutiveMatrix, StrainMatrix);
    } else {
      std::fill(f.begin(), f.end(), T(0));
    }
    ComputeShapeFunctions(xi, eta, zeta, ShapeValues);
    for (std::size_t i = 0; i < ShapeValues.size(); ++i)
      for (int c = 0; c < components; ++c) f.at(i * Index(dofs) + Index(c)) += ShapeValues[i] * force.at(Index(c));
    const T factor = -weight * PositiveDeterminant(xi, eta, zeta) * IntegrationFactor(xi, eta);
    for (std::size_t i = 0; i < sum.size(); ++i) sum[i] += factor * f[i];
  };
  IntegrateVector(*this, LoadIntegrationOrder(exactIntegration), loads, integrand);
  CheckFinite(loads, "cargas no finitas");
}

template <class T>
std::array<T, 3> ElementFinite<T>::ReferenceNode(int node) const {
  const int n = static_cast<int>(this->Nodes.size());
  const int d = this->Dimension;
  std::array<T, 3> point{};
  for (int c = 0; c < d; ++c) point[Index(c)] = GetReferenceNodeCoordinate(d == 3 ? 3 : 2, n, node, c);
  return point;
}

template <class T>
std::vector<T> ElementFinite<T>::ResultPoint(int node) const {
  const int d = this->Dimension;
  const std::array<T, 3> reference = ReferenceNode(node);
  std::vector<T> point(reference.begin(), reference.end());
  if (DeterminantOf(NodeCoordinates, point[0], point[1], point[2]) != 0) return point;
  // The centroid of the unit simplex or the origin of the square and cube.
  const T centre = IsSimplex() ? T(1) / (d + 1) : T(0);
  for (int c = 0; c < d; ++c) point[Index(c)] += CornerStep * (centre - point[Index(c)]);
  return point;
}

namespace {

// Lends a sharing element a strain matrix of the thread's own for the time of one evaluation, so
// that elements sharing one owner can be evaluated on several threads at once; an element with
// its own matrix keeps it.
template <class T>
class BorrowedStrainMatrix {
 public:
  BorrowedStrainMatrix(DenseMatrix<T>& matrix, int rows, int columns) : matrix_(matrix), lent_(matrix.empty()) {
    if (!lent_) return;
    ResizeMatrix(Spare(), rows, columns);
    matrix_.swap(Spare());
  }
  ~BorrowedStrainMatrix() {
    if (lent_) matrix_.swap(Spare());
  }
  BorrowedStrainMatrix(const BorrowedStrainMatrix&) = delete;
  BorrowedStrainMatrix& operator=(const BorrowedStrainMatrix&) = delete;

 private:
  static DenseMatrix<T>& Spare() {
    thread_local DenseMatrix<T> spare;
    return spare;
  }
  DenseMatrix<T>& matrix_;
  bool lent_;
};

}  // namespace

template <class T>
void ElementFinite<T>::ComputeResults(int state) {
  const std::size_t n = this->Nodes.size();
  std::vector<T> u(n * Index(this->DofsPerNode));
  this->GatherDisplacements(state, u);
  auto& strains = this->NodeStrains.at(Index(state));
  auto& stresses = this->NodeStresses.at(Index(state));
  auto& equivalents = this->NodeEquivalents.at(Index(state));
  // The owner's D is written only when nothing has filled it yet: the stiffness has in an
  // analysis, and its sharers read it meanwhile.
  ElementFinite& owner = Owner();
  if (!owner.constitutiveFilled_) owner.ComputeConstitutive();
  const BorrowedStrainMatrix<T> borrowed(StrainMatrix, this->ResultCount,
                                         static_cast<int>(n) * this->DofsPerNode);
  for (std::size_t k = 0; k < n; ++k) {
    const std::vector<T> p = ResultPoint(static_cast<int>(k));
    ComputeStrainStressAt(*this, state, p[0], p[1], p[2], u, strains.at(k), stresses.at(k));
    CheckFinite(strains[k], "tensiones no finitas");
    CheckFinite(stresses[k], "tensiones no finitas");
  }
  for (std::size_t k = 0; k < n; ++k) equivalents.at(k) = this->ComputeEquivalent(stresses[k]);
  CheckFinite(equivalents, "tensiones no finitas");
}

template <class T>
void ElementFinite<T>::ComputeVolumeMass() {
  this->Volume = IntegrateScalar(*this, VolumeIntegrationOrder(), [&](T xi, T eta, T zeta) {
    return PositiveDeterminant(xi, eta, zeta) * IntegrationFactor(xi, eta);
  });
  const auto* material = this->Material;
  if (material != nullptr && !Material<T>::IsUnset(material->Density)) this->Mass = this->Volume * material->Density;
}

template <class T>
T ElementFinite<T>::IntegratePotential(int state) const {
  std::vector<T> potentials(this->Nodes.size()), shapes(this->Nodes.size());
  for (std::size_t n = 0; n < potentials.size(); ++n) potentials[n] = this->NodeAt(n).Displacements.at(state).at(0);
  return IntegrateScalar(*this, HalfAgainDegree(ShapeDegree()), [&](T xi, T eta, T zeta) {
    ComputeShapeFunctions(xi, eta, zeta, shapes);
    T value = 0;
    for (std::size_t n = 0; n < potentials.size(); ++n) value += shapes[n] * potentials[n];
    return value * PositiveDeterminant(xi, eta, zeta);
  });
}

template <class T>
void ElementFiniteElasticity<T>::FillPlaneStrainRows(std::size_t shearRow) {
  const auto& gx = this->GlobalDerivatives.at(0);
  const auto& gy = this->GlobalDerivatives.at(1);
  auto& b = this->StrainMatrix;
  for (std::size_t i = 0; i < gx.size(); ++i) {
    const std::size_t u = 2 * i, v = u + 1;
    for (auto& row : b) {
      row.at(u) = 0;
      row.at(v) = 0;
    }
    b.at(0)[u] = gx[i];
    b.at(1)[v] = gy[i];
    b.at(shearRow)[u] = gy[i];
    b[shearRow][v] = gx[i];
  }
}

template <class T>
void ElementFiniteElasticity<T>::FillIsotropic(SymmetricMatrix<T>& d, T young, T poisson, int shears) {
  ResizeSymmetricMatrix(d, 3 + shears);
  for (auto& row : d) std::fill(row.begin(), row.end(), T(0));
  const T c = young / (1 + poisson) / (1 - 2 * poisson);
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t j = 0; j <= i; ++j) d[i][j] = c * (i == j ? 1 - poisson : poisson);
  for (std::size_t i = 3; i < d.size(); ++i) d[i][i] = c * (0.5 - poisson);
}

template <class T>
T ElementFiniteElasticity<T>::VonMisesFourComponents(const std::vector<T>& s) {
  const T a = s.at(0), b = s.at(1), c = s.at(2), shear = s.at(3);
  return std::sqrt(0.5 * ((a - b) * (a - b) + (a - c) * (a - c) + (b - c) * (b - c) + 6 * shear * shear));
}

template <class T>
void ComputeStrainStressAt(ElementFinite<T>& element, int state, T xi, T eta, T zeta, const std::vector<T>& u,
                           std::vector<T>& strain, std::vector<T>& stress) {
  const DenseMatrix<T>& b = element.ComputeStrainMatrix(xi, eta, zeta);
  const auto& owner = dynamic_cast<const ElementFinite<T>&>(*element.MatrixOwner());
  MultiplyMatrixVector(strain, b, u);
  // The initial strains that act in the state: its own and those of the common state 0.
  std::array<T, 6> elastic{};
  const std::size_t m = strain.size();
  if (m > elastic.size()) throw std::out_of_range("more than six strain components");
  std::copy(strain.begin(), strain.end(), elastic.begin());
  const auto subtract = [&](int s) {
    if (const std::vector<T>* e0 = LoadingRow(owner.InitialStrains, s))
      for (std::size_t i = 0; i < m; ++i) elastic[i] -= e0->at(i);
  };
  subtract(state);
  if (state != 0) subtract(0);
  const auto& d = owner.ConstitutiveMatrix;
  stress.resize(m);
  for (std::size_t i = 0; i < m; ++i) {
    T sum = 0;
    for (std::size_t j = 0; j < m; ++j) sum += (i >= j ? d.at(i).at(j) : d.at(j).at(i)) * elastic[j];
    stress[i] = sum;
  }
}

template class ElementFinite<double>;
template class ElementFiniteElasticity<double>;
template void ComputeStrainStressAt(ElementFinite<double>&, int, double, double, double, const std::vector<double>&,
                                    std::vector<double>&, std::vector<double>&);

}  // namespace talu
