// The isoparametric continuum elements: triangles and quadrilaterals of 3, 4, 6, 8, 10 or 12
// nodes in areas, tetrahedra and hexahedra of 4, 8, 10, 20 or 32 nodes in volumes. The base
// integrates over the reference shape (stiffness, the loads of a state, nodal results, volume and
// mass); a concrete kind gives the strain matrix B at a natural point, the constitutive matrix D,
// the equivalent value of a result row, and the factor its kind puts on every integrand.
//
// A Jacobian determinant that is zero or negative at a point where the element is integrated, or
// a singular map where a strain is evaluated, is a mesh error naming the element ("Error en
// mallado: Elemento con demasiada distorsión"); nodal results at a collapsed corner are taken a
// little inside it. A stiffness, load or stress that is not a finite number is an analysis error
// naming the element.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "elements/Element.h"
#include "elements/Jacobian.h"

namespace talu {

template <class T>
class Material;

template <class T>
class ElementFinite : public Element<T> {
 public:
  using Rows = typename Element<T>::Rows;

  // One pointer per node to the node's coordinates, set by UpdateFromNodes.
  NodeCoordinateList<T> NodeCoordinates;
  // B: ResultCount rows by NodeCount x DofsPerNode columns at the last evaluated point; 0 x 0
  // for an element that shares another's matrices (its evaluations fill the owner's).
  DenseMatrix<T> StrainMatrix;
  // D in lower-triangular rows of order ResultCount; empty when sharing.
  SymmetricMatrix<T> ConstitutiveMatrix;
  // The Jacobian determinant of the last strain-matrix evaluation, written only when it holds 0
  // on entry: the stiffness integrand clears it before each point.
  T JacobianDeterminant = 1;
  // Volumes: one flag per face of a hexahedron (a tetrahedron uses the first four), set by the
  // mesh code for the faces to draw; empty for areas.
  std::vector<unsigned char> FaceFlags;

  ElementFinite(int nodeCount, int dimension, int dofsPerNode, int resultCount, int stateCount, int propertyCount,
                Element<T>* sharedSource);

  std::int64_t CountMemory() const override;
  // K := the integral of B^T D B times the kind's factor, with ChooseIntegrationOrder(requested).
  void ComputeStiffness(int requestedOrder) override;
  // The state's row of Loads := minus the integral of B^T D e0 + N b times the kind's factor,
  // when the state strains or loads the element; otherwise the row is left as it is.
  void ComputeLoads(int state, bool exactIntegration) override;
  // Strain, stress and equivalent value at every node, for the state's displacements.
  void ComputeResults(int state) override;
  void ComputeVolumeMass() override;
  // The integral over the element's area or volume (no thickness) of the first nodal value of
  // the state (the potential of a field), interpolated by the shape functions, with order
  // ceil(1.5 p) on every shape: triangle and tetrahedron rules 2, 3, 5, as many Gauss points per
  // direction on quadrilaterals and hexahedra.
  T IntegratePotential(int state) const;
  // Takes the node coordinates and the mean of the nodes' property values.
  void UpdateFromNodes(bool lengthOnly) override;

  // B of the matrix owner's geometry and the Jacobian determinant at the natural point, into this
  // element's StrainMatrix when it holds one, else into the owner's; returns the matrix filled.
  // zeta is 0 for areas.
  const DenseMatrix<T>& ComputeStrainMatrix(T xi, T eta, T zeta);
  // D from the material (nothing for an element that shares matrices).
  void ComputeConstitutive();

  bool IsSimplex() const;
  // 1, 2 or 3: linear, quadratic or cubic.
  int ShapeDegree() const;
  // Requested above 0: as requested; 0: the shape degree, but 2 for linear quadrilaterals and
  // hexahedra; below 0: one more than the shape degree.
  int ChooseIntegrationOrder(int requested) const;
  // With exact integration ceil(p (dimension + 1) / 2), the axisymmetric kind ceil(2.5 p); else 1.
  virtual int LoadIntegrationOrder(bool exactIntegration) const;
  // Tetrahedra 1, hexahedra ceil(1.5 p), areas p; the axisymmetric kind ceil(1.5 p).
  virtual int VolumeIntegrationOrder() const;

  // Whether the map of the element folds or turns inside out: its Jacobian determinant is
  // negative at a node, or not positive at a point where the stiffness is integrated by default
  // (a rule that also integrates the determinant exactly), beyond a rounding margin relative to
  // the determinant's mean over the element (which must itself be positive). Taken about the first node, so that neither the element's
  // size nor its distance from the origin changes the verdict; a collapsed corner (a determinant
  // of 0 at a node) passes.
  bool Folds() const;

  // The point at the natural coordinates: the shape functions times the node coordinates, into
  // the first Dimension values of out.
  void ComputePosition(T xi, T eta, T zeta, std::vector<T>& out) const;
  // The shape functions of this element at the natural point, into out (sized to the nodes).
  void ComputeShapeFunctions(T xi, T eta, T zeta, std::vector<T>& out) const;
  // The displacements of the state at the natural point, interpolated from the nodes into the
  // first DofsPerNode values of out, which keeps its size and is cleared first.
  void InterpolateDisplacements(int state, T xi, T eta, T zeta, std::vector<T>& out) const;

 protected:
  // Fill StrainMatrix and ConstitutiveMatrix of this element, which holds its own matrices.
  virtual void FillStrainMatrix(T xi, T eta, T zeta) = 0;
  virtual void FillConstitutive() = 0;
  // What multiplies every integrand at the point besides the Jacobian determinant: 1, the
  // thickness of plane stress, 2 pi r of the axisymmetric ring.
  virtual T IntegrationFactor(T xi, T eta) const;
  // A load of the state beyond the initial strains and body forces (the axisymmetric spin).
  virtual bool HasOwnLoad(int state) const;
  // Adds that load as a body force at the point.
  virtual void AddOwnBodyForce(int state, T xi, T eta, std::vector<T>& force) const;

  // dN/dx at the point into GlobalDerivatives; records the determinant as ComputeStrainMatrix
  // does and refuses a singular map. Returns the determinant.
  T EvaluateGlobalDerivatives(T xi, T eta, T zeta);
  // The Jacobian determinant of this element's own geometry at the point, refused when not
  // positive.
  T PositiveDeterminant(T xi, T eta, T zeta) const;
  // The Jacobian determinant at the point of the element's shape, of the nodes at x.
  T DeterminantOf(const NodeCoordinateList<T>& x, T xi, T eta, T zeta) const;
  [[noreturn]] void ThrowDistorted() const;
  ElementFinite& Owner();
  // The element's material; every continuum kind reads one.
  const ::talu::Material<T>& MaterialOf() const;

  std::vector<T> ShapeValues;        // N at the last point
  DenseMatrix<T> GlobalDerivatives;  // Dimension rows of dN/dx at the last point

 private:
  // The natural coordinates of node k of the reference shape (zeta 0 in areas).
  std::array<T, 3> ReferenceNode(int node) const;
  // The natural point at which the results of node k are taken: the node itself, or a point
  // moved a little towards the centre where the map is singular (a collapsed corner).
  std::vector<T> ResultPoint(int node) const;
  void CheckFinite(const std::vector<T>& values, const char* what) const;

  bool constitutiveFilled_ = false;  // D has been computed from the material at least once
};

// Elasticity elements: the isotropic D and the von Mises value of a four-component stress row.
template <class T>
class ElementFiniteElasticity : public ElementFinite<T> {
 public:
  using ElementFinite<T>::ElementFinite;

 protected:
  // D of isotropic elasticity over the three normal components and `shears` shear components:
  // E / (1 + nu) / (1 - 2 nu) times (1 - nu) on the normal diagonal, nu off it, 1/2 - nu on the
  // shear diagonal.
  static void FillIsotropic(SymmetricMatrix<T>& d, T young, T poisson, int shears);
  // (s0, s1, s2, shear): sqrt(((s0 - s1)^2 + (s0 - s2)^2 + (s1 - s2)^2 + 6 shear^2) / 2).
  static T VonMisesFourComponents(const std::vector<T>& stress);
  // The rows of B that the plane kinds share, from the global derivatives of the last
  // evaluation: d/dx of u in row 0, d/dy of v in row 1, the shear in shearRow; every other row
  // of a node's two columns is zero.
  void FillPlaneStrainRows(std::size_t shearRow);
};

// The strain of the element at the natural point for the displacements u (node after node) and
// the stress D (B u - e0), e0 the initial strains of the state and, for a state other than 0,
// those of the common state 0, whose loads act in every state. The strain returned is B u.
// B, D and the initial strains are the matrix owner's.
template <class T>
void ComputeStrainStressAt(ElementFinite<T>& element, int state, T xi, T eta, T zeta, const std::vector<T>& u,
                           std::vector<T>& strain, std::vector<T>& stress);

}  // namespace talu
