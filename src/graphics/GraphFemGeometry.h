// Helpers of the geometry drawing that other drawing passes share: the element-wise sums the
// picked-element, map and section drawings take, the displaced place of a node, the sampling of a
// curve by its share of the view, and the orientation of the lines at a point.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <vector>

#include "base/VectorExpression.h"

namespace talu {

template <class T>
class Fem;
template <class T>
class Line;
template <class T>
class Node;
template <class T>
class Point;

namespace geometry_detail {
// An operand shorter than the result would be read past its end.
template <class E>
void RequireOperandSize(const E& operand, int size) {
  if (operand.Size() != kUnsizedExpression && operand.Size() < size)
    throw std::out_of_range("vector operand shorter than the result");
}
}  // namespace geometry_detail

// target = b + s a, element by element, sized as b (as a when b has no size of its own).
template <class B, class A>
  requires NumericVectorOperands<B, A>
std::vector<VectorElementOf<B>>& VectorAssignScaledSum(std::vector<VectorElementOf<B>>& target, const B& b,
                                                      VectorElementOf<B> s, const A& a) {
  const auto expression = b + s * a;
  geometry_detail::RequireOperandSize(ToVectorNode(b), expression.Size());
  geometry_detail::RequireOperandSize(ToVectorNode(a), expression.Size());
  return AssignVectorExpression(target, expression);
}

// A new vector (a + b) / d, element by element, sized as a (as b when a has no size of its own).
template <class A, class B>
  requires NumericVectorOperands<A, B>
std::vector<VectorElementOf<A>> VectorConstructDividedSum(const A& a, const B& b, VectorElementOf<A> d) {
  const auto expression = (a + b) / d;
  geometry_detail::RequireOperandSize(ToVectorNode(a), expression.Size());
  geometry_detail::RequireOperandSize(ToVectorNode(b), expression.Size());
  return ConstructVectorFromExpression(expression);
}

// What a node moves by when its shown state holds fewer values than coordinates (a field node's
// single potential): by the values it has, the rest 0, or not at all.
enum class ShownComponents { AnyPresent, AllRequired };

// The node's translations in the state shown along its first `count` coordinates (at most 3, the
// rest 0); none when the state holds no values for the node, or, by AllRequired, fewer than
// `count`. No index beyond a vector is read.
template <class T>
std::optional<std::array<T, 3>> ComputeShownDisplacement(const Fem<T>& fem, const Node<T>& node, std::size_t count,
                                                         ShownComponents rule);

// The first `dimension` coordinates of the node moved by the model's deformation scale times its
// shown displacement; unmoved when it has none.
template <class T>
std::vector<T> ComputeDeformedPosition(const Fem<T>& fem, const Node<T>& node, int dimension,
                                       ShownComponents rule = ShownComponents::AnyPresent);

// Segments of a drawn curve: one for a line of two points, else trunc(200 L / viewSize) within
// 5 to 200, limited in floating point so that a view of no size stays defined.
template <class T>
int LineSegmentCount(const Line<T>& line, T viewSize);
// The same count for a curve of that length, whatever its points.
template <class T>
int CurveSegmentCount(T length, T viewSize);

// The angle in radians that orients a symbol at the point: the mean of the normal angles of the
// first two boundary or bar lines through it; with one, the direction away from the line at its
// ends and its normal inside; through a coupling group, the angle at the group's other point;
// 0 when none.
template <class T>
T ComputeLineAnglesAtPoint(const Fem<T>& fem, const Point<T>& point);

}  // namespace talu
