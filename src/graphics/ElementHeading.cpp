/*
 * Writes one element's stiffness matrix and load columns as a ruled text table.
 * FormatElementHeading empties the string and hands it to an ElementBlock, whose constructor fixes
 * the column width, the zero tolerance, the number of load states and the hinged rotations to
 * hide; Write then prints the heading and one line per remaining row. The stiffness and own loads
 * come from the element's matrix owner, which may be another element, while the title, the nodes
 * and the loads of lines and areas follow the element itself.
 */
#include "graphics/ElementHeading.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "base/NumberFormat.h"
#include "elements/Element.h"
#include "elements/ElementKinds.h"
#include "elements/ElementMatrixMass.h"
#include "geometry/Area.h"
#include "geometry/Line.h"
#include "geometry/Point.h"
#include "geometry/Volume.h"
#include "language/Translate.h"
#include "model/Fem.h"

namespace talu {

namespace {

constexpr char Separator = '\xA0';
constexpr const char* LineEnd = "\r\n";
// The end rotations of a plane bar, hidden where that end is hinged.
constexpr int FirstEndRotation = 2;
constexpr int LastEndRotation = 5;

// Position of item in list, or -1.
template <class List, class Item>
int PositionIn(const List& list, const Item* item) {
  const auto found = std::find(list.begin(), list.end(), item);
  return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

// The first list that holds the element names it, searched as points, lines, areas, volumes;
// positions count from 1. An element in none of them is given the number 0.
template <class T>
std::string OriginHeading(const Fem<T>& model, const Element<T>& element) {
  const auto number = [](int n) { return FormatNumber(n, 0, -1); };
  for (const auto& point : model.Points)
    if (point->Element != nullptr && static_cast<const Element<T>*>(point->Element) == &element)
      return "elemento punto " + number(point->Number);
  for (const auto& line : model.Lines)
    if (const int i = PositionIn(line->Elements, &element); i >= 0)
      return line->Elements.size() == 1 ? "elemento línea " + number(line->Number)
                                        : "elemento " + number(i + 1) + " línea " + number(line->Number);
  for (const auto& area : model.Areas)
    if (const int i = PositionIn(area->Elements, &element); i >= 0)
      return "elemento " + number(i + 1) + " área " + number(area->Number);
  for (const auto& volume : model.Volumes)
    if (const int i = PositionIn(volume->Elements, &element); i >= 0)
      return "elemento " + number(i + 1) + " volumen " + number(volume->Number);
  return "elemento " + number(0);
}

template <class T>
class ElementBlock {
 public:
  // MatrixOwner must give a non-null element. State 0 and the combinations get no column: 6 load
  // states with 2 combinations leave 3, f1 to f3.
  ElementBlock(const Fem<T>& model, Element<T>& element)
      : model_(model),
        element_(element),
        source_(*element.MatrixOwner()),
        long_(model.LongFormat != 0),
        width_(long_ ? 16 : 12),
        tolerance_(model.IsFieldProblem() ? T(1e-12) : T(1e-6)),
        states_(model.LoadStateCount - static_cast<int>(model.CombinationStates.size()) - 1),
        rows_(static_cast<int>(source_.Stiffness.size())) {
    const int kind = element.Kind;
    if (IsFrame(kind)) {
      const auto& joints = KindRecord(kind).Joints;
      if (joints[0] == BarJoint::Hinged) released_.push_back(FirstEndRotation);
      if (joints[1] == BarJoint::Hinged) released_.push_back(LastEndRotation);
    }
    shown_ = rows_ - static_cast<int>(released_.size());
  }

  void Write(std::string& out) {
    std::string rule(static_cast<std::size_t>(std::max(shown_, 0) * width_), '-');
    std::string heading = Translate(Separator + OriginHeading(model_, element_), AlignmentRight, 0);
    // One separator for each shown column after the first; K takes the rest of the rule. Five
    // columns of 12 make a rule of 60, so a title of 22 and 4 separators leave K a field of 34.
    if (shown_ >= 2) heading.append(static_cast<std::size_t>(shown_ - 1), Separator);
    heading += FormatField("K", static_cast<int>(rule.size()) - static_cast<int>(heading.size()), ' ');
    // Lengthened only after the K field is sized, since that width must cover the matrix columns
    // alone.
    if (states_ >= 1) rule.append(static_cast<std::size_t>(states_ * width_), '-');
    for (int s = 1; s <= states_; ++s) {
      const std::string label = "f" + FormatNumber(s, 0, -1);
      heading += FormatField(Separator + label, width_, ' ');
    }
    out += rule + LineEnd + heading + LineEnd + rule + LineEnd;
    const std::vector<std::vector<T>> loads = LoadColumns();
    for (int r = 0; r < rows_; ++r) {
      // A released row drops out together with its load values; the load columns stay indexed by
      // the full row number.
      if (IsReleased(r)) continue;
      for (int c = 0; c < rows_; ++c) {
        if (IsReleased(c)) continue;
        out += Separator;
        // Only the diagonal and the lower triangle are printed; the blanks above them keep the
        // load columns aligned.
        if (c > r)
          out.append(static_cast<std::size_t>(width_ - 1), ' ');
        else
          out += Value(source_.Stiffness.at(static_cast<std::size_t>(r)).at(static_cast<std::size_t>(c)));
      }
      for (const auto& column : loads) out += Separator + Value(column[static_cast<std::size_t>(r)]);
      out += LineEnd;
    }
  }

 private:
  bool IsReleased(int index) const {
    return std::find(released_.begin(), released_.end(), index) != released_.end();
  }

  std::string Value(T value) const {
    // Values within the tolerance print as a plain zero, so no tiny residues or negative zeros
    // show.
    if (std::fabs(value) <= tolerance_) value = 0;
    // One character less than the column, as the caller puts a separator before it: 11 of 12, or
    // 15 of 16 in long format.
    return FormatNumber(static_cast<double>(value), width_ - 1, long_ ? 8 : 4, NotationScientific);
  }

  // Per state 1 to S, one load per stiffness row: the source's own loads of the state and, for a
  // continuum element, what the lines and areas on its edges and faces carry in state 0 and in
  // the state.
  std::vector<std::vector<T>> LoadColumns() const {
    std::vector<std::vector<T>> columns;
    for (int s = 1; s <= states_; ++s) {
      std::vector<T>& column = columns.emplace_back(static_cast<std::size_t>(rows_), T(0));
      const auto state = static_cast<std::size_t>(s);
      if (state < source_.Loads.size()) {
        const auto& own = source_.Loads[state];
        for (std::size_t r = 0; r < column.size() && r < own.size(); ++r) column[r] = own[r];
      }
      // Elements of one or two nodes keep their own loads only.
      if (element_.Nodes.size() <= 2) continue;
      for (const auto& line : model_.Lines) AddEntityLoads(line->ElementNodes, line->ElementLoadWork, 2, state, column);
      for (const auto& area : model_.Areas) AddEntityLoads(area->ElementNodes, area->ElementLoadWork, 3, state, column);
    }
    return columns;
  }

  // The loads of the entity's elements whose first corners (two of a line, three of an area) are
  // all nodes of this element: each such node's loads of state 0 and of the state go to its rows.
  void AddEntityLoads(const std::vector<std::vector<Node<T>*>>& elementNodes,
                      const std::vector<std::vector<std::vector<T>>>& loads, std::size_t corners,
                      std::size_t state, std::vector<T>& column) const {
    const auto& nodes = element_.Nodes;
    const auto isOwnNode = [&](const Node<T>* node) { return PositionIn(nodes, node) >= 0; };
    const auto dofs = static_cast<std::size_t>(element_.DofsPerNode);
    for (std::size_t e = 0; e < elementNodes.size(); ++e) {
      const auto& entityNodes = elementNodes[e];
      if (entityNodes.size() < corners) continue;
      const auto cornersEnd = entityNodes.begin() + static_cast<std::ptrdiff_t>(corners);
      // For a quadrilateral the fourth corner is not tested: three already fix the face.
      if (!std::all_of(entityNodes.begin(), cornersEnd, isOwnNode)) continue;
      // The caller's states start at 1, so state 0 is not added twice.
      for (const std::size_t s : {std::size_t{0}, state}) {
        if (s >= loads.size() || e >= loads[s].size() || loads[s][e].empty()) continue;
        const auto& values = loads[s][e];
        // The entity keeps its loads node after node, as many values per node as it applies.
        const std::size_t stride = values.size() / entityNodes.size();
        // With 3 values per node on both sides, a node at p = 5 and a = 2 adds, for q = 1, the
        // entity's value 7 to row 16.
        for (std::size_t p = 0; p < nodes.size(); ++p) {
          const int a = PositionIn(entityNodes, nodes[p]);
          if (a < 0) continue;
          // An entity may apply fewer values per node than the element has degrees of freedom; the
          // remaining rows get nothing from it.
          for (std::size_t q = 0; q < dofs && q < stride; ++q) {
            const std::size_t r = p * dofs + q;
            if (r < column.size()) column[r] += values[static_cast<std::size_t>(a) * stride + q];
          }
        }
      }
    }
  }

  // Members are initialised in this order: width_ reads long_ and rows_ reads source_, so those
  // two must stay ahead of them.
  const Fem<T>& model_;
  Element<T>& element_;
  const Element<T>& source_;
  bool long_;
  int width_;
  T tolerance_;
  int states_;
  int rows_;
  std::vector<int> released_;
  int shown_ = 0;
};

}  // namespace

template <class T>
std::string& FormatElementHeading(const Fem<T>& model, std::string& out, Element<T>& element) {
  out.clear();
  ElementBlock<T>(model, element).Write(out);
  return out;
}

template std::string& FormatElementHeading(const Fem<double>&, std::string&, Element<double>&);

}  // namespace talu
