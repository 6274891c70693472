// Temperature increments, accelerations and volumetric loads of volumes carried onto their
// elements for one load state.
#include <string>

#include "elements/Element.h"
#include "elements/Material.h"
#include "geometry/Volume.h"
#include "model/Error.h"
#include "model/Fem.h"

namespace talu {

namespace {

// The row of state s, or null when the list holds none there.
template <class T>
const std::vector<T>* StateRow(const std::vector<std::vector<T>>& rows, std::size_t s) {
  return s < rows.size() && !rows[s].empty() ? &rows[s] : nullptr;
}

}  // namespace

template <class T>
void Fem<T>::ApplyVolumeLoads(Volume<T>& volume, int state) {
  const auto s = static_cast<std::size_t>(state);
  const auto refuseUnmeshed = [&](const char* load) {
    if (volume.Elements.empty())
      throw Error<std::string>(ErrorCodeData, "Error en datos: Volumen no mallado [", volume.Number, "] con ", load);
  };
  const auto forEachSource = [&](auto&& apply) {
    for (Element<T>* element : volume.Elements)
      if (element->SharedSource == nullptr) apply(*element);
  };
  // A volume without a material contributes no thermal strain and no weight.
  const T expansion = volume.Material != nullptr ? volume.Material->Expansion : T(0);
  const T density = volume.Material != nullptr ? volume.Material->Density : T(0);

  const T increment = s < volume.TemperatureIncrements.size() ? volume.TemperatureIncrements[s] : T(0);
  if (!(increment == 0)) {
    refuseUnmeshed("incremento de temperatura");
    forEachSource([&](Element<T>& element) {
      auto& strains = element.InitialStrains.at(s);
      for (std::size_t k = 0; k < 3; ++k) strains.at(k) += expansion * increment;
    });
  }
  if (const std::vector<T>* acceleration = StateRow(volume.Accelerations, s)) {
    refuseUnmeshed("aceleración");
    forEachSource([&](Element<T>& element) {
      auto& body = element.BodyLoads.at(s);
      for (std::size_t k = 0; k < body.size(); ++k) body[k] += acceleration->at(k) * density;
    });
  }
  if (const std::vector<T>* load = StateRow(volume.VolumetricLoads, s)) {
    refuseUnmeshed("carga volumétrica");
    forEachSource([&](Element<T>& element) {
      auto& body = element.BodyLoads.at(s);
      for (std::size_t j = 0; j < load->size(); ++j) body.at(j) += (*load)[j];
    });
  }
}

template void Fem<double>::ApplyVolumeLoads(Volume<double>&, int);

}  // namespace talu
