// The analysis object of a problem tab: it works on one model, which it does not own, and owns
// the equation solver it creates for that model.
#pragma once

#include <memory>

#include "analysis/Solve.h"
#include "base/ProgressCallback.h"
#include "model/Fem.h"

namespace talu {

template <class T>
class Analysis {
 public:
  explicit Analysis(Fem<T>* model) : Model(model) {}
  Analysis(const Analysis&) = delete;
  Analysis& operator=(const Analysis&) = delete;
  virtual ~Analysis() = default;

  // Runs the phases selected by the bits of phases; see AnalysisStaticLineal.
  virtual bool Run(ProgressCallback callback, int phases, bool reportErrors, T conditionLimit) = 0;

  Fem<T>* const Model;
  std::unique_ptr<Solve<T>> Solver;
};

template <class T>
class AnalysisStatic : public Analysis<T> {
 public:
  using Analysis<T>::Analysis;
};

}  // namespace talu
