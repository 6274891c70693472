// Reading the MSH 2.2 text Gmsh writes: "$Nodes" with one numbered node per line, "$Elements"
// with number, type, tag count, tags (the second the elementary entity) and nodes per line.
#include "mesh/GmshMeshFile.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/Error.h"

namespace talu {

namespace {

enum class Holder : unsigned char { Unknown, Point, Curve, Surface, Volume, Refused };

struct MshType {
  Holder Kind;
  int NodeCount;
  const char* Refusal;  // of a kind the program has no element for
};

// By type number, 0 to 19.
constexpr std::array<MshType, 20> MshTypes{{
    {Holder::Unknown, 0, nullptr},
    {Holder::Curve, 2, nullptr},
    {Holder::Surface, 3, nullptr},
    {Holder::Surface, 4, nullptr},
    {Holder::Volume, 4, nullptr},
    {Holder::Volume, 8, nullptr},
    {Holder::Refused, 6, "Error en datos: Prisma de 6 nodos (no implementado)"},
    {Holder::Refused, 5, "Error en datos: Pirámide de 5 nodos (no implementado)"},
    {Holder::Curve, 3, nullptr},
    {Holder::Surface, 6, nullptr},
    {Holder::Refused, 9, "Error en datos: Cuadrángulo cuadrático de 9 nodos (no implementado)"},
    {Holder::Volume, 10, nullptr},
    {Holder::Refused, 27, "Error en datos: Hexaedro cuadrático de 27 nodos (no implementado)"},
    {Holder::Refused, 18, "Error en datos: Prisma cuadrático de 18 nodos (no implementado)"},
    {Holder::Refused, 14, "Error en datos: Pirámide cuadrática de 14 nodos (no implementado)"},
    {Holder::Point, 1, nullptr},
    {Holder::Surface, 8, nullptr},
    {Holder::Volume, 20, nullptr},
    {Holder::Refused, 15, "Error en datos: Prisma cuadrático de 15 nodos (no implementado)"},
    {Holder::Refused, 13, "Error en datos: Pirámide cuadrática de 13 nodos (no implementado)"},
}};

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
};

bool EndsWholeMesh(std::string_view text) {
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  constexpr std::string_view end = "$EndElements";
  return last != std::string_view::npos && last + 1 >= end.size() && text.substr(last + 1 - end.size(), end.size()) == end;
}

}  // namespace

std::string MeshNotGeneratedMessage() {
  return "Error indeterminado en mallado: Mallado no generado (se agradecería que enviara el archivo de datos a '" +
         SupportAddress() + "')";
}

template <class T>
bool ReadGmshMeshText(const std::string& text, GeometryGmsh<T>& gmsh) {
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
  }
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
  const auto lists = [&](Holder kind) -> std::vector<std::vector<std::vector<int>>>* {
    return kind == Holder::Curve ? &lineElements : kind == Holder::Surface ? &surfaceElements : &volumeElements;
  };

  // Head of an element line: false when it breaks the layout; the kinds without an element are
  // refused here, before anything is stored.
  const auto readHead = [&](ElementHead& head) {
    int number = 0, type = 0, tagCount = 0;
    if (!cursor.Read(number) || !cursor.Read(type) || !cursor.Read(tagCount)) return false;
    if (type < 1 || type >= static_cast<int>(MshTypes.size()) || tagCount < 2) return false;
    int physical = 0, entity = 0;
    if (!cursor.Read(physical) || !cursor.Read(entity)) return false;
    for (int k = 2; k < tagCount; ++k)
      if (!cursor.Read(physical)) return false;
    head.Type = &MshTypes[static_cast<std::size_t>(type)];
    if (head.Type->Kind == Holder::Refused) throw Error<std::string>(ErrorCodeData, head.Type->Refusal);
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
  for (std::size_t e = 0; e < elementCount; ++e) {
    if (!readHead(head)) return true;
    std::vector<int> nodes(static_cast<std::size_t>(head.Type->NodeCount));
    for (int& node : nodes)
      if (!cursor.Read(node) || node < 1 || static_cast<std::size_t>(node) > nodeCount) return true;
      else --node;
    if (head.Type->Kind == Holder::Point) {
      if (head.Entity < pointNodes.size()) pointNodes[head.Entity] = nodes[0];
    } else {
      lists(head.Type->Kind)->at(head.Entity).push_back(std::move(nodes));
    }
  }

  gmsh.MeshText = text;
  gmsh.MeshNodeTags = std::move(numbers);
  gmsh.MeshNodeCoordinates = std::move(places);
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
  return ReadGmshMeshText(text, gmsh);
}

template bool ReadGmshMeshText(const std::string&, GeometryGmsh<double>&);
template bool MeshAndReadGmshMesh(GeometryGmsh<double>&, const GmshMeshRun&);

}  // namespace talu
