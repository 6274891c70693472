// The straight or quadratic design line through 2 or 3 points, and the one-dimensional Lagrange
// shape functions of 2, 3 and 4 nodes that carry its geometry.
#pragma once

#include <vector>

#include "geometry/Line.h"

namespace talu {

// N sized by the caller to 2, 3 or 4: the end nodes first, then the interior nodes in increasing x.
template <class T>
void ComputeShapeFunctionsLine(T x, std::vector<T>& N);
// The first row of dN, sized by the caller to 2, 3 or 4, receives dN/dx.
template <class T>
void ComputeShapeDerivativesLine(T x, std::vector<std::vector<T>>& dN);

template <class T>
class LinePolynomial : public Line<T> {
 public:
  LinePolynomial() : Line<T>(LineTypePolynomial, true) {}

  void MeshNodes(NodeOwnerList<T>& nodes, int dofs, int results, int states, int properties, int order) override;
  void ComputePosition(T x, std::vector<T>& out) const override;
  T ComputeLength(T x) const override { return this->ComputeChordSumLength(x); }
  // Returns the angle of the normal on the NormalLeft side, not of the tangent.
  T ComputeTangentAngle(T x) const override;
  void ComputeNormal(T x, std::vector<T>& out) const override;
  // A quadratic line whose distinct points coincide has no shape and is refused.
  void PrepareGeometry(T negligible) override;

 private:
  // First, last and middle point (the mean of the ends for a straight line), and the tangent at x.
  void ComputeRowsAndTangent(T x, std::vector<std::vector<T>>& rows, std::vector<T>& tangent) const;
  void PlaceBySizes(int order);
};

}  // namespace talu
