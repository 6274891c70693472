// A solid bounded by six mapped areas, taken as a deformed hexahedron with natural coordinates
// (u, v, w) in [-1, 1]^3. Corners c0..c3 go round the bottom face, c4..c7 are joined to them by
// the four side edges; the twelve edges are listed c0c1, c1c2, c2c3, c3c0, c4c5, c5c6, c6c7, c7c4,
// c0c4, c1c5, c2c6, c3c7. Faces: 0 bottom, 1 through c0c1, 2 through c3c0, 3 through c2c3, 4
// through c1c2, 5 top.
#pragma once

#include <array>

#include "geometry/Volume.h"

namespace talu {

template <class T>
class Line;

template <class T>
class VolumeMapped : public Volume<T> {
 public:
  int DivisionsU = Volume<T>::UnsetNumber;  // along c0c1
  int DivisionsV = Volume<T>::UnsetNumber;  // along c1c2
  int DivisionsW = Volume<T>::UnsetNumber;  // along c0c4
  std::array<Point<T>*, 8> Corners{};       // null until the contour check, then fixed
  std::array<Point<T>*, 12> MidPoints{};    // of the edges, where the faces give one
  std::array<std::array<Line<T>*, 4>, 6> FaceLines{};
  // 1 when the cells whose index sum is even take the mirrored tetrahedral split, 0 otherwise.
  int MirroredSplit = 0;

  // The corners at the ends of each edge, in the edge order of the class.
  static constexpr int EdgeCorners[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                             {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

  VolumeMapped() : Volume<T>(VolumeMeshMapped) {}

  // Finds the hexahedral structure in the six bounding areas: the first area is the bottom, whose
  // contour is turned to run round c0..c3 with the normal (c1 - c0) x (c2 - c1) into the volume;
  // the others are put in face order. Fills Corners, MidPoints and FaceLines only when the whole
  // structure is found, once. Raises the faces' own contour errors, then the volume's.
  void CheckContour();
  // Runs CheckContour, then sets each area's NormalDirect so that its normal points out of the
  // volume (the argument is unused).
  void PrepareGeometry(int flag) override;

  // Meshes the faces, then places the volume's own nodes on the structured grid and writes the
  // element node lists; a volume already meshed only gets its nodal property values again.
  void MeshNodes(NodeOwnerList<T>& nodes, int dofs, int results, int states, int properties, int order,
                 bool tetrahedra, ProgressCallback callback, int progressId) override;
  // The 20-node serendipity map of the corners and the edges' middle points (an edge without one
  // takes the mean of its corners).
  void ComputePosition(T u, T v, T w, std::vector<T>& point) const override;

  // Shares the divisions between opposite edges, sets the volume's and the faces' counts, and with
  // check raises the missing and incompatible division errors. Without check it returns at once
  // when the three counts are set.
  void CheckDivisions(bool check);
  // Grid position (i, j, k), 0 <= i <= order * DivisionsU and so on, i towards c1, j towards c3, k
  // towards c4: the index of its node in Nodes, -1 where it carries none. Hexahedra have nodes at
  // cell corners and on cell edges; tetrahedra everywhere but inside cells. Ranked k, then j, then i.
  int GridNodeIndex(int i, int j, int k, int order, bool tetrahedra) const;
  // Puts the faces' nodes at the boundary positions of Nodes, matched through the grids.
  void CollectFaceNodes(int order, bool tetrahedra);
  // One hexahedron or five tetrahedra per cell, in the element library's node order, with the flags
  // of the faces on the volume's boundary. Neighbouring cells alternate between a tetrahedral split
  // and its mirror image (MirroredSplit says which comes first), so that both cut a shared face
  // along the same diagonal.
  void BuildElementNodeLists(int order, bool tetrahedra);

 private:
  // The volume's and the faces' division counts from their lines.
  void TakeDivisionsFromLines();
  // Chooses MirroredSplit so that a face another volume has cut already is cut alike here, and
  // sets the DiagonalParity of the faces still to be meshed so that their triangles are faces of
  // the tetrahedra.
  void MatchFaceDiagonals();
};

}  // namespace talu
