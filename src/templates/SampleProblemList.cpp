#include "templates/SampleProblemList.h"

#include "templates/SampleProblemsBars.h"
#include "templates/SampleProblemsFields.h"
#include "templates/SampleProblemsPlane.h"
#include "templates/SampleProblemsSolids.h"

namespace talu {

const std::vector<SampleProblemEntry>& SampleProblemList() {
  static const std::vector<SampleProblemEntry> list{
      {"Problema de elementos articulados", &SampleProblemLink},
      {"Problema de elementos rígidos", &SampleProblemRigid},
      {"Problema de tensión plana", &SampleProblemPlaneStress},
      {"Problema de deformación plana", &SampleProblemPlaneStrain},
      {"Problema de axisimetría", &SampleProblemAxisymmetry},
      {"Problema de elasticidad tridimensional", &SampleProblemSolid},
      {"Problema de transmisión de calor", &SampleProblemHeat},
      {"Problema de torsión", &SampleProblemTorsion},
  };
  return list;
}

}  // namespace talu
