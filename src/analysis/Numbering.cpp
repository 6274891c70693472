#include "analysis/Numbering.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <utility>

namespace talu {

void NumberingOwn::Renumber(ProgressCallback callback, int progressId) {
  const auto& nodes = Mesh.Nodes;
  const auto& elements = Mesh.Elements;
  const int count = static_cast<int>(nodes.size());
  if (count == 0) return;
  if (callback != nullptr) callback(progressId, "Renumerando grados de libertad", 1, false);

  Degrees.assign(static_cast<std::size_t>(count), 0);
  Marks.assign(static_cast<std::size_t>(count), -1);
  for (int j = 0; j < count; ++j) {
    for (int element : nodes[j].Elements)
      for (int m : elements.at(element).Nodes) Marks.at(m) = -1;
    Marks[j] = 0;
    for (int element : nodes[j].Elements) {
      for (int m : elements[element].Nodes) {
        if (Marks[m] != -1) continue;
        Degrees[m] += 1;
        Marks[m] = 1;
      }
    }
  }

  // The nodes by increasing degree, in list order within a degree (a counting sort): the first
  // one not yet numbered roots the next part, so each part starts at its own node of smallest
  // degree, the first part at the smallest of all.
  std::vector<int> starts(static_cast<std::size_t>(count));
  {
    std::vector<int> next(static_cast<std::size_t>(*std::max_element(Degrees.begin(), Degrees.end())) + 2, 0);
    for (int degree : Degrees) ++next[degree + 1];
    std::partial_sum(next.begin(), next.end(), next.begin());
    for (int i = 0; i < count; ++i) starts[next[Degrees[i]]++] = i;
  }

  Marks.assign(static_cast<std::size_t>(count), -1);
  Positions.assign(static_cast<std::size_t>(count), -1);
  int numbered = -1;
  int sweptLevels = 0;
  std::vector<int> level;
  std::vector<int> unnumbered;
  for (int start : starts) {
    if (Positions[start] != -1) continue;
    BuildPartLevels(start, Levels);
    Positions[start] = ++numbered;
    for (std::size_t o = 0; o + 1 < Levels.size(); ++o) {
      // Every node of the level was numbered while the previous level was swept.
      level = Levels[o];
      std::sort(level.begin(), level.end(), [&](int a, int b) { return Positions[a] < Positions[b]; });
      for (int v : level) {
        unnumbered.clear();
        for (int element : nodes[v].Elements) {
          for (int m : elements[element].Nodes) {
            if (Positions[m] != -1) continue;
            if (std::find(unnumbered.begin(), unnumbered.end(), m) == unnumbered.end()) unnumbered.push_back(m);
          }
        }
        // Exchange sort: neighbour lists are short.
        for (std::size_t p = 0; p < unnumbered.size(); ++p)
          for (std::size_t q = p + 1; q < unnumbered.size(); ++q)
            if (Degrees[unnumbered[q]] < Degrees[unnumbered[p]]) std::swap(unnumbered[p], unnumbered[q]);
        for (int m : unnumbered) Positions[m] = ++numbered;
      }
      if (callback != nullptr)
        callback(progressId, "Renumerando grados de libertad (" + std::to_string(++sweptLevels) + ")", 1, true);
    }
  }
  for (int& position : Positions) position = (count - 1) - position;
  if (callback != nullptr) callback(progressId, "Renumerados grados de libertad", 0, false);
}

void NumberingOwn::BuildLevelStructure(int root, std::vector<std::vector<int>>& levels) {
  Marks.assign(Mesh.Nodes.size(), -1);
  BuildPartLevels(root, levels);
  for (std::vector<int>& level : levels) std::sort(level.begin(), level.end());
}

void NumberingOwn::BuildPartLevels(int root, std::vector<std::vector<int>>& levels) {
  const auto& nodes = Mesh.Nodes;
  const auto& elements = Mesh.Elements;
  Marks.at(root) = 0;
  levels.assign(1, {root});
  for (int k = 1;; ++k) {
    std::vector<int> frontier;
    for (int u : levels.back()) {
      for (int element : nodes[u].Elements) {
        for (int m : elements.at(element).Nodes) {
          if (Marks.at(m) != -1) continue;
          Marks[m] = k;
          frontier.push_back(m);
        }
      }
    }
    if (frontier.empty()) return;
    levels.push_back(std::move(frontier));
  }
}

}  // namespace talu
