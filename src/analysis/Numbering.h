// Node orderings that give the stiffness matrix a narrow profile. The result is one position
// per node, from which the equation numbers are handed out.
#pragma once

#include <vector>

#include "analysis/MeshConnectivity.h"
#include "base/ProgressCallback.h"

namespace talu {

class Numbering {
 public:
  // Neighbours are the nodes that share an element: the nodes of the elements of a node.
  // The mesh is not copied: it must outlive the numbering.
  explicit Numbering(const MeshConnectivity& mesh) : Mesh(mesh) {}
  explicit Numbering(MeshConnectivity&&) = delete;
  virtual ~Numbering() = default;

  // Writes Positions, a permutation of 0 .. node count - 1.
  virtual void Renumber(ProgressCallback callback, int progressId) = 0;

  const MeshConnectivity& Mesh;
  std::vector<int> Positions;
};

// Reversed Cuthill-McKee: from a node of smallest degree, level by level, each node's
// unnumbered neighbours by increasing degree; the order is then reversed. A part of the mesh
// that the sweep does not reach is swept in turn from its own node of smallest degree.
class NumberingOwn : public Numbering {
 public:
  using Numbering::Numbering;

  void Renumber(ProgressCallback callback, int progressId) override;
  // The rooted level structure of root: level k holds the nodes at distance k, in list order.
  void BuildLevelStructure(int root, std::vector<std::vector<int>>& levels);

  std::vector<std::vector<int>> Levels;  // after Renumber, those of the last part swept
  std::vector<int> Degrees;              // distinct other nodes sharing an element with the node
  std::vector<int> Marks;                // scratch marks, and each node's level in its part (-1 when unreached)

 private:
  // The level structure of root over the nodes still marked -1 (root's part), each level in
  // the order reached; the other marks stay as they are, so that the parts are swept one after
  // another at the cost of each.
  void BuildPartLevels(int root, std::vector<std::vector<int>>& levels);
};

}  // namespace talu
