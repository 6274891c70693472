// Combined load states (coefficients times the results of other states) and envelope states (the
// extremes of the results of other states).
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "base/DataStream.h"
#include "base/Error.h"
#include "loads/LoadState.h"
#include "model/Fem.h"
#include "model/KeywordRecognition.h"

namespace talu {

namespace {

using Raise = Error<std::string>;

// The row's own state: a whole number within 0.001.
template <class T>
int ReadOwnState(Fem<T>& fem, std::istream& stream, const char* prefix) {
  std::string text;
  T value = 0;
  const int kind = fem.ReadValueOnce(stream, &value, text, true, false);
  // Rounding first and then measuring the gap lets 3.0004 pass as 3, while 3.4 lies 0.4 away and
  // is refused. The test is a negated "less than", so a NaN or infinite value, whose gap never
  // compares as smaller, is refused too.
  const T whole = std::round(value);
  if (!(kind & (ValueKindNumber | ValueKindParametric)) || !(std::fabs(value - whole) < 0.001)) {
    fem.DescribeInvalidValue(text, "no válido");
    throw Raise(ErrorCodeData, prefix, text);
  }
  // Casting a number beyond the range of int is undefined, so the value is clamped before the cast
  // and the caller's range checks see the extreme instead.
  return static_cast<int>(std::clamp<T>(whole, INT_MIN, INT_MAX));
}

// Refuses a row's own state below the count or beyond the last state.
template <class T>
void CheckOwnState(const Fem<T>& fem, int state, const char* prefix) {
  // After a combination the count stands one above its state, so a state equal to the count is the
  // first free one: with a count of 4, state 3 is refused and 4 accepted.
  if (state < fem.LoadStateCount)
    throw Raise(ErrorCodeData, prefix, " [", state, "] <= número de estados de cargas [", fem.LoadStateCount - 1, "]");
  if (state >= LoadStateLimit) throw Raise(ErrorCodeData, prefix, " [", state, "] con estado máximo alcanzado");
}

// A list of member states, each from 1 to last; "all" names them all in order.
template <class T>
void ReadMemberStates(Fem<T>& fem, std::istream& stream, int own, int last, const char* prefix,
                      std::vector<int>& members) {
  std::string text;
  std::vector<int> states;
  bool all = false;
  // A true result means that the list could not be read; text then holds what the error reports.
  if (fem.ReadNumberList(stream, states, text, all)) {
    fem.DescribeInvalidValue(text, "no válido");
    throw Raise(ErrorCodeData, prefix, " [", own, "] con estado", text);
  }
  if (all)
    for (int state = 1; state <= last; ++state) states.push_back(state);
  for (const int state : states) {
    // A combination passes own - 1 as last, so it can include neither itself nor a later state.
    // Accepted members are appended, which keeps those of earlier lists in the same row.
    if (state < 1 || state > last) throw Raise(ErrorCodeData, prefix, " [", own, "] con estado no válido [", state, "]");
    members.push_back(state);
  }
}

constexpr const char* kCombination = "Error en datos: Combinación de estado de cargas";
constexpr const char* kEnvelope = "Error en datos: Envolvente de estado de cargas";

}  // namespace

// Each row is its own state followed by pairs of a member list and one coefficient. The two
// vectors of a row run in parallel: place 0 holds the own state with a zero coefficient, and the
// members follow from place 1. A word that does not match returns false before anything is taken
// from the stream.
template <class T>
bool Fem<T>::ReadLoadCombinations(std::istream& stream, std::string& word) {
  if (!MatchKeyword(word, "COMBINACIONES_ESTADOS_CARGAS")) return false;
  std::string text;
  while (PeekToken(stream, true) & (TokenNumber | TokenExpression)) {
    CombinationStates.emplace_back(1, 0);
    CombinationCoefficients.emplace_back(1, T(0));
    // These references hold for this row only: the next row's emplace_back may move the rows and
    // leave them dangling.
    std::vector<int>& states = CombinationStates.back();
    std::vector<T>& coefficients = CombinationCoefficients.back();
    const int own = ReadOwnState(*this, stream, kCombination);
    states[0] = own;
    CheckOwnState(*this, own, kCombination);
    // Raising the count at once forces the rows into ascending order: after state 4 the count is
    // 5, so the next combination must be 5 or more and may use 4 as a member.
    LoadStateCount = own + 1;
    MarkStateDefined(*this, own);
    if (AtRowEnd(stream)) throw Raise(ErrorCodeData, kCombination, " [", own, "] sin estados definidos");
    while (!AtRowEnd(stream)) {
      const std::size_t first = states.size();
      ReadMemberStates(*this, stream, own, own - 1, kCombination, states);
      coefficients.resize(states.size(), T(0));
      if (AtRowEnd(stream))
        throw Raise(ErrorCodeData, kCombination, " [", own, "] sin coeficiente definido en algún estado");
      T coefficient = 0;
      if (!(ReadValueOnce(stream, &coefficient, text, true, false) & (ValueKindNumber | ValueKindParametric))) {
        DescribeInvalidValue(text, "no válido");
        throw Raise(ErrorCodeData, kCombination, " [", own, "] con coeficiente", text, " en algún estado");
      }
      // Only the members added by the latest list take this coefficient. The row "5", list "1 2",
      // 1.35, list "3", 1.5 ends as states {5, 1, 2, 3} and coefficients {0, 1.35, 1.35, 1.5},
      // with first being 1 and then 3.
      std::fill(coefficients.begin() + static_cast<std::ptrdiff_t>(first), coefficients.end(), coefficient);
    }
  }
  return true;
}

template <class T>
bool Fem<T>::ReadLoadEnvelopes(std::istream& stream, std::string& word) {
  if (!MatchKeyword(word, "ENVOLVENTES_ESTADOS_CARGAS")) return false;
  if (GetDimension() == 3)
    throw Raise(ErrorCodeData,
                "Error en datos: Envolventes de estados de cargas en problema tridimensional (no implementado)");
  while (PeekToken(stream, true) & (TokenNumber | TokenExpression)) {
    EnvelopeStates.emplace_back(1, 0);
    std::vector<int>& states = EnvelopeStates.back();
    const int own = ReadOwnState(*this, stream, kEnvelope);
    states[0] = own;
    CheckOwnState(*this, own, kEnvelope);
    // Envelopes are addressed by their order, from the load-state count up: like a combination,
    // each must lie above every state before it, the envelopes before it included.
    if (EnvelopeStates.size() >= 2) {
      const int before = EnvelopeStates[EnvelopeStates.size() - 2].at(0);
      if (own <= before)
        throw Raise(ErrorCodeData, kEnvelope, " [", own, "] <= número de estados de cargas [", before, "]");
    }
    // The count does not take the envelopes in, but never stays below the lowest of them.
    int lowest = own;
    for (const auto& envelope : EnvelopeStates) lowest = std::min(lowest, envelope.at(0));
    // With a count of 4 and envelopes 6 and 7, the first raises the count to 6 and the second
    // leaves it there, so both choose members from 1 to 5 and neither can contain an envelope.
    LoadStateCount = std::max(LoadStateCount, lowest);
    MarkStateDefined(*this, own);
    while (!AtRowEnd(stream)) ReadMemberStates(*this, stream, own, LoadStateCount - 1, kEnvelope, states);
    // Place 0 is the envelope's own state, so two members need a size of 3. A row that ends right
    // after its own state is refused here as well.
    if (states.size() < 3) throw Raise(ErrorCodeData, kEnvelope, " [", own, "] con menos de dos estados definidos");
    for (std::size_t i = 1; i < states.size(); ++i)
      if (std::find(states.begin() + static_cast<std::ptrdiff_t>(i) + 1, states.end(), states[i]) != states.end())
        throw Raise(ErrorCodeData, kEnvelope, " [", own, "] con estado repetido [", states[i], "]");
  }
  return true;
}

// The template bodies live in this source, so a further scalar type needs its own instantiations
// here to link.
template bool Fem<double>::ReadLoadCombinations(std::istream&, std::string&);
template bool Fem<double>::ReadLoadEnvelopes(std::istream&, std::string&);

}  // namespace talu
