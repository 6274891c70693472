/*
 * Estimates what each way of solving a mesh's equations would cost, in stored terms, bytes,
 * operations and seconds, without assembling a matrix. Term counts come from connectivity alone:
 * row lengths for the profile under either numbering, distinct node couplings for the sparse
 * matrix, and a closed formula for the dense triangle. A timed multiplication loop gives the
 * seconds per operation that turn operation counts into times. The final function combines these,
 * and may renumber the caller's mesh on the way.
 */
#include "analysis/StorageEstimate.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "base/PhaseTimer.h"

namespace talu {

namespace {

// The 64-bit start value sets the accumulator's type; a plain 0 would add up in int and overflow
// on large profiles.
std::uint64_t Sum(const std::vector<std::uint64_t>& values) {
  return std::accumulate(values.begin(), values.end(), std::uint64_t{0});
}

}  // namespace

// Row lengths run from the first coupled column to the diagonal, both included. An equation that
// no active element reaches keeps length 0.
std::vector<std::uint64_t> ProfileRowLengths(const MeshConnectivity& mesh, int dofCount, bool natural) {
  std::vector<std::uint64_t> lengths(static_cast<std::size_t>(std::max(dofCount, 0)), 0);
  // The explicit reference return type avoids copying a vector on each call in the inner loops.
  const auto equations = [natural](const MeshConnectivityNode& node) -> const std::vector<int>& {
    return natural ? node.DofsNatural : node.Dofs;
  };
  for (const MeshConnectivityElement& element : mesh.Elements) {
    if (!element.Active) continue;
    const auto dofs = static_cast<std::size_t>(element.DofsPerNode);
    for (int a : element.Nodes) {
      const MeshConnectivityNode& rowNode = mesh.Nodes.at(a);
      if (!rowNode.Active) continue;
      for (std::size_t k = 0; k < dofs; ++k) {
        const int r = equations(rowNode).at(k);
        if (r < 0) continue;
        for (int b : element.Nodes) {
          const MeshConnectivityNode& columnNode = mesh.Nodes.at(b);
          if (!columnNode.Active) continue;
          for (std::size_t m = 0; m < dofs; ++m) {
            const int c = equations(columnNode).at(m);
            if (c < 0) continue;
            // Every pair comes in both orders, so each row ends at its farthest lower column.
            const std::int64_t distance = r - c;
            // With r = 7 and c = 4 the distance is 3, so row 7 needs at least 4 terms, columns 4
            // to 7. The signed casts matter: a negative distance compared as unsigned would look
            // huge.
            if (distance >= static_cast<std::int64_t>(lengths.at(r)))
              lengths[r] = static_cast<std::uint64_t>(distance + 1);
            else if (-distance >= static_cast<std::int64_t>(lengths.at(c)))
              lengths[c] = static_cast<std::uint64_t>(1 - distance);
          }
        }
      }
    }
  }
  return lengths;
}

// Counts the lower triangle with its diagonal, so a coupling of equations 5 and 3 counts from 5
// only.
std::uint64_t CountSparseTerms(const MeshConnectivity& mesh) {
  std::vector<char> marks(mesh.Nodes.size(), 0);
  std::uint64_t terms = 0;
  for (const MeshConnectivityNode& node : mesh.Nodes) {
    if (!node.Active) continue;
    for (int element : node.Elements) {
      if (!mesh.Elements.at(element).Active) continue;
      for (int neighbour : mesh.Elements[element].Nodes) marks.at(neighbour) = 1;
    }
    // The second pass counts a marked neighbour once and clears its mark, so nodes shared by
    // several elements are not counted again and the next node starts with no marks.
    for (int element : node.Elements) {
      if (!mesh.Elements[element].Active) continue;
      for (int neighbour : mesh.Elements[element].Nodes) {
        if (!marks[neighbour]) continue;
        for (int e : node.Dofs) {
          if (e < 0) continue;
          for (int f : mesh.Nodes[neighbour].Dofs)
            if (f >= 0 && e >= f) ++terms;
        }
        marks[neighbour] = 0;
      }
    }
  }
  return terms;
}

double MeasureSecondsPerOperation() {
  constexpr std::size_t kLength = 1000;
  constexpr std::uint32_t kMilliseconds = 200;
  std::vector<double> destination(kLength, 0.0);
  const std::vector<double> first(kLength, 0.1234);
  const std::vector<double> second(kLength, 5.6789);
  ProcessClockMilliseconds();
  const std::uint32_t start = ProcessClockMilliseconds();
  std::uint64_t repetitions = 0;
  std::uint32_t elapsed = 0;
  while ((elapsed = ProcessClockMilliseconds() - start) < kMilliseconds) {
    for (std::size_t j = 0; j < kLength; ++j) {
      for (std::size_t k = 0; k < kLength; ++k) destination[k] = first[j] * second[k];
      // Keeps the compiler from folding the passes that overwrite each other into one.
      asm volatile("" : : "g"(destination.data()) : "memory");
    }
    ++repetitions;
  }
  // Each repetition makes 1000 x 1000 multiplications, hence 1e6. For example, 200 ms with 400
  // repetitions gives 5e-10 seconds.
  return elapsed / 1000.0 / 1e6 / static_cast<double>(repetitions);
}

SolverCostEstimate EstimateSolverCost(MeshConnectivity& mesh, int dofCount, int dimension, bool renumbering,
                                      const std::function<void(MeshConnectivity&)>& renumberModel) {
  SolverCostEstimate estimate;
  const auto n = static_cast<std::uint64_t>(std::max(dofCount, 0));
  estimate.ProfileTerms = Sum(ProfileRowLengths(mesh, dofCount, true));
  estimate.RenumberedProfileTerms = Sum(ProfileRowLengths(mesh, dofCount, false));
  estimate.DenseTerms = n * (n + 1) / 2;
  // Equal totals are taken to mean that no renumbering has been applied yet. The callback changes
  // the mesh in place, so the profile is measured again.
  if (renumbering && estimate.ProfileTerms == estimate.RenumberedProfileTerms && renumberModel) {
    renumberModel(mesh);
    estimate.RenumberedProfileTerms = Sum(ProfileRowLengths(mesh, dofCount, false));
  }
  estimate.SparseTerms = CountSparseTerms(mesh);

  const double equations = static_cast<double>(n);
  const auto dense = static_cast<double>(estimate.DenseTerms);
  const auto profile = static_cast<double>(estimate.ProfileTerms);
  const auto renumbered = static_cast<double>(estimate.RenumberedProfileTerms);
  const auto sparse = static_cast<double>(estimate.SparseTerms);
  estimate.DenseBytes = 8 * dense;
  estimate.ProfileBytes = 8 * profile;
  estimate.RenumberedProfileBytes = 8 * renumbered;
  estimate.SparseBytes = 8 * sparse;
  // Twice the equations times the squared mean row length: 4000 terms in 100 equations average 40,
  // giving 2 x 100 x 1600 = 320000.
  estimate.DenseOperations = 2 * dense * dense / equations;
  estimate.ProfileOperations = 2 * profile * profile / equations;
  estimate.RenumberedProfileOperations = 2 * renumbered * renumbered / equations;
  // The exponent falls with dimension: 10000 terms give 64 x 10^6 operations in two dimensions.
  estimate.IterativeOperations = 64 * std::pow(sparse, 1 + 1.0 / dimension);
  const double secondsPerOperation = MeasureSecondsPerOperation();
  estimate.DenseSeconds = estimate.DenseOperations * secondsPerOperation;
  estimate.ProfileSeconds = estimate.ProfileOperations * secondsPerOperation;
  estimate.RenumberedProfileSeconds = estimate.RenumberedProfileOperations * secondsPerOperation;
  estimate.IterativeSeconds = estimate.IterativeOperations * secondsPerOperation;
  estimate.DenseTermsPerEquation = dense / equations;
  estimate.ProfileTermsPerEquation = profile / equations;
  estimate.RenumberedProfileTermsPerEquation = renumbered / equations;
  estimate.SparseTermsPerEquation = sparse / equations;
  return estimate;
}

}  // namespace talu
