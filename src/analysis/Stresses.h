// The stresses phase: element results of every state, nodal averages, the structural error
// estimate and its smoothing, the combination states and the largest strain and stress.
#pragma once

#include "base/ProgressCallback.h"
#include "model/Fem.h"

namespace talu {

template <class T>
void ComputeStresses(Fem<T>& model, ProgressCallback callback);

}  // namespace talu
