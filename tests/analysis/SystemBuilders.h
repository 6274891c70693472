// Systems with known solutions for the solver tests and benchmarks: compressed rows from dense
// or stencil patterns, a bar chain, a grid Laplacian with Dirichlet boundary and random SPD
// matrices, and a recorder of progress texts.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "../base/ProgressRecorder.h"
#include "analysis/MatrixCsr.h"
#include "analysis/Solve.h"

namespace talu::testing {

// A symmetric system whose rows hold (column, value) pairs for every stored term, both halves.
struct SymmetricSystem {
  int size = 0;
  std::vector<std::vector<std::pair<int, double>>> rows;
  std::vector<double> loads;
  std::vector<double> unknowns;  // prescribed values, 0 elsewhere
  std::vector<char> prescribed;
  std::vector<double> solution;  // the exact solution
};

// The lower triangle (wholeRows false) or both halves (true), through Reserve and Add.
inline MatrixCsr<double> BuildCsr(const SymmetricSystem& system, bool wholeRows) {
  MatrixCsr<double> matrix;
  std::vector<int> capacities(static_cast<std::size_t>(system.size), 0);
  for (int i = 0; i < system.size; ++i)
    for (const auto& [column, value] : system.rows[i])
      if (wholeRows || column <= i) ++capacities[i];
  matrix.Reserve(capacities);
  for (int i = 0; i < system.size; ++i)
    for (const auto& [column, value] : system.rows[i])
      if (wholeRows || column <= i) matrix.Add(i, column, value);
  return matrix;
}

inline SymmetricSystem FromDense(const std::vector<std::vector<double>>& dense) {
  SymmetricSystem system;
  system.size = static_cast<int>(dense.size());
  system.rows.resize(dense.size());
  for (int i = 0; i < system.size; ++i)
    for (int j = 0; j < system.size; ++j)
      if (dense[i][j] != 0) system.rows[i].emplace_back(j, dense[i][j]);
  system.loads.assign(dense.size(), 0);
  system.unknowns.assign(dense.size(), 0);
  system.prescribed.assign(dense.size(), 0);
  return system;
}

// n bars of stiffness k in a line, node 0 fixed, a force at the last node: u_i = force i / k.
inline SymmetricSystem BarChain(int bars, double stiffness, double force) {
  const int n = bars + 1;
  std::vector<std::vector<double>> dense(n, std::vector<double>(n, 0));
  for (int e = 0; e < bars; ++e) {
    dense[e][e] += stiffness;
    dense[e + 1][e + 1] += stiffness;
    dense[e][e + 1] -= stiffness;
    dense[e + 1][e] -= stiffness;
  }
  SymmetricSystem system = FromDense(dense);
  system.prescribed[0] = 1;
  system.loads[n - 1] = force;
  system.solution.resize(n);
  for (int i = 0; i < n; ++i) system.solution[i] = force * i / stiffness;
  return system;
}

// The five-point Laplacian of an m x m grid of nodes, numbered row by row, with the boundary
// nodes prescribed to u = 1 + x + 2y: a linear field, which the discrete Laplacian reproduces
// exactly, so the interior solution is the same field.
inline SymmetricSystem GridLaplacian(int m) {
  SymmetricSystem system;
  const int n = m * m;
  system.size = n;
  system.rows.resize(n);
  system.loads.assign(n, 0);
  system.unknowns.assign(n, 0);
  system.prescribed.assign(n, 0);
  system.solution.resize(n);
  const auto index = [m](int x, int y) { return y * m + x; };
  for (int y = 0; y < m; ++y) {
    for (int x = 0; x < m; ++x) {
      const int i = index(x, y);
      auto& row = system.rows[i];
      if (y > 0) row.emplace_back(index(x, y - 1), -1.0);
      if (x > 0) row.emplace_back(index(x - 1, y), -1.0);
      row.emplace_back(i, 4.0);
      if (x + 1 < m) row.emplace_back(index(x + 1, y), -1.0);
      if (y + 1 < m) row.emplace_back(index(x, y + 1), -1.0);
      system.solution[i] = 1 + x + 2.0 * y;
      if (x == 0 || y == 0 || x + 1 == m || y + 1 == m) {
        system.prescribed[i] = 1;
        system.unknowns[i] = system.solution[i];
      }
    }
  }
  return system;
}

// A = B^T B + n I with B uniform in [-1, 1], and a manufactured solution with its loads.
inline SymmetricSystem RandomSpd(int n, unsigned seed) {
  std::mt19937 generator(seed);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  std::vector<std::vector<double>> b(n, std::vector<double>(n));
  for (auto& row : b)
    for (double& value : row) value = uniform(generator);
  std::vector<std::vector<double>> a(n, std::vector<double>(n, 0));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      for (int k = 0; k < n; ++k) a[i][j] += b[k][i] * b[k][j];
      if (i == j) a[i][j] += n;
    }
  SymmetricSystem system = FromDense(a);
  system.solution.resize(n);
  for (double& value : system.solution) value = uniform(generator);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) system.loads[i] += a[i][j] * system.solution[j];
  return system;
}

// Fills a solver for one state: the matrix in the storage kind's half, loads, unknowns, flags.
inline void LoadSystem(Solve<double>& solver, const SymmetricSystem& system, int storage) {
  solver.Model.DofCount = system.size;
  solver.Model.MatrixStorage = static_cast<MatrixStorageKind>(storage);
  solver.Matrix = BuildCsr(system, storage == MatrixStorageSparse);
  solver.Loads = system.loads;
  solver.Unknowns = system.unknowns;
  solver.Prescribed = system.prescribed;
}

}  // namespace talu::testing
