// The mesh Gmsh made, read back into the holder's lists, becomes the model's nodes and the element
// node lists of its areas or volumes, lines and points.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/Error.h"
#include "base/NumberFormat.h"
#include "base/PolygonArea.h"
#include "elements/ElementKinds.h"
#include "elements/ShapeFunctions.h"
#include "geometry/Area.h"
#include "geometry/Line.h"
#include "geometry/Node.h"
#include "geometry/Point.h"
#include "geometry/Volume.h"
#include "mesh/GmshMeshFile.h"
#include "model/Fem.h"

namespace talu {

namespace {

// Position i of the program's node list takes the file's node p[i]. Gmsh lists a cubic cell's
// side nodes side by side; the program lists the first third of every side, then the second.
constexpr std::array<int, 10> Tetrahedron10Order{0, 1, 2, 3, 4, 5, 6, 7, 9, 8};
constexpr std::array<int, 20> Hexahedron20Order{0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 13, 9, 16, 18, 19, 17, 10, 12, 14, 15};
constexpr std::array<int, 10> Triangle10Order{0, 1, 2, 3, 5, 7, 4, 6, 8, 9};
constexpr std::array<int, 12> Quadrangle12Order{0, 1, 2, 3, 4, 6, 8, 10, 5, 7, 9, 11};

// Gmsh meshes a plane surface about the surface's own normal, which may face -z, and then its cells
// run clockwise; a plane element needs them counter-clockwise. Position i of the turned cell takes
// the cell's node p[i] (in the program's order): the first corner stays, the others and the sides
// are read backwards.
constexpr std::array<int, 3> Triangle3Turned{0, 2, 1};
constexpr std::array<int, 6> Triangle6Turned{0, 2, 1, 5, 4, 3};
constexpr std::array<int, 10> Triangle10Turned{0, 2, 1, 8, 7, 6, 5, 4, 3, 9};
constexpr std::array<int, 4> Quadrangle4Turned{0, 3, 2, 1};
constexpr std::array<int, 8> Quadrangle8Turned{0, 3, 2, 1, 7, 6, 5, 4};
constexpr std::array<int, 12> Quadrangle12Turned{0, 3, 2, 1, 11, 10, 9, 8, 7, 6, 5, 4};

template <class T, std::size_t N>
void Reorder(std::vector<Node<T>*>& cell, const std::array<int, N>& order) {
  std::vector<Node<T>*> turned;
  turned.reserve(N);
  for (int p : order) turned.push_back(cell[static_cast<std::size_t>(p)]);
  cell = std::move(turned);
}

// A plane cell of the sizes a surface holder takes, turned counter-clockwise when it runs the other way.
template <class T>
void TurnCounterClockwise(std::vector<Node<T>*>& cell) {
  const std::size_t corners = cell.size() == 3 || cell.size() == 6 || cell.size() == 10 ? 3 : 4;
  if (TwiceSignedArea<T>(corners, [&](std::size_t k) -> const std::vector<T>& { return cell[k]->Coordinates; }) >= 0)
    return;
  switch (cell.size()) {
    case 3: Reorder(cell, Triangle3Turned); break;
    case 6: Reorder(cell, Triangle6Turned); break;
    case 10: Reorder(cell, Triangle10Turned); break;
    case 4: Reorder(cell, Quadrangle4Turned); break;
    case 8: Reorder(cell, Quadrangle8Turned); break;
    case 12: Reorder(cell, Quadrangle12Turned); break;
    default: break;
  }
}

// Gmsh leaves a plane cubic triangle's centre node short of where the map of its nine side nodes
// puts it when a side is curved, which bends the element's map; the centre goes to that place. A
// cell whose side nodes stand on its straight sides to rounding keeps Gmsh's centre, its corners'
// mean.
template <class T>
void PlaceCubicTriangleCentre(std::vector<Node<T>*>& cell) {
  if (cell.size() != 10) return;
  std::array<T, 2> corners{}, offsets{};
  T bend = 0, size = 0;
  for (std::size_t c = 0; c < 2; ++c)
    for (std::size_t k = 0; k < 3; ++k) {
      const T a = cell[k]->Coordinates[c], b = cell[(k + 1) % 3]->Coordinates[c];
      const T first = cell[3 + k]->Coordinates[c] - (a + (b - a) / 3);
      const T second = cell[6 + k]->Coordinates[c] - (b + (a - b) / 3);
      corners[c] += a;
      offsets[c] += first + second;
      bend = std::max({bend, std::fabs(first), std::fabs(second)});
      size = std::max(size, std::fabs(b - a));
    }
  if (!(bend > T(1e-9) * size)) return;
  for (std::size_t c = 0; c < 2; ++c) cell[9]->Coordinates[c] = CubicTriangleCentre(corners[c] / 3, offsets[c]);
}

// Faces by their corners, for the flags of the faces on the model's contour.
constexpr std::array<std::array<int, 3>, 4> TetrahedronFaces{{{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}}};
constexpr std::array<std::array<int, 4>, 6> HexahedronFaces{
    {{0, 1, 2, 3}, {0, 1, 5, 4}, {0, 3, 7, 4}, {3, 2, 6, 7}, {1, 2, 6, 5}, {4, 5, 6, 7}}};

template <class T>
T Distance(const Node<T>& a, const Node<T>& b) {
  T sum = 0;
  for (std::size_t k = 0; k < a.Coordinates.size(); ++k) sum += (a.Coordinates[k] - b.Coordinates[k]) * (a.Coordinates[k] - b.Coordinates[k]);
  return std::sqrt(sum);
}

template <class T>
std::vector<Node<T>*> DistinctNodes(const std::vector<std::vector<Node<T>*>>& cells) {
  std::vector<Node<T>*> nodes;
  for (const auto& cell : cells)
    for (Node<T>* node : cell)
      if (!node->Mark) {
        node->Mark = true;
        nodes.push_back(node);
      }
  for (Node<T>* node : nodes) node->Mark = false;
  return nodes;
}

template <class T>
void ClearLineMesh(Line<T>& line) {
  line.ElementNodes.clear();
  line.Nodes.clear();
  line.Naturals.clear();
}

}  // namespace

template <class T>
Area<T>* Fem<T>::FindAreaOfGmshSurface(const std::vector<int>& surfaceLines) {
  std::vector<Line<T>*> found;
  for (int k : surfaceLines) {
    const std::vector<int>& record = Gmsh->LinePoints.at(static_cast<std::size_t>(k));
    if (record.size() < 2 || Gmsh->IsCollapsedCurve(static_cast<std::size_t>(k))) continue;
    found.push_back(FindLineOfGmshCurve(record));
  }
  for (const auto& area : Areas) {
    if (area->Lines.empty() || area->Lines.size() != found.size()) continue;
    std::size_t pairs = 0;
    for (const Line<T>* line : area->Lines) pairs += static_cast<std::size_t>(std::count(found.begin(), found.end(), line));
    if (pairs >= found.size()) return area.get();
  }
  return nullptr;
}

template <class T>
void Fem<T>::ImportGmshMesh(ProgressCallback callback) {
  GeometryGmsh<T>& gmsh = *Gmsh;
  const bool solid = !Volumes.empty();
  // The lists must be those of this model's Gmsh entities; anything else is a mesh nobody foresaw.
  const auto refuse = [] { throw Error<std::string>(ErrorCodeData, MeshNotGeneratedMessage()); };
  if (solid ? Volumes.size() > gmsh.VolumeMeshElements.size() : Areas.size() > gmsh.SurfaceMeshElements.size())
    refuse();
  if (gmsh.LineMeshElements.size() > gmsh.LinePoints.size() || gmsh.SurfaceMeshElements.size() > gmsh.SurfaceLines.size() ||
      gmsh.PointMeshNodes.size() > gmsh.PointCoordinates.size() || gmsh.MeshNodeTags.size() != gmsh.MeshNodeCoordinates.size())
    refuse();

  const int first = solid ? Volumes.front()->ElementKind : (Areas.empty() ? 0 : Areas.front()->ElementKind);
  const int dimension = solid ? 3 : 2;
  // A first entity without a continuum kind meshes as a solid, or in the plane as axisymmetric.
  const int kind = IsContinuum(first) ? first : solid ? ElementKindSolid : ElementKindAxisymmetric;
  const int dofs = DofsPerNodeOf(kind, dimension);
  const int results = ResultCountOf(kind, dimension);
  const std::size_t coordinates = GetDimension() == 2 ? 2 : 3;

  Nodes.clear();
  Nodes.reserve(gmsh.MeshNodeCoordinates.size());
  for (std::size_t i = 0; i < gmsh.MeshNodeCoordinates.size(); ++i) {
    auto node = std::make_unique<Node<T>>(static_cast<int>(coordinates), dofs, results, LoadStateCount, 0);
    const auto& place = gmsh.MeshNodeCoordinates[i];
    if (place.size() < coordinates) refuse();
    std::copy_n(place.begin(), coordinates, node->Coordinates.begin());
    Nodes.push_back(std::move(node));
    if (callback) callback(ProgressId, "Mallando nodos (" + FormatNumber(static_cast<int>(i + 1)) + ")", 1, true);
  }
  if (callback) callback(ProgressId, "Mallados nodos (" + FormatNumber(static_cast<int>(Nodes.size())) + ")", 0, false);

  const auto nodeAt = [&](int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= Nodes.size()) refuse();
    return Nodes[static_cast<std::size_t>(index)].get();
  };
  // The cells of an entity of that dimension in the program's node order.
  const auto cellsOf = [&](const std::vector<std::vector<int>>& cells, int of) {
    std::vector<std::vector<Node<T>*>> out(cells.size());
    for (std::size_t e = 0; e < cells.size(); ++e) {
      const auto& cell = cells[e];
      out[e].reserve(cell.size());
      const auto take = [&](const auto& order) {
        for (int p : order) out[e].push_back(nodeAt(cell[static_cast<std::size_t>(p)]));
      };
      if (of == 3 && cell.size() == Tetrahedron10Order.size()) take(Tetrahedron10Order);
      else if (of == 3 && cell.size() == Hexahedron20Order.size()) take(Hexahedron20Order);
      else if (of == 2 && cell.size() == Triangle10Order.size()) take(Triangle10Order);
      else if (of == 2 && cell.size() == Quadrangle12Order.size()) take(Quadrangle12Order);
      else
        for (int index : cell) out[e].push_back(nodeAt(index));
    }
    return out;
  };

  if (!solid) {
    for (std::size_t a = 0; a < Areas.size(); ++a) {
      Area<T>& area = *Areas[a];
      area.ElementNodes = cellsOf(gmsh.SurfaceMeshElements[a], 2);
      if (coordinates == 2)
        for (auto& cell : area.ElementNodes) {
          TurnCounterClockwise(cell);
          PlaceCubicTriangleCentre(cell);
        }
      area.OnContour = true;
      if (callback)
        callback(ProgressId,
                 "Mallados nodos caras área " + FormatNumber(area.Number) + " (" +
                     FormatNumber(static_cast<int>(area.ElementNodes.size())) + ")",
                 0, false);
    }
  } else {
    for (std::size_t s = 0; s < gmsh.SurfaceMeshElements.size(); ++s)
      if (Area<T>* area = FindAreaOfGmshSurface(gmsh.SurfaceLines[s])) area->ElementNodes = cellsOf(gmsh.SurfaceMeshElements[s], 2);
    std::vector<char> onContour(Nodes.size(), 0);
    const auto indexOf = [&](const Node<T>* node) { return static_cast<std::size_t>(node->Index); };
    for (std::size_t i = 0; i < Nodes.size(); ++i) Nodes[i]->Index = static_cast<int>(i);
    for (std::size_t v = 0; v < Volumes.size(); ++v) {
      Volume<T>& volume = *Volumes[v];
      volume.ElementNodes = cellsOf(gmsh.VolumeMeshElements[v], 3);
      if (callback)
        callback(ProgressId,
                 "Mallados nodos espacios volumen " + FormatNumber(volume.Number) + " (" +
                     FormatNumber(static_cast<int>(volume.ElementNodes.size())) + ")",
                 0, false);
      for (const Area<T>* area : volume.Areas)
        if (area->OnContour)
          for (const auto& cell : area->ElementNodes)
            for (const Node<T>* node : cell) onContour[indexOf(node)] = 1;
      // The face flags follow the cell's own shape: a tetrahedron in a volume of hexahedra (or the
      // reverse) is never read past its corners.
      volume.ElementFaces.assign(volume.ElementNodes.size(), {});
      for (std::size_t e = 0; e < volume.ElementNodes.size(); ++e) {
        const auto& cell = volume.ElementNodes[e];
        const auto on = [&](int corner) { return onContour[indexOf(cell[static_cast<std::size_t>(corner)])] != 0; };
        auto& faces = volume.ElementFaces[e];
        if (cell.size() == 4 || cell.size() == 10) {
          for (const auto& face : TetrahedronFaces) faces.push_back(std::all_of(face.begin(), face.end(), on) ? 1 : 0);
        } else if (cell.size() == 8 || cell.size() == 20) {
          for (const auto& face : HexahedronFaces) faces.push_back(std::all_of(face.begin(), face.end(), on) ? 1 : 0);
        } else {
          refuse();
        }
      }
    }
  }

  // Lines: the curve's elements, their nodes in order along it and the natural coordinates.
  for (std::size_t c = 0; c < gmsh.LineMeshElements.size(); ++c) {
    const std::vector<int>& record = gmsh.LinePoints[c];
    if (record.size() < 2) refuse();
    if (gmsh.IsCollapsedCurve(c)) continue;
    Line<T>* line = FindLineOfGmshCurve(record);
    if (line == nullptr) continue;
    ClearLineMesh(*line);
    line->ElementNodes = cellsOf(gmsh.LineMeshElements[c], 1);
    const auto& cells = line->ElementNodes;
    if (cells.empty()) continue;
    const std::size_t n = cells.front().size();
    if (n < 2 || std::any_of(cells.begin(), cells.end(), [&](const auto& cell) { return cell.size() != n; })) refuse();
    const std::size_t count = cells.size() * (n - 1);
    const Node<T>& start = *cells.front().front();
    const T length = Distance(start, *cells.back()[1]);
    const bool byDistance = solid ? length != 0 : line->Points.size() == 2;
    for (std::size_t m = 0; m < cells.size(); ++m)
      for (std::size_t u = 0; u + 1 < n; ++u) {
        Node<T>* node = cells[m][u == 0 ? 0 : u + 1];
        line->Nodes.push_back(node);
        line->Naturals.push_back(byDistance ? 2 * Distance(*node, start) / length - 1
                                            : T(2) * T(u + m * (n - 1)) / T(count) - 1);
      }
    line->Nodes.push_back(cells.back()[1]);
    line->Naturals.push_back(1.0);
  }

  for (std::size_t g = 0; g < gmsh.PointMeshNodes.size(); ++g)
    if (Point<T>* point = FindPointOfGmshPoint(gmsh.PointCoordinates[g]); point != nullptr && gmsh.PointMeshNodes[g] >= 0)
      point->Node = nodeAt(gmsh.PointMeshNodes[g]);

  // Only the nodes of the area elements (or volume elements) stay. Lines and areas that held a
  // node that goes lose their lists, as points lose their node, so that none points at it.
  for (const auto& node : Nodes) node->Mark = false;
  if (solid) {
    for (const auto& volume : Volumes)
      for (const auto& cell : volume->ElementNodes)
        for (Node<T>* node : cell) node->Mark = true;
  } else {
    for (const auto& area : Areas)
      for (const auto& cell : area->ElementNodes)
        for (Node<T>* node : cell) node->Mark = true;
  }
  const auto keeps = [](const auto& cells) {
    return std::all_of(cells.begin(), cells.end(),
                       [](const auto& cell) { return std::all_of(cell.begin(), cell.end(), [](const Node<T>* node) { return node->Mark; }); });
  };
  for (const auto& line : Lines)
    if (!keeps(line->ElementNodes)) ClearLineMesh(*line);
  for (const auto& area : Areas)
    if (!keeps(area->ElementNodes)) area->ElementNodes.clear();
  for (const auto& point : Points)
    if (point->Node != nullptr && !point->Node->Mark) point->Node = nullptr;
  std::erase_if(Nodes, [](const auto& node) { return !node->Mark; });
  for (auto& node : Nodes) {
    node->Mark = false;
    node->Index = -1;
  }

  for (const auto& area : Areas) area->Nodes = DistinctNodes(area->ElementNodes);
  for (const auto& volume : Volumes) volume->Nodes = DistinctNodes(volume->ElementNodes);
}

template Area<double>* Fem<double>::FindAreaOfGmshSurface(const std::vector<int>&);
template void Fem<double>::ImportGmshMesh(ProgressCallback);

}  // namespace talu
