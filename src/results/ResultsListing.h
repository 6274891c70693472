// The results listing composed with progress reports; Fem::WriteResultsListing composes it
// without.
#pragma once

#include <cstddef>
#include <string>

#include "base/ProgressCallback.h"
#include "base/ProgressPacer.h"

namespace talu {

template <class T>
class Fem;

// Fem::WriteResultsListing(requestedState), reporting progress: callback, when given, hears the
// row the listing has reached (with the model's ProgressId, busy 1 and throttle set) up to ten
// times a second, and may end the composition by throwing, as a stop request does. Nothing of
// the model changes either way.
template <class T>
std::string ComposeResultsListing(const Fem<T>& fem, int requestedState, ProgressCallback callback);

// "Calculando <subject> del estado <state> (<item> <row + 1> de <rows>)" to callback, when one is
// given and the pacer says a report is due.
void ReportListingProgress(ProgressCallback callback, ProgressPacer& pacer, int progressId, const char* subject,
                           int state, const char* item, std::size_t row, std::size_t rows);

}  // namespace talu
