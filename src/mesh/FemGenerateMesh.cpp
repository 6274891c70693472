// The meshing driver: every entity that carries an element kind makes its nodes and elements, and
// the model's node and element lists are put in their fixed order.
#include <algorithm>
#include <cmath>
#include <optional>
#include <type_traits>
#include <string>
#include <unordered_map>

#include "base/Error.h"
#include "base/MatrixHelpers.h"
#include "base/NumberFormat.h"
#include "base/ProgressPacer.h"
#include "elements/Element.h"
#include "elements/ElementMatrixMass.h"
#include "geometry/Area.h"
#include "geometry/GeometryGmsh.h"
#include "geometry/Line.h"
#include "geometry/LineCoupling.h"
#include "geometry/Point.h"
#include "geometry/Volume.h"
#include "mesh/GmshMeshChild.h"
#include "mesh/GmshMeshFile.h"
#include "mesh/MeshSteps.h"
#include "mesh/StraightSides.h"
#include "model/Fem.h"

namespace talu {

namespace {

template <class T>
void CountNew(Node<T>* node, int& count) {
  if (node == nullptr || node->Mark) return;
  node->Mark = true;
  ++count;
}

// Appends a counted node once, at its first occurrence.
template <class T>
void Place(Node<T>* node, std::vector<Node<T>*>& order) {
  if (node == nullptr || !node->Mark) return;
  node->Mark = false;
  order.push_back(node);
}

// Rearranges the owner list into the given order; anything owned but not listed keeps its
// ownership at the end.
template <class Owner, class Raw>
void Reorder(std::vector<Owner>& owners, const std::vector<Raw*>& order) {
  std::unordered_map<const Raw*, std::size_t> where;
  for (std::size_t i = 0; i < owners.size(); ++i) where.emplace(owners[i].get(), i);
  std::vector<Owner> sorted;
  sorted.reserve(owners.size());
  for (Raw* object : order) {
    const auto found = where.find(object);
    if (found == where.end() || owners[found->second] == nullptr) continue;
    sorted.push_back(std::move(owners[found->second]));
  }
  for (auto& owner : owners)
    if (owner != nullptr) sorted.push_back(std::move(owner));
  owners = std::move(sorted);
}

// The areas with elements, the highest element order first: a line shared with a lower-order area
// is then meshed with the nodes the higher order needs.
template <class T, class Visit>
void ForAreasByOrder(const std::vector<std::unique_ptr<Area<T>>>& areas, Visit visit) {
  for (int order = 3; order >= 1; --order)
    for (const auto& area : areas)
      if (area->ElementKind != 0 && area->ElementOrder == order) visit(*area);
}

// The "Finalizado mallado" closing text of both roads.
template <class T>
void ReportMeshed(const Fem<T>& fem, ProgressCallback callback) {
  if (callback != nullptr)
    callback(fem.ProgressId,
             "Finalizado mallado (nod = " + FormatNumber(static_cast<std::uint64_t>(fem.Nodes.size())) +
                 ", ele = " + FormatNumber(static_cast<std::uint64_t>(fem.Elements.size())) + ")",
             0, false);
}

// The largest size given to a point of the entity's contour lines, or none.
template <class T, class Entity>
std::optional<T> LargestPointSize(const Entity& entity) {
  std::optional<T> largest;
  const auto take = [&](const Area<T>& area) {
    for (const Line<T>* line : area.Lines)
      for (const Point<T>* point : line->Points)
        if (!Point<T>::IsUnsetSize(point->Size) && (!largest || point->Size > *largest)) largest = point->Size;
  };
  if constexpr (std::is_same_v<Entity, Volume<T>>)
    for (const Area<T>* area : entity.Areas) take(*area);
  else
    take(entity);
  return largest;
}

// The words of a mesh Gmsh failed or would fail to make: the volume (in a plane model the area)
// that holds the surface Gmsh was meshing, else the first with elements, the size to change, and
// the cause when one is known (", cause").
template <class T>
std::string UnmeshedWords(const Fem<T>& fem, int surface, const std::string& cause = "") {
  const auto words = [&cause](const char* head, int number, const char* unmeshed, std::optional<T> size) {
    std::string text = std::string(head) + FormatNumber(number) + "] " + unmeshed;
    if (size) text += " con tamaño [" + FormatNumber(static_cast<double>(*size)) + "]";
    return text + cause + " (cambiar tamaño)";
  };
  const auto holds = [&](const Area<T>* area) { return surface != 0 && area->GmshTag == surface; };
  // The last entity with elements that holds the surface, else the first with elements.
  const auto named = [](const auto& entities, const auto& holdsSurface) {
    decltype(entities.front().get()) found = nullptr;
    for (const auto& entity : entities)
      if (entity->ElementKind != 0 && holdsSurface(*entity)) found = entity.get();
    for (const auto& entity : entities)
      if (found == nullptr && entity->ElementKind != 0) found = entity.get();
    return found;
  };
  const Volume<T>* volume = named(fem.Volumes, [&](const Volume<T>& each) {
    return std::any_of(each.Areas.begin(), each.Areas.end(), holds);
  });
  if (volume != nullptr) return words("Volumen [", volume->Number, "no mallado", LargestPointSize<T>(*volume));
  const Area<T>* area = named(fem.Areas, [&](const Area<T>& each) { return holds(&each); });
  if (area == nullptr) return "Mallado no generado (cambiar tamaño)";
  return words("Área [", area->Number, "no mallada", LargestPointSize<T>(*area));
}

// The largest size given to a point, 0 when none is.
template <class T>
T LargestGivenSize(const Fem<T>& fem) {
  T largest = 0;
  for (const auto& point : fem.Points)
    if (!Point<T>::IsUnsetSize(point->Size)) largest = std::max(largest, point->Size);
  return largest;
}

// A closed curve of the Gmsh model (a whole circle, a bore's rim) shorter than the largest size
// given to a point: Gmsh would put its few smallest segments on it and mesh the face it bounds
// across at the given size, a face so stretched that its mesher may never end. Sizes from the
// curvature then mesh such a face round.
template <class T>
bool HasClosedCurveBelowTheSizes(const Fem<T>& fem, T largest) {
  const T shortest = fem.Gmsh->ShortestClosedCurve();
  return shortest > 0 && shortest < largest;
}

// Gmsh puts the side nodes of its higher-order cells on the geometry; a cell that this folds
// keeps straight sides, and one that folds even so is refused naming its entity.
template <class Entity>
void StraightenFoldedGmshCells(const std::vector<std::unique_ptr<Entity>>& entities, const char* refusal) {
  std::vector<std::remove_pointer_t<typename decltype(Entity::Elements)::value_type>*> cells;
  for (const auto& entity : entities) cells.insert(cells.end(), entity->Elements.begin(), entity->Elements.end());
  auto* folded = StraightenFoldedElements(cells);
  if (folded == nullptr) return;
  for (const auto& entity : entities)
    if (std::find(entity->Elements.begin(), entity->Elements.end(), folded) != entity->Elements.end())
      throw Error<std::string>(ErrorCodeData, refusal, entity->Number, "]", static_cast<Element<double>*>(folded));
}

// Gmsh meshes the areas, or the volumes when there are any (its directives were sent when the
// text was read); the mesh is brought in and the entities make their elements from it. Without a
// callback the holder's mesh lists of the last exchange are imported.
template <class T>
void GenerateGmshMesh(Fem<T>& fem, ProgressCallback callback) {
  const bool solid = !fem.Volumes.empty();
  if (callback != nullptr) {
    GmshMeshRun run;
    run.Heading = solid ? "Mallando volúmenes" : "Mallando áreas";
    run.Callback = callback;
    run.ProgressId = fem.ProgressId;
    if (solid) run.Order = fem.Volumes.front()->ElementOrder;
    else if (!fem.Areas.empty()) run.Order = fem.Areas.front()->ElementOrder;
    run.Simplex = fem.GmshRecombines() ? 0 : 1;
    run.Unmeshed = [&fem](int surface, const std::string& cause) { return UnmeshedWords(fem, surface, cause); };
    const T largest = LargestGivenSize(fem);
    const GmshCurvedDetail detail =
        largest > 0 ? CurvedDetailBelowSize(*fem.Gmsh, static_cast<double>(largest)) : GmshCurvedDetail{};
    run.SizesFromCurvature = detail.FewSizes || HasClosedCurveBelowTheSizes(fem, largest);
    if (fem.Gmsh->Extent > 0) run.SmallestCurvedSize = detail.SmallestSize / static_cast<double>(fem.Gmsh->Extent);
    // A curved detail so much smaller than the sizes that its curvature would ask more elements
    // than any sound model is refused before Gmsh spends minutes and gigabytes on it.
    if (run.SizesFromCurvature) {
      if (detail.Elements > GmshCurvatureElementsAllowed)
        throw Error<std::string>(ErrorCodeData, "Error en mallado: ",
                                 UnmeshedWords(fem, detail.Surface,
                                               ", detalle curvo de radio [" + FormatNumber(detail.Radius) + "]"));
    }
    callback(fem.ProgressId, run.Heading, 0, false);
    if (MeshAndReadGmshMesh(*fem.Gmsh, run)) throw Error<std::string>(ErrorCodeData, MeshNotGeneratedMessage());
  }
  fem.ImportGmshMesh(callback);
  const auto meshEntity = [&](auto& entity) {
    if (entity.ElementKind != 0) entity.MeshElements(fem.Nodes, fem.Elements, fem.LoadStateCount, callback, fem.ProgressId);
  };
  if (solid)
    for (const auto& volume : fem.Volumes) meshEntity(*volume);
  else
    for (const auto& area : fem.Areas) meshEntity(*area);
  if (solid)
    StraightenFoldedGmshCells(fem.Volumes, "Error en datos: Elemento con demasiada distorsión en volumen [");
  else
    StraightenFoldedGmshCells(fem.Areas, "Error en datos: Elemento con demasiada distorsión en área [");
  fem.BuildNodeElementLists();
  ReportMeshed(fem, callback);
}

}  // namespace

template <class T>
void Fem<T>::RefuseOverlappingAreas() {
  if (ElementModel || GetDimension() != 2 || Areas.size() < 2) return;
  // The middle of every contour line of an area with elements must lie in no later such area
  // that does not hold the line.
  for (std::size_t a = 0; a + 1 < Areas.size(); ++a) {
    const Area<T>& area = *Areas[a];
    if (area.ElementKind == 0) continue;
    for (const Line<T>* line : area.Lines) {
      std::vector<T> middle(2);
      line->ComputePosition(T(0), middle);
      for (std::size_t b = a + 1; b < Areas.size(); ++b) {
        const Area<T>& other = *Areas[b];
        if (other.ElementKind == 0 || std::find(other.Lines.begin(), other.Lines.end(), line) != other.Lines.end())
          continue;
        if (IsPointInArea(middle, other, false))
          throw Error<std::string>(ErrorCodeData, "Error en mallado: Áreas solapadas [", area.Number, " y ",
                                   other.Number, "]");
      }
    }
  }
}

template <class T>
void Fem<T>::GenerateMesh(ProgressCallback callback) {
  // No mesher honours elements below a ten-thousandth of the model. A size that a line's
  // divisions gave its point is named on that line, with the divisions or the spacing ratio the
  // user wrote.
  const T diagonal = ComputeBoundingDiagonal();
  for (const auto& point : Points) {
    if (!(0.0001 * diagonal > point->Size) || Point<T>::IsUnsetSize(point->Size)) continue;
    for (const auto& line : Lines)
      if (line->Divisions != UnsetInteger && line->SizeFromDivisions() == point->Size &&
          std::find(line->Points.begin(), line->Points.end(), point.get()) != line->Points.end()) {
        // Divisions that would pass evenly spaced are refused for their grading.
        if (!(0.0001 * diagonal > line->ComputeLength(1) / line->Divisions))
          throw Error<std::string>(ErrorCodeData, "Error en mallado: Línea [", line->Number,
                                   "] con relación de espaciado excesiva [", line->SpacingRatio, "]");
        throw Error<std::string>(ErrorCodeData, "Error en mallado: Línea [", line->Number,
                                 "] con número de divisiones excesivo [", line->Divisions, "]");
      }
    throw Error<std::string>(ErrorCodeData, "Error en mallado: Punto [", point->Number,
                             "] con tamaño demasiado pequeño [", point->Size, "]");
  }

  if (!Nodes.empty()) return;
  if (SecondPass) {
    GenerateGmshMesh(*this, callback);
    return;
  }
  RefuseOverlappingAreas();
  for (const auto& line : Lines) CollectRequiredNodePositions(*line);
  for (const auto& area : Areas) CollectRequiredNodePositions(*area);

  int nodeCount = 0;
  int elementCount = 0;
  // A model of many bars takes a while: each line is an item of the progress, by its position.
  ProgressPacer pacer;
  pacer.Restart();
  const auto meshLine = [&](std::size_t k) {
    ReportPacedItem(callback, pacer, ProgressId, "Mallando líneas", k);
    Line<T>& line = *Lines[k];
    elementCount += line.MeshElements(Nodes, Elements, LoadStateCount);
    for (Node<T>* node : line.Nodes) CountNew(node, nodeCount);
  };
  for (std::size_t k = 0; k < Lines.size(); ++k)
    if (IsFrame(Lines[k]->ElementKind)) meshLine(k);
  for (const auto& volume : Volumes)
    if (volume->ElementKind != 0) {
      volume->MeshElements(Nodes, Elements, LoadStateCount, callback, ProgressId);
      for (Node<T>* node : volume->Nodes) CountNew(node, nodeCount);
      elementCount += static_cast<int>(volume->Elements.size());
    }
  ForAreasByOrder(Areas, [&](Area<T>& area) {
    area.MeshElements(Nodes, Elements, LoadStateCount, callback, ProgressId);
    for (Node<T>* node : area.Nodes) CountNew(node, nodeCount);
    elementCount += static_cast<int>(area.Elements.size());
  });
  for (const auto& spring : SemirigidJointSprings) {
    spring->MeshElements(Nodes, Elements, LoadStateCount);
    CountNew(spring->Nodes.at(0), nodeCount);
    CountNew(spring->Nodes.at(1), nodeCount);
    ++elementCount;
  }
  for (std::size_t k = 0; k < Lines.size(); ++k)
    if (Lines[k]->ElementKind != 0 && !IsFrame(Lines[k]->ElementKind)) meshLine(k);
  for (const auto& point : Points)
    if (point->ElementKind != 0) {
      MeshPointMass(*point, Nodes, Elements, LoadStateCount);
      CountNew(point->Node, nodeCount);
      ++elementCount;
    }

  // A free point coupled to meshed ones takes the richest node's layout; the element lists tell
  // its result components, so they are built first.
  BuildNodeElementLists();
  for (const auto& group : CouplingPoints)
    for (Point<T>* point : group->Points) {
      if (point->Node != nullptr) continue;
      const Node<T>* model = nullptr;
      for (const Point<T>* other : group->Points)
        if (other->Node != nullptr && (model == nullptr || other->Node->Equations.size() > model->Equations.size()))
          model = other->Node;
      if (model == nullptr)
        throw Error<std::string>(ErrorCodeData, "Error en datos: Acoplamiento en punto [", point->Number,
                                 "] no mallado");
      int results = 0;
      for (const Element<T>* element : model->Elements) results = std::max(results, element->ResultCount);
      point->MeshNode(Nodes, static_cast<int>(model->Equations.size()), results, LoadStateCount,
                      static_cast<int>(model->Properties.size()));
      CountNew(point->Node, nodeCount);
    }

  if (callback != nullptr) callback(ProgressId, "Finalizando mallado", 1, false);

  std::vector<Node<T>*> nodeOrder;
  std::vector<Element<T>*> elementOrder;
  nodeOrder.reserve(static_cast<std::size_t>(nodeCount));
  elementOrder.reserve(static_cast<std::size_t>(elementCount));
  for (const auto& point : Points) Place(point->Node, nodeOrder);
  for (const auto& point : Points)
    if (point->ElementKind != 0) {
      Place(point->Node, nodeOrder);
      elementOrder.push_back(point->Element);
    }
  for (const auto& line : Lines)
    if (line->ElementKind != 0) {
      for (Node<T>* node : line->Nodes) Place(node, nodeOrder);
      elementOrder.insert(elementOrder.end(), line->Elements.begin(), line->Elements.end());
    }
  for (const auto& spring : SemirigidJointSprings) {
    Place(spring->Nodes.at(0), nodeOrder);
    Place(spring->Nodes.at(1), nodeOrder);
    elementOrder.push_back(spring->Elements.at(0));
  }
  const auto placeEntity = [&](const auto& entity) {
    for (Node<T>* node : entity.Nodes) Place(node, nodeOrder);
    elementOrder.insert(elementOrder.end(), entity.Elements.begin(), entity.Elements.end());
  };
  ForAreasByOrder(Areas, placeEntity);
  for (const auto& volume : Volumes)
    if (volume->ElementKind != 0) placeEntity(*volume);
  for (const auto& group : CouplingPoints)
    for (const Point<T>* point : group->Points) Place(point->Node, nodeOrder);
  Reorder(Nodes, nodeOrder);
  Reorder(Elements, elementOrder);

  for (const auto& point : Points)
    if (point->Node != nullptr) point->Node->SkipThirdDof = point->PinnedRotation;

  BuildNodeElementLists();
  ReportMeshed(*this, callback);
}

template void Fem<double>::RefuseOverlappingAreas();
template void Fem<double>::GenerateMesh(ProgressCallback);

}  // namespace talu
