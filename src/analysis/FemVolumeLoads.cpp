// Temperature increments, accelerations and volumetric loads of volumes carried onto their
// elements for one load state.
#include <string>

#include "analysis/ElementBodyLoads.h"
#include "base/Error.h"
#include "elements/Element.h"
#include "elements/Material.h"
#include "geometry/Volume.h"
#include "model/Fem.h"

namespace talu {

// Adds what a volume carries in one load state to its elements: a temperature increment goes
// straight into their initial strains, while accelerations and volumetric loads go through
// AddBodyLoads. Each of the three is skipped when the state has none. The strains accumulate, so a
// second call for the same state counts the increment twice.
template <class T>
void Fem<T>::ApplyVolumeLoads(Volume<T>& volume, int state) {
  const auto s = static_cast<std::size_t>(state);
  // Called only once a load is found, so an unmeshed volume without loads passes.
  const auto refuseUnmeshed = [&](const char* load) {
    if (volume.Elements.empty())
      throw Error<std::string>(ErrorCodeData, "Error en datos: Volumen no mallado [", volume.Number, "] con ", load);
  };
  // A volume without a material contributes no thermal strain and no weight.
  const T expansion = volume.Material != nullptr ? volume.Material->Expansion : T(0);
  const T density = volume.Material != nullptr ? volume.Material->Density : T(0);

  const T increment = StateValue(volume.TemperatureIncrements, s);
  if (!(increment == 0)) {
    refuseUnmeshed("incremento de temperatura");
    ForEachLoadSource(volume.Elements, [&](Element<T>& element) {
      auto& strains = element.InitialStrains.at(s);
      // An expansion of 1e-5 and an increment of 20 add 2e-4 to each of the first three strains.
      for (std::size_t k = 0; k < 3; ++k) strains.at(k) += expansion * increment;
    });
  }
  if (const std::vector<T>* acceleration = StateRow(volume.Accelerations, s)) {
    refuseUnmeshed("aceleración");
    AddBodyLoads(volume.Elements, s, *acceleration, density);
  }
  if (const std::vector<T>* load = StateRow(volume.VolumetricLoads, s)) {
    refuseUnmeshed("carga volumétrica");
    // The factor is 1 where the accelerations pass the density, so this load also acts without a
    // material.
    AddBodyLoads(volume.Elements, s, *load, T(1));
  }
}

template void Fem<double>::ApplyVolumeLoads(Volume<double>&, int);

}  // namespace talu
