// The assembly report of the results pane: above 64 equations the costs of storing and solving the
// stiffness system in each storage, up to 64 the assembled system itself.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/StorageEstimate.h"
#include "base/NumberFormat.h"
#include "geometry/Node.h"
#include "language/Translate.h"
#include "model/Fem.h"
#include "results/AssembledSystem.h"

namespace talu {

namespace {

constexpr char kSeparator = '\xA0';
constexpr int kLargestWrittenSystem = 64;

// The digits that a count needs: the smallest c >= 1 with 10^(c-1) >= value.
int DigitsFor(double value, int first) {
  int digits = first;
  for (double power = 1.0; value > power; power *= 10.0) ++digits;
  return digits;
}

struct StorageCase {
  std::uint64_t Terms;
  double TermsPerEquation;
  double Bytes;
  double Operations;
  double Seconds;
};

class StorageTable {
 public:
  StorageTable(std::string& text, int termsWidth, int perEquationWidth)
      : text_(text), termsWidth_(termsWidth), perEquationWidth_(perEquationWidth) {}

  void Heading(bool renumbering) {
    const int group = termsWidth_ + perEquationWidth_;
    text_ += kSeparator;
    text_ += FormatField(Translate("matriz de rigidez"), 17, ' ');
    text_.append(5, kSeparator);
    text_ += FormatField(Translate("sin renumeración"), group + 36, ' ');
    if (renumbering) {
      text_.append(5, kSeparator);
      text_ += FormatField(Translate("con renumeración"), group + 45, ' ');
    }
    text_ += "\r\n";
  }
  void Row(const char* label, const StorageCase& natural, const StorageCase* renumbered) {
    text_ += kSeparator;
    text_ += FormatField(Translate(label), 8, ' ');
    Group(natural);
    if (renumbered != nullptr) Group(*renumbered);
    text_ += "\r\n";
  }

 private:
  void Group(const StorageCase& figures) {
    text_ += kSeparator;
    text_ += FormatNumber(figures.Terms, termsWidth_);
    // The table's columns keep their widths: the term count's unit stays abbreviated in English.
    text_ += Translate(" t\xE9r", AlignmentPlain, 3);
    text_ += kSeparator;
    text_ += FormatNumber(figures.TermsPerEquation, perEquationWidth_, 1, NotationFixed);
    text_ += Translate(" t\xE9r/gdl", AlignmentPlain, 3);
    text_ += kSeparator;
    text_ += FormatField(FormatNumber(figures.Bytes, 0, 4, NotationGeneral, UnitBytes), 12, ' ');
    text_ += kSeparator;
    text_ += FormatField(FormatNumber(figures.Operations, 0, 4, NotationGeneral, UnitFlops), 12, ' ');
    text_ += kSeparator;
    text_ += FormatField(Translate(FormatNumber(figures.Seconds, 0, 4, NotationGeneral, UnitSeconds)), 9, ' ');
  }

  std::string& text_;
  int termsWidth_;
  int perEquationWidth_;
};

// What the matrix form's re-run phases write over on the nodes: the prescribed values, the
// solution, the loads and reactions, and the numbering of the last mesh phase.
template <class T>
class NodeResultsKeeper {
 public:
  explicit NodeResultsKeeper(const Fem<T>& fem) : dofCount_(fem.DofCount) {
    saved_.reserve(fem.Nodes.size());
    for (const auto& node : fem.Nodes)
      saved_.push_back({node->PrescribedValues, node->PrescribedApplied, node->Displacements, node->Loads,
                        node->Equations, node->EquationsCoupled, node->Position, node->PositionRenumbered});
  }
  void Restore(Fem<T>& fem, bool numbering) {
    for (std::size_t i = 0; i < fem.Nodes.size() && i < saved_.size(); ++i) {
      Node<T>& node = *fem.Nodes[i];
      Saved& from = saved_[i];
      node.PrescribedValues = std::move(from.PrescribedValues);
      node.PrescribedApplied = std::move(from.PrescribedApplied);
      node.Displacements = std::move(from.Displacements);
      node.Loads = std::move(from.Loads);
      if (!numbering) continue;
      node.Equations = std::move(from.Equations);
      node.EquationsCoupled = std::move(from.EquationsCoupled);
      node.Position = from.Position;
      node.PositionRenumbered = from.PositionRenumbered;
    }
    if (numbering) fem.DofCount = dofCount_;
  }

 private:
  struct Saved {
    std::vector<std::vector<T>> PrescribedValues, PrescribedApplied, Displacements, Loads;
    std::vector<int> Equations, EquationsCoupled;
    int Position, PositionRenumbered;
  };
  std::vector<Saved> saved_;
  int dofCount_;
};

}  // namespace

template <class T>
std::string& Fem<T>::WriteAssemblyReport(std::string& text) {
  text.clear();
  if (DofCount > kLargestWrittenSystem) {
    const SolverCostEstimate cost = EstimateSolverCost();
    WriteModelSummary(text);
    const int termsWidth = DigitsFor(static_cast<double>(cost.DenseTerms), 1);
    const int perEquationWidth = 3 + DigitsFor(cost.DenseTermsPerEquation, 0);
    const bool renumbering = Renumbering != 0;
    int width = termsWidth + perEquationWidth + 59;
    if (renumbering) width += termsWidth + perEquationWidth + 50;
    const std::string hyphens = std::string(static_cast<std::size_t>(width), '-') + "\r\n";
    const StorageCase dense{cost.DenseTerms, cost.DenseTermsPerEquation, cost.DenseBytes, cost.DenseOperations,
                            cost.DenseSeconds};
    const StorageCase profile{cost.ProfileTerms, cost.ProfileTermsPerEquation, cost.ProfileBytes,
                              cost.ProfileOperations, cost.ProfileSeconds};
    const StorageCase renumbered{cost.RenumberedProfileTerms, cost.RenumberedProfileTermsPerEquation,
                                 cost.RenumberedProfileBytes, cost.RenumberedProfileOperations,
                                 cost.RenumberedProfileSeconds};
    const StorageCase sparse{cost.SparseTerms, cost.SparseTermsPerEquation, cost.SparseBytes,
                             cost.IterativeOperations, cost.IterativeSeconds};
    StorageTable table(text, termsWidth, perEquationWidth);
    text += hyphens;
    table.Heading(renumbering);
    text += hyphens;
    table.Row("densa", dense, renumbering ? &dense : nullptr);
    table.Row("perfil", profile, renumbering ? &renumbered : nullptr);
    table.Row("dispersa", sparse, renumbering ? &sparse : nullptr);
    return text;
  }

  // The phases re-run here write over the results of the last analysis: they are put back on
  // every path, and a failed re-run also gets the numbering of the last mesh phase back.
  NodeResultsKeeper<T> keeper(*this);
  try {
    ImposeDisplacements(nullptr);
    ApplyLoads(nullptr);
    ComputeElementMatrices(nullptr);
    NumberDofs(nullptr, true);
    const DenseSystem<T> system = AssembleDenseSystem(*this);
    WriteAssemblyTable(*this, text, system);
    CoupleDofs(nullptr);
  } catch (...) {
    keeper.Restore(*this, true);
    throw;
  }
  keeper.Restore(*this, false);
  return text;
}

template std::string& Fem<double>::WriteAssemblyReport(std::string&);

}  // namespace talu
