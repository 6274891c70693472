// The results listings of one tab's model. A listing of a large model takes long to compose, and
// the pane asks for the same one at every tab switch, language switch and results save: each is
// composed once per load state, language and number format, and kept until the results change.
#pragma once

#include <map>
#include <string>
#include <tuple>

#include "base/ProgressCallback.h"

namespace talu {

template <class T>
class Fem;

class ResultsListingCache {
 public:
  // The kept listing of state (-1: every state and envelope) in the interface language in force,
  // or null when it has not been composed.
  const std::string* Find(const Fem<double>& fem, int state) const;
  // The listing of state, composed now unless it is kept; progress goes to report, which may throw
  // the stop request: an interrupted listing is not kept.
  const std::string& Listing(const Fem<double>& fem, int state, ProgressCallback report = nullptr);
  // Forgets every listing; the owner calls it whenever the model's results may have changed (a
  // new model, an update, a mesh, an analysis, an option that invalidates the results).
  void Drop();

  // Which listing the results pane holds unchanged, so that it is not set again: the owner marks
  // the listing it put there, and forgets it at any other change of the pane.
  void MarkShown(const std::string& listing) { shown_ = &listing; }
  void ForgetShown() { shown_ = nullptr; }
  bool IsShown(const std::string& listing) const { return shown_ == &listing; }

 private:
  using Key = std::tuple<int, int, bool>;  // state, language, long format
  static Key KeyOf(const Fem<double>& fem, int state);
  std::map<Key, std::string> listings_;
  const std::string* shown_ = nullptr;
};

}  // namespace talu
