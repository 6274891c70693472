// Taking a numbered mesh off the design model. A mesh that was never numbered stays, so that the
// element a failed mesh check names can still be drawn; the model's owner lists free it when the
// model is cleared or destroyed.
#include "elements/Element.h"
#include "geometry/AreaCoupling.h"
#include "geometry/Line.h"
#include "geometry/LineCoupling.h"
#include "geometry/Point.h"
#include "geometry/VolumeCoupling.h"
#include <initializer_list>

#include "model/Fem.h"

namespace talu {

namespace {

template <class T>
void DetachLine(Line<T>& line) {
  line.Nodes.clear();
  line.Elements.clear();
  line.ElementNodes.clear();
}

template <class T>
void DetachArea(Area<T>& area) {
  area.Nodes.clear();
  area.ElementNodes.clear();
}

template <class T>
void DetachVolume(Volume<T>& volume) {
  volume.Nodes.clear();
  volume.Elements.clear();
}

}  // namespace

template <class T>
void Fem<T>::ClearMesh(bool deleteMesh) {
  if (DofCount == 0) return;
  // Every node and element is owned by Nodes and Elements from the moment it is made, so no
  // mesh is held by the entities alone and none needs gathering before it is deleted.
  for (auto* list : {&Points, &SemirigidJointPoints})
    for (const auto& point : *list) {
      point->Node = nullptr;
      point->Element = nullptr;
    }
  for (const auto& line : Lines) DetachLine(*line);
  for (const auto& group : CouplingPoints) DetachLine(*group);
  for (const auto& spring : SemirigidJointSprings) DetachLine(*spring);
  for (const auto& area : Areas) DetachArea(*area);
  for (const auto& group : CouplingLines) DetachArea(*group);
  for (const auto& volume : Volumes) DetachVolume(*volume);
  for (const auto& group : CouplingAreas) DetachVolume(*group);
  if (!deleteMesh) return;
  // Elements first: they refer to the nodes.
  Elements.clear();
  Nodes.clear();
}

template void Fem<double>::ClearMesh(bool);

}  // namespace talu
