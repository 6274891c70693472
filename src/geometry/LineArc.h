// The circular or axis-parallel elliptical arc from an initial point about a centre to a final
// point, counter-clockwise; in space it lies in the plane of its three points, handled in a local
// system of that plane.
#pragma once

#include <vector>

#include "geometry/Line.h"

namespace talu {

// v (at least 3 local entries) becomes v[0]·row0 + v[1]·row1 + v[2]·row2.
template <class T>
void TransformLocalToGlobal(const std::vector<std::vector<T>>& axes, std::vector<T>& v);
// v becomes (row0·v, row1·v, row2·v).
template <class T>
void TransformGlobalToLocal(const std::vector<std::vector<T>>& axes, std::vector<T>& v);

template <class T>
class LineArc : public Line<T> {
 public:
  T PlaneOffset = 0;                                          // third local coordinate of the arc's plane (space only)
  std::vector<std::vector<T>> Axes{3, std::vector<T>(3, 0)};  // centre to initial, in plane, normal
  T SemiAxisX = 0;                                            // the radius of a circular arc
  T SemiAxisY = 0;
  T StartAngle = 0;  // of the initial point about the centre, in (-π, π]
  T EndAngle = 0;    // StartAngle < EndAngle <= StartAngle + 2π

  // The smallest sine of the angle between the radii to the ends at which the three points of an
  // arc in space still span its plane: nearer half a turn, or no turn, its sense is arbitrary.
  static constexpr T SpanningSine = 1e-6;

  LineArc() : Line<T>(LineTypeArc, false) {}

  void MeshNodes(NodeOwnerList<T>& nodes, int dofs, int results, int states, int properties, int order) override;
  void ComputePosition(T x, std::vector<T>& out) const override;
  T ComputeLength(T x) const override;
  // Returns the angle of the normal on the NormalLeft side (away from the centre for an arc), not of
  // the tangent; in space it is measured in the arc's plane from its first local axis.
  T ComputeTangentAngle(T x) const override;
  // An arc gives no normal vector here: out keeps its contents.
  void ComputeNormal(T, std::vector<T>&) const override {}
  // Local system, semi-axes and angles from the three points; refuses an arc they do not define.
  void PrepareGeometry(T negligible) override;

 private:
  bool IsSpatial() const { return this->Points.at(0)->Coordinates.size() == 3; }
  // The coordinates of point i, in the local system for an arc in space.
  std::vector<T> LocalCoordinates(std::size_t i) const;
  // Offset from the centre of the curve point seen under the polar angle t (local axes).
  void ComputeOffset(T t, T& u, T& v) const;
  [[noreturn]] void ThrowArcError(const char* text) const;
};

}  // namespace talu
