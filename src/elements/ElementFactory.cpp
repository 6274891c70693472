#include "elements/ElementFactory.h"

#include "elements/ElementFiniteElasticityAxisymmetric.h"
#include "elements/ElementFiniteElasticityPlanestrain.h"
#include "elements/ElementFiniteElasticityPlanestress.h"
#include "elements/ElementFiniteElasticitySolid.h"
#include "elements/ElementFiniteField.h"
#include "elements/ElementMatrixBarLink.h"
#include "elements/ElementMatrixBarRigid.h"
#include "elements/ElementMatrixBarRigidEnvironment.h"
#include "elements/ElementMatrixMass.h"
#include "elements/ElementMatrixSpring.h"

namespace talu {

namespace {

template <class E>
std::unique_ptr<E> WithKind(std::unique_ptr<E> element, int kind) {
  element->Kind = kind;
  return element;
}

// The continuum element of the kind in an entity of the dimension.
template <class T>
std::unique_ptr<ElementFinite<T>> MakeContinuumElement(int kind, int dimension, int nodeCount, int stateCount,
                                                       Element<T>* source) {
  if (!IsContinuum(kind)) return nullptr;
  const int dofs = DofsPerNodeOf(kind, dimension);
  if (dofs == 0) return nullptr;
  const int results = ResultCountOf(kind, dimension);
  std::unique_ptr<ElementFinite<T>> element;
  switch (FamilyOf(kind)) {
    case ElementFamily::Field:
      element = std::make_unique<ElementFiniteField<T>>(nodeCount, dimension, dofs, results, stateCount, 0, source);
      break;
    case ElementFamily::Plane:
      if (kind == ElementKindPlaneStress)
        element = std::make_unique<ElementFiniteElasticityPlanestress<T>>(nodeCount, dimension, dofs, results,
                                                                          stateCount, 1, source);
      else
        element = std::make_unique<ElementFiniteElasticityPlanestrain<T>>(nodeCount, dimension, dofs, results,
                                                                          stateCount, 0, source);
      break;
    case ElementFamily::Axisymmetric:
      element = std::make_unique<ElementFiniteElasticityAxisymmetric<T>>(nodeCount, dimension, dofs, results,
                                                                         stateCount, 0, nullptr);
      break;
    default:
      element = std::make_unique<ElementFiniteElasticitySolid<T>>(nodeCount, dimension, dofs, results, stateCount, 0,
                                                                  source);
      break;
  }
  return WithKind(std::move(element), kind);
}

}  // namespace

template <class T>
std::unique_ptr<Element<T>> MakePointElement(int kind, int dimension, int stateCount) {
  if (!IsMass(kind)) return nullptr;
  const int dofs = DofsPerNodeOf(kind, dimension);
  return WithKind<Element<T>>(std::make_unique<ElementMatrixMass<T>>(1, dimension, dofs, ResultCountOf(kind, dimension),
                                                                     stateCount, 1, nullptr),
                              kind);
}

template <class T>
std::unique_ptr<Element<T>> MakeLineElement(int kind, int dimension, int stateCount, bool coincidentEnds,
                                            int nodePropertyCount) {
  if (!IsLineKind(kind)) return nullptr;
  const int dofs = DofsPerNodeOf(kind, dimension);
  const int results = ResultCountOf(kind, dimension);
  std::unique_ptr<Element<T>> element;
  if (IsLinkBar(kind)) {
    element = std::make_unique<ElementMatrixBarLink<T>>(dimension, dofs, results, stateCount, nodePropertyCount);
  } else if (IsSpring(kind)) {
    // A rotational joint carries the DOFs of a frame node.
    const int springDofs = coincidentEnds ? DofsPerNodeOf(ElementKindRigid, dimension) : dofs;
    element = std::make_unique<ElementMatrixSpring<T>>(2, dimension, springDofs, results, stateCount, 1, nullptr);
  } else if (kind == ElementKindRigidEnvironment) {
    element = std::make_unique<ElementMatrixBarRigidEnvironment<T>>(dimension, dofs, results, stateCount,
                                                                    2 * dimension - 1);
  } else {
    element = std::make_unique<ElementMatrixBarRigid<T>>(dimension, dofs, results, stateCount, 2 * dimension - 2);
  }
  return WithKind(std::move(element), kind);
}

template <class T>
std::unique_ptr<ElementFinite<T>> MakeAreaElement(int kind, int nodeCount, int stateCount, Element<T>* sharedSource) {
  return MakeContinuumElement(kind, 2, nodeCount, stateCount, sharedSource);
}

template <class T>
std::unique_ptr<ElementFinite<T>> MakeVolumeElement(int kind, int nodeCount, int stateCount,
                                                    Element<T>* sharedSource) {
  return MakeContinuumElement(kind, 3, nodeCount, stateCount, sharedSource);
}

template std::unique_ptr<Element<double>> MakePointElement<double>(int, int, int);
template std::unique_ptr<Element<double>> MakeLineElement<double>(int, int, int, bool, int);
template std::unique_ptr<ElementFinite<double>> MakeAreaElement<double>(int, int, int, Element<double>*);
template std::unique_ptr<ElementFinite<double>> MakeVolumeElement<double>(int, int, int, Element<double>*);

}  // namespace talu
