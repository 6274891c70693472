// The results listings of one tab's model. A listing of a large model takes long to compose, and
// the pane asks for the same one at every tab switch, language switch and results save: each is
// composed once per load state, language and number format, and kept until the results change.
#pragma once

#include <map>
#include <string>
#include <tuple>

namespace talu {

template <class T>
class Fem;

class ResultsListingCache {
 public:
  // The listing of state (-1: every state and envelope) in the interface language in force.
  const std::string& Listing(const Fem<double>& fem, int state);
  // Forgets every listing; the owner calls it whenever the model's results may have changed (a
  // new model, an update, a mesh, an analysis, an option that invalidates the results).
  void Drop();

 private:
  using Key = std::tuple<int, int, bool>;  // state, language, long format
  std::map<Key, std::string> listings_;
};

}  // namespace talu
