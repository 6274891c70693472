// Coupling groups: each row makes one group whose nodes share the named degrees of freedom. A row of
// points or nodes lists two or more of them; a row of lines, areas or elements couples every node of
// the entities it lists, so one entity alone couples its own nodes.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "base/DataStream.h"
#include "base/Error.h"
#include "elements/Element.h"
#include "geometry/AreaCoupling.h"
#include "geometry/LineCoupling.h"
#include "geometry/VolumeCoupling.h"
#include "loads/LoadRowFrame.h"
#include "model/Fem.h"
#include "model/KeywordRecognition.h"

namespace talu {

namespace {

using Raise = Error<std::string>;

// The position of a named degree of freedom in a node's list, -1 for a word that names none of the
// section's. Points tell the radial and axial displacements of an axisymmetric model apart; lines
// and areas know no radial name.
template <class T>
int CouplingDofIndex(const Fem<T>& fem, const std::string& word, bool pointSection) {
  if (MatchKeyword(word, "DESPLAZAMIENTO_X") || MatchKeyword(word, "POTENCIAL")) return 0;
  if (MatchKeyword(word, "DESPLAZAMIENTO_R")) return pointSection ? 0 : -1;
  if (MatchKeyword(word, "DESPLAZAMIENTO_Y")) return 1;
  if (MatchKeyword(word, "DESPLAZAMIENTO_Z")) {
    const bool axisymmetric = std::any_of(fem.Areas.begin(), fem.Areas.end(), [](const auto& area) {
      return IsAxisymmetric(area->ElementKind);
    });
    return pointSection && axisymmetric ? 1 : 2;
  }
  if (MatchKeyword(word, "GIRO_Z")) return fem.GetDimension() == 3 ? 5 : 2;
  return -1;
}

// Degrees of freedom that every node of the line carries: its interior nodes have the line's own
// count, and its end nodes, shared with what else meets there, at least as many.
template <class T>
int LineNodeDofs(const Fem<T>& fem, const Line<T>& line) {
  const bool frame = IsFrame(line.ElementKind);
  return fem.GetLineDofCount(&line, frame);
}

// The tests and messages that the rows of one section share: the entities listed, looked up in the
// model's list by number, and the degree-of-freedom names that follow them.
template <class T, class Entity>
class CouplingRowReader {
 public:
  using NodeDofs = int (*)(const Fem<T>&, const Entity&);

  CouplingRowReader(Fem<T>& fem, std::istream& stream, const std::string& word, bool pointSection,
                    std::vector<std::unique_ptr<Entity>>& entities, NodeDofs nodeDofs)
      : fem_(fem), stream_(stream), prefix_("Error en datos: Acoplamiento en " + word), word_(word),
        pointSection_(pointSection), entities_(entities), nodeDofs_(nodeDofs) {}

  const std::string& Prefix() const { return prefix_; }
  const std::string& Word() const { return word_; }

  // One list of numbers; "all" names every entity of the model in its order.
  std::vector<std::pair<int, Entity*>> ReadList() {
    std::string text;
    std::vector<int> numbers;
    bool all = false;
    if (fem_.ReadNumberList(stream_, numbers, text, all)) {
      fem_.DescribeInvalidValue(text, pointSection_ ? "no válido" : "no válida");
      throw Raise(ErrorCodeData, prefix_, text);
    }
    std::vector<std::pair<int, Entity*>> listed;
    if (all)
      for (const auto& entity : entities_) listed.emplace_back(entity->Number, entity.get());
    else
      for (const int number : numbers) listed.emplace_back(number, nullptr);
    return listed;
  }

  // Couplings need the element assignment first: an entity that no element uses has no node.
  void Append(int number, Entity* entity, std::vector<Entity*>& members) const {
    fem_.ReportReadProgress();
    if (entity == nullptr) entity = fem_.FindByNumber(entities_, number);
    if (entity == nullptr) throw Raise(ErrorCodeData, prefix_, " inexistente [", number, "]");
    if (!fem_.HasAssignedElements())
      throw Raise(ErrorCodeData, prefix_, " [", number, "]", NoElementKindYet);
    if (nodeDofs_(fem_, *entity) == 0)
      throw Raise(ErrorCodeData, prefix_, " [", number, "] que no forma parte del modelo");
    members.push_back(entity);
  }

  // Names up to the end of the row. The coupling step gives every node of the group the equation
  // of each position, so each member must carry it; a plane model has no Z translation, whatever
  // its nodes hold in the third place (a frame's rotation).
  void ReadDofNames(const std::vector<Entity*>& members, std::vector<int>& dofs) {
    std::string text;
    while (!AtRowEnd(stream_)) {
      fem_.ReadWord(stream_, text, false);
      const int index = CouplingDofIndex(fem_, text, pointSection_);
      if (index < 0) throw Raise(ErrorCodeData, prefix_, "s con grado de libertad no válido [", text, "]");
      const bool planeZ = index == 2 && fem_.GetDimension() == 2 && MatchKeyword(text, "DESPLAZAMIENTO_Z");
      for (const Entity* entity : members)
        if (planeZ || index >= nodeDofs_(fem_, *entity))
          throw Raise(ErrorCodeData, prefix_, " [", entity->Number, "] sin grado de libertad [", text, "]");
      dofs.push_back(index);
    }
  }

 private:
  Fem<T>& fem_;
  std::istream& stream_;
  std::string prefix_;
  std::string word_;
  bool pointSection_;
  std::vector<std::unique_ptr<Entity>>& entities_;
  NodeDofs nodeDofs_;
};

// Lists follow one another until a word (the first name) ends them, so "all" lists no point here.
template <class T>
void ReadPointRow(Fem<T>& fem, std::istream& stream, CouplingRowReader<T, Point<T>>& reader) {
  fem.CouplingPoints.push_back(std::make_unique<LineCoupling<T>>());
  LineCoupling<T>& group = *fem.CouplingPoints.back();
  while (!AtRowEnd(stream) && (fem.PeekToken(stream, true) & (TokenNumber | TokenExpression)))
    for (const auto& [number, point] : reader.ReadList()) reader.Append(number, point, group.Points);
  const std::string& p = reader.Prefix();
  if (group.Points.size() < 2) throw Raise(ErrorCodeData, p, "s con menos de dos ", reader.Word(), "s");
  if (AtRowEnd(stream)) throw Raise(ErrorCodeData, p, "s sin grados de libertad definidos");
  reader.ReadDofNames(group.Points, group.CoupledDofs);
}

// One list of lines, areas or elements; an empty one (a model without them, an empty range) still
// makes its group, which couples nothing.
template <class T, class Entity, class Group, class Holder>
void ReadGroupRow(std::istream& stream, CouplingRowReader<T, Entity>& reader,
                  std::vector<std::unique_ptr<Group>>& groups, std::vector<Entity*> Holder::*members) {
  const auto listed = reader.ReadList();
  if (listed.empty()) {
    groups.push_back(std::make_unique<Group>());
    SkipRestOfLine(stream);
    return;
  }
  if (AtRowEnd(stream))
    throw Raise(ErrorCodeData, reader.Prefix(), " [", listed.front().first, "] sin grados de libertad definidos");
  groups.push_back(std::make_unique<Group>());
  Group& group = *groups.back();
  for (const auto& [number, entity] : listed) reader.Append(number, entity, group.*members);
  reader.ReadDofNames(group.*members, group.CoupledDofs);
}

template <class T>
bool StartsRow(Fem<T>& fem, std::istream& stream) {
  return fem.PeekToken(stream, true) & (TokenNumber | TokenExpression | TokenSubcommand);
}

}  // namespace

template <class T>
bool Fem<T>::ReadCouplings(std::istream& stream, std::string& word) {
  // The second reading of a three-dimensional text leaves the finite-element sections to the read loop.
  if (MatchKeyword(word, "ACOPLAMIENTOS_PUNTOS") || (!SecondPass && MatchKeyword(word, "ACOPLAMIENTOS_NODOS"))) {
    const bool nodes = !MatchKeyword(word, "ACOPLAMIENTOS_PUNTOS");
    OpenModelSection(nodes);
    CouplingRowReader<T, Point<T>> reader(*this, stream, nodes ? "nodo" : "punto", true, Points,
                                          [](const Fem& fem, const Point<T>& point) { return fem.GetPointDofCount(&point); });
    while (StartsRow(*this, stream)) ReadPointRow(*this, stream, reader);
    return true;
  }
  if (MatchKeyword(word, "ACOPLAMIENTOS_LÍNEAS")) {
    OpenModelSection(false);
    CouplingRowReader<T, Line<T>> reader(*this, stream, "línea", false, Lines, &LineNodeDofs<T>);
    while (StartsRow(*this, stream)) ReadGroupRow(stream, reader, CouplingLines, &AreaCoupling<T>::Lines);
    return true;
  }
  const bool areas = MatchKeyword(word, "ACOPLAMIENTOS_ÁREAS");
  if (!areas && (SecondPass || !MatchKeyword(word, "ACOPLAMIENTOS_ELEMENTOS"))) return false;
  OpenModelSection(!areas);
  CouplingRowReader<T, Area<T>> reader(*this, stream, areas ? "área" : "elemento", false, Areas,
                                       [](const Fem& fem, const Area<T>& area) { return fem.GetAreaDofCount(&area); });
  while (StartsRow(*this, stream)) ReadGroupRow(stream, reader, CouplingAreas, &VolumeCoupling<T>::Areas);
  return true;
}

template bool Fem<double>::ReadCouplings(std::istream&, std::string&);

}  // namespace talu
