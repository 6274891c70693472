#include "geometry/Area.h"

#include <new>
#include <string>

#include "base/Error.h"
#include "base/NumberFormat.h"
#include "elements/ElementFactory.h"
#include "elements/ElementFiniteElasticityAxisymmetric.h"
#include "elements/ElementKinds.h"
#include "geometry/Line.h"

namespace talu {

template <class T>
int Area<T>::Dimension() const {
  if (Lines.empty() || Lines.front()->Points.empty()) return 0;
  return static_cast<int>(Lines.front()->Points.front()->Coordinates.size());
}

template <class T>
void Area<T>::MeshElements(NodeOwnerList<T>& nodes, std::vector<std::unique_ptr<Element<T>>>& elements, int states,
                           ProgressCallback callback, int progressId) {
  const bool known = ElementKind > ElementKindNone && ElementKind < ElementKindCount;
  const ElementFamily family = known ? FamilyOf(ElementKind) : ElementFamily::None;
  if (family != ElementFamily::Field && family != ElementFamily::Plane && family != ElementFamily::Axisymmetric)
    throw Error<std::string>(ErrorCodeData, "Error en datos: Área [", Number, "] con tipo de elemento incorrecto");
  const int c = Dimension();
  const bool field = IsField(ElementKind);
  const int dofs = field ? 1 : c;
  const int results = field ? c : ResultCountOf(ElementKind, 2);
  const int properties = ElementKind == ElementKindPlaneStress ? 1 : 0;  // the thickness
  MeshNodes(nodes, dofs, results, states, properties, ElementOrder, Triangles, callback, progressId);

  // Progress is told for the design areas of plane models only.
  const bool report = callback != nullptr && !ElementByNodes && c == 2;
  Elements.assign(ElementNodes.size(), nullptr);
  for (std::size_t i = 0; i < ElementNodes.size(); ++i) {
    // The cells of a regular grid repeat: quadrilaterals share the first element's matrices, the
    // two alternating triangle shapes those of the first two.
    Element<T>* source = nullptr;
    if (IdenticalElements && !IsAxisymmetric(ElementKind)) {
      if (Triangles && i >= 2) source = Elements[i % 2];
      else if (!Triangles && i >= 1) source = Elements[0];
    }
    try {
      auto made = MakeAreaElement<T>(ElementKind, static_cast<int>(ElementNodes[i].size()), states, source);
      if (auto* ring = dynamic_cast<ElementFiniteElasticityAxisymmetric<T>*>(made.get()))
        ring->AngularVelocities.assign(static_cast<std::size_t>(states), T(0));
      elements.push_back(std::move(made));
    } catch (const std::bad_alloc&) {
      throw Error<std::string>(ErrorCodeData, "Error en asignación de memoria: Mallando área");
    }
    Element<T>* element = elements.back().get();
    Elements[i] = element;
    if (Number < 0) element->ResultsEnabled = false;
    element->Material = Material;
    element->Nodes = ElementNodes[i];
    element->UpdateFromNodes(false);
    if (report)
      callback(progressId,
               "Mallando elementos área " + FormatNumber(Number) + " (" + FormatNumber(static_cast<int>(i + 1)) + ")",
               1, true);
  }
  if (IsAxisymmetric(ElementKind))
    for (const Node<T>* node : Nodes)
      if (node->Coordinates.at(0) < -1e-12) {
        if (ElementByNodes)
          throw Error<std::string>(ErrorCodeData, "Error en datos: Elemento axisimétrico [", Number,
                                   "] con radio negativo");
        throw Error<std::string>(ErrorCodeData, "Error en datos: Área [", Number,
                                 "] con elemento axisimétrico y radio negativo");
      }
  if (report)
    callback(progressId,
             "Mallados elementos área " + FormatNumber(Number) + " (" +
                 FormatNumber(static_cast<int>(Elements.size())) + ")",
             0, false);
}

template class Area<double>;

}  // namespace talu
