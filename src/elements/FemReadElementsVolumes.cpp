// Continuum elements of volumes: the field and solid kinds and the shapes each kind of volume can
// be meshed into.
#include <string>

#include "base/Error.h"
#include "elements/ContinuumWords.h"
#include "geometry/Volume.h"
#include "model/Fem.h"

namespace talu {

namespace {

using Raise = Error<std::string>;

constexpr const char* kVolumePrefix = "Error en datos: Elemento en volumen";

// The meshers that cannot make the shape in that volume; the messages name no volume.
template <class T>
void RefuseUnmeshableShape(const ContinuumShapeWord& shape, const Volume<T>& volume, bool secondPass) {
  if (shape.Simplices) {
    if (shape.Order == 3) throw Raise(ErrorCodeData, "Error en datos: Elemento tetraédrico cúbico (no implementado)");
    return;
  }
  if (shape.Order == 3) {
    if (secondPass) throw Raise(ErrorCodeData, "Error en datos: Elemento hexaédrico cúbico (no implementado)");
    if (volume.MeshKind != VolumeMeshMapped)
      throw Raise(ErrorCodeData, "Error en datos: Elemento hexaédrico cúbico en volumen no mapeado (no implementado)");
    return;
  }
  if (volume.MeshKind == VolumeMeshFree)
    throw Raise(ErrorCodeData, shape.Order == 1
                                   ? "Error en datos: Elemento hexaédrico lineal en volumen no mapeado (no implementado)"
                                   : "Error en datos: Elemento hexaédrico cuadrático en volumen no mapeado (no implementado)");
}

}  // namespace

template <class T>
void Fem<T>::AssignVolumeElement(std::istream& stream, Volume<T>& volume) {
  const int n = volume.Number;
  volume.PropertySets.clear();
  std::string word;
  ReadWord(stream, word, false);
  const int kind = MatchKindWord(word, VolumeKindWords);
  if (kind == 0) throw Raise(ErrorCodeData, kVolumePrefix, " [", n, "] con tipo no válido [", word, "]");
  VolumeKinds.Assign(volume, kind);

  // The shape is taken wherever the next word stands, also on the next text line.
  ReadWord(stream, word, false);
  const ContinuumShapeWord* shape = MatchShapeWord(word, VolumeShapeWords);
  if (!shape) throw Raise(ErrorCodeData, kVolumePrefix, " [", n, "] con forma no válida [", word, "]");
  RefuseUnmeshableShape(*shape, volume, SecondPass != 0);
  volume.Tetrahedra = shape->Simplices;
  volume.ElementOrder = shape->Order;

  ReadContinuumMaterial(stream, kVolumePrefix, n, kind, " en volumen", volume.Material);
  ReadContinuumProperties(stream, kVolumePrefix, n, false, volume.PropertySets);
  CheckContinuumElement(kind, " en volumen", n, volume.Material, volume.PropertySets, 0);
  RefuseMixedProblems(1, 1);
}

template void Fem<double>::AssignVolumeElement(std::istream&, Volume<double>&);

}  // namespace talu
