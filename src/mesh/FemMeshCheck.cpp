// The lists of elements of every node, and the check of a finished plane mesh.
#include <string>

#include "base/Error.h"
#include "elements/Element.h"
#include "elements/ElementFinite.h"
#include "elements/ElementKinds.h"
#include "geometry/Area.h"
#include "model/Fem.h"

namespace talu {

// Counts first, then fills, so each list is sized once. A node met three times gets three null
// slots and its counter climbs from 0 back to 3. Returns true, with the filling cut short, when a
// node has no free slot left, and false once all are entered.
template <class T>
bool Fem<T>::BuildNodeElementLists() {
  for (const auto& node : Nodes) node->ElementCount = 0;
  for (const auto& element : Elements)
    for (Node<T>* node : element->Nodes) ++node->ElementCount;
  for (const auto& node : Nodes) {
    node->Elements.assign(static_cast<std::size_t>(node->ElementCount), nullptr);
    // From here the count serves as the index of the next free slot.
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
  // The kind test has to precede the loop, because the static_cast there is not checked at run
  // time.
  if (Dimension() == 3 || IdenticalElements || !IsContinuum(ElementKind)) return;
  for (Element<T>* element : Elements)
    if (static_cast<const ElementFinite<T>&>(*element).Folds())
      throw Error<std::string>(ErrorCodeData, "Error en datos: Elemento con demasiada distorsión en área [", Number,
                               "]", static_cast<Element<double>*>(element));
}

// Stops at the first folded element: the exception passes through, so the closing progress message
// is not sent.
template <class T>
void Fem<T>::CheckMesh(ProgressCallback callback) {
  if (GetDimension() == 3) return;
  if (callback != nullptr) callback(ProgressId, "Chequeando mallado", 1, false);
  // Only area elements can be distorted; bars, springs and point masses pass.
  for (const auto& area : Areas) area->CheckElementDistortion();
  if (callback != nullptr) callback(ProgressId, "Chequeado mallado", 0, false);
}

// The template bodies live in this source file, so another scalar type would need its own
// instantiations here to link.
template bool Fem<double>::BuildNodeElementLists();
template void Area<double>::CheckElementDistortion() const;
template void Fem<double>::CheckMesh(ProgressCallback);

}  // namespace talu
