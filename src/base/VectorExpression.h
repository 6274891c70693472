// Lazy element-wise arithmetic on lists of doubles and on flag vectors (lists of bytes).
//
// The operators build small nodes that refer to their operands and hold only sizes, pointers and
// scalars; nothing is computed until the whole expression is assigned or used to construct a
// list, and then each element is evaluated once, in the order the expression is written:
//
//   AssignVectorExpression(mid, (a + b) / 2.0);
//   std::vector<double> d = ConstructVectorFromExpression(a - b);
//
// Lists take part directly as operands. The operators live in namespace talu, so code outside it
// needs `using namespace talu;`. Equality with expression semantics (over the size of the leftmost
// operand) needs at least one node: compare two plain lists as `VectorLeaf(a) == b`.
//
// A node refers to its lists by address: it must not outlive them, and a list that is both the
// target and an operand must already have the expression's size.
#pragma once

#include <concepts>
#include <type_traits>
#include <utility>
#include <vector>

namespace talu {

// Size reported by a node without a size of its own; a node with several operands reports the
// size of its leftmost operand that has one.
inline constexpr int kUnsizedExpression = 0x3fffffff;

// Base of every node, so that the operators recognise expressions.
struct VectorExpressionNode {};

template <class E>
concept VectorExpression = std::derived_from<E, VectorExpressionNode>;

// Lists of doubles (any floating type) and flag vectors.
template <class T>
concept VectorElement = std::floating_point<T> || std::same_as<T, unsigned char>;

template <class X>
struct IsVectorList : std::false_type {};
template <VectorElement T>
struct IsVectorList<std::vector<T>> : std::true_type {};

template <class X>
concept VectorOperand = VectorExpression<X> || IsVectorList<X>::value;

template <VectorElement T>
class VectorLeaf : public VectorExpressionNode {
 public:
  using Element = T;
  explicit VectorLeaf(const std::vector<T>& list) : size_(static_cast<int>(list.size())), data_(list.data()) {}
  int Size() const { return size_; }
  T operator[](int i) const { return data_[i]; }

 private:
  int size_;
  const T* data_;
};

template <VectorOperand X>
auto ToVectorNode(const X& operand) {
  if constexpr (VectorExpression<X>)
    return operand;
  else
    return VectorLeaf(operand);
}

template <VectorOperand X>
using VectorNodeOf = decltype(ToVectorNode(std::declval<const X&>()));

template <VectorOperand X>
using VectorElementOf = typename VectorNodeOf<X>::Element;

template <VectorExpression L, VectorExpression R>
int CombinedExpressionSize(const L& left, const R& right) {
  const int size = left.Size();
  return size != kUnsizedExpression ? size : right.Size();
}

// Element operations. Each keeps the written order of its operands.
struct AddElements {
  template <class T>
  static T Apply(T left, T right) { return left + right; }
};
struct SubtractElements {
  template <class T>
  static T Apply(T left, T right) { return left - right; }
};
struct OrElements {
  template <class T>
  static T Apply(T left, T right) { return static_cast<T>(left | right); }
};
struct ScalarTimesElement {
  template <class T>
  static T Apply(T element, T scalar) { return scalar * element; }
};
struct ElementTimesScalar {
  template <class T>
  static T Apply(T element, T scalar) { return element * scalar; }
};
struct ElementOverScalar {
  template <class T>
  static T Apply(T element, T scalar) { return element / scalar; }
};

template <VectorExpression L, VectorExpression R, class Operation>
class VectorBinaryNode : public VectorExpressionNode {
  static_assert(std::same_as<typename L::Element, typename R::Element>);

 public:
  using Element = typename L::Element;
  VectorBinaryNode(L left, R right) : left_(std::move(left)), right_(std::move(right)) {}
  int Size() const { return CombinedExpressionSize(left_, right_); }
  Element operator[](int i) const { return Operation::Apply(left_[i], right_[i]); }

 private:
  L left_;
  R right_;
};

template <VectorExpression E, class Operation>
class VectorScalarNode : public VectorExpressionNode {
 public:
  using Element = typename E::Element;
  VectorScalarNode(E node, Element scalar) : node_(std::move(node)), scalar_(scalar) {}
  int Size() const { return node_.Size(); }
  Element operator[](int i) const { return Operation::Apply(node_[i], scalar_); }

 private:
  E node_;
  Element scalar_;
};

template <VectorExpression E>
class VectorNegationNode : public VectorExpressionNode {
 public:
  using Element = typename E::Element;
  explicit VectorNegationNode(E node) : node_(std::move(node)) {}
  int Size() const { return node_.Size(); }
  Element operator[](int i) const { return -node_[i]; }

 private:
  E node_;
};

template <class X>
concept NumericVectorOperand = VectorOperand<X> && std::floating_point<VectorElementOf<X>>;

template <class X>
concept FlagVectorOperand = VectorOperand<X> && std::same_as<VectorElementOf<X>, unsigned char>;

template <class L, class R>
concept NumericVectorOperands =
    NumericVectorOperand<L> && NumericVectorOperand<R> && std::same_as<VectorElementOf<L>, VectorElementOf<R>>;

template <class L, class R>
  requires NumericVectorOperands<L, R>
auto operator+(const L& left, const R& right) {
  return VectorBinaryNode<VectorNodeOf<L>, VectorNodeOf<R>, AddElements>(ToVectorNode(left), ToVectorNode(right));
}

template <class L, class R>
  requires NumericVectorOperands<L, R>
auto operator-(const L& left, const R& right) {
  return VectorBinaryNode<VectorNodeOf<L>, VectorNodeOf<R>, SubtractElements>(ToVectorNode(left),
                                                                             ToVectorNode(right));
}

template <class L, class R>
  requires FlagVectorOperand<L> && FlagVectorOperand<R>
auto operator|(const L& left, const R& right) {
  return VectorBinaryNode<VectorNodeOf<L>, VectorNodeOf<R>, OrElements>(ToVectorNode(left), ToVectorNode(right));
}

template <NumericVectorOperand X>
auto operator-(const X& operand) {
  return VectorNegationNode<VectorNodeOf<X>>(ToVectorNode(operand));
}

template <NumericVectorOperand X>
auto operator*(std::type_identity_t<VectorElementOf<X>> scalar, const X& operand) {
  return VectorScalarNode<VectorNodeOf<X>, ScalarTimesElement>(ToVectorNode(operand), scalar);
}

template <NumericVectorOperand X>
auto operator*(const X& operand, std::type_identity_t<VectorElementOf<X>> scalar) {
  return VectorScalarNode<VectorNodeOf<X>, ElementTimesScalar>(ToVectorNode(operand), scalar);
}

template <NumericVectorOperand X>
auto operator/(const X& operand, std::type_identity_t<VectorElementOf<X>> scalar) {
  return VectorScalarNode<VectorNodeOf<X>, ElementOverScalar>(ToVectorNode(operand), scalar);
}

// Element by element over the combined size; a NaN makes the operands unequal. Both must have at
// least that many elements.
template <class L, class R>
  requires VectorOperand<L> && VectorOperand<R> && (VectorExpression<L> || VectorExpression<R>) &&
           std::same_as<VectorElementOf<L>, VectorElementOf<R>>
bool operator==(const L& left, const R& right) {
  const auto leftNode = ToVectorNode(left);
  const auto rightNode = ToVectorNode(right);
  const int size = CombinedExpressionSize(leftNode, rightNode);
  for (int i = 0; i < size; ++i)
    if (!(leftNode[i] == rightNode[i])) return false;
  return true;
}

// Resizes the target to the expression's size (new elements start at zero) and fills it in
// increasing order. Returns the target.
template <VectorExpression E>
std::vector<typename E::Element>& AssignVectorExpression(std::vector<typename E::Element>& target,
                                                         const E& expression) {
  const int size = expression.Size();
  target.resize(static_cast<std::size_t>(size));
  for (int i = 0; i < size; ++i) target[static_cast<std::size_t>(i)] = expression[i];
  return target;
}

template <VectorExpression E>
std::vector<typename E::Element> ConstructVectorFromExpression(const E& expression) {
  std::vector<typename E::Element> list;
  AssignVectorExpression(list, expression);
  return list;
}

}  // namespace talu
