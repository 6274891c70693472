// The structured mesher of a mapped volume: the division counts of its edges, the node grid, the
// nodes taken from the faces and made inside, the element node lists and the nodal property values.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "base/Error.h"
#include "base/NumberFormat.h"
#include "elements/ElementKinds.h"
#include "elements/PropertySet.h"
#include "elements/ShapeFunctions.h"
#include "geometry/AreaMapped.h"
#include "geometry/Line.h"
#include "geometry/Node.h"
#include "geometry/VolumeMapped.h"

namespace talu {

namespace {

// Position of each cell corner in the cell, 0 at the low and 1 at the high end of i, j and k.
constexpr int CornerBits[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                  {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};

// The corners of each face of the element library's hexahedron and tetrahedron, by flag byte.
constexpr int HexahedronFaces[6][4] = {{0, 1, 2, 3}, {0, 1, 5, 4}, {0, 3, 7, 4},
                                       {3, 2, 6, 7}, {1, 2, 6, 5}, {4, 5, 6, 7}};
constexpr int TetrahedronFaces[4][3] = {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}};
// The edges of the tetrahedron, in the order of its mid-edge nodes.
constexpr int TetrahedronEdges[6][2] = {{0, 1}, {1, 2}, {0, 2}, {0, 3}, {1, 3}, {2, 3}};

// Five tetrahedra of a cell, by cell corner, the inner one first; the second split is the first
// mirrored across i (corner c goes to c ^ 1) with entries 1 and 2 exchanged to keep the
// orientation. Its diagonals on every cell face are the other ones, so cells whose index sum
// differs by one agree on the faces they share.
constexpr int CellSplits[2][5][4] = {
    {{1, 3, 4, 6}, {1, 4, 3, 0}, {1, 3, 6, 2}, {1, 6, 4, 5}, {3, 4, 6, 7}},
    {{0, 5, 2, 7}, {0, 2, 5, 1}, {0, 7, 2, 3}, {0, 5, 7, 4}, {2, 7, 5, 6}},
};

using GridPosition = std::array<int, 3>;

// The natural coordinate of grid index along a meshed line of n intervals, towards the line's end
// when forwards, else from it; a line meshed finer by another user is read at every stride-th node.
template <class T>
T GridCoordinate(const Line<T>& line, bool forwards, int index, int n) {
  const int last = static_cast<int>(line.Naturals.size()) - 1;
  const int stride = last > n ? last / n : 1;
  return forwards ? line.Naturals.at(static_cast<std::size_t>(index * stride))
                  : -line.Naturals.at(static_cast<std::size_t>((n - index) * stride));
}

// The coordinates of a mapped volume's face nodes, gathered face by face for the placing of its
// inner nodes: face 2d + h is the side of grid direction d at its low (h = 0) or high (h = 1) end,
// its points ranked by the other two grid positions, the first one fastest.
template <class T>
class FaceCoordinates {
 public:
  FaceCoordinates(const VolumeMapped<T>& volume, int p, bool tetrahedra)
      : Extent{p * volume.DivisionsU, p * volume.DivisionsV, p * volume.DivisionsW} {
    for (int d = 0; d < 3; ++d)
      for (int high = 0; high < 2; ++high) {
        const auto [a, b] = Others(d);
        std::vector<T>& face = Faces[static_cast<std::size_t>(2 * d + high)];
        face.assign(static_cast<std::size_t>(3 * (Extent[a] + 1) * (Extent[b] + 1)), T(0));
        GridPosition at{};
        at[d] = high != 0 ? Extent[d] : 0;
        for (at[b] = 0; at[b] <= Extent[b]; ++at[b])
          for (at[a] = 0; at[a] <= Extent[a]; ++at[a]) {
            const int index = volume.GridNodeIndex(at[0], at[1], at[2], p, tetrahedra);
            if (index < 0) continue;
            const std::vector<T>& x = volume.Nodes.at(static_cast<std::size_t>(index))->Coordinates;
            std::copy(x.begin(), x.begin() + 3, face.begin() + Rank(d, at));
          }
      }
  }

  // The transfinite blend at the inner grid position at, whose natural coordinates along the
  // volume's lines are natural: every set of directions taken to their low or high ends, the face
  // points (one direction) added, the edge points (two) subtracted and the corners (three) added.
  // It holds any face the faces' own maps gave, curved ones too, where the serendipity map of the
  // corners and edge middles cuts across them.
  void Blend(const GridPosition& at, const std::array<T, 3>& natural, std::vector<T>& point) const {
    point.assign(3, T(0));
    for (int directions = 1; directions < 8; ++directions) {
      const int count = (directions & 1) + (directions >> 1 & 1) + (directions >> 2 & 1);
      const int first = (directions & 1) != 0 ? 0 : (directions & 2) != 0 ? 1 : 2;
      for (int sides = 0; sides < 8; ++sides) {
        if ((sides & ~directions) != 0) continue;
        GridPosition position = at;
        T weight = count == 2 ? T(-1) : T(1);
        for (int d = 0; d < 3; ++d) {
          if ((directions >> d & 1) == 0) continue;
          const bool high = (sides >> d & 1) != 0;
          position[d] = high ? Extent[d] : 0;
          weight *= high ? (1 + natural[d]) / 2 : (1 - natural[d]) / 2;
        }
        const T* x = Faces[static_cast<std::size_t>(2 * first + (sides >> first & 1))].data() + Rank(first, position);
        for (std::size_t c = 0; c < 3; ++c) point[c] += weight * x[c];
      }
    }
  }

 private:
  std::array<int, 3> Extent;
  std::array<std::vector<T>, 6> Faces;

  static std::pair<int, int> Others(int d) {
    return d == 0 ? std::pair{1, 2} : d == 1 ? std::pair{0, 2} : std::pair{0, 1};
  }
  std::ptrdiff_t Rank(int d, const GridPosition& at) const {
    const auto [a, b] = Others(d);
    return 3 * (static_cast<std::ptrdiff_t>(at[b]) * (Extent[a] + 1) + at[a]);
  }
};

}  // namespace

template <class T>
void VolumeMapped<T>::TakeDivisionsFromLines() {
  DivisionsU = FaceLines[0][0]->Divisions;
  DivisionsV = FaceLines[0][1]->Divisions;
  DivisionsW = FaceLines[1][0]->Divisions;
  for (Area<T>* area : this->Areas) {
    auto* face = static_cast<AreaMapped<T>*>(area);
    face->DivisionsU = face->Lines[0]->Divisions;
    face->DivisionsV = face->Lines[1]->Divisions;
  }
}

template <class T>
void VolumeMapped<T>::MatchFaceDiagonals() {
  // Every cell face is cut along the diagonal whose ends have an odd sum of grid indices, counted
  // in cells, plus MirroredSplit. Along a face that sum changes parity with the face's own
  // column + row, so the face's corner c0 fixes which of its corners the diagonals join. The count
  // along w is read from c2c6, the one side edge whose count the division check requires before
  // the faces mesh.
  const std::array<int, 3> cells{DivisionsU, DivisionsV, FaceLines[4][1]->Divisions};
  auto originSum = [&](const AreaMapped<T>& face) {
    const auto corner = std::find(Corners.begin(), Corners.end(), face.Corners[0]);
    if (corner == Corners.end()) return 0;  // the face's meshing refuses it
    const auto& bits = CornerBits[corner - Corners.begin()];
    return bits[0] * cells[0] + bits[1] * cells[1] + bits[2] * cells[2];
  };
  MirroredSplit = 0;
  for (Area<T>* area : this->Areas) {
    const auto* face = static_cast<const AreaMapped<T>*>(area);
    if (!face->Nodes.empty() && face->DiagonalParity >= 0) {
      MirroredSplit = (face->DiagonalParity + originSum(*face) + 1) % 2;
      break;
    }
  }
  for (Area<T>* area : this->Areas) {
    auto* face = static_cast<AreaMapped<T>*>(area);
    if (face->Nodes.empty()) face->DiagonalParity = (originSum(*face) + MirroredSplit + 1) % 2;
  }
}

template <class T>
void VolumeMapped<T>::CheckDivisions(bool check) {
  const int unset = Volume<T>::UnsetNumber;
  if (!check && DivisionsU != unset && DivisionsV != unset && DivisionsW != unset) return;
  CheckContour();
  auto missing = [&](const Line<T>* line) {
    throw Error<std::string>(ErrorCodeData, "Error en mallado: Volumen mapeado [", this->Number, "] con línea [",
                             line->Number, "] sin número de divisiones definido");
  };
  auto mismatch = [&](const Line<T>* a, const Line<T>* b) {
    throw Error<std::string>(ErrorCodeData, "Error en mallado: Volumen mapeado [", this->Number, "] con líneas [",
                             a->Number, " y ", b->Number, "] con número de divisiones incompatible");
  };
  auto requireEqual = [&](const Line<T>* a, const Line<T>* b) {
    if (check && a->Divisions != b->Divisions) mismatch(a, b);
  };
  auto share = [&](Line<T>* a, Line<T>* b) {
    if (a->Divisions == unset) a->Divisions = b->Divisions;
    else if (b->Divisions == unset) b->Divisions = a->Divisions;
    if (check && a->Divisions == unset) missing(a);
    requireEqual(a, b);
  };
  const auto& f = FaceLines;
  share(f[0][0], f[0][2]);  // c0c1, c2c3
  share(f[1][1], f[1][3]);  // c4c5, c0c1
  share(f[3][1], f[3][3]);  // c6c7, c2c3
  share(f[0][1], f[0][3]);  // c1c2, c3c0
  if (check && f[4][1]->Divisions == unset) missing(f[4][1]);
  requireEqual(f[4][1], f[4][3]);  // c2c6, c1c5
  share(f[5][0], f[5][2]);         // c4c5, c6c7
  requireEqual(f[5][0], f[0][0]);
  share(f[5][1], f[5][3]);  // c5c6, c7c4
  requireEqual(f[5][1], f[0][1]);
  TakeDivisionsFromLines();
}

template <class T>
int VolumeMapped<T>::GridNodeIndex(int i, int j, int k, int p, bool tetrahedra) const {
  const int nu = DivisionsU;
  const int nv = DivisionsV;
  const int offI = i % p != 0, offJ = j % p != 0, offK = k % p != 0;
  // How many of the three indices may fall between cell corners: one on a cell edge, two on a
  // cell face.
  const int limit = tetrahedra ? 2 : 1;
  if (offI + offJ + offK > limit) return -1;
  // Positions of one row of i, and of one plane, when up to `allowed` of their own indices may be
  // off the corners.
  auto rowCount = [&](int allowed) { return allowed >= 1 ? p * nu + 1 : allowed == 0 ? nu + 1 : 0; };
  auto planeCount = [&](int allowed) { return (nv + 1) * rowCount(allowed) + (p * nv - nv) * rowCount(allowed - 1); };
  const int cornerPlanes = (k + p - 1) / p;  // planes below k through cell corners
  const int cornerRows = (j + p - 1) / p;
  const int inPlane = limit - offK;
  const int inRow = inPlane - offJ;
  return cornerPlanes * planeCount(limit) + (k - cornerPlanes) * planeCount(limit - 1) +
         cornerRows * rowCount(inPlane) + (j - cornerRows) * rowCount(inPlane - 1) + (inRow >= 1 ? i : i / p);
}

template <class T>
void VolumeMapped<T>::CollectFaceNodes(int p, bool tetrahedra) {
  const std::array<int, 3> extent{p * DivisionsU, p * DivisionsV, p * DivisionsW};
  auto cornerPosition = [&](int c) {
    return GridPosition{CornerBits[c][0] * extent[0], CornerBits[c][1] * extent[1], CornerBits[c][2] * extent[2]};
  };
  auto cornerOf = [&](const Point<T>* point) {
    for (int c = 0; c < 8; ++c)
      if (Corners[c] == point) return c;
    return -1;
  };
  // The face's own grid counts i' from its corner A0 towards A1 and j' from A0 towards A3; each
  // follows the one volume index that changes along that side.
  auto axisBetween = [](const GridPosition& a, const GridPosition& b) {
    for (int d = 0; d < 3; ++d)
      if (a[d] != b[d]) return d;
    return 0;
  };
  for (Area<T>* area : this->Areas) {
    auto* face = static_cast<AreaMapped<T>*>(area);
    const int a0 = cornerOf(face->Corners[0]);
    const int a1 = cornerOf(face->Corners[1]);
    const int a3 = cornerOf(face->Corners[3]);
    const GridPosition origin = cornerPosition(a0);
    const int along = axisBetween(origin, cornerPosition(a1));
    const int across = axisBetween(origin, cornerPosition(a3));
    const int normal = 3 - along - across;
    // A face meshed before with another grid (another order, or divisions the volume does not
    // have) cannot lend its nodes by index.
    const int faceNodes = face->GridNodeIndex(extent[along], extent[across], p, tetrahedra) + 1;
    if (a0 < 0 || a1 < 0 || a3 < 0 || static_cast<int>(face->Nodes.size()) != faceNodes)
      throw Error<std::string>(ErrorCodeData, "Error en mallado: Volumen mapeado [", this->Number, "] con área [",
                               face->Number, "] con número de divisiones incompatible");
    GridPosition at{};
    at[normal] = origin[normal];
    for (at[across] = 0; at[across] <= extent[across]; ++at[across])
      for (at[along] = 0; at[along] <= extent[along]; ++at[along]) {
        const int index = GridNodeIndex(at[0], at[1], at[2], p, tetrahedra);
        if (index < 0) continue;
        const int column = std::abs(at[along] - origin[along]);
        const int row = std::abs(at[across] - origin[across]);
        this->Nodes[static_cast<std::size_t>(index)] =
            face->Nodes[static_cast<std::size_t>(face->GridNodeIndex(column, row, p, tetrahedra))];
      }
  }
}

template <class T>
void VolumeMapped<T>::BuildElementNodeLists(int p, bool tetrahedra) {
  this->ElementNodes.clear();
  this->ElementFaces.clear();
  const std::array<int, 3> cells{DivisionsU, DivisionsV, DivisionsW};
  GridPosition cell{};
  auto cornerPosition = [&](int c) {
    return GridPosition{p * (cell[0] + CornerBits[c][0]), p * (cell[1] + CornerBits[c][1]),
                        p * (cell[2] + CornerBits[c][2])};
  };
  auto nodeAt = [&](const GridPosition& at) {
    return this->Nodes.at(static_cast<std::size_t>(GridNodeIndex(at[0], at[1], at[2], p, tetrahedra)));
  };
  // The point s/p of the way from corner a to corner b.
  auto between = [&](int a, int b, int s) {
    const GridPosition from = cornerPosition(a), to = cornerPosition(b);
    GridPosition at{};
    for (int d = 0; d < 3; ++d) at[d] = from[d] + s * (to[d] - from[d]) / p;
    return at;
  };
  // A face lies on the volume's boundary when its corners share the low or high side of the cell
  // in one direction and the cell is the last one that way.
  auto onBoundary = [&](const int* corners, int count) {
    for (int d = 0; d < 3; ++d) {
      const int side = CornerBits[corners[0]][d];
      bool flat = true;
      for (int c = 1; c < count; ++c) flat = flat && CornerBits[corners[c]][d] == side;
      if (flat && cell[d] == (side == 0 ? 0 : cells[d] - 1)) return true;
    }
    return false;
  };

  for (cell[2] = 0; cell[2] < cells[2]; ++cell[2])
    for (cell[1] = 0; cell[1] < cells[1]; ++cell[1])
      for (cell[0] = 0; cell[0] < cells[0]; ++cell[0]) {
        if (!tetrahedra) {
          std::vector<Node<T>*> list;
          list.reserve(static_cast<std::size_t>(12 * p - 4));
          for (int c = 0; c < 8; ++c) list.push_back(nodeAt(cornerPosition(c)));
          for (int s = 1; s < p; ++s)
            for (const auto& edge : EdgeCorners) list.push_back(nodeAt(between(edge[0], edge[1], s)));
          std::vector<unsigned char> flags(6);
          for (int f = 0; f < 6; ++f) flags[f] = onBoundary(HexahedronFaces[f], 4);
          this->ElementNodes.push_back(std::move(list));
          this->ElementFaces.push_back(std::move(flags));
          continue;
        }
        const auto& split = CellSplits[(cell[0] + cell[1] + cell[2] + MirroredSplit) % 2];
        for (const auto& tetrahedron : split) {
          std::vector<Node<T>*> list;
          for (int c : tetrahedron) list.push_back(nodeAt(cornerPosition(c)));
          if (p == 2)
            for (const auto& edge : TetrahedronEdges) {
              const GridPosition a = cornerPosition(tetrahedron[edge[0]]), b = cornerPosition(tetrahedron[edge[1]]);
              list.push_back(nodeAt({(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2}));
            }
          std::vector<unsigned char> flags(4);
          for (int f = 0; f < 4; ++f) {
            const int corners[3] = {tetrahedron[TetrahedronFaces[f][0]], tetrahedron[TetrahedronFaces[f][1]],
                                    tetrahedron[TetrahedronFaces[f][2]]};
            flags[f] = onBoundary(corners, 3);
          }
          this->ElementNodes.push_back(std::move(list));
          this->ElementFaces.push_back(std::move(flags));
        }
      }
}

template <class T>
void VolumeMapped<T>::MeshNodes(NodeOwnerList<T>& nodes, int dofs, int results, int states, int properties, int p,
                                bool tetrahedra, ProgressCallback callback, int progressId) {
  const std::string name = FormatNumber(this->Number);
  if (callback) callback(progressId, "Mallando nodos volumen " + name, 1, false);
  // The element library has no cubic tetrahedron: 20 nodes would be taken for a hexahedron.
  if (p < 1 || p > 3 || (tetrahedra && p > 2))
    throw Error<std::string>(ErrorCodeData, "Error en datos: Volumen [", this->Number, "] con tipo de elemento incorrecto");
  const auto& sets = this->PropertySets;
  const bool continuum = this->ElementKind == ElementKindSolid || this->ElementKind == ElementKindField;
  // Up to eight sets stand at the corners; each must give every value the first one gives.
  if (continuum && sets.size() > 8)
    throw Error<std::string>(ErrorCodeData, "Error en datos: Volumen mapeado [", this->Number,
                             "] con número de conjuntos de propiedades incorrecto");
  if (continuum)
    for (const PropertySet<T>* set : sets)
      if (set->Values.size() < sets.front()->Values.size())
        throw Error<std::string>(ErrorCodeData, "Error en datos: Volumen mapeado [", this->Number,
                                 "] con número de propiedades incorrecto");

  CheckDivisions(true);
  if (tetrahedra && this->Nodes.empty()) MatchFaceDiagonals();
  for (Area<T>* area : this->Areas)
    area->MeshNodes(nodes, dofs, results, states, properties, p, tetrahedra, callback, progressId);
  PrepareGeometry(1);
  // The faces' meshing completes the side edges' divisions that the volume does not share.
  TakeDivisionsFromLines();

  const int nu = p * DivisionsU, nv = p * DivisionsV, nw = p * DivisionsW;
  if (this->Nodes.empty()) {
    this->Nodes.assign(static_cast<std::size_t>(GridNodeIndex(nu, nv, nw, p, tetrahedra) + 1), nullptr);
    CollectFaceNodes(p, tetrahedra);
    const Line<T>& lineU = *FaceLines[0][0];
    const Line<T>& lineV = *FaceLines[0][3];
    const Line<T>& lineW = *FaceLines[1][0];
    const bool forwardsU = lineU.Points.front() == Corners[0];
    const bool forwardsV = lineV.Points.front() == Corners[0];
    const bool forwardsW = lineW.Points.front() == Corners[0];
    const int coordinates = static_cast<int>(Corners[0]->Coordinates.size());
    const FaceCoordinates<T> faces(*this, p, tetrahedra);
    int created = 0;
    for (int k = 1; k < nw; ++k)
      for (int j = 1; j < nv; ++j)
        for (int i = 1; i < nu; ++i) {
          const int index = GridNodeIndex(i, j, k, p, tetrahedra);
          if (index >= 0) {
            Node<T>* node = nullptr;
            try {
              nodes.push_back(std::make_unique<Node<T>>(coordinates, dofs, results, states, properties));
              node = nodes.back().get();
            } catch (const std::bad_alloc&) {
              throw Error<std::string>(ErrorCodeData, "Error en asignación de memoria: Mallando volumen");
            }
            this->Nodes[static_cast<std::size_t>(index)] = node;
            faces.Blend({i, j, k},
                        {GridCoordinate(lineU, forwardsU, i, nu), GridCoordinate(lineV, forwardsV, j, nv),
                         GridCoordinate(lineW, forwardsW, k, nw)},
                        node->Coordinates);
            ++created;
          }
          if (callback)
            callback(progressId, "Mallando nodos volumen " + name + " (" + FormatNumber(created) + ")", 1, true);
        }
    BuildElementNodeLists(p, tetrahedra);
  }

  if (continuum && sets.size() == 1) {
    for (Node<T>* node : this->Nodes) node->Properties = sets.front()->Values;
  } else if (continuum && sets.size() > 1) {
    // Set e stands at corner e; every node, the faces' too, takes the trilinear blend at its even
    // grid spacing.
    const std::size_t count = sets.front()->Values.size();
    std::vector<T> weights(8);
    for (int k = 0; k <= nw; ++k)
      for (int j = 0; j <= nv; ++j)
        for (int i = 0; i <= nu; ++i) {
          const int index = GridNodeIndex(i, j, k, p, tetrahedra);
          if (index < 0) continue;
          ComputeShapeFunctionsVolume(T(2 * i) / nu - 1, T(2 * j) / nv - 1, T(2 * k) / nw - 1, weights);
          std::vector<T>& values = this->Nodes[static_cast<std::size_t>(index)]->Properties;
          values.assign(count, T(0));
          for (std::size_t e = 0; e < sets.size(); ++e)
            for (std::size_t m = 0; m < count; ++m) values[m] += weights[e] * sets[e]->Values[m];
        }
  }
  if (callback)
    callback(progressId,
             "Mallados nodos volumen " + name + " (" + FormatNumber(static_cast<int>(this->Nodes.size())) + ")", 0,
             false);
}

template void VolumeMapped<double>::MatchFaceDiagonals();
template void VolumeMapped<double>::CheckDivisions(bool);
template int VolumeMapped<double>::GridNodeIndex(int, int, int, int, bool) const;
template void VolumeMapped<double>::CollectFaceNodes(int, bool);
template void VolumeMapped<double>::BuildElementNodeLists(int, bool);
template void VolumeMapped<double>::MeshNodes(NodeOwnerList<double>&, int, int, int, int, int, bool, ProgressCallback,
                                              int);

}  // namespace talu
