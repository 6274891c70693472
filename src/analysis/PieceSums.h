// Sums over a range split into fixed pieces, for the solver kernels that run on every thread:
// each piece adds its entries in order and the pieces' totals are added in piece order, so the
// bits of a sum do not depend on how many threads took part, and a range of one piece is summed
// exactly as a plain loop sums it.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "base/WorkerPool.h"

namespace talu {

// Entries per piece: the same whatever the thread count.
inline constexpr std::size_t PieceEntries = 2048;
// Below this many entries the pieces run one after the other on the calling thread, with the same
// bits: waking the pool would cost more than the pass.
inline constexpr std::size_t ParallelEntries = 8 * PieceEntries;

// Runs body(first, last) on every piece of [0, count), on the shared pool when the range is long.
// Every thread takes the same pieces pass after pass where it can, so that the entries it wrote
// in one pass are still in its cache for the next.
template <class Body>
void ForPieces(std::size_t count, Body body) {
  if (count >= ParallelEntries) {
    ParallelRanges(0, count, PieceEntries, body, WorkerPool::Sharing::SameShares);
    return;
  }
  for (std::size_t first = 0; first < count; first += PieceEntries) body(first, std::min(count, first + PieceEntries));
}

// Runs body(first, last, sums) on every piece of [0, count) as ForPieces does, sums being the
// piece's Sums running sums from 0, and returns the Sums totals, pieces added in order.
template <class T, std::size_t Sums, class Body>
std::array<T, Sums> SumPieces(std::size_t count, Body body) {
  const std::size_t pieces = (count + PieceEntries - 1) / PieceEntries;
  std::vector<std::array<T, Sums>> totals(pieces);
  ForPieces(count, [&](std::size_t first, std::size_t last) {
    std::array<T, Sums> sums{};
    body(first, last, sums);
    totals[first / PieceEntries] = sums;
  });
  if (pieces == 1) return totals[0];
  std::array<T, Sums> result{};
  for (const auto& piece : totals)
    for (std::size_t s = 0; s < Sums; ++s) result[s] += piece[s];
  return result;
}

}  // namespace talu
