#include "elements/ElementMatrixBarRigid.h"

#include <algorithm>
#include <cmath>

#include "elements/Material.h"
#include "geometry/Node.h"

namespace talu {

namespace {

constexpr double RootTolerance = 1.4901161193847656e-8;

// Local fixed-end forces of a load varying linearly between the local intensities end0 at node 0
// and end1 at node 1 (axial, y, and in space z), over the DOFs of a node (forces, then in space the
// moments about x, y and z; in the plane the moment about z).
template <class T>
void LinearLoadEndForces(T length, const std::vector<T>& end0, const std::vector<T>& end1, std::size_t dofs,
                         std::vector<T>& node0, std::vector<T>& node1) {
  const T l2 = length * length;
  const std::size_t d = end0.size();
  node0.assign(dofs, 0);
  node1.assign(dofs, 0);
  for (std::size_t k = 0; k < d; ++k) {
    node0[k] = -length * (7 * end0[k] + 3 * end1[k]) / 20;
    node1[k] = -length * (3 * end0[k] + 7 * end1[k]) / 20;
  }
  // A load along local y bends about z; along local z it turns the other way about y.
  const T q0 = end0[1], q1 = end1[1];
  node0[dofs - 1] = -l2 * (q0 / 20 + q1 / 30);
  node1[dofs - 1] = l2 * (q0 / 30 + q1 / 20);
  if (d == 3) {
    const T r0 = end0[2], r1 = end1[2];
    node0[4] = l2 * (r0 / 20 + r1 / 30);
    node1[4] = -l2 * (r0 / 30 + r1 / 20);
  }
}

}  // namespace

template <class T>
T ElementMatrixBarRigid<T>::Young() const {
  return this->Material->Young;
}

template <class T>
void ElementMatrixBarRigid<T>::UpdateFromNodes(bool lengthOnly) {
  ForgetAlongBar();
  ElementMatrixBar<T>::UpdateFromNodes(lengthOnly);
  const std::vector<T> e1 = this->Direction();
  if (e1.size() == 2) {
    const T c = e1[0], s = e1[1];
    this->Axes = {{c, s, 0}, {-s, c, 0}, {0, 0, 1}};
    return;
  }
  // Local y is horizontal (perpendicular to global z), or global y along a vertical bar.
  std::vector<T> e2 = {-e1.at(1), e1.at(0), 0};
  const T horizontal = std::hypot(e2[0], e2[1]);
  if (horizontal < 1e-9)
    e2 = {0, 1, 0};
  else
    e2 = {e2[0] / horizontal, e2[1] / horizontal, 0};
  const std::vector<T> e3 = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                             e1[0] * e2[1] - e1[1] * e2[0]};
  this->Axes.assign(6, std::vector<T>(6, 0));
  const std::vector<T>* rows[] = {&e1, &e2, &e3};
  for (int b = 0; b < 2; ++b)
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) this->Axes[3 * b + i][3 * b + j] = (*rows[i])[j];
}

template <class T>
std::vector<unsigned char> ElementMatrixBarRigid<T>::ReleasedDofs() const {
  const int dofs = this->DofsPerNode;
  std::vector<unsigned char> flags(2 * dofs, 0);
  bool hinged0 = false, hinged1 = false;
  switch (this->Kind) {
    case ElementKindLinkLink:
      hinged0 = hinged1 = true;
      break;
    case ElementKindLinkRigid:
    case ElementKindLinkSemirigid:
      hinged0 = true;
      break;
    case ElementKindRigidLink:
    case ElementKindSemirigidLink:
      hinged1 = true;
      break;
    default:
      break;
  }
  // A hinge frees the bending rotations; in space the twist stays held.
  const int firstBending = this->Dimension == 2 ? 2 : 4;
  for (int r = firstBending; r < dofs; ++r) {
    if (hinged0) flags[r] = 1;
    if (hinged1) flags[dofs + r] = 1;
  }
  return flags;
}

template <class T>
void ElementMatrixBarRigid<T>::SetStiffnessFromLocalBlocks(const SymmetricMatrix<T>& k00, const DenseMatrix<T>& k10,
                                                           const SymmetricMatrix<T>& k11) {
  SymmetricMatrix<T> g00, g11;
  DenseMatrix<T> g10;
  TransformSymmetric(g00, k00, this->Axes);
  TransformMatrix(g10, k10, this->Axes);
  TransformSymmetric(g11, k11, this->Axes);
  const std::size_t n = g00.size();
  this->Stiffness = g00;
  for (std::size_t i = 0; i < n; ++i) {
    std::vector<T> row = g10.at(i);
    row.insert(row.end(), g11.at(i).begin(), g11.at(i).end());
    this->Stiffness.push_back(std::move(row));
  }
}

template <class T>
void ElementMatrixBarRigid<T>::SetRigidStiffness() {
  if (this->Dimension == 3) {
    SetRigidStiffnessInSpace();
    return;
  }
  const T e = Young(), area = this->Properties.at(0), inertia = this->Properties.at(1), l = this->Length;
  const T a = e * area / l, b = 12 * e * inertia / (l * l * l), c6 = 6 * e * inertia / (l * l),
          d4 = 4 * e * inertia / l, d2 = 2 * e * inertia / l;
  SetStiffnessFromLocalBlocks({{a}, {0, b}, {0, c6, d4}}, {{-a, 0, 0}, {0, -b, -c6}, {0, c6, d2}},
                              {{a}, {0, b}, {0, -c6, d4}});
}

template <class T>
void ElementMatrixBarRigid<T>::SetRigidStiffnessInSpace() {
  const T e = Young(), l = this->Length;
  const T nu = this->Material->Poisson;
  // Without a Poisson's ratio the shear modulus is taken as E / 2.
  const T g = e / (2 * (1 + (::talu::Material<T>::IsUnset(nu) ? T(0) : nu)));
  const T a = e * this->Properties.at(0) / l, t = g * this->Properties.at(3) / l;
  const T iz = this->Properties.at(1), iy = this->Properties.at(2);
  const T bz = 12 * e * iz / (l * l * l), cz = 6 * e * iz / (l * l), dz4 = 4 * e * iz / l, dz2 = 2 * e * iz / l;
  const T by = 12 * e * iy / (l * l * l), cy = 6 * e * iy / (l * l), dy4 = 4 * e * iy / l, dy2 = 2 * e * iy / l;
  // Over (u, v, w, theta_x, theta_y, theta_z).
  const SymmetricMatrix<T> k00 = {{a}, {0, bz}, {0, 0, by}, {0, 0, 0, t}, {0, 0, -cy, 0, dy4}, {0, cz, 0, 0, 0, dz4}};
  const SymmetricMatrix<T> k11 = {{a}, {0, bz}, {0, 0, by}, {0, 0, 0, t}, {0, 0, cy, 0, dy4}, {0, -cz, 0, 0, 0, dz4}};
  const DenseMatrix<T> k10 = {{-a, 0, 0, 0, 0, 0}, {0, -bz, 0, 0, 0, -cz}, {0, 0, -by, 0, cy, 0},
                              {0, 0, 0, -t, 0, 0}, {0, 0, -cy, 0, dy2, 0}, {0, cz, 0, 0, 0, dz2}};
  SetStiffnessFromLocalBlocks(k00, k10, k11);
}

template <class T>
void ElementMatrixBarRigid<T>::ComputeStiffness(int) {
  SetRigidStiffness();
  const std::vector<unsigned char> released = ReleasedDofs();
  if (AnyNonZero(released)) {
    Rows noLoads;
    CondenseReleasedDofs(this->Stiffness, released, noLoads);
  }
}

template <class T>
void ElementMatrixBarRigid<T>::AddLocalEndForces(int state, const std::vector<T>& node0, const std::vector<T>& node1) {
  std::vector<T> g0, g1;
  MultiplyTransposedMatrixVector(g0, this->Axes, node0);
  MultiplyTransposedMatrixVector(g1, this->Axes, node1);
  auto& loads = this->Loads.at(state);
  const std::size_t n = g0.size();
  for (std::size_t i = 0; i < n; ++i) {
    loads.at(i) += g0[i];
    loads.at(n + i) += g1[i];
  }
}

template <class T>
void ElementMatrixBarRigid<T>::AddInitialStrainForces(int state) {
  const auto& strains = this->InitialStrains.at(state);
  if (!AnyNonZero(strains)) return;
  const T f = Young() * this->Properties.at(0) * strains[0];
  auto& loads = this->Loads.at(state);
  const int d = this->Dimension, dofs = this->DofsPerNode;
  for (int k = 0; k < d; ++k) {
    loads.at(k) += f * this->Axes[0][k];
    loads.at(dofs + k) -= f * this->Axes[0][k];
  }
}

template <class T>
void ElementMatrixBarRigid<T>::AddStateIntensities(int state, std::vector<T>& end0, std::vector<T>& end1) const {
  const std::size_t d = this->Dimension;
  const auto& axes = this->Axes;
  const T area = this->Properties.at(0);
  // Body force per unit volume, uniform along the bar.
  const auto& body = this->BodyLoads.at(state);
  if (body.size() >= d)
    for (std::size_t i = 0; i < d; ++i) {
      T local = 0;
      for (std::size_t k = 0; k < d; ++k) local += axes[i][k] * (area * body[k]);
      end0[i] += local;
      end1[i] += local;
    }
  // Global component k acts per unit of the bar's projection across axis k.
  const Rows& global = this->GlobalLoadIntensities.at(state);
  for (int n = 0; n < 2; ++n) {
    std::vector<T>& end = n == 0 ? end0 : end1;
    for (std::size_t i = 0; i < d; ++i)
      for (std::size_t k = 0; k < d; ++k) {
        T across = 0;
        for (std::size_t j = 0; j < d; ++j)
          if (j != k) across += axes[0][j] * axes[0][j];
        end[i] += axes[i][k] * global.at(k).at(n) * std::sqrt(across);
      }
  }
  const Rows& local = this->LocalLoadIntensities.at(state);
  for (std::size_t i = 0; i < d; ++i) {
    end0[i] += local.at(i).at(0);
    end1[i] += local.at(i).at(1);
  }
}

template <class T>
void ElementMatrixBarRigid<T>::ComputeLoads(int state, bool) {
  ForgetAlongBar();
  AddInitialStrainForces(state);
  std::vector<T> end0(this->Dimension, 0), end1(this->Dimension, 0);
  AddStateIntensities(state, end0, end1);
  if (AnyNonZero(end0) || AnyNonZero(end1)) {
    std::vector<T> node0, node1;
    LinearLoadEndForces(this->Length, end0, end1, this->DofsPerNode, node0, node1);
    AddLocalEndForces(state, node0, node1);
  }
  // A hinged end carries no moment: condense its rotation out of the loads of every state, on a
  // freshly formed full stiffness, which ends condensed as ComputeStiffness leaves it.
  const std::vector<unsigned char> released = ReleasedDofs();
  if (AnyNonZero(released)) {
    SetRigidStiffness();
    CondenseReleasedDofs(this->Stiffness, released, this->Loads);
  }
}

template <class T>
std::vector<T> ElementMatrixBarRigid<T>::ComputeLocalLoadIntensities(int state) const {
  std::vector<T> end0(this->Dimension, 0), end1(this->Dimension, 0);
  // The common state counts once, also when it is the state asked for.
  AddStateIntensities(0, end0, end1);
  if (state != 0) AddStateIntensities(state, end0, end1);
  end0.resize(3, 0);
  end1.resize(3, 0);
  return {end0[0], end0[1], end0[2], end1[0], end1[1], end1[2]};
}

template <class T>
T ElementMatrixBarRigid<T>::InitialStrainOf(int state) const {
  const auto entry = [this](int s) {
    const auto& row = this->InitialStrains.at(s);
    return row.empty() ? T(0) : row[0];
  };
  return state == 0 ? entry(0) : entry(0) + entry(state);
}

template <class T>
T ElementMatrixBarRigid<T>::AxialDisplacementAt(T x, T u0, T strain, T n0, T p0, T p1) const {
  const T l = this->Length;
  return u0 + strain * x -
         (n0 * x + p0 * x * x / 2 + (p1 - p0) * x * x * x / (6 * l)) / (Young() * this->Properties.at(0));
}

template <class T>
void ElementMatrixBarRigid<T>::ComputeResults(int state) {
  // Every state's end forces are formed before any combination's, so forgetting here also
  // covers the combinations formed from them.
  ForgetAlongBar();
  ElementMatrixBar<T>::ComputeResults(state);
}

template <class T>
const typename ElementMatrixBarRigid<T>::StateAlongBar& ElementMatrixBarRigid<T>::AlongBar(int state) {
  if (alongBar_.State == state) return alongBar_;
  MultiplyMatrixVector(alongBar_.U0, this->Axes, this->NodeAt(0).Displacements.at(state));
  MultiplyMatrixVector(alongBar_.U1, this->Axes, this->NodeAt(1).Displacements.at(state));
  alongBar_.Intensities = ComputeLocalLoadIntensities(state);
  alongBar_.InitialStrain = InitialStrainOf(state);
  alongBar_.State = state;
  return alongBar_;
}

template <class T>
void ElementMatrixBarRigid<T>::WriteDisplacement(T u, T w, T theta, std::vector<T>& out, bool local) {
  sample_.resize(3);
  sample_[0] = u;
  sample_[1] = w;
  sample_[2] = theta;
  if (local)
    out = sample_;
  else
    MultiplyTransposedMatrixVector(out, this->Axes, sample_);
}

template <class T>
void ElementMatrixBarRigid<T>::ComputeForcesAt(int state, T x, std::vector<T>& out) {
  if (this->Dimension == 3) return;
  out.resize(3);
  const auto& end0 = this->NodeStresses.at(state).at(0);
  const auto& end1 = this->NodeStresses.at(state).at(1);
  const T l = this->Length;
  if (x <= 0) {
    out = {-end0.at(0), end0.at(1), -end0.at(2)};
    return;
  }
  if (x >= l) {
    out = {end1.at(0), -end1.at(1), end1.at(2)};
    return;
  }
  const std::vector<T>& w = AlongBar(state).Intensities;
  const T p0 = w[0], q0 = w[1], p1 = w[3], q1 = w[4];
  out[0] = -end0[0] - p0 * x - (p1 - p0) * x * x / (2 * l);
  out[1] = end0[1] + q0 * x + (q1 - q0) * x * x / (2 * l);
  out[2] = -end0[2] + end0[1] * x + q0 * x * x / 2 + (q1 - q0) * x * x * x / (6 * l);
}

template <class T>
void ElementMatrixBarRigid<T>::ComputeDisplacementAt(int state, T x, std::vector<T>& out, bool local) {
  if (this->Dimension == 3) return;
  const StateAlongBar& along = AlongBar(state);
  const std::vector<T>&u0 = along.U0, &u1 = along.U1;
  const T l = this->Length;
  if (x <= 0) {
    WriteDisplacement(u0.at(0), u0.at(1), u0.at(2), out, local);
    return;
  }
  if (x >= l) {
    WriteDisplacement(u1.at(0), u1.at(1), u1.at(2), out, local);
    return;
  }
  const std::vector<T>& w = along.Intensities;
  const T p0 = w[0], q0 = w[1], p1 = w[3], q1 = w[4];
  const auto& end0 = this->NodeStresses.at(state).at(0);
  const T n0 = end0.at(0), v0 = end0.at(1), m0 = end0.at(2);
  const T ei = Young() * this->Properties.at(1);
  T theta0 = u0[2];
  // A hinged node 0 does not turn with the bar: use the bar's own end rotation.
  const T mf0 = -l * l * (q0 / 20 + q1 / 30), mf1 = l * l * (q0 / 30 + q1 / 20), delta = u1[1] - u0[1];
  if (this->Kind == ElementKindLinkLink)
    theta0 = (mf1 - 2 * mf0) * l / (6 * ei) + delta / l;
  else if (this->Kind == ElementKindLinkRigid || this->Kind == ElementKindLinkSemirigid)
    theta0 = -u1[2] / 2 - mf0 * l / (4 * ei) + 1.5 * delta / l;
  const T x2 = x * x, x3 = x2 * x, x4 = x3 * x, x5 = x4 * x;
  WriteDisplacement(AxialDisplacementAt(x, u0[0], along.InitialStrain, n0, p0, p1),
                    u0[1] + theta0 * x + (-m0 * x2 / 2 + v0 * x3 / 6 + q0 * x4 / 24 + (q1 - q0) * x5 / (120 * l)) / ei,
                    theta0 + (-m0 * x + v0 * x2 / 2 + q0 * x3 / 6 + (q1 - q0) * x4 / (24 * l)) / ei, out, local);
}

template <class T>
int ElementMatrixBarRigid<T>::QuadraticRoots(T c0, T c1, T c2, std::array<T, 2>& roots, bool zeroFunctionHasRoots) {
  const auto vanishes = [](T v) { return std::fabs(v) < RootTolerance; };
  if (vanishes(c1) && vanishes(c2)) {
    if (zeroFunctionHasRoots && vanishes(c0)) {
      roots = {0, 0};
      return 2;
    }
    return 0;
  }
  if (vanishes(c0)) {
    roots[0] = 0;
    if (vanishes(c2)) return 1;
    roots[1] = -c1 / c2;
    return 2;
  }
  if (vanishes(c2)) {
    roots[0] = -c0 / c1;
    return 1;
  }
  const T d = c1 * c1 - 4 * c2 * c0;
  if (vanishes(d)) {
    roots[0] = -c1 / (2 * c2);
    return 1;
  }
  if (d < 0) return 0;
  roots = {(std::sqrt(d) - c1) / (2 * c2), (-c1 - std::sqrt(d)) / (2 * c2)};
  return 2;
}

template <class T>
void ElementMatrixBarRigid<T>::FindForceExtremes(int state, int component, std::vector<T>& values,
                                                 std::vector<T>& positions) {
  std::fill(positions.begin(), positions.end(), T(-1));
  std::fill(values.begin(), values.end(), T(0));
  if (this->Dimension == 3) return;
  const std::vector<T>& w = AlongBar(state).Intensities;
  const T p0 = w[0], q0 = w[1], p1 = w[3], q1 = w[4], l = this->Length;
  std::vector<T> forces;
  const auto componentAt = [&](T x) {
    ComputeForcesAt(state, x, forces);
    return forces.at(component);
  };
  // Interior candidates go to entries 1 and 2.
  if (component == 1 && q0 * q1 < 0) {
    positions.at(1) = l / (1 - q1 / q0);
    values.at(1) = componentAt(positions[1]);
  } else if (component == 0 && p0 * p1 < 0) {
    positions.at(1) = l / (1 - p1 / p0);
    values.at(1) = componentAt(positions[1]);
  } else if (component == 2) {
    // The moment is extreme where the shear V0 + q0 x + alpha x^2 vanishes.
    const T v0 = this->NodeStresses.at(state).at(0).at(1);
    std::array<T, 2> roots{};
    const int count = QuadraticRoots(v0, q0, (q1 - q0) / (2 * l), roots, false);
    std::size_t next = 1;
    for (int r = 0; r < count; ++r)
      if (roots[r] > 0 && roots[r] < l) {
        positions.at(next) = roots[r];
        values.at(next) = componentAt(roots[r]);
        ++next;
      }
  }
  PickLargestMagnitude(componentAt, values, positions);
}

template <class T>
void ElementMatrixBarRigid<T>::PickLargestMagnitude(const std::function<T(T)>& componentAt, std::vector<T>& values,
                                                    std::vector<T>& positions) const {
  const T atStart = componentAt(0);
  values.at(0) = std::fabs(atStart) <= 1e-6 ? T(0) : atStart;
  positions.at(0) = 0;
  const T atEnd = componentAt(this->Length);
  if (std::fabs(atEnd) - std::fabs(values[0]) > 1e-6) {
    values[0] = atEnd;
    positions[0] = this->Length;
  }
  for (std::size_t i = 1; i <= 2; ++i)
    if (positions.at(i) > 0 && std::fabs(values.at(i)) > std::fabs(values[0])) {
      values[0] = values[i];
      positions[0] = positions[i];
    }
}

template <class T>
void ElementMatrixBarRigid<T>::FindForceZeros(int state, int component, std::vector<T>& positions) {
  std::fill(positions.begin(), positions.end(), T(-1));
  if (this->Dimension == 3) return;
  const std::vector<T>& w = AlongBar(state).Intensities;
  const T p0 = w[0], q0 = w[1], p1 = w[3], q1 = w[4], l = this->Length;
  const auto& end0 = this->NodeStresses.at(state).at(0);
  std::vector<T> roots;
  if (component == 2) {
    std::array<T, 3> cubic{};
    std::array<bool, 3> found{};
    SolveCubic((q1 - q0) / (6 * l), q0 / 2, end0.at(1), -end0.at(2), cubic, found);
    for (int r = 0; r < 3; ++r)
      if (found[r]) roots.push_back(cubic[r]);
  } else if (component == 1 || component == 0) {
    std::array<T, 2> quadratic{};
    int count;
    if (component == 1) {
      count = QuadraticRoots(end0.at(1), q0, (q1 - q0) / (2 * l), quadratic, false);
    } else {
      const auto& strains = this->InitialStrains.at(state);
      const T strain = strains.empty() ? T(0) : strains[0];
      count = QuadraticRoots(Young() * this->Properties.at(0) * strain - end0.at(0), -p0, -(p1 - p0) / (2 * l),
                             quadratic, false);
    }
    roots.assign(quadratic.begin(), quadratic.begin() + count);
  }
  std::size_t next = 0;
  for (T r : roots) {
    if (std::fabs(r / l) < 1e-6) r = 0;
    if (std::fabs(r / l - 1) < 1e-6) r = l;
    if (r >= 0 && r <= l && next < positions.size()) positions[next++] = r;
  }
}

template class ElementMatrixBarRigid<double>;

}  // namespace talu
