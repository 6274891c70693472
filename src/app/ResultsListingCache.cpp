#include "ResultsListingCache.h"

#include "language/Dictionaries.h"
#include "model/Fem.h"

namespace talu {

const std::string& ResultsListingCache::Listing(const Fem<double>& fem, int state) {
  // With one load state and no envelope, that state's listing is the listing of every state.
  const bool onlyState = state == 1 && fem.LoadStateCount == 2 && fem.EnvelopeStates.empty();
  const Key key(state < 0 || onlyState ? -1 : state, LanguageCurrent, fem.LongFormat != 0);
  auto found = listings_.find(key);
  if (found == listings_.end()) found = listings_.emplace(key, fem.WriteResultsListing(state)).first;
  return found->second;
}

void ResultsListingCache::Drop() {
  listings_.clear();
  shown_ = nullptr;
}

}  // namespace talu
