#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "base/VectorExpression.h"

using namespace talu;

namespace {

using List = std::vector<double>;
using Flags = std::vector<unsigned char>;

// A node without a size of its own, standing for a constant broadcast over any length.
class ConstantNode : public VectorExpressionNode {
 public:
  using Element = double;
  explicit ConstantNode(double value) : value_(value) {}
  int Size() const { return kUnsizedExpression; }
  double operator[](int) const { return value_; }

 private:
  double value_;
};

}  // namespace

TEST(VectorExpression, AssignResizesTheTargetToTheExpression) {
  const List a = {5, 7, 9};
  const List b = {1, 2, 3};
  List target;
  AssignVectorExpression(target, a - b);
  EXPECT_EQ(target, (List{4, 5, 6}));

  target = {9, 9, 9, 9, 9};
  List& returned = AssignVectorExpression(target, a + b);
  EXPECT_EQ(&returned, &target);
  EXPECT_EQ(target, (List{6, 9, 12}));

  EXPECT_EQ(ConstructVectorFromExpression(a - b), (List{4, 5, 6}));
}

TEST(VectorExpression, SizeComesFromTheLeftmostSizedOperand) {
  const List shortList = {1, 2};
  const List longList = {10, 20, 30};
  EXPECT_EQ(ConstructVectorFromExpression(shortList + longList), (List{11, 22}));
  EXPECT_EQ(ConstructVectorFromExpression(2.0 * (shortList - longList) + longList), (List{-8, -16}));

  const ConstantNode half(0.5);
  EXPECT_EQ(ConstructVectorFromExpression(half + longList), (List{10.5, 20.5, 30.5}));
  EXPECT_EQ(ConstructVectorFromExpression((half - half) + shortList), (List{1, 2}));
}

TEST(VectorExpression, EvaluationIsLazyAndMayOverwriteAnOperandInPlace) {
  List v = {1, 2, 3};
  const List w = {0.5, 0.5, 0.5};
  const auto sum = v + w;
  v[0] = 100;  // read when the expression is evaluated, not when it is written
  EXPECT_EQ(ConstructVectorFromExpression(sum), (List{100.5, 2.5, 3.5}));

  AssignVectorExpression(v, v - w);
  EXPECT_EQ(v, (List{99.5, 1.5, 2.5}));
}

TEST(VectorExpression, NegationFlipsTheSignBit) {
  const List a = {0.0, 2.5, -1.0};
  const List negated = ConstructVectorFromExpression(-a);
  EXPECT_TRUE(std::signbit(negated[0]));
  EXPECT_EQ(negated[0], 0.0);
  EXPECT_EQ(negated[1], -2.5);
  EXPECT_EQ(negated[2], 1.0);
}

// Each form the program evaluates, against the same arithmetic written out element by element in
// the written order. Values are chosen so that another order or grouping rounds differently.
TEST(VectorExpression, ElementsFollowTheWrittenOrderBitForBit) {
  const List a = {1e16, 0.1, 3.0};
  const List b = {1.0, 0.2, 1e-17};
  const List c = {1.0, 0.3, -3.0};
  const List d = {-1e16, 0.7, 7.0};
  const List e = {1.0, 1e20, 0.1};
  const List f = {1.0, -1e20, 0.2};
  const double s = 3.0, t = 0.1, u = 7.0;

  struct Case {
    const char* form;
    List actual;
    std::function<double(std::size_t)> expected;
  };
  const std::vector<Case> cases = {
      {"(a - b) / s", ConstructVectorFromExpression((a - b) / s), [&](std::size_t i) { return (a[i] - b[i]) / s; }},
      {"s a + t b", ConstructVectorFromExpression(s * a + t * b), [&](std::size_t i) { return s * a[i] + t * b[i]; }},
      {"a s + b t / u", ConstructVectorFromExpression(a * s + b * t / u),
       [&](std::size_t i) { return a[i] * s + (b[i] * t) / u; }},
      {"a - b - (s c + t d) / u", ConstructVectorFromExpression(a - b - (s * c + t * d) / u),
       [&](std::size_t i) { return (a[i] - b[i]) - (s * c[i] + t * d[i]) / u; }},
      {"(s a - b) / t", ConstructVectorFromExpression((s * a - b) / t),
       [&](std::size_t i) { return (s * a[i] - b[i]) / t; }},
      {"t (s (a - b) - (c - d))", ConstructVectorFromExpression(t * (s * (a - b) - (c - d))),
       [&](std::size_t i) { return t * (s * (a[i] - b[i]) - (c[i] - d[i])); }},
      {"(a + b + c) / s", ConstructVectorFromExpression((a + b + c) / s),
       [&](std::size_t i) { return ((a[i] + b[i]) + c[i]) / s; }},
      {"(a + b + c + d + e + f) / s", ConstructVectorFromExpression((a + b + c + d + e + f) / s),
       [&](std::size_t i) { return (((((a[i] + b[i]) + c[i]) + d[i]) + e[i]) + f[i]) / s; }},
      {"a + b - c", ConstructVectorFromExpression(a + b - c), [&](std::size_t i) { return (a[i] + b[i]) - c[i]; }},
  };
  for (const Case& testCase : cases) {
    ASSERT_EQ(testCase.actual.size(), 3u) << testCase.form;
    for (std::size_t i = 0; i < 3; ++i)
      EXPECT_EQ(testCase.actual[i], testCase.expected(i)) << testCase.form << " element " << i;
  }

  // The sum is finished before the division: 1e16 absorbs each 1 one at a time.
  EXPECT_EQ(ConstructVectorFromExpression((a + b + c + d + e + f) / s)[0], 2.0 / 3.0);
  EXPECT_EQ(ConstructVectorFromExpression((a + b + c + d) / s)[0], 0.0);
}

TEST(VectorExpression, EqualityComparesOverTheCombinedSize) {
  const List a = {1, 2};
  const List b = {1, 2, 3};
  const List c = {1, 5};
  EXPECT_TRUE(VectorLeaf(a) == b);   // a decides the length
  EXPECT_FALSE(VectorLeaf(a) == c);
  EXPECT_TRUE(VectorLeaf(a) != c);
  EXPECT_TRUE(a + c == c + a);
  EXPECT_TRUE(-(a - c) == c - a);

  const List withNan = {1, std::numeric_limits<double>::quiet_NaN()};
  EXPECT_FALSE(VectorLeaf(withNan) == withNan);

  const List empty;
  EXPECT_TRUE(VectorLeaf(empty) == b);
}

TEST(VectorExpression, FlagVectorsCombineWithOr) {
  const Flags first = {0, 1, 0, 4};
  const Flags second = {0, 0, 2, 1, 1};
  EXPECT_EQ(ConstructVectorFromExpression(first | second), (Flags{0, 1, 2, 5}));
  Flags target = {9};
  AssignVectorExpression(target, first | second | first);
  EXPECT_EQ(target, (Flags{0, 1, 2, 5}));
}
