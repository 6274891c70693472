#include "analysis/Stresses.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "elements/Element.h"
#include "model/Error.h"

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
  for (std::size_t z = 0; z < model.Nodes.size(); ++z) {
    Node<T>& node = *model.Nodes[z];
    if (!node.Active) continue;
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
    Send(model, callback, prefix + std::to_string(z + 1) + ")", 1, true);
  }
}

template <class T>
void EstimateError(Fem<T>& model, int state, ProgressCallback callback) {
  const auto x = static_cast<std::size_t>(state);
  T largest = 0;
  for (const auto& node : model.Nodes)
    if (node->Active) largest = std::max(largest, node->EquivalentStress.at(x));
  if (largest <= 1e-9) {
    for (const auto& node : model.Nodes)
      if (node->Active) node->ErrorEstimate.at(x) = 0;
    return;
  }
  const std::string text = std::to_string(state) + " (";
  for (std::size_t k = 0; k < model.Nodes.size(); ++k) {
    Node<T>& node = *model.Nodes[k];
    if (!node.Active) continue;
    T error = 0;
    for (Element<T>* element : node.Elements) {
      if (!element->Active || !element->ResultsEnabled || element->ResultCount <= 0) continue;
      const int i = LocalPosition(*element, &node);
      if (i < 0) continue;
      const T local = element->NodeEquivalents.at(x).at(static_cast<std::size_t>(i));
      error = std::max(error, std::fabs(local - node.EquivalentStress[x]) / largest * 100);
    }
    node.ErrorEstimate[x] = error;
    Send(model, callback, "Calculando error estructural " + text + std::to_string(k + 1) + ")", 1, true);
  }
  // Each node takes the mean of its neighbours' previous values, never its own.
  std::vector<T> scratch(model.Nodes.size(), 0);
  for (int pass = 1; pass <= 5; ++pass) {
    const std::string passText = "Suavizando " + std::to_string(pass) + " error estructural " + text;
    for (std::size_t k = 0; k < model.Nodes.size(); ++k) {
      Node<T>& node = *model.Nodes[k];
      if (!node.Active) continue;
      T sum = 0;
      int count = 0;
      for (Element<T>* element : node.Elements) {
        if (!element->Active || !element->ResultsEnabled) continue;
        for (Node<T>* other : element->Nodes) {
          if (other == &node) continue;
          sum += other->ErrorEstimate.at(x);
          ++count;
        }
      }
      scratch[k] = count == 0 ? T(0) : sum / count;
      Send(model, callback, passText + std::to_string(k + 1) + ")", 1, true);
    }
    for (std::size_t k = 0; k < model.Nodes.size(); ++k)
      if (model.Nodes[k]->Active) model.Nodes[k]->ErrorEstimate[x] = scratch[k];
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
    for (const auto& pointer : model.Elements) {
      Element<T>& element = *pointer;
      if (!element.Active || !element.ResultsEnabled) continue;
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
    }
    for (const auto& pointer : model.Nodes) {
      Node<T>& node = *pointer;
      if (!node.Active) continue;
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
    }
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
    for (std::size_t i = 0; i < model.Elements.size(); ++i) {
      Element<T>& element = *model.Elements[i];
      if (!element.Active || !element.ResultsEnabled) continue;
      element.ComputeResults(state);
      Send(model, callback, prefix + std::to_string(i + 1) + ")", 1, true);
    }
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
