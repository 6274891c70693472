#include "analysis/Stresses.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/Error.h"
#include "base/ReportedItems.h"
#include "elements/Element.h"

namespace talu {

namespace {

// Position of the node in the element's node list, -1 when absent.
template <class T>
int LocalPosition(const Element<T>& element, const Node<T>* node) {
  const auto found = std::find(element.Nodes.begin(), element.Nodes.end(), node);
  return found == element.Nodes.end() ? -1 : static_cast<int>(found - element.Nodes.begin());
}

template <class T>
void Send(const Fem<T>& model, ProgressCallback callback, const std::string& text, int busy, bool throttle) {
  if (callback != nullptr) callback(model.ProgressId, text, busy, throttle);
}

template <class T>
void ZeroRow(std::vector<T>& row) {
  std::fill(row.begin(), row.end(), T(0));
}

template <class T>
void AddScaled(std::vector<T>& target, const std::vector<T>& source, T factor) {
  for (std::size_t i = 0; i < target.size(); ++i) target[i] += factor * source.at(i);
}

template <class T>
void AverageAtNodes(Fem<T>& model, int state, ProgressCallback callback) {
  const auto x = static_cast<std::size_t>(state);
  const std::string prefix = "Calculando tensiones de nodos " + std::to_string(state) + " (";
  ForEachReported(
      model.Nodes.size(), 512,
      [&](std::size_t z) {
        Node<T>& node = *model.Nodes[z];
        if (!node.Active) return;
        auto& strains = node.Strains.at(x);
        auto& stresses = node.Stresses.at(x);
        ZeroRow(strains);
        ZeroRow(stresses);
        T total = 0;
        for (Element<T>* element : node.Elements) {
          if (!element->ResultsEnabled || element->Nodes.size() < 3 || element->ResultCount <= 0) continue;
          const int i = LocalPosition(*element, &node);
          if (i < 0) continue;
          const T weight = model.StressAveragingWeighted != 0 ? element->Volume : T(1);
          AddScaled(strains, element->NodeStrains.at(x).at(static_cast<std::size_t>(i)), weight);
          AddScaled(stresses, element->NodeStresses.at(x).at(static_cast<std::size_t>(i)), weight);
          total += weight;
        }
        if (total > 0) {
          for (T& v : strains) v /= total;
          for (T& v : stresses) v /= total;
        }
        if (!node.Elements.empty()) node.EquivalentStress.at(x) = node.Elements.front()->ComputeEquivalent(stresses);
      },
      [&](std::size_t z) {
        if (model.Nodes[z]->Active) Send(model, callback, prefix + std::to_string(z + 1) + ")", 1, true);
      });
}

// The largest of value(i) over [0, count), from 0; each fixed range takes its own largest and the
// ranges are combined in order.
template <class T, class Value>
T Largest(std::size_t count, Value value) {
  constexpr std::size_t grain = 4096;
  std::vector<T> largest((count + grain - 1) / grain, T(0));
  ParallelRanges(0, count, grain, [&](std::size_t first, std::size_t last) {
    T m = 0;
    for (std::size_t i = first; i < last; ++i) m = std::max(m, value(i));
    largest[first / grain] = m;
  });
  T m = 0;
  for (T v : largest) m = std::max(m, v);
  return m;
}

template <class T>
void EstimateError(Fem<T>& model, int state, ProgressCallback callback) {
  const auto x = static_cast<std::size_t>(state);
  const auto& nodes = model.Nodes;
  const T largest = Largest<T>(nodes.size(), [&](std::size_t k) {
    return nodes[k]->Active ? nodes[k]->EquivalentStress.at(x) : T(0);
  });
  if (largest <= 1e-9) {
    for (const auto& node : nodes)
      if (node->Active) node->ErrorEstimate.at(x) = 0;
    return;
  }
  const std::string text = std::to_string(state) + " (";
  const auto reportNode = [&](const std::string& prefix) {
    return [&, prefix](std::size_t k) {
      if (nodes[k]->Active) Send(model, callback, prefix + std::to_string(k + 1) + ")", 1, true);
    };
  };
  ForEachReported(
      nodes.size(), 512,
      [&](std::size_t k) {
        Node<T>& node = *nodes[k];
        if (!node.Active) return;
        T error = 0;
        for (Element<T>* element : node.Elements) {
          if (!element->Active || !element->ResultsEnabled || element->ResultCount <= 0) continue;
          const int i = LocalPosition(*element, &node);
          if (i < 0) continue;
          const T local = element->NodeEquivalents.at(x).at(static_cast<std::size_t>(i));
          error = std::max(error, std::fabs(local - node.EquivalentStress[x]) / largest * 100);
        }
        node.ErrorEstimate[x] = error;
      },
      reportNode("Calculando error estructural " + text));
  // Each node takes the mean of its neighbours' previous values, never its own.
  std::vector<T> scratch(nodes.size(), 0);
  for (int pass = 1; pass <= 5; ++pass) {
    ForEachReported(
        nodes.size(), 512,
        [&](std::size_t k) {
          const Node<T>& node = *nodes[k];
          if (!node.Active) return;
          T sum = 0;
          int count = 0;
          for (const Element<T>* element : node.Elements) {
            if (!element->Active || !element->ResultsEnabled) continue;
            for (const Node<T>* other : element->Nodes) {
              if (other == &node) continue;
              sum += other->ErrorEstimate.at(x);
              ++count;
            }
          }
          scratch[k] = count == 0 ? T(0) : sum / count;
        },
        reportNode("Suavizando " + std::to_string(pass) + " error estructural " + text));
    ParallelRanges(0, nodes.size(), 4096, [&](std::size_t first, std::size_t last) {
      for (std::size_t k = first; k < last; ++k)
        if (nodes[k]->Active) nodes[k]->ErrorEstimate[x] = scratch[k];
    });
  }
}

// Element results beyond the range of numbers are no results: the state fails, named, and is
// never listed.
template <class T>
void RefuseNonFiniteElementResults(Fem<T>& model, int state) {
  const auto x = static_cast<std::size_t>(state);
  const auto finite = [x](const std::vector<typename Element<T>::Rows>& states) {
    if (x >= states.size()) return true;
    for (const auto& row : states[x])
      for (const T value : row)
        if (!std::isfinite(value)) return false;
    return true;
  };
  for (const auto& element : model.Elements) {
    if (!element->Active || !element->ResultsEnabled) continue;
    if (finite(element->NodeStresses) && finite(element->NodeStrains)) continue;
    model.FailedState = state;
    throw Error<std::string>(ErrorCodeData, "Error en análisis: Estado de cargas ", state,
                             " con resultados de elementos no finitos");
  }
}

template <class T>
void FormCombinationResults(Fem<T>& model) {
  for (std::size_t c = 0; c < model.CombinationStates.size(); ++c) {
    const std::vector<int>& states = model.CombinationStates[c];
    const std::vector<T>& factors = model.CombinationCoefficients.at(c);
    const auto s = static_cast<std::size_t>(states.at(0));
    ForEachReported(model.Elements.size(), 256, [&](std::size_t j) {
      Element<T>& element = *model.Elements[j];
      if (!element.Active || !element.ResultsEnabled) return;
      auto& strains = element.NodeStrains.at(s);
      auto& stresses = element.NodeStresses.at(s);
      for (std::size_t i = 0; i < strains.size(); ++i) {
        ZeroRow(strains[i]);
        ZeroRow(stresses.at(i));
        for (std::size_t l = 1; l < states.size(); ++l) {
          const auto t = static_cast<std::size_t>(states[l]);
          AddScaled(strains[i], element.NodeStrains.at(t).at(i), factors.at(l));
          AddScaled(stresses[i], element.NodeStresses.at(t).at(i), factors.at(l));
        }
        element.NodeEquivalents.at(s).at(i) = element.ComputeEquivalent(stresses[i]);
      }
    }, [](std::size_t) {});
    ForEachReported(model.Nodes.size(), 512, [&](std::size_t z) {
      Node<T>& node = *model.Nodes[z];
      if (!node.Active) return;
      ZeroRow(node.Strains.at(s));
      ZeroRow(node.Stresses.at(s));
      node.ErrorEstimate.at(s) = 0;
      for (std::size_t l = 1; l < states.size(); ++l) {
        const auto t = static_cast<std::size_t>(states[l]);
        AddScaled(node.Strains[s], node.Strains.at(t), factors.at(l));
        AddScaled(node.Stresses[s], node.Stresses.at(t), factors.at(l));
        // The largest error of the members, not a weighted sum.
        node.ErrorEstimate[s] = std::max(node.ErrorEstimate[s], node.ErrorEstimate.at(t));
      }
      if (!node.Elements.empty())
        node.EquivalentStress.at(s) = node.Elements.front()->ComputeEquivalent(node.Stresses[s]);
    }, [](std::size_t) {});
  }
}

template <class T>
void ComputeMaxima(Fem<T>& model) {
  const int primaryStates = model.LoadStateCount - static_cast<int>(model.CombinationStates.size());
  T strain = 0;
  T stress = 0;
  for (int k = 1; k < primaryStates; ++k)
    for (const auto& node : model.Nodes) {
      if (!node->Active) continue;
      const auto& strains = node->Strains.at(static_cast<std::size_t>(k));
      const auto& stresses = node->Stresses.at(static_cast<std::size_t>(k));
      for (std::size_t i = 0; i < stresses.size(); ++i) {
        if (i < strains.size()) strain = std::max(strain, static_cast<T>(std::fabs(strains[i])));
        stress = std::max(stress, static_cast<T>(std::fabs(stresses[i])));
      }
    }
  model.ResultMaxima[1] = primaryStates < 2 || strain < 1e-12 ? T(1) : strain;
  model.ResultMaxima[2] = primaryStates < 2 || stress < 1e-12 ? T(1) : stress;
}

}  // namespace

template <class T>
void ComputeStresses(Fem<T>& model, ProgressCallback callback) {
  Send(model, callback, "Calculando tensiones", 1, false);
  for (int state = 1; state < model.LoadStateCount; ++state) {
    const std::string prefix = "Calculando tensiones de elementos " + std::to_string(state) + " (";
    const auto computes = [&](std::size_t i) {
      return model.Elements[i]->Active && model.Elements[i]->ResultsEnabled;
    };
    ForEachReported(
        model.Elements.size(), 64,
        [&](std::size_t i) {
          if (computes(i)) model.Elements[i]->ComputeResults(state);
        },
        [&](std::size_t i) {
          if (computes(i)) Send(model, callback, prefix + std::to_string(i + 1) + ")", 1, true);
        });
    RefuseNonFiniteElementResults(model, state);
    AverageAtNodes(model, state, callback);
    EstimateError(model, state, callback);
  }
  FormCombinationResults(model);
  for (const std::vector<int>& combination : model.CombinationStates)
    RefuseNonFiniteElementResults(model, combination.at(0));
  ComputeMaxima(model);
  Send(model, callback, "Calculadas tensiones", 0, false);
}

template void ComputeStresses(Fem<double>&, ProgressCallback);

}  // namespace talu
