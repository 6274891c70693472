/*
 * Takes the primary load states one after another through assembly, solution, reactions and
 * storage at the nodes, then forms the combinations from what was stored and finds the largest
 * displacement. The solver holds the system of one state at a time, so a state's results must
 * reach the nodes before the next assembly reuses its vectors. A node with axes of its own has its
 * equations written in those axes while the system is solved, so modes, element blocks and
 * prescribed flags are turned wherever they meet global components. A state that cannot be
 * accepted is recorded in FailedState, then thrown as an Error or, when reportErrors is false,
 * returned as true.
 */
#include "analysis/AnalysisStateLoop.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <string>
#include <utility>

#include "analysis/FreeMode.h"
#include "analysis/PieceSums.h"
#include "analysis/SolveIterativeConjugategradient.h"
#include "base/CompensatedSum.h"
#include "base/Error.h"
#include "base/NumberFormat.h"
#include "elements/Element.h"
#include "geometry/Point.h"

namespace talu {

namespace {

// State 0 holds for every state, so its flags are joined to those of the state asked for. With
// flags {1,0} in state 0 and {0,1} in state 2, state 2 has both degrees of freedom prescribed and
// state 1, with none of its own, only the first. A state or degree of freedom beyond the stored
// flags counts as free.
bool IsPrescribedIn(const std::vector<std::vector<char>>& flags, std::size_t state, std::size_t dof) {
  const auto isSet = [&](std::size_t s) { return s < flags.size() && dof < flags[s].size() && flags[s][dof] != 0; };
  return isSet(0) || isSet(state);
}

// Whether the node's axes in the state turn its equations: any axis component counts, as a face
// normal to x has no x in either tangent.
template <class T>
bool Turns(const std::vector<T>& axes) {
  return std::any_of(axes.begin(), axes.end(), [](T a) { return !(a == 0); });
}

}  // namespace

// Read from the first point or, without points, from the first node; an empty model gives 0.
// Callers that index by dimension therefore clamp the result first.
template <class T>
int AnalysisStateLoop<T>::Dimension() const {
  if (!model_.Points.empty()) return static_cast<int>(model_.Points.front()->Coordinates.size());
  if (!model_.Nodes.empty()) return static_cast<int>(model_.Nodes.front()->Coordinates.size());
  return 0;
}

template <class T>
void AnalysisStateLoop<T>::CopyModelSettings() {
  SolveContext<T>& context = solver_.Model;
  context.DofCount = model_.DofCount;
  context.MatrixStorage = model_.MatrixStorage;
  context.ProgressId = model_.ProgressId;
  context.Timer = &model_.Timer;
  // Gives r = f - K x without using the assembled matrix. Starting from -f and changing the sign
  // at the end puts f in the same compensated sum as the products, where the cancellation happens.
  // For K = 2, x = 3 and f = 7, r goes from -7 to -1 to 1, while scale gathers 7 + 6 = 13, the
  // size of the terms against which the 1 can be judged. The lambda keeps this, so it must not be
  // called once this object is gone.
  context.Residual = [this](int state, const std::vector<T>& x, const std::vector<T>& f, std::vector<T>& r,
                            std::vector<T>& scale) {
    r.resize(f.size());
    scale.resize(f.size());
    for (std::size_t e = 0; e < f.size(); ++e) {
      r[e] = -f[e];
      scale[e] = std::fabs(f[e]);
    }
    AddElementProducts(state, x, r, true, &scale);
    for (T& value : r) value = -value;
  };
}

// Returns true at the first state refused and false when all are done. State 0 is not solved. The
// combinations count among the load states: with LoadStateCount 5 and two combinations,
// primaryStates is 3 and the loop solves states 1 and 2.
template <class T>
bool AnalysisStateLoop<T>::SolveStates(ProgressCallback callback, bool reportErrors, T conditionLimit) {
  const int primaryStates = model_.LoadStateCount - static_cast<int>(model_.CombinationStates.size());
  CopyModelSettings();
  // The numbering is that of every state: the rows' element terms are gathered once.
  incidence_.reset();
  // The row path of AddElementProducts multiplies element terms as they stand, unturned. Inclined
  // supports need blocks turned by the axes of the state, so such a model leaves incidence_ null
  // and goes element by element.
  if (!model_.HasInclinedSupports())
    incidence_ = std::make_unique<RowIncidence<T>>(model_.Elements, model_.DofCount, false);
  const T stiffest = StiffestTerm();
  model_.UnloadedStates.clear();
  model_.ErrorBound = 0;
  for (int k = 1; k < primaryStates; ++k) {
    // Assembled anew for each state, because supports and their axes may differ between states and
    // PrerotateNodes works on the system of this one only.
    model_.AssembleStiffness(solver_.Matrix, false, callback);
    model_.AssembleLoads(k, solver_.Loads, solver_.Unknowns, solver_.Prescribed, false);
    // Asked while the vectors are as assembled: the solution fills Unknowns, and ComputeReactions
    // writes reactions into Loads.
    if (AssembledStateIsUnloaded()) model_.UnloadedStates.push_back(k);
    if (RefuseOverflowingPrescribed(k, stiffest, reportErrors)) return true;
    PrerotateNodes(k, callback);
    if (SolveSystem(k, callback, reportErrors, conditionLimit)) return true;
    RecoverResults(k);
    StoreResults(k);
    if (RefuseNonFiniteResults(k, reportErrors)) return true;
  }
  FormCombinations();
  // Finite member results can still overflow once multiplied by their factors and added, so the
  // combinations are checked in their turn.
  for (const std::vector<int>& combination : model_.CombinationStates)
    if (RefuseNonFiniteResults(combination.at(0), reportErrors)) return true;
  ComputeDisplacementMax(primaryStates);
  return false;
}

// A prescribed displacement other than zero loads the model as a force does. With no loads, a
// support held at 0.01 makes the state loaded, while the same support held at 0 leaves it
// unloaded.
template <class T>
bool AnalysisStateLoop<T>::AssembledStateIsUnloaded() const {
  if (HasNonzeroValue(solver_.Loads)) return false;
  for (std::size_t u = 0; u < solver_.Prescribed.size(); ++u)
    if (solver_.Prescribed[u] != 0 && solver_.Unknowns.at(u) != 0) return false;
  return true;
}

// Displacements are looked at before loads, so a state with both not finite is reported by its
// displacements. Inactive nodes are passed over.
template <class T>
bool AnalysisStateLoop<T>::RefuseNonFiniteResults(int state, bool reportErrors) {
  const auto finite = [](const std::vector<T>& values) {
    return std::all_of(values.begin(), values.end(), [](T value) { return std::isfinite(value); });
  };
  const auto k = static_cast<std::size_t>(state);
  const auto anyNode = [&](auto&& refused) {
    return std::any_of(model_.Nodes.begin(), model_.Nodes.end(),
                       [&](const auto& node) { return node->Active && refused(*node); });
  };
  const char* what = nullptr;
  if (anyNode([&](const Node<T>& node) { return !finite(node.Displacements.at(k)); }))
    what = " con desplazamientos no finitos";
  else if (anyNode([&](const Node<T>& node) { return !finite(node.Loads.at(k)); }))
    what = " con reacciones no finitas";
  if (what == nullptr) return false;
  // Recorded before reportErrors is looked at, so that a caller that asked for no exception can
  // still learn which state failed.
  model_.FailedState = state;
  if (!reportErrors) return true;
  throw Error<std::string>(ErrorCodeData, "Error en análisis: Estado de cargas ", state, what);
}

// The largest diagonal term in size over the element matrices, before any DensityFactor is
// applied. It is 0 for a model without elements, and RefuseOverflowingPrescribed uses it to
// estimate the force behind an imposed displacement.
template <class T>
T AnalysisStateLoop<T>::StiffestTerm() const {
  T stiffest = 0;
  for (const auto& element : model_.Elements) {
    const auto& rows = element->MatrixOwner()->Stiffness;
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (i < rows[i].size()) stiffest = std::max(stiffest, std::fabs(rows[i][i]));
  }
  return stiffest;
}

template <class T>
bool AnalysisStateLoop<T>::RefuseOverflowingPrescribed(int state, T stiffest, bool reportErrors) {
  for (std::size_t i = 0; i < solver_.Prescribed.size(); ++i) {
    if (solver_.Prescribed[i] == 0) continue;
    const T value = solver_.Unknowns.at(i);
    const T force = stiffest * value;
    // The square of the force must be finite, which in double precision limits the force to about
    // 1.3e154. A stiffness of 1e11 with a displacement of 1e150 gives 1e161, whose square
    // overflows, so the state is refused. An infinite or NaN displacement fails the same test.
    if (std::isfinite(force * force)) continue;
    model_.FailedState = state;
    if (!reportErrors) return true;
    throw Error<std::string>(ErrorCodeData, "Error en análisis: Estado de cargas ", state,
                             " con desplazamiento impuesto excesivo [", static_cast<double>(value), "]");
  }
  return false;
}

template <class T>
bool AnalysisStateLoop<T>::HasZeroFreeDiagonal() const {
  // Found before the iterative set-up would throw on it, so that the state is recorded as failed
  // and, without reporting, returned rather than thrown.
  for (int i = 0; i < model_.DofCount; ++i)
    if (solver_.Prescribed.at(static_cast<std::size_t>(i)) == 0 && solver_.Matrix.At(i, i) == 0) return true;
  return false;
}

// Solves the assembled system of one state, looks for a mechanism, and only then decides between
// acceptance and the most telling message. A finite solution is still refused when the model has a
// free translation. On success the reactions are left in solver_.Loads for the steps that follow.
template <class T>
bool AnalysisStateLoop<T>::SolveSystem(int state, ProgressCallback callback, bool reportErrors, T conditionLimit) {
  const std::string n = std::to_string(state);
  const int id = model_.ProgressId;
  CopyModelSettings();
  if (callback != nullptr) callback(id, "Copiando sistema de ecuaciones " + n, 1, false);
  solver_.PrepareSystem();
  if (callback != nullptr) callback(id, "Copiado sistema de ecuaciones " + n, 0, false);
  if (callback != nullptr) callback(id, "Resolviendo sistema de ecuaciones " + n, 1, false);

  // The context serves every state, so these are cleared first: a flag or free mode left by an
  // earlier solve would be read below as a finding about this one.
  solver_.Model.ConditionNumber = 0;
  solver_.Model.NotConverging = false;
  solver_.Model.Unrefinable = false;
  solver_.Model.BeyondPrecision = false;
  solver_.Model.ErrorBound = 0;
  solver_.Model.FreeMode.clear();
  // The diagonal test reads the assembled matrix, so it is left out when the storage is
  // unassembled.
  bool failed = model_.Iterative != 0 && model_.MatrixStorage != MatrixStorageUnassembled && HasZeroFreeDiagonal();
  // The iteration's own refusal of a singular system is judged below like any other failure, and
  // stands as it was given when no free mode tells its cause.
  std::exception_ptr refusal;
  try {
    if (!failed) failed = solver_.SolveState(state, callback, conditionLimit);
  } catch (const Error<std::string>& error) {
    // Only a data Error of the iterative method is held back for judgement. One with another code,
    // such as an interruption, and any from the direct method go straight to the caller.
    if (error.code != ErrorCodeData || model_.Iterative == 0) throw;
    refusal = std::current_exception();
    failed = true;
  }
  model_.ConditionNumber = solver_.Model.ConditionNumber;
  model_.IterationCount = solver_.Model.IterationCount;
  // The model keeps the worst bound of the states solved so far; SolveStates sets it to 0 before
  // the first.
  model_.ErrorBound = std::max(model_.ErrorBound, solver_.Model.ErrorBound);
  // A solution that is not a finite number is no solution.
  if (!failed)
    for (T value : solver_.Unknowns)
      if (!std::isfinite(value)) failed = true;
  // A translation of the whole model that nothing holds, whatever the solver met; then the free
  // mode the solver met or, where the iteration failed for want of stiffness, the one the
  // factorisation of its matrix finds.
  std::string mechanism;
  for (const std::vector<T>& translation : FreeTranslations(state))
    if (mechanism.empty()) mechanism = MechanismWords(state, translation);
  std::vector<T> mode = solver_.Model.FreeMode;
  // Factorising to find a mode is left for an iterative solve that failed, has neither mechanism
  // nor mode yet, and was not merely failing to converge.
  if (mechanism.empty() && mode.empty() && failed && !solver_.Model.NotConverging && model_.Iterative != 0)
    mode = SearchFreeMode(solver_.Matrix, solver_.Prescribed, ModeResidualOf(solver_.Model, state));
  // The words come back empty when the mode strains the elements. The mode itself stays non-empty,
  // and that pair is what selects the message about too many or too small elements further down.
  if (mechanism.empty() && !mode.empty()) mechanism = MechanismWords(state, mode);
  // From here the messages go from the most specific cause to the least: mechanism, no
  // convergence, limits of precision, the refusal held back, the condition number, and last a
  // plain singular matrix. Changing the order would hide a known cause behind a vaguer one.
  if (failed || !mechanism.empty()) {
    model_.FailedState = state;
    if (!reportErrors) return true;
    if (!mechanism.empty())
      throw Error<std::string>(ErrorCodeData, "Error en análisis: Sistema de ecuaciones del estado ", state,
                               " singular (mecanismo: ", mechanism, ")");
    if (solver_.Model.NotConverging)
      throw Error<std::string>(ErrorCodeData, "Error en análisis: Sistema de ecuaciones del estado ", state,
                               " no converge (use el método directo)");
    if (solver_.Model.BeyondPrecision)
      throw Error<std::string>(ErrorCodeData, "Error en análisis: Sistema de ecuaciones del estado ", state,
                               " mal condicionado para el método iterativo (número de condición estimado = ",
                               static_cast<double>(model_.ConditionNumber), ": use el método directo)");
    // A free mode that strains the elements is that of a model finer than the precision of the
    // numbers can tell from a mechanism: its pivots or its corrections fail to rounding.
    // Without a mode nothing tells the two causes apart: the words name both.
    if (!mode.empty() || solver_.Model.Unrefinable)
      throw Error<std::string>(ErrorCodeData, "Error en análisis: Sistema de ecuaciones del estado ", state,
                               " mal condicionado (elementos demasiado numerosos o pequeños para la precisión de la "
                               "aritmética: use menos divisiones)",
                               mode.empty() ? " o singular (un mecanismo: revise apoyos y uniones)" : "");
    if (refusal) std::rethrow_exception(refusal);
    const T c = model_.ConditionNumber;
    // ConditionNumber was set to 0 before solving, so 0 means that none was found. Written this
    // way, a NaN also counts as a number to report.
    if (!(c == 0))
      throw Error<std::string>(ErrorCodeData, "Error en análisis: Sistema de ecuaciones del estado ", state,
                               " mal condicionado (número de condición = ", static_cast<double>(c), ")");
    throw Error<std::string>(ErrorCodeData, "Error en análisis: Sistema de ecuaciones del estado ", state,
                             " con matriz de rigidez singular");
  }

  if (callback != nullptr) {
    if (model_.Iterative != 0) {
      // The added one also keeps the division below away from zero when IterationCount is 0.
      const int iterations = model_.IterationCount + 1;
      const double perIteration = model_.Timer.Duration(2 * state + 1) / iterations;
      callback(id,
               "Resuelto sistema de ecuaciones " + n + " (ite = " + std::to_string(iterations) +
                   ", tie/ite = " + FormatNumber(perIteration, 5, 3, NotationFixed) + ")",
               0, false);
    } else {
      callback(id, "Resuelto sistema de ecuaciones " + n, 0, false);
    }
  }
  ComputeReactions(state);
  return false;
}

// Turns the translations of each node with axes back to global components and copies everything
// else unchanged. Values are read from mode and written to global, so an equation shared by two
// nodes is not turned twice. A component without an equation enters the rotation as 0 and is not
// written back.
template <class T>
std::vector<T> AnalysisStateLoop<T>::ModeInGlobalAxes(int state, const std::vector<T>& mode) const {
  std::vector<T> global = mode;
  const auto d = static_cast<std::size_t>(std::min(Dimension(), 3));
  for (const auto& pointer : model_.Nodes) {
    const Node<T>& node = *pointer;
    const std::vector<T> axes = StateAxes(node, state);
    if (!node.Active || !Turns(axes)) continue;
    const std::vector<int>& numbers = node.EquationsCoupled;
    if (numbers.size() < d) continue;
    std::vector<T> v(d, 0);
    for (std::size_t k = 0; k < d; ++k)
      if (numbers[k] >= 0) v[k] = mode.at(static_cast<std::size_t>(numbers[k]));
    RotateTranslations(NodeRotation(axes), v);
    for (std::size_t k = 0; k < d; ++k)
      if (numbers[k] >= 0) global[static_cast<std::size_t>(numbers[k])] = v[k];
  }
  return global;
}

// Names the node and direction in which a mode moves, or returns an empty text when the mode is no
// mechanism. A mechanism moves the model while hardly straining any element, so a strain above
// kMechanismStrain rules it out.
template <class T>
std::string AnalysisStateLoop<T>::MechanismWords(int state, const std::vector<T>& mode) const {
  const std::vector<T> global = ModeInGlobalAxes(state, mode);
  const std::function<T(const Element<T>&)> factor = [&](const Element<T>& e) { return model_.DensityFactor(e); };
  const T stop = static_cast<T>(kMechanismStrain);
  // Negated so that a NaN strain is also taken as no mechanism.
  if (!(LargestElementStrain(model_.Elements, factor, global, stop) <= stop)) return "";
  // The free equations' components; the node named is the first, points before other nodes, whose
  // component is the largest to a part in a thousand, as a rigid motion moves many nodes alike.
  const auto component = [&](const Node<T>& node, std::size_t l) {
    const int e = l < node.EquationsCoupled.size() ? node.EquationsCoupled[l] : -1;
    if (e < 0 || solver_.Prescribed.at(static_cast<std::size_t>(e)) != 0) return T(0);
    return static_cast<T>(std::fabs(global.at(static_cast<std::size_t>(e))));
  };
  T largest = 0;
  for (const auto& node : model_.Nodes)
    if (node->Active)
      for (std::size_t l = 0; l < node->EquationsCoupled.size(); ++l) largest = std::max(largest, component(*node, l));
  // Components beyond the dimension are rotations. In 3D, l = 4 gives 4 - 3 = 1 and so "giro Y";
  // in 2D, l = 2 gives "giro Z". With field elements the unknown is a potential and has no
  // direction.
  const auto direction = [&](std::size_t l) -> std::string {
    if (model_.HasFieldElements()) return "potencial";
    static const char* const kAxes[] = {"X", "Y", "Z"};
    const auto d = static_cast<std::size_t>(std::clamp(Dimension(), 1, 3));
    if (l < d) return kAxes[l];
    return std::string("giro ") + (d == 3 ? kAxes[std::min<std::size_t>(l - d, 2)] : "Z");
  };
  // Leaves in l the component that passed, which the caller hands to direction. With largest = 2
  // the threshold is 1.998, so rounding among nodes that move alike does not decide which one is
  // named.
  const auto moving = [&](const Node<T>& node, std::size_t& l) {
    for (l = 0; l < node.EquationsCoupled.size(); ++l)
      if (component(node, l) >= largest * (1 - 1e-3)) return true;
    return false;
  };
  std::size_t l = 0;
  for (const auto& point : model_.Points)
    if (point->Node != nullptr && point->Node->Active && moving(*point->Node, l))
      return "el nudo " + std::to_string(point->Number) + " se mueve libre en " + direction(l);
  for (const auto& node : model_.Nodes) {
    if (!node->Active || !moving(*node, l)) continue;
    std::string where;
    for (const T c : node->Coordinates) where += (where.empty() ? "" : " ") + FormatNumber(static_cast<double>(c));
    // A node that belongs to no point has no number from the data, so its coordinates are given as
    // well.
    return "el nudo " + std::to_string(node->Index + 1) + " (" + where + ") se mueve libre en " + direction(l);
  }
  return "";
}

// Tries a unit translation of the whole model along each global axis and returns those that no
// support resists. Each is turned into the node's axes, where the prescribed flags apply. A
// support normal to a 45° face sees X as components of size 0.707, one of them along its normal,
// and so holds X, and likewise Y. Sliding along the face is not tried here; it is left to the free
// mode from the solver.
template <class T>
std::vector<std::vector<T>> AnalysisStateLoop<T>::FreeTranslations(int state) const {
  std::vector<std::vector<T>> free;
  if (model_.HasFieldElements()) return free;
  const auto d = static_cast<std::size_t>(std::clamp(Dimension(), 1, 3));
  for (std::size_t axis = 0; axis < d; ++axis) {
    std::vector<T> mode(solver_.Prescribed.size(), T(0));
    bool held = false, moves = false;
    for (const auto& pointer : model_.Nodes) {
      const Node<T>& node = *pointer;
      const std::vector<int>& numbers = node.EquationsCoupled;
      if (!node.Active || numbers.size() < d) continue;
      std::vector<T> v(d, 0);
      v[axis] = 1;
      const std::vector<T> axes = StateAxes(node, state);
      if (Turns(axes)) RotateTranslationsToLocal(NodeRotation(axes), v);
      for (std::size_t k = 0; k < d; ++k) {
        if (numbers[k] < 0 || v[k] == 0) continue;
        const auto e = static_cast<std::size_t>(numbers[k]);
        held = held || solver_.Prescribed.at(e) != 0;
        mode[e] = v[k];
        moves = true;
      }
      if (held) break;
    }
    // Without moves, a direction in which no node has an equation would pass for a free
    // translation.
    if (!held && moves) free.push_back(std::move(mode));
  }
  return free;
}

// Leaves at a prescribed equation the element forces less the applied load, which is the reaction.
// With 4 applied and products that add up to 10, the entry goes from 4 to -4 and then to 6.
// Unknowns must already hold the solution.
template <class T>
void AnalysisStateLoop<T>::ComputeReactions(int state) {
  std::vector<T>& loads = solver_.Loads;
  const std::vector<char>& prescribed = solver_.Prescribed;
  for (std::size_t e = 0; e < prescribed.size(); ++e)
    if (prescribed[e] != 0) loads.at(e) = -loads.at(e);
  AddElementProducts(state, solver_.Unknowns, loads, false);
}

// Adds K x to sums from the element matrices, keeping what sums already holds. It goes row by row
// when incidence_ exists, otherwise element by element with the blocks turned. magnitudes, when
// given, must be as long as sums and gathers the sizes of the products.
template <class T>
void AnalysisStateLoop<T>::AddElementProducts(int state, const std::vector<T>& x, std::vector<T>& sums,
                                              bool everyEquation, std::vector<T>* magnitudes) const {
  if (model_.Elements.empty()) return;
  const std::vector<char>& prescribed = solver_.Prescribed;

  if (incidence_ != nullptr) {
    const RowIncidence<T>& incidence = *incidence_;
    // An inactive element keeps a null pointer here, so the rows in incidence must not refer to
    // one.
    std::vector<const SymmetricMatrix<T>*> stiffness(model_.Elements.size(), nullptr);
    std::vector<T> factors(model_.Elements.size(), 0);
    for (std::size_t j = 0; j < model_.Elements.size(); ++j)
      if (model_.Elements[j]->Active) {
        stiffness[j] = &model_.Elements[j]->MatrixOwner()->Stiffness;
        factors[j] = model_.DensityFactor(*model_.Elements[j]);
      }
    const std::size_t rows = std::min(sums.size(), incidence.RowStart.size() - 1);
    // Each row is summed on its own and written once, by the piece that owns it, so no two pieces
    // write the same entry.
    ForPieces(rows, [&](std::size_t first, std::size_t last) {
      for (std::size_t e = first; e < last; ++e) {
        if (!everyEquation && prescribed.at(e) == 0) continue;
        CompensatedSum<T> sum{sums[e], 0};
        T magnitude = 0;
        for (std::size_t h = incidence.RowStart[e]; h < incidence.RowStart[e + 1]; ++h) {
          const auto [j, r] = incidence.Holders[h];
          const auto element = static_cast<std::size_t>(j);
          const int* equations = incidence.Equations.data() + incidence.ElementStart[element];
          const std::size_t size = incidence.ElementStart[element + 1] - incidence.ElementStart[element];
          const SymmetricMatrix<T>& k = *stiffness[element];
          const auto local = static_cast<std::size_t>(r);
          for (std::size_t c = 0; c < size; ++c) {
            const int f = equations[c];
            if (f < 0) continue;
            // Only the lower triangle is stored, so the larger index comes first: local 1 with c 3
            // reads k[3][1].
            const T term = factors[element] * k.at(std::max(local, c)).at(std::min(local, c));
            const T value = x.at(static_cast<std::size_t>(f));
            // Reactions and residuals are often small differences of large products, so the sum
            // also carries what rounding drops.
            sum.AddProduct(term, value);
            magnitude += std::fabs(term * value);
          }
        }
        sums[e] = sum.Value();
        if (magnitudes != nullptr) (*magnitudes)[e] += magnitude;
      }
    });
    return;
  }
  // Here an equation gets its terms from several elements at different times, so each needs a
  // compensated sum that lasts through the whole loop. It starts from the value already in sums
  // and is written back at the end.
  std::vector<CompensatedSum<T>> compensated(sums.size());
  for (std::size_t e = 0; e < sums.size(); ++e) compensated[e].High = sums[e];
  const auto add = [&](int e, T term, int f) {
    const T value = x.at(static_cast<std::size_t>(f));
    compensated.at(static_cast<std::size_t>(e)).AddProduct(term, value);
    if (magnitudes != nullptr) magnitudes->at(static_cast<std::size_t>(e)) += std::fabs(term * value);
  };
  const auto s = static_cast<std::size_t>(state);
  DenseMatrix<T> block;
  for (const auto& pointer : model_.Elements) {
    Element<T>& element = *pointer;
    if (!element.Active) continue;
    const int count = static_cast<int>(element.Nodes.size());
    for (int g = 0; g < count; ++g) {
      const Node<T>& rowNode = *element.Nodes[static_cast<std::size_t>(g)];
      bool anyPrescribed = everyEquation;
      for (std::size_t d = 0; d < rowNode.EquationsCoupled.size(); ++d)
        anyPrescribed = anyPrescribed || IsPrescribedIn(rowNode.PrescribedFlags, s, d);
      if (!anyPrescribed) continue;
      const std::vector<T> rowAxes = StateAxes(rowNode, state);
      for (int h = 0; h < count; ++h) {
        const Node<T>& columnNode = *element.Nodes[static_cast<std::size_t>(h)];
        const std::vector<T> columnAxes = StateAxes(columnNode, state);
        ElementBlock(element, g, h, block);
        // Rows follow the axes of the node that receives the force and columns those of the node
        // that moves, since sums and x are each in their own node's axes.
        if (!rowAxes.empty()) RotateBlockRows(NodeRotation(rowAxes), block);
        if (!columnAxes.empty()) RotateBlockColumns(NodeRotation(columnAxes), block);
        const auto dofs = static_cast<std::size_t>(element.DofsPerNode);
        for (std::size_t p = 0; p < dofs && p < rowNode.EquationsCoupled.size(); ++p) {
          const int e = rowNode.EquationsCoupled[p];
          if (e < 0 || (!everyEquation && rowAxes.empty() && prescribed.at(static_cast<std::size_t>(e)) == 0))
            continue;
          for (std::size_t q = 0; q < dofs && q < columnNode.EquationsCoupled.size(); ++q)
            if (const int f = columnNode.EquationsCoupled[q]; f >= 0) add(e, block[p][q], f);
        }
      }
    }
  }
  for (std::size_t e = 0; e < sums.size(); ++e) sums[e] = compensated[e].Value();
}

// Copies the state's displacements and reactions to the active nodes. A load is stored only where
// a support acts; elsewhere node.Loads keeps its value.
template <class T>
void AnalysisStateLoop<T>::StoreResults(int state) {
  const auto k = static_cast<std::size_t>(state);
  const int dimension = Dimension();
  const bool field = model_.HasFieldElements();
  for (const auto& pointer : model_.Nodes) {
    Node<T>& node = *pointer;
    if (!node.Active) continue;
    const std::vector<int>& numbers = node.EquationsCoupled;
    std::vector<T> flags(numbers.size(), 0);
    for (std::size_t l = 0; l < numbers.size(); ++l)
      if (numbers[l] >= 0 && IsPrescribedIn(node.PrescribedFlags, k, l)) flags[l] = 1;
    if (!field) {
      const std::vector<T> axes = StateAxes(node, state);
      // The reaction of an inclined support has several global components, so its flags are turned
      // like a vector. At 45°, (1, 0) becomes two components of size 0.707 and both loads are
      // stored. The 1e-6 below drops components that are only rounding.
      if (Turns(axes) && flags.size() >= static_cast<std::size_t>(std::min(dimension, 3)))
        RotateTranslations(NodeRotation(axes), flags);
    }
    for (std::size_t l = 0; l < numbers.size(); ++l) {
      const int e = numbers[l];
      if (e < 0) continue;
      node.Displacements.at(k).at(l) = solver_.Unknowns.at(static_cast<std::size_t>(e));
      if (std::fabs(flags[l]) > 1e-6) node.Loads.at(k).at(l) = solver_.Loads.at(static_cast<std::size_t>(e));
    }
  }
}

// In each list the first entry is the combination's own state and the rest are its members, with
// factors at the same positions; the factor at 0 is not read. States {4, 1, 2} with factors {0,
// 1.35, 1.5} and displacements 10 and 2 give 13.5 + 3 = 16.5 in state 4. A member that is itself a
// combination must come earlier in the list.
template <class T>
void AnalysisStateLoop<T>::FormCombinations() {
  for (std::size_t c = 0; c < model_.CombinationStates.size(); ++c) {
    const std::vector<int>& states = model_.CombinationStates[c];
    const std::vector<T>& factors = model_.CombinationCoefficients.at(c);
    const auto s = static_cast<std::size_t>(states.at(0));
    for (const auto& pointer : model_.Nodes) {
      Node<T>& node = *pointer;
      if (!node.Active) continue;
      auto& values = node.Displacements.at(s);
      auto& flags = node.PrescribedFlags.at(s);
      auto& loads = node.Loads.at(s);
      // Cleared first, so that a repeated analysis does not add to the results of the one before.
      std::fill(values.begin(), values.end(), T(0));
      std::fill(flags.begin(), flags.end(), char(0));
      std::fill(loads.begin(), loads.end(), T(0));
      for (std::size_t l = 1; l < states.size(); ++l) {
        const auto t = static_cast<std::size_t>(states[l]);
        const T w = factors.at(l);
        const auto& memberValues = node.Displacements.at(t);
        const auto& memberFlags = node.PrescribedFlags.at(t);
        const auto& memberLoads = node.Loads.at(t);
        for (std::size_t i = 0; i < values.size(); ++i) values[i] += w * memberValues.at(i);
        // A component prescribed in any member counts as prescribed in the combination, whatever
        // the factor.
        for (std::size_t i = 0; i < flags.size(); ++i) flags[i] = static_cast<char>(flags[i] | memberFlags.at(i));
        for (std::size_t i = 0; i < loads.size(); ++i) loads[i] += w * memberLoads.at(i);
      }
    }
  }
}

// Combinations are left out of this maximum.
template <class T>
void AnalysisStateLoop<T>::ComputeDisplacementMax(int primaryStates) {
  T largest = 0;
  for (int k = 1; k < primaryStates; ++k)
    for (const auto& node : model_.Nodes) {
      if (!node->Active) continue;
      const auto& values = node->Displacements.at(static_cast<std::size_t>(k));
      for (std::size_t l = 0; l < node->EquationsCoupled.size(); ++l)
        largest = std::max(largest, static_cast<T>(std::fabs(values.at(l))));
    }
  // Falls back to 1 when no primary state was solved or nothing moves by 1e-12, so the stored
  // maximum is never zero.
  model_.ResultMaxima[0] = primaryStates <= 1 || largest < 1e-12 ? T(1) : largest;
}

// The member bodies are in this source file, so other sources can link only against the
// instantiation made here, for double.
template class AnalysisStateLoop<double>;

}  // namespace talu
