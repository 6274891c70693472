// The lists of elements of every node, and the check of a finished plane mesh.
#include <string>
#include <vector>

#include "base/Error.h"
#include "elements/Element.h"
#include "elements/ElementFinite.h"
#include "elements/ElementKinds.h"
#include "geometry/Area.h"
#include "model/Fem.h"

namespace talu {

template <class T>
bool Fem<T>::BuildNodeElementLists() {
  for (const auto& node : Nodes) node->ElementCount = 0;
  for (const auto& element : Elements)
    for (Node<T>* node : element->Nodes) ++node->ElementCount;
  for (const auto& node : Nodes) {
    node->Elements.assign(static_cast<std::size_t>(node->ElementCount), nullptr);
    node->ElementCount = 0;
  }
  for (const auto& element : Elements)
    for (Node<T>* node : element->Nodes) {
      if (node->ElementCount == static_cast<int>(node->Elements.size())) return true;
      node->Elements[static_cast<std::size_t>(node->ElementCount++)] = element.get();
    }
  return false;
}

template <class T>
void Area<T>::CheckElementDistortion() const {
  if (Dimension() == 3 || IdenticalElements || !IsContinuum(ElementKind)) return;
  std::vector<T> centre(2);
  std::vector<const std::vector<T>*> boundary;
  for (Element<T>* element : Elements) {
    const auto& finite = static_cast<const ElementFinite<T>&>(*element);
    const bool triangle = finite.IsSimplex();
    const std::size_t corners = triangle ? 3 : 4;
    const std::size_t degree = static_cast<std::size_t>(finite.ShapeDegree());
    const T middle = triangle ? T(1) / 3 : T(0);
    finite.ComputePosition(middle, middle, T(0), centre);
    // Corner j, then the side nodes from it to corner j + 1: the k-th node of side j is listed
    // after k rounds of corners.
    boundary.clear();
    for (std::size_t j = 0; j < corners; ++j)
      for (std::size_t k = 0; k < degree; ++k) boundary.push_back(&element->Nodes.at(j + k * corners)->Coordinates);
    for (std::size_t i = 0; i < boundary.size(); ++i) {
      const std::vector<T>& p = *boundary[i];
      const std::vector<T>& q = *boundary[(i + 1) % boundary.size()];
      if ((p[0] - centre[0]) * (q[1] - centre[1]) - (p[1] - centre[1]) * (q[0] - centre[0]) < 0)
        throw Error<std::string>(ErrorCodeData, "Error en datos: Elemento con demasiada distorsión en área [", Number,
                                 "]", static_cast<Element<double>*>(element));
    }
  }
}

template <class T>
void Fem<T>::CheckMesh(ProgressCallback callback) {
  if (GetDimension() == 3) return;
  if (callback != nullptr) callback(ProgressId, "Chequeando mallado", 1, false);
  // Only area elements can be distorted; bars, springs and point masses pass.
  for (const auto& area : Areas) area->CheckElementDistortion();
  if (callback != nullptr) callback(ProgressId, "Chequeado mallado", 0, false);
}

template bool Fem<double>::BuildNodeElementLists();
template void Area<double>::CheckElementDistortion() const;
template void Fem<double>::CheckMesh(ProgressCallback);

}  // namespace talu
