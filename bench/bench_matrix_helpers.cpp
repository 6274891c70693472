// Element-size transformations and the sparse product of the conjugate-gradient solver.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "base/MatrixHelpers.h"
#include "base/VectorExpression.h"

using namespace talu;

namespace {

// A space-frame bar: a full 12 x 12 lower triangle and four copies of a rotation on the diagonal.
void TransformFrameBar(benchmark::State& state) {
  SymmetricMatrix<double> local = InitSymmetricMatrix<double>(12);
  for (std::size_t i = 0; i < 12; ++i)
    for (std::size_t j = 0; j <= i; ++j) local[i][j] = i == j ? 10.0 + i : 1.0 / (1.0 + i + j);
  const double c = std::cos(0.3), s = std::sin(0.3);
  const double rotation[3][3] = {{c, s, 0}, {-s, c, 0}, {0, 0, 1}};
  DenseMatrix<double> transformation;
  ResizeMatrix(transformation, 12, 12);
  for (std::size_t block = 0; block < 4; ++block)
    for (std::size_t i = 0; i < 3; ++i)
      for (std::size_t j = 0; j < 3; ++j) transformation[3 * block + i][3 * block + j] = rotation[i][j];
  SymmetricMatrix<double> global;
  for (auto _ : state) {
    TransformSymmetric(global, local, transformation);
    benchmark::DoNotOptimize(global.data());
  }
}
BENCHMARK(TransformFrameBar);

struct BandedCsr {
  std::vector<double> Values;
  int RowCount = 0;
  std::vector<std::uint64_t> RowStart;
  std::vector<std::int64_t> Columns;
};

// Both halves of a matrix with the given half bandwidth, as the iterative solver stores it.
BandedCsr MakeBanded(int rows, int halfBandwidth) {
  BandedCsr matrix;
  matrix.RowCount = rows;
  matrix.RowStart.push_back(0);
  for (int i = 0; i < rows; ++i) {
    for (int j = i - halfBandwidth; j <= i + halfBandwidth; ++j) {
      if (j < 0 || j >= rows) continue;
      matrix.Values.push_back(i == j ? 4.0 * halfBandwidth : -1.0);
      matrix.Columns.push_back(j);
    }
    matrix.RowStart.push_back(matrix.Values.size());
  }
  return matrix;
}

// Reported per degree of freedom.
void CsrProduct(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const BandedCsr matrix = MakeBanded(rows, 30);
  const std::vector<double> x(static_cast<std::size_t>(rows), 1.0);
  std::vector<double> result;
  for (auto _ : state) {
    MultiplyCsrVector(result, matrix, x);
    benchmark::DoNotOptimize(result.data());
  }
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(CsrProduct)->RangeMultiplier(8)->Range(1 << 10, 1 << 19);

// One pass of a conjugate-gradient update written as a vector expression.
void ScaledSumExpression(benchmark::State& state) {
  const std::size_t size = static_cast<std::size_t>(state.range(0));
  const std::vector<double> p(size, 1.5), q(size, -0.5);
  std::vector<double> x(size, 0.0);
  for (auto _ : state) {
    AssignVectorExpression(x, 0.7 * p + 0.3 * q);
    benchmark::DoNotOptimize(x.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ScaledSumExpression)->Range(1 << 10, 1 << 19);

}  // namespace
