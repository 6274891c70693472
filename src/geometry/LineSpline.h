// The interpolating cubic spline through three or more points with natural end conditions: between
// two points one cubic in a local parameter, the natural coordinate following the chord length.
#pragma once

#include <vector>

#include "geometry/Line.h"

namespace talu {

template <class T>
class LineSpline : public Line<T> {
 public:
  std::vector<std::vector<T>> Coordinates;            // row i: point i
  std::vector<std::vector<T>> QuadraticCoefficients;  // row j: C_j of segment j; first and last 0
  std::vector<T> ChordSums;                           // cumulative chord length from the first point
  std::vector<T> ChordLengths;                        // point i to point i + 1; the last entry is 1

  LineSpline() : Line<T>(LineTypeSpline, true) {}

  void MeshNodes(NodeOwnerList<T>& nodes, int dofs, int results, int states, int properties, int order) override;
  void ComputePosition(T x, std::vector<T>& out) const override;
  T ComputeLength(T x) const override { return this->ComputeChordSumLength(x); }
  // Returns the angle of the normal on the NormalLeft side, not of the tangent; 0 in space.
  T ComputeTangentAngle(T x) const override;
  // A spline gives no normal vector here: out keeps its contents.
  void ComputeNormal(T, std::vector<T>&) const override {}
  // Solves the coefficients; refuses two consecutive distinct points at the same place.
  void PrepareGeometry(T negligible) override;

 private:
  // The segment holding chord length s from the first point (s at a point ends the segment before it).
  std::size_t FindSegment(T s) const;
  // The cubic's coefficients a + b t + c t² + d t³ of segment j, coordinate k.
  void Coefficients(std::size_t j, std::size_t k, T& a, T& b, T& c, T& d) const;
};

}  // namespace talu
