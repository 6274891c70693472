// Meshing a line into its bar or spring elements.
#include <memory>
#include <new>
#include <string>

#include "base/Error.h"
#include "elements/ElementFactory.h"
#include "geometry/Line.h"

namespace talu {

template <class T>
int Line<T>::MeshElements(NodeOwnerList<T>& nodes, ElementOwnerList<T>& elements, int states) {
  if (!IsLineKind(ElementKind))
    throw Error<std::string>(ErrorCodeData, "Error en datos: Línea [", Number, "] con tipo de elemento incorrecto");
  const int d = Dimension();
  const bool coincident = IsSpring(ElementKind) && FirstTwoPointsEqual();
  // The nodes of a link hold the d components of its displacement results; a spring's none.
  if (IsLinkBar(ElementKind))
    MeshNodes(nodes, d, d, states, 1, ElementOrder);
  else if (IsFrame(ElementKind))
    MeshNodes(nodes, DofsPerNodeOf(ElementKind, d), ResultCountOf(ElementKind, d), states, 2 * d - 2, ElementOrder);
  else
    MeshNodes(nodes, coincident ? DofsPerNodeOf(ElementKindRigid, d) : DofsPerNodeOf(ElementKind, d), 0, states, 1,
              ElementOrder);

  Elements.assign(ElementNodes.size(), nullptr);
  const std::size_t count = ElementNodes.size();
  for (std::size_t e = 0; e < count; ++e) {
    const int kind = BarKindInLine(ElementKind, static_cast<int>(e), static_cast<int>(count));
    const int nodeProperties = static_cast<int>(ElementNodes[e].at(0)->Properties.size());
    try {
      elements.push_back(MakeLineElement<T>(kind, d, states, coincident, nodeProperties));
    } catch (const std::bad_alloc&) {
      throw Error<std::string>(ErrorCodeData, "Error en asignación de memoria: Mallando línea");
    }
    Element<T>* element = elements.back().get();
    Elements[e] = element;
    element->Material = Material;
    element->Nodes = ElementNodes[e];
    element->UpdateFromNodes(false);
  }
  return static_cast<int>(count);
}

template int Line<double>::MeshElements(NodeOwnerList<double>&, ElementOwnerList<double>&, int);

}  // namespace talu
