#include "model/Fem.h"

#include <locale>

#include "elements/Element.h"
#include "geometry/AreaCoupling.h"
#include "geometry/Line.h"
#include "geometry/LineCoupling.h"
#include "geometry/Point.h"
#include "geometry/VolumeCoupling.h"

namespace talu {

template <class T>
Fem<T>::Fem(int tab) : ProgressId(tab) {
  // Words and numbers of the data text are read the same whatever the process locale.
  DataStream.imbue(std::locale::classic());
  Gmsh = std::make_unique<GeometryGmsh<T>>();
}

template <class T>
Fem<T>::~Fem() {
  Fem<T>::Clear();
  Gmsh.reset();
}

template <class T>
void Fem<T>::Clear() {
  Title.clear();
  LoadStateCount = 0;
  DataRead = 0;
  Meshed = 0;
  Analysed = 0;
  StopFlag = 1;
  PickState = talu::PickState();
  ErrorElement = nullptr;
  StateShown = -1;
  PickedElement = -1;
  PickedNode = -1;
  ProfileStart = -1;
  ProfileEnd = -1;
  LinesSelected = 0;
  DeformScale = 0;
  DataError = 0;
  TotalMass = 0;
  TotalVolume = 0;
  DensityExponent = 1.0;
  DensityShowLow = 0.001;
  DensityShowHigh = 0.9;
  DensityStiffnessFloor = 1e-9;
  ElseIfPending = 0;
  DesignModel = 0;
  ElementModel = 0;
  ConditionNumber = 0;
  ErrorBound = 0;
  ResultMaxima = {0.0, 0.0, 0.0};
  Evaluator.ResetParameters();
  ConditionalStack.Clear();
  ControlBlocks.clear();
  LoopStack.Clear();
  DeleteEntities(true);
  // The entities that referred to the mesh are gone, so nothing is left to detach: the
  // elements and then the nodes they use are deleted.
  Elements.clear();
  Nodes.clear();
}

template <class T>
void Fem<T>::DeleteEntities(bool withMaterials) {
  Points.clear();
  Lines.clear();
  Areas.clear();
  Volumes.clear();
  if (withMaterials) {
    // A constant written with names stays registered by its address: the registration goes
    // with the record.
    for (const auto& material : Materials) Evaluator.UnregisterRange(material.get(), material.get() + 1);
    Materials.clear();
    for (const auto& set : Properties)
      Evaluator.UnregisterRange(set->Values.data(), set->Values.data() + set->Values.size());
    Properties.clear();
  }
  SemirigidJointPoints.clear();
  CouplingPoints.clear();
  CouplingLines.clear();
  CouplingAreas.clear();
  for (const auto& set : SemirigidJointProperties)
    Evaluator.UnregisterRange(set->Values.data(), set->Values.data() + set->Values.size());
  SemirigidJointProperties.clear();
  SemirigidJointSprings.clear();
  jointSpringsWithSet_ = 0;
  GravityAccelerations.clear();
  CombinationStates.clear();
  CombinationCoefficients.clear();
  EnvelopeStates.clear();
  StateDerived.clear();
  ResetEntityIndexes();
}

template class Fem<double>;

}  // namespace talu
