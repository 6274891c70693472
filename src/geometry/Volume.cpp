#include "geometry/Volume.h"

#include <new>
#include <string>

#include "elements/ElementFactory.h"
#include "elements/ElementKinds.h"
#include "model/Error.h"
#include "model/NumberFormat.h"

namespace talu {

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
  for (std::size_t i = 0; i < ElementNodes.size(); ++i) {
    // The five tetrahedra of one cell repeat in every cell; hexahedra all repeat the first.
    Element<T>* source = nullptr;
    if (IdenticalElements) {
      if (Tetrahedra && i >= 5) source = Elements[i % 5];
      else if (!Tetrahedra && i >= 1) source = Elements[0];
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
