#include "ResultsListingCache.h"

#include "language/Dictionaries.h"
#include "model/Fem.h"
#include "results/ResultsListing.h"

namespace talu {

ResultsListingCache::Key ResultsListingCache::KeyOf(const Fem<double>& fem, int state) {
  // With one load state and no envelope, that state's listing is the listing of every state.
  const bool onlyState = state == 1 && fem.LoadStateCount == 2 && fem.EnvelopeStates.empty();
  return Key(state < 0 || onlyState ? -1 : state, LanguageCurrent, fem.LongFormat != 0);
}

const std::string* ResultsListingCache::Find(const Fem<double>& fem, int state) const {
  const auto found = listings_.find(KeyOf(fem, state));
  return found == listings_.end() ? nullptr : &found->second;
}

const std::string& ResultsListingCache::Listing(const Fem<double>& fem, int state, ProgressCallback report) {
  if (const std::string* kept = Find(fem, state)) return *kept;
  return listings_.emplace(KeyOf(fem, state), ComposeResultsListing(fem, state, report)).first->second;
}

void ResultsListingCache::Drop() {
  listings_.clear();
  shown_ = nullptr;
}

}  // namespace talu
