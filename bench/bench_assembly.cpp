// The element-matrix phase, the stiffness assembly into compressed rows (lower triangle for the
// direct solver, both halves for the conjugate gradients) and the stresses phase on generated
// frames and solid blocks of 10^4 to 10^6 degrees of freedom. The thread count is a counter:
// run with TALU_THREADS=1 beside the default to see what the cores bring.
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <utility>

#include "BenchModels.h"
#include "BenchSeconds.h"
#include "analysis/MatrixCsr.h"
#include "analysis/Stresses.h"
#include "base/WorkerPool.h"

using namespace talu;
using talu::bench::Block;
using talu::bench::Builder;
using talu::bench::Frame;
using talu::bench::Seconds;

namespace {

// Models are costly to build at 10^6 degrees of freedom: each is built once per run.
std::shared_ptr<Fem<double>> Model(Builder build, int variant, long dofs) {
  static std::map<std::pair<Builder, std::pair<int, long>>, std::shared_ptr<Fem<double>>> built;
  auto& model = built[{build, {variant, dofs}}];
  if (!model) model = build(variant, dofs);
  return model;
}

void Count(benchmark::State& state, const Fem<double>& model) {
  state.counters["dof"] = model.DofCount;
  state.counters["elements"] = static_cast<double>(model.Elements.size());
  state.counters["threads"] = WorkerPool::Shared().Threads();
}

void ElementMatrices(benchmark::State& state, Builder build, int variant) {
  const auto model = Model(build, variant, state.range(0));
  for (auto _ : state) state.SetIterationTime(Seconds([&] { model->ComputeElementMatrices(nullptr); }));
  Count(state, *model);
}

// storage: the profile's lower triangle or the sparse both halves.
void Assembly(benchmark::State& state, Builder build, int variant, MatrixStorageKind storage) {
  const auto model = Model(build, variant, state.range(0));
  model->MatrixStorage = storage;
  model->Iterative = storage == MatrixStorageSparse ? 1 : 0;
  MatrixCsr<double> matrix;
  for (auto _ : state) {
    matrix = MatrixCsr<double>();
    state.SetIterationTime(Seconds([&] { model->AssembleStiffness(matrix, false, nullptr); }));
  }
  Count(state, *model);
  state.counters["terms"] = static_cast<double>(matrix.TermCount);
}

// The stresses of one load state whose displacements are a smooth field, not a solution: the
// phase's work does not depend on the values.
void Stresses(benchmark::State& state, Builder build, int variant) {
  const auto model = Model(build, variant, state.range(0));
  for (auto& node : model->Nodes) {
    auto& u = node->Displacements.at(1);
    for (std::size_t d = 0; d < u.size(); ++d)
      u[d] = 1e-3 * std::sin(0.1 * node->Coordinates.at(d % node->Coordinates.size()) + static_cast<double>(d));
  }
  for (auto _ : state) state.SetIterationTime(Seconds([&] { ComputeStresses(*model, nullptr); }));
  Count(state, *model);
}

template <long Least, long Cap>
void Sizes(benchmark::internal::Benchmark* benchmark) {
  for (long size : {10000L, 100000L, 1000000L})
    if (size >= Least && size <= Cap) benchmark->Arg(size);
  benchmark->UseManualTime()->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK_CAPTURE(ElementMatrices, plane, Frame, 2)->Apply(Sizes<10000, 1000000>);
BENCHMARK_CAPTURE(ElementMatrices, space, Frame, 3)->Apply(Sizes<10000, 1000000>);
BENCHMARK_CAPTURE(Assembly, space_lower, Frame, 3, MatrixStorageProfile)->Apply(Sizes<10000, 1000000>);
BENCHMARK_CAPTURE(Assembly, space_whole, Frame, 3, MatrixStorageSparse)->Apply(Sizes<10000, 1000000>);
BENCHMARK_CAPTURE(Assembly, block_lower, Block, 1, MatrixStorageProfile)->Apply(Sizes<10000, 1000000>);
BENCHMARK_CAPTURE(Assembly, block_whole, Block, 1, MatrixStorageSparse)->Apply(Sizes<10000, 1000000>);
BENCHMARK_CAPTURE(Assembly, block_quadratic_whole, Block, 2, MatrixStorageSparse)->Apply(Sizes<100000, 100000>);
BENCHMARK_CAPTURE(Stresses, space, Frame, 3)->Apply(Sizes<10000, 1000000>);
BENCHMARK_CAPTURE(Stresses, block, Block, 1)->Apply(Sizes<10000, 1000000>);
BENCHMARK_CAPTURE(Stresses, block_quadratic, Block, 2)->Apply(Sizes<100000, 100000>);
