// Reading the MSH 2.2 text Gmsh writes: "$Nodes" with one numbered node per line, "$Elements"
// with number, type, tag count, tags (the second the elementary entity) and nodes per line.
#include "mesh/GmshMeshFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/Error.h"
#include "base/PolygonArea.h"
#include <gmsh.h>

namespace talu {

namespace {

enum class Holder : unsigned char { Unknown, Point, Curve, Surface, Volume, Refused };

struct MshType {
  Holder Kind = Holder::Unknown;
  int NodeCount = 0;
  const char* Refusal = nullptr;  // of a kind the program has no element for
  int Order = 1;
  int Corners = 0;  // of a surface cell, for its orientation
  int Kept = 0;     // the nodes the program's element takes, the first ones of the cell; 0 all
};

struct MshTypeRow {
  int Number;
  MshType Type;
};

constexpr MshTypeRow MshTypeRows[] = {
    {1, {Holder::Curve, 2, nullptr}},
    {2, {Holder::Surface, 3, nullptr, 1, 3}},
    {3, {Holder::Surface, 4, nullptr, 1, 4}},
    {4, {Holder::Volume, 4, nullptr}},
    {5, {Holder::Volume, 8, nullptr}},
    {6, {Holder::Refused, 6, "Error en datos: Prisma de 6 nodos (no implementado)"}},
    {7, {Holder::Refused, 5, "Error en datos: Pirámide de 5 nodos (no implementado)"}},
    {8, {Holder::Curve, 3, nullptr, 2}},
    {9, {Holder::Surface, 6, nullptr, 2, 3}},
    {10, {Holder::Refused, 9, "Error en datos: Cuadrángulo cuadrático de 9 nodos (no implementado)"}},
    {11, {Holder::Volume, 10, nullptr, 2}},
    {12, {Holder::Refused, 27, "Error en datos: Hexaedro cuadrático de 27 nodos (no implementado)"}},
    {13, {Holder::Refused, 18, "Error en datos: Prisma cuadrático de 18 nodos (no implementado)"}},
    {14, {Holder::Refused, 14, "Error en datos: Pirámide cuadrática de 14 nodos (no implementado)"}},
    {15, {Holder::Point, 1, nullptr}},
    {16, {Holder::Surface, 8, nullptr, 2, 4}},
    {17, {Holder::Volume, 20, nullptr, 2}},
    {18, {Holder::Refused, 15, "Error en datos: Prisma cuadrático de 15 nodos (no implementado)"}},
    {19, {Holder::Refused, 13, "Error en datos: Pirámide cuadrática de 13 nodos (no implementado)"}},
    {21, {Holder::Surface, 10, nullptr, 3, 3}},
    {26, {Holder::Curve, 4, nullptr, 3}},
    // The complete cubic quadrangle: its twelve border nodes, listed first, stand where those of
    // the serendipity quadrangle stand; its four inner nodes are left out.
    {36, {Holder::Surface, 16, nullptr, 3, 4, 12}},
    {39, {Holder::Surface, 12, nullptr, 3, 4}},
};

// By type number.
constexpr auto MshTypes = [] {
  std::array<MshType, 40> types{};
  for (const MshTypeRow& row : MshTypeRows) types[static_cast<std::size_t>(row.Number)] = row.Type;
  return types;
}();

// Blank-separated items of the text; every read fails softly at the end or on a bad item.
class MshCursor {
 public:
  explicit MshCursor(std::string_view text) : text_(text) {}

  std::string_view Word() {
    while (at_ < text_.size() && IsBlank(text_[at_])) ++at_;
    const std::size_t start = at_;
    while (at_ < text_.size() && !IsBlank(text_[at_])) ++at_;
    return text_.substr(start, at_ - start);
  }
  bool SkipTo(std::string_view marker) {
    for (std::string_view word = Word(); !word.empty(); word = Word())
      if (word == marker) return true;
    return false;
  }
  template <class V>
  bool Read(V& value) {
    const std::string_view word = Word();
    const char* end = word.data() + word.size();
    const auto [stop, failure] = std::from_chars(word.data(), end, value);
    return !word.empty() && failure == std::errc() && stop == end;
  }
  void SkipLine() {
    while (at_ < text_.size() && text_[at_] != '\n') ++at_;
  }
  std::size_t Where() const { return at_; }
  void Return(std::size_t where) { at_ = where; }
  std::size_t Size() const { return text_.size(); }

 private:
  static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
  std::string_view text_;
  std::size_t at_ = 0;
};

struct ElementHead {
  const MshType* Type = nullptr;
  std::size_t Entity = 0;  // position in the holder's list of that dimension
  long long Number = 0;    // as the file numbers it
};

bool EndsWholeMesh(std::string_view text) {
  constexpr std::string_view end = "$EndElements";
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return last != std::string_view::npos && last + 1 >= end.size() &&
         text.substr(last + 1 - end.size(), end.size()) == end;
}

bool Allows(const GmshMeshShape& shape, const MshType& type) {
  if (type.Kind == Holder::Point) return true;
  if (shape.Order > 0 && type.Order != shape.Order) return false;
  if (shape.Simplex == 1)
    return type.Kind == Holder::Curve || (type.Kind == Holder::Surface && type.Corners == 3) ||
           (type.Kind == Holder::Volume && (type.NodeCount == 4 || type.NodeCount == 10));
  if (shape.Simplex == 0 && type.Kind == Holder::Volume) return type.NodeCount == 8 || type.NodeCount == 20;
  return true;
}

// A mesh file that breaks what a sound mesh is: refused before any node reaches the model.
template <class... Pieces>
[[noreturn]] void RefuseMesh(const Pieces&... pieces) {
  throw Error<std::string>(ErrorCodeData, "Error en mallado: Archivo de malla no válido (", pieces..., ")");
}

// Every element's node set, to find one listed twice (which would double its stiffness). The
// sets stand sorted end to end in one array.
class ElementSets {
 public:
  void Add(const ElementHead& head, const std::vector<int>& nodes) {
    const std::size_t start = nodes_.size();
    nodes_.insert(nodes_.end(), nodes.begin(), nodes.end());
    const auto first = nodes_.begin() + static_cast<std::ptrdiff_t>(start);
    std::sort(first, nodes_.end());
    if (std::adjacent_find(first, nodes_.end()) != nodes_.end())
      RefuseMesh("elemento con nodos repetidos [", head.Number, "]");
    std::uint64_t hash = static_cast<std::uint64_t>(head.Type->Kind) * 0x9E3779B97F4A7C15ull;
    for (auto node = first; node != nodes_.end(); ++node)
      hash = (hash ^ static_cast<std::uint64_t>(*node)) * 0x100000001B3ull;
    keys_.push_back({hash, start, nodes.size(), head.Number, head.Type->Kind});
  }
  void RefuseRepeated() {
    std::sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) {
      return a.Hash != b.Hash ? a.Hash < b.Hash : a.Start < b.Start;
    });
    for (std::size_t i = 0; i < keys_.size(); ++i)
      for (std::size_t j = i + 1; j < keys_.size() && keys_[j].Hash == keys_[i].Hash; ++j)
        if (Same(keys_[i], keys_[j])) RefuseMesh("elemento repetido [", keys_[j].Number, "]");
  }

 private:
  struct Key {
    std::uint64_t Hash;
    std::size_t Start, Count;
    long long Number;
    Holder Kind;
  };
  bool Same(const Key& a, const Key& b) const {
    return a.Kind == b.Kind && a.Count == b.Count && std::equal(nodes_.begin() + static_cast<std::ptrdiff_t>(a.Start),
                                            nodes_.begin() + static_cast<std::ptrdiff_t>(a.Start + a.Count),
                                            nodes_.begin() + static_cast<std::ptrdiff_t>(b.Start));
  }
  std::vector<Key> keys_;
  std::vector<int> nodes_;
};

// In a plane mesh (every node at z = 0) Gmsh turns all cells of a surface one way; a cell turned
// the other way, or of no area, has a node out of place and overlaps its neighbours.
template <class T>
void RefuseFoldedCell(const ElementHead& head, const std::vector<int>& nodes, const std::vector<std::vector<T>>& places,
                      int& orientation) {
  const auto corners = static_cast<std::size_t>(head.Type->Corners);
  const auto corner = [&](std::size_t k) -> const std::vector<T>& {
    return places[static_cast<std::size_t>(nodes[k % corners])];
  };
  T size = 0;
  for (std::size_t k = 0; k < corners; ++k) {
    const auto& a = corner(k);
    const auto& b = corner(k + 1);
    if (a[2] != 0 || b[2] != 0) return;
    size = std::max(size, std::fabs(b[0] - a[0]) + std::fabs(b[1] - a[1]));
  }
  const T twiceArea = TwiceSignedArea<T>(corners, corner);
  if (std::fabs(twiceArea) <= 1e-12 * size * size) RefuseMesh("elemento sin área [", head.Number, "]");
  const int turn = twiceArea > 0 ? 1 : -1;
  if (orientation == 0) orientation = turn;
  else if (turn != orientation) RefuseMesh("elemento invertido [", head.Number, "]");
}

// The elements of a curve follow one another from its first point to its last, each starting
// where the one before ended; the model's lines take their nodes and natural coordinates in that
// order. A circular arc's ends may be listed in either order.
template <class T>
void RefuseUnchainedLines(const GeometryGmsh<T>& gmsh, const std::vector<std::vector<std::vector<int>>>& lines,
                          const std::vector<int>& pointNodes) {
  for (std::size_t c = 0; c < lines.size(); ++c) {
    const auto& cells = lines[c];
    if (cells.empty()) continue;
    for (std::size_t m = 0; m + 1 < cells.size(); ++m)
      if (cells[m][1] != cells[m + 1][0]) RefuseMesh("elementos de línea desordenados [", gmsh.LineTags[c], "]");
    if (c >= gmsh.LinePoints.size() || gmsh.LinePoints[c].size() < 2) continue;
    const auto node = [&](int point) {
      return point >= 0 && static_cast<std::size_t>(point) < pointNodes.size() ? pointNodes[static_cast<std::size_t>(point)] : -1;
    };
    const int first = node(gmsh.LinePoints[c].front()), last = node(gmsh.LinePoints[c].back());
    if (first < 0 || last < 0) continue;
    const int start = cells.front()[0], end = cells.back()[1];
    const bool arc = c < gmsh.LineKinds.size() && gmsh.LineKinds[c] == 2;
    if (!(start == first && end == last) && !(arc && start == last && end == first))
      RefuseMesh("elementos de línea desordenados [", gmsh.LineTags[c], "]");
  }
}

// A node beyond the model's bounding box (enlarged by a thousandth of its diagonal) is no node of
// the model's entities.
template <class T>
void RefuseNodesOutside(const std::vector<std::vector<T>>& places, const std::vector<std::vector<T>>& box) {
  T diagonal = 0;
  for (int k = 0; k < 3; ++k) diagonal += (box[1][k] - box[0][k]) * (box[1][k] - box[0][k]);
  const T margin = T(1e-3) * std::sqrt(diagonal) + T(1e-9);
  for (std::size_t i = 0; i < places.size(); ++i)
    for (int k = 0; k < 3; ++k)
      if (places[i][k] < box[0][k] - margin || places[i][k] > box[1][k] + margin)
        RefuseMesh("nodo fuera del modelo [", static_cast<long long>(i) + 1, "]");
}

}  // namespace

std::string MeshNotGeneratedMessage() {
  return "Error indeterminado en mallado: Mallado no generado (se agradecería que enviara el archivo de datos a '" +
         SupportAddress() + "')";
}

template <class T>
bool ReadGmshMeshText(const std::string& text, GeometryGmsh<T>& gmsh, const GmshMeshShape& shape) {
  MshCursor cursor(text);
  if (!cursor.SkipTo("$Nodes")) return true;
  long long count = 0;
  // Every node and element takes some characters: a larger count is no count Gmsh wrote.
  if (!cursor.Read(count) || count < 0 || static_cast<unsigned long long>(count) > text.size()) return true;
  const std::size_t nodeCount = static_cast<std::size_t>(count);
  std::vector<int> numbers(nodeCount);
  std::vector<std::vector<T>> places(nodeCount, std::vector<T>(3));
  for (std::size_t i = 0; i < nodeCount; ++i) {
    auto& place = places[i];
    if (!cursor.Read(numbers[i]) || numbers[i] != static_cast<long long>(i) + 1) return true;
    if (!cursor.Read(place[0]) || !cursor.Read(place[1]) || !cursor.Read(place[2])) return true;
    if (!std::isfinite(place[0]) || !std::isfinite(place[1]) || !std::isfinite(place[2]))
      RefuseMesh("nodo con coordenadas no finitas [", numbers[i], "]");
  }
  if (cursor.Word() != "$EndNodes") RefuseMesh("número de nodos incorrecto");
  if (shape.Box.size() == 2) RefuseNodesOutside(places, shape.Box);
  if (!cursor.SkipTo("$Elements")) return true;
  if (!cursor.Read(count) || count < 0 || static_cast<unsigned long long>(count) > text.size()) return true;
  const std::size_t elementCount = static_cast<std::size_t>(count);

  std::unordered_map<int, std::size_t> points, curves, surfaces, volumes;
  const auto index = [](const std::vector<int>& tags, std::unordered_map<int, std::size_t>& where) {
    for (std::size_t i = 0; i < tags.size(); ++i) where.emplace(tags[i], i);
  };
  index(gmsh.PointTags, points);
  index(gmsh.LineTags, curves);
  index(gmsh.SurfaceTags, surfaces);
  index(gmsh.VolumeTags, volumes);
  std::vector<std::vector<std::vector<int>>> lineElements(gmsh.LineTags.size());
  std::vector<std::vector<std::vector<int>>> surfaceElements(gmsh.SurfaceTags.size());
  std::vector<std::vector<std::vector<int>>> volumeElements(gmsh.VolumeTags.size());
  std::vector<int> pointNodes(gmsh.PointCoordinates.size(), -1);
  // Per surface the turn of its first cell in the plane (+1 counter-clockwise, -1 clockwise).
  std::vector<int> surfaceOrientations(gmsh.SurfaceTags.size(), 0);
  const auto lists = [&](Holder kind) -> std::vector<std::vector<std::vector<int>>>* {
    return kind == Holder::Curve ? &lineElements : kind == Holder::Surface ? &surfaceElements : &volumeElements;
  };

  // Head of an element line: false when it breaks the layout; the kinds without an element are
  // refused here, before anything is stored.
  const auto readHead = [&](ElementHead& head) {
    int type = 0, tagCount = 0;
    if (!cursor.Read(head.Number) || !cursor.Read(type) || !cursor.Read(tagCount)) return false;
    if (type < 1 || type >= static_cast<int>(MshTypes.size()) || tagCount < 2) return false;
    int physical = 0, entity = 0;
    if (!cursor.Read(physical) || !cursor.Read(entity)) return false;
    for (int k = 2; k < tagCount; ++k)
      if (!cursor.Read(physical)) return false;
    head.Type = &MshTypes[static_cast<std::size_t>(type)];
    if (head.Type->Kind == Holder::Unknown) return false;
    if (head.Type->Kind == Holder::Refused) throw Error<std::string>(ErrorCodeData, head.Type->Refusal);
    if (!Allows(shape, *head.Type)) RefuseMesh("elemento de tipo distinto al del mallado [", head.Number, "]");
    const auto& where = head.Type->Kind == Holder::Point   ? points
                        : head.Type->Kind == Holder::Curve ? curves
                        : head.Type->Kind == Holder::Surface ? surfaces
                                                             : volumes;
    const auto found = where.find(entity);
    if (found == where.end()) return false;
    head.Entity = found->second;
    return true;
  };

  const std::size_t firstElement = cursor.Where();
  std::vector<std::size_t> lineCounts(lineElements.size()), surfaceCounts(surfaceElements.size()),
      volumeCounts(volumeElements.size());
  const auto countsOf = [&](Holder kind) -> std::vector<std::size_t>& {
    return kind == Holder::Curve ? lineCounts : kind == Holder::Surface ? surfaceCounts : volumeCounts;
  };
  ElementHead head;
  for (std::size_t e = 0; e < elementCount; ++e) {
    if (!readHead(head)) return true;
    if (head.Type->Kind != Holder::Point) ++countsOf(head.Type->Kind).at(head.Entity);
    cursor.SkipLine();
  }
  for (Holder kind : {Holder::Curve, Holder::Surface, Holder::Volume})
    for (std::size_t i = 0; i < lists(kind)->size(); ++i) (*lists(kind))[i].reserve(countsOf(kind)[i]);

  cursor.Return(firstElement);
  ElementSets sets;
  for (std::size_t e = 0; e < elementCount; ++e) {
    if (!readHead(head)) return true;
    std::vector<int> nodes(static_cast<std::size_t>(head.Type->NodeCount));
    for (int& node : nodes)
      if (!cursor.Read(node) || node < 1 || static_cast<std::size_t>(node) > nodeCount) return true;
      else --node;
    if (head.Type->Kind == Holder::Point) {
      if (head.Entity < pointNodes.size()) pointNodes[head.Entity] = nodes[0];
      continue;
    }
    if (head.Type->Kept > 0) nodes.resize(static_cast<std::size_t>(head.Type->Kept));
    sets.Add(head, nodes);
    if (head.Type->Corners > 0 && shape.Box.size() == 2) RefuseFoldedCell(head, nodes, places, surfaceOrientations.at(head.Entity));
    lists(head.Type->Kind)->at(head.Entity).push_back(std::move(nodes));
  }
  if (cursor.Word() != "$EndElements") RefuseMesh("número de elementos incorrecto");
  sets.RefuseRepeated();
  RefuseUnchainedLines(gmsh, lineElements, pointNodes);

  gmsh.MeshText = text;
  gmsh.MeshNodeTags = std::move(numbers);
  gmsh.MeshNodeCoordinates = std::move(places);
  gmsh.FromGmsh(gmsh.MeshNodeCoordinates);
  gmsh.PointMeshNodes = std::move(pointNodes);
  gmsh.LineMeshElements = std::move(lineElements);
  gmsh.SurfaceMeshElements = std::move(surfaceElements);
  gmsh.VolumeMeshElements = std::move(volumeElements);
  return false;
}

template <class T>
bool MeshAndReadGmshMesh(GeometryGmsh<T>& gmsh, const GmshMeshRun& run) {
  const std::string path = GmshWorkFolder() + "gmsh.msh";
  std::remove(path.c_str());
  try {
    MeshGmshModelInChild(gmsh, run, path);
  } catch (...) {
    std::remove(path.c_str());
    throw;
  }
  std::string text;
  {
    std::ifstream file(path, std::ios::binary);
    if (!file) return true;
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  std::remove(path.c_str());
  // Gmsh does not check its writes: a mesh it wrote whole that lacks its end found no room.
  if (!EndsWholeMesh(text))
    throw Error<std::string>(ErrorCodeData, "Error en mallado: Sin espacio para escribir la malla en '",
                             GmshWorkFolder(), "'");
  GmshMeshShape shape{run.Order, run.Simplex, {}};
  try {
    gmsh.MakeCurrent();
    double x0, y0, z0, x1, y1, z1;
    gmsh::model::getBoundingBox(-1, -1, x0, y0, z0, x1, y1, z1);
    if (x0 <= x1 && y0 <= y1 && z0 <= z1) shape.Box = {{x0, y0, z0}, {x1, y1, z1}};
  } catch (...) {
    // Without a box the nodes are not checked against it.
  }
  return ReadGmshMeshText(text, gmsh, shape);
}

template bool ReadGmshMeshText(const std::string&, GeometryGmsh<double>&, const GmshMeshShape&);
template bool MeshAndReadGmshMesh(GeometryGmsh<double>&, const GmshMeshRun&);

}  // namespace talu
