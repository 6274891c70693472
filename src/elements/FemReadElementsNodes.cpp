// Plane finite elements given by their nodes: each row becomes a mapped area standing for one
// element, bounded by one single-division line per side; neighbouring elements share side lines.
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/DataStream.h"
#include "base/Error.h"
#include "elements/ContinuumWords.h"
#include "geometry/AreaMapped.h"
#include "geometry/LinePolynomial.h"
#include "model/Fem.h"

namespace talu {

namespace {

using Raise = Error<std::string>;

constexpr int kRowStart = TokenNumber | TokenExpression | TokenSubcommand;
constexpr const char* kElementPrefix = "Error en datos: Elemento";

// The side lines by their two end points, whichever way they run, and the element areas that take
// each of them (by position in the model's list). The first line found between two points is the
// one that serves, as a search of the model's lines in order would find it.
template <class T>
class SideIndex {
 public:
  SideIndex(const std::vector<std::unique_ptr<Line<T>>>& lines, const std::vector<std::unique_ptr<Area<T>>>& areas) {
    for (const auto& line : lines)
      if (line->Points.size() >= 2) AddLine(line.get());
    for (std::size_t i = 0; i < areas.size(); ++i) AddOwner(*areas[i], i);
  }

  Line<T>* Find(const Point<T>* a, const Point<T>* b) const {
    const auto found = lines_.find(Key(a, b));
    return found == lines_.end() ? nullptr : found->second;
  }
  void AddLine(Line<T>* line) { lines_.emplace(Key(line->Points.front(), line->Points.back()), line); }
  void AddOwner(const Area<T>& area, std::size_t position) {
    for (const Line<T>* line : area.Lines) owners_[line].push_back(position);
  }
  // The first area in model order, of those that take one of the lines, that satisfies the test.
  template <class Test>
  std::size_t FirstOwner(const std::vector<Line<T>*>& lines, Test test) const {
    std::size_t first = SIZE_MAX;
    for (const Line<T>* line : lines) {
      const auto found = owners_.find(line);
      if (found == owners_.end()) continue;
      for (const std::size_t position : found->second)
        if (position < first && test(position)) first = position;
    }
    return first;
  }

 private:
  using PointKey = std::pair<std::uintptr_t, std::uintptr_t>;
  static PointKey Key(const Point<T>* a, const Point<T>* b) {
    const auto x = reinterpret_cast<std::uintptr_t>(a), y = reinterpret_cast<std::uintptr_t>(b);
    return x < y ? PointKey{x, y} : PointKey{y, x};
  }
  std::map<PointKey, Line<T>*> lines_;
  std::map<const Line<T>*, std::vector<std::size_t>> owners_;
};

}  // namespace

template <class T>
void Fem<T>::ReadNodeElements(std::istream& stream) {
  SideIndex<T> sides(Lines, Areas);
  while (PeekToken(stream, true) & kRowStart) {
    if (GetDimension() != 2)
      throw Raise(ErrorCodeData, "Error en datos: Elementos en problema tridimensional (no implementado)");
    std::string text;
    int n = 0;
    if (!ReadRecordNumber(stream, text, &n)) {
      DescribeInvalidValue(text, "no válido");
      throw Raise(ErrorCodeData, kElementPrefix, text);
    }
    if (FindByNumber(Areas, n)) throw Raise(ErrorCodeData, kElementPrefix, " repetido [", n, "]");
    if (AtRowEnd(stream)) throw Raise(ErrorCodeData, kElementPrefix, " [", n, "] sin tipo definido");

    Areas.push_back(std::make_unique<AreaMapped<T>>());
    auto& area = static_cast<AreaMapped<T>&>(*Areas.back());
    area.Number = n;
    area.ElementByNodes = true;
    // Until the element's own geometry stands, a fault takes the element off the model again.
    try {
      std::string word;
      ReadWord(stream, word, false);
      const int kind = MatchKindWord(word, AreaKindWords);
      if (kind == 0) throw Raise(ErrorCodeData, kElementPrefix, " [", n, "] con tipo no válido [", word, "]");
      AreaKinds.Assign(area, kind);
      if (AtRowEnd(stream)) throw Raise(ErrorCodeData, kElementPrefix, " [", n, "] sin forma definida");
      ReadWord(stream, word, false);
      const ContinuumShapeWord* shape = MatchShapeWord(word, AreaShapeWords);
      if (!shape || shape->Order > 2)
        throw Raise(ErrorCodeData, kElementPrefix, " [", n, "] con forma no válida [", word, "]");
      area.Triangles = shape->Simplices;
      area.ElementOrder = shape->Order;

      const std::size_t corners = shape->Simplices ? 3 : 4;
      std::vector<Point<T>*> nodes;
      ReadNodeElementNodes(stream, n, corners * static_cast<std::size_t>(shape->Order), nodes);
      for (std::size_t i = 0; i < corners; ++i) {
        Point<T>* start = nodes[i];
        Point<T>* end = nodes[(i + 1) % corners];
        Line<T>* side = sides.Find(start, end);
        if (side) {
          side->BoundaryMark = false;
        } else {
          Lines.push_back(std::make_unique<LinePolynomial<T>>());
          side = Lines.back().get();
          side->Divisions = 1;
          side->BoundaryMark = true;
          side->Axisymmetric = IsAxisymmetric(kind);
          side->Points.push_back(start);
          if (shape->Order == 2) side->Points.push_back(nodes[corners + i]);
          side->Points.push_back(end);
          side->PrepareGeometry(NegligibleLength());
          sides.AddLine(side);
        }
        area.Lines.push_back(side);
      }
      area.PrepareGeometry(0);
      area.CheckDistortion();
    } catch (...) {
      Areas.pop_back();
      throw;
    }

    const std::size_t position = Areas.size() - 1;
    const std::size_t other = sides.FirstOwner(area.Lines, [&](std::size_t i) {
      return Areas[i]->ElementKind != 0 && Areas[i]->ElementOrder != area.ElementOrder;
    });
    sides.AddOwner(area, position);
    if (other != SIZE_MAX)
      throw Raise(ErrorCodeData, "Error en datos: Elementos [", Areas[other]->Number, " y ", n, "] de diferente orden [",
                  Areas[other]->ElementOrder, " y ", area.ElementOrder, "]");

    ReadContinuumMaterial(stream, kElementPrefix, n, area.ElementKind, "", area.Material);
    ReadContinuumProperties(stream, kElementPrefix, n, true, area.PropertySets);
    CheckContinuumElement(area.ElementKind, "", n, area.Material, area.PropertySets, area.Lines.size());
    RefuseMixedProblems(1, 4);
  }
}

template <class T>
void Fem<T>::ReadNodeElementNodes(std::istream& stream, int number, std::size_t count, std::vector<Point<T>*>& nodes) {
  std::string text;
  std::vector<int> numbers;
  while (nodes.size() < count && !AtRowEnd(stream)) {
    if (!(PeekToken(stream, true) & kRowStart)) {
      ReadWord(stream, text, false);
      throw Raise(ErrorCodeData, kElementPrefix, " [", number, "] con nodo no válido [", text, "]");
    }
    // "NO" and the catalogue material names met here are refused as node lists.
    numbers.clear();
    bool all = false;
    if (ReadNumberList(stream, numbers, text, all)) {
      DescribeInvalidValue(text, "no válido");
      throw Raise(ErrorCodeData, kElementPrefix, " [", number, "] con nodo", text);
    }
    if (all)
      for (const auto& point : Points) numbers.push_back(point->Number);
    for (const int k : numbers) {
      ReportReadProgress();
      Point<T>* node = FindByNumber(Points, k);
      if (!node) throw Raise(ErrorCodeData, kElementPrefix, " [", number, "] con nodo inexistente [", k, "]");
      nodes.push_back(node);
    }
  }
  // Also a row that ends at the shape: an element without sides cannot be prepared.
  if (nodes.size() != count)
    throw Raise(ErrorCodeData, kElementPrefix, " [", number, "] con número de nodos incorrecto [", nodes.size(), "]");
  for (std::size_t i = 0; i < nodes.size(); ++i)
    for (std::size_t j = i + 1; j < nodes.size(); ++j)
      if (nodes[i] == nodes[j])
        throw Raise(ErrorCodeData, kElementPrefix, " [", number, "] con nodo repetido [", nodes[i]->Number, "]");
}

template void Fem<double>::ReadNodeElements(std::istream&);
template void Fem<double>::ReadNodeElementNodes(std::istream&, int, std::size_t, std::vector<Point<double>*>&);

}  // namespace talu
