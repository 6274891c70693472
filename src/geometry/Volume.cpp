#include "geometry/Volume.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "base/Error.h"
#include "base/NumberFormat.h"
#include "elements/ElementFactory.h"
#include "elements/ElementKinds.h"
#include "geometry/Node.h"

namespace talu {

namespace {

// The two cells' nodes stand alike about their first nodes: the same shape moved, whose matrices
// are the same.
template <class T>
bool SameShapeMoved(const std::vector<Node<T>*>& a, const std::vector<Node<T>*>& b) {
  if (a.size() != b.size() || a.empty()) return false;
  const auto& a0 = a[0]->Coordinates;
  const auto& b0 = b[0]->Coordinates;
  T size = 0;
  for (const Node<T>* node : a)
    for (std::size_t c = 0; c < a0.size(); ++c) size = std::max(size, std::fabs(node->Coordinates[c] - a0[c]));
  for (std::size_t k = 1; k < a.size(); ++k)
    for (std::size_t c = 0; c < a0.size(); ++c)
      if (!(std::fabs((a[k]->Coordinates[c] - a0[c]) - (b[k]->Coordinates.at(c) - b0.at(c))) <= 1e-9 * size))
        return false;
  return true;
}

// Matrices owners looked through for a tetrahedron's source: the shapes of a regular split.
constexpr std::size_t TetrahedronShapes = 10;

}  // namespace

template <class T>
void Volume<T>::MeshElements(NodeOwnerList<T>& nodes, std::vector<std::unique_ptr<Element<T>>>& elements, int states,
                             ProgressCallback callback, int progressId) {
  const bool known = ElementKind > ElementKindNone && ElementKind < ElementKindCount;
  const ElementFamily family = known ? FamilyOf(ElementKind) : ElementFamily::None;
  if (family != ElementFamily::Field && family != ElementFamily::Solid)
    throw Error<std::string>(ErrorCodeData, "Error en datos: Volumen [", Number, "] con tipo de elemento incorrecto");
  MeshNodes(nodes, DofsPerNodeOf(ElementKind, 3), ResultCountOf(ElementKind, 3), states, 0, ElementOrder, Tetrahedra,
            callback, progressId);
  const std::string name = FormatNumber(Number);
  if (callback) callback(progressId, "Mallando elementos volumen " + name, 1, false);

  Elements.assign(ElementNodes.size(), nullptr);
  std::vector<std::size_t> owners;  // tetrahedra that hold their own matrices
  for (std::size_t i = 0; i < ElementNodes.size(); ++i) {
    // Hexahedra all repeat the first cell. Tetrahedra repeat the shapes of the first cells, but a
    // conforming split mirrors every other cell: a tetrahedron shares only with an earlier one of
    // its own shape.
    Element<T>* source = nullptr;
    if (IdenticalElements) {
      if (Tetrahedra) {
        for (std::size_t owner : owners)
          if (SameShapeMoved(ElementNodes[owner], ElementNodes[i])) {
            source = Elements[owner];
            break;
          }
      } else if (i >= 1) {
        source = Elements[0];
      }
    }
    ElementFinite<T>* element = nullptr;
    try {
      auto made = MakeVolumeElement<T>(ElementKind, static_cast<int>(ElementNodes[i].size()), states, source);
      element = made.get();
      elements.push_back(std::move(made));
    } catch (const std::bad_alloc&) {
      throw Error<std::string>(ErrorCodeData, "Error en asignación de memoria: Mallando volumen");
    }
    Elements[i] = element;
    if (Number < 0) element->ResultsEnabled = false;
    if (Tetrahedra && source == nullptr && owners.size() < TetrahedronShapes) owners.push_back(i);
    if (i < ElementFaces.size()) element->FaceFlags = ElementFaces[i];
    element->Material = Material;
    element->Nodes = ElementNodes[i];
    element->UpdateFromNodes(false);
    if (callback)
      callback(progressId, "Mallando elementos volumen " + name + " (" + FormatNumber(static_cast<int>(i + 1)) + ")", 1,
               true);
  }
  if (callback)
    callback(progressId,
             "Mallados elementos volumen " + name + " (" + FormatNumber(static_cast<int>(Elements.size())) + ")", 0,
             false);
}

template class Volume<double>;

}  // namespace talu
