// The names of the data language (x1, the built-in functions, the result names, pi and the
// user's parameters) and the evaluator of its arithmetic expressions.
//
// Every text whose value depends on a name is retained together with the place its value was
// stored in, so that all of them can be computed again when x1 changes (ReevaluateAll).
// A destination must stay at its address while its text is retained: parameter values live in
// a std::deque, whose elements never move when parameters are appended or removed at its end;
// any other owner removes its registrations (Unregister, UnregisterRange) before its storage
// goes away or moves.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace talu {

// Kind of a value read from the data text; single bits, so readers test masks (3 = not varying).
enum ValueKind : std::int32_t {
  ValueKindNumber = 1,      // a plain number, or an expression that uses no name
  ValueKindParametric = 2,  // uses names, but neither x1 nor a name that depends on it
  ValueKindVariable = 4,    // depends on x1: its value changes along a line
  ValueKindInvalid = 512,   // no value could be read (never returned by the evaluator itself)
};

// A built-in function of the expressions and the count of its arguments.
struct BuiltinFunction {
  const char* Name;
  int Arguments;
};

// The built-in functions, in the order of the name table.
inline constexpr std::array<BuiltinFunction, 18> BuiltinFunctions = {{
    {"abs", 1},  {"acos", 1}, {"alea", 2},  {"asen", 1},  {"atan", 1},  {"atan2", 2},
    {"cos", 1},  {"ent", 1},  {"exp", 1},   {"ln", 1},    {"máx", 2},   {"mín", 2},
    {"raíz", 1}, {"redon", 1}, {"resto", 2}, {"sen", 1},   {"sgn", 1},   {"tan", 1},
}};

// Supplies the value of a result-name call: the name as written, both arguments truncated toward
// zero (-1 and 0 for "masa()" and "volumen()", second 0 for one-argument names), the context
// given to the evaluation and the destination. False when no value is available.
template <class T>
using ResultVariableCallback = bool (*)(const std::string& name, std::int32_t first, std::int32_t second, void* data,
                                        T* out);

// The callback used while the data text is read: no result is ever available.
template <class T>
bool ResultVariableNone(const std::string& name, std::int32_t first, std::int32_t second, void* data, T* out);

template <class T>
class ExpressionEvaluator {
 public:
  using Callback = ResultVariableCallback<T>;

  // Magnitudes at most this are taken as zero.
  static constexpr T ZeroTolerance = T(2.220446049250313e-16);
  // Index of the line parameter "x1", which line meshing sets before ReevaluateAll.
  static constexpr std::int32_t IndexX1 = 0;

  // The tables are public: the lexer, the FOR statement, line meshing and the parameters window
  // read and write them. Names, Values and Kinds are parallel.
  std::int32_t FirstCallable = 0;   // first name taken only as a call: 1
  std::int32_t FirstConstant = 0;   // first name after the callable ones: 106, "pi"
  std::vector<std::string> Names;   // 107 built-in names, then the parameters in order of definition
  std::deque<T> Values;             // value of each name; elements keep their address (see above)
  std::vector<std::int32_t> Kinds;  // ValueKind of each name
  std::vector<std::string> Texts;   // retained texts, oldest first; the one being evaluated stands last
  std::vector<T*> Targets;          // destination of each retained text
  std::int32_t Current = 0;         // index in Texts of the text being parsed
  std::int32_t Cursor = 0;          // parser position in that text
  bool UsesName = false;            // the text being evaluated used a name
  bool UsesVariable = false;        // ... used x1 or a name of kind ValueKindVariable
  // Trial mode: Evaluate retains nothing, so a text can be evaluated into a place that lives only
  // for one statement, or only to diagnose it, without leaving a registration behind.
  bool TrialMode = false;

  // Switches trial mode on for its lifetime and restores the previous mode afterwards.
  class TrialScope {
   public:
    explicit TrialScope(ExpressionEvaluator& evaluator) : evaluator_(evaluator), previous_(evaluator.TrialMode) {
      evaluator.TrialMode = true;
    }
    ~TrialScope() { evaluator_.TrialMode = previous_; }
    TrialScope(const TrialScope&) = delete;
    TrialScope& operator=(const TrialScope&) = delete;

   private:
    ExpressionEvaluator& evaluator_;
    bool previous_;
  };

  ExpressionEvaluator();
  ~ExpressionEvaluator() = default;
  // Retained destinations point into Values: a copy would write into the original's slots.
  ExpressionEvaluator(const ExpressionEvaluator&) = delete;
  ExpressionEvaluator& operator=(const ExpressionEvaluator&) = delete;

  // Drops the parameters and every retained text; the built-in names keep their values (x1 too).
  void ResetParameters();

  // Evaluates the whole text into *out and its ValueKind into *kind. True when the text does not
  // fit the grammar (no message; *kind untouched). Arithmetic without a value raises Error 3.
  // Outside trial mode a text of kind 2 or 4 is retained with out as its destination.
  bool Evaluate(const std::string& text, T* out, std::int32_t* kind, Callback callback, void* data);

  // Sets every destination to 0 and computes every retained text again, oldest first.
  void ReevaluateAll(Callback callback, void* data);

  // The parse levels, on Texts[Current] from Cursor; true on failure.
  bool ParseSum(T* out, Callback callback, void* data);
  bool ParseProduct(T* out, Callback callback, void* data);
  bool ParsePower(T* out, Callback callback, void* data);
  bool ParsePrimary(T* out, Callback callback, void* data);

  // Name lookup with the matching rules of the data language: x1, pi and the parameters by their
  // exact bytes; the functions and result names, only when withCallables, in every spelling of the
  // name dictionary. Searches indices [0, end) upward; the first match, or -1.
  std::int32_t FindName(const std::string& written, bool withCallables, std::size_t end) const;
  std::int32_t FindName(const std::string& written, bool withCallables) const {
    return FindName(written, withCallables, Names.size());
  }
  bool IsCallable(std::int32_t index) const { return index >= FirstCallable && index < FirstConstant; }

  // Appends one entry to each of Names, Values and Kinds; the new index.
  std::int32_t AppendName(const std::string& name, T value, std::int32_t kind);
  // Removes the last entry of Names, Values and Kinds, with every registration of its value slot.
  // Whoever pops a value slot by hand calls Unregister(&Values.back()) first.
  void RemoveLastName();

  // Forgets the retained texts whose destination is target, or lies in [begin, end): for a record or a
  // buffer that is about to be destroyed, erased or moved.
  void Unregister(const T* target);
  void UnregisterRange(const void* begin, const void* end);

 private:
  char CharAt(std::int32_t position) const;
  bool ParseNumber(T* out);
  bool ParseName(T* out, Callback callback, void* data);
  bool ParseCall(const std::string& written, T* out, Callback callback, void* data);
  bool ApplyFunction(const std::string& written, T a, T b, T* out) const;
  void RemoveRetainedIf(const void* begin, const void* end);
};

extern template class ExpressionEvaluator<double>;

}  // namespace talu
