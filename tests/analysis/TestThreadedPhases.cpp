// The element-matrix, assembly and stresses phases on several threads: the same bits as on one,
// rows summed in element order, progress texts and failures as a serial loop gives them, and
// every text sent from the calling thread.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AnalysisModelFixture.h"
#include "analysis/AnalysisStaticLineal.h"
#include "analysis/MatrixCsr.h"
#include "analysis/Stresses.h"
#include "elements/Element.h"
#include "base/Error.h"
#include "model/Fem.h"
#include "base/WorkerPool.h"

using namespace talu;
using talu::testing::BarModel;

namespace {

// Restores the pool's thread count when a test ends.
class Threads {
 public:
  Threads() : saved_(WorkerPool::Shared().Threads()) {}
  ~Threads() { WorkerPool::Shared().SetThreads(saved_); }
  static void Use(int threads) { WorkerPool::Shared().SetThreads(threads); }

 private:
  int saved_;
};

struct Recorded {
  std::thread::id thread;
  std::string text;
  bool operator==(const Recorded&) const = default;
};

std::vector<Recorded> recorded;
std::size_t stopAfter = 0;  // 0: never

void Record(int, const std::string& text, int, bool) {
  recorded.push_back({std::this_thread::get_id(), text});
  if (stopAfter != 0 && recorded.size() == stopAfter)
    throw Error<std::string>(ErrorCodeInterrupted, "Proceso interrumpido por el usuario");
}

// A cantilever block of mapped solids, one shape repeated, so that most elements share another's
// matrices; held at one end, pulled at the other.
std::unique_ptr<Fem<double>> SolidBlock(const char* shape) {
  std::string text = "VOLÚMENES\r\n  1   BLOQUE  0 0 0 4 1 1\r\nMALLADO_LÍNEAS\r\n";
  for (int line = 1; line <= 12; ++line)
    text += "  " + std::to_string(line) + (line == 1 || line == 3 || line == 9 || line == 11 ? "  16" : "  4") + "\r\n";
  text += std::string("MATERIALES\r\n  1   YOUNG 2e8  POISSON 0.3\r\nELEMENTOS_VOLÚMENES\r\n  1   SÓLIDO  ") + shape +
          "  1\r\n"
          "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n"
          "  1   0   0.0  0.0  0.0\r\n  4   0   0.0  0.0  0.0\r\n"
          "  5   0   0.0  0.0  0.0\r\n  8   0   0.0  0.0  0.0\r\n"
          "CARGAS_GLOBALES_PUNTOS\r\n"
          "  2   1   0.0  0.3  -1.0\r\n  3   1   1.0  0.0  -1.0\r\n"
          "  6   1   0.0  0.0  -1.0\r\n  7   1   0.0  -2.0  -1.0\r\n";
  auto fem = std::make_unique<Fem<double>>(0);
  fem->ReadData(text);
  fem->Renumbering = 1;
  fem->Mesh(nullptr);
  return fem;
}

// Everything the three phases write, in one list of numbers compared bit for bit.
std::vector<double> Results(const Fem<double>& fem) {
  std::vector<double> all;
  const auto add = [&](const std::vector<double>& row) { all.insert(all.end(), row.begin(), row.end()); };
  for (const auto& element : fem.Elements) {
    // A sharer holds no matrices: its owner's are listed once.
    for (const auto& row : element->Stiffness) add(row);
    for (const auto& row : element->Loads) add(row);
    for (const auto& state : element->NodeStrains)
      for (const auto& row : state) add(row);
    for (const auto& state : element->NodeStresses)
      for (const auto& row : state) add(row);
    for (const auto& row : element->NodeEquivalents) add(row);
  }
  for (const auto& node : fem.Nodes) {
    for (const auto& row : node->Displacements) add(row);
    for (const auto& row : node->Strains) add(row);
    for (const auto& row : node->Stresses) add(row);
    add(node->EquivalentStress);
    add(node->ErrorEstimate);
  }
  return all;
}

// The whole analysis with the given threads: the results and the progress texts.
std::pair<std::vector<double>, std::vector<Recorded>> Analyse(const char* shape, bool iterative, int threads) {
  Threads::Use(threads);
  auto fem = SolidBlock(shape);
  fem->Iterative = iterative ? 1 : 0;
  fem->MatrixStorage = iterative ? MatrixStorageSparse : MatrixStorageProfile;
  recorded.clear();
  AnalysisStaticLineal<double> analysis(fem.get());
  EXPECT_FALSE(analysis.Run(Record, PhaseElementMatrices | PhaseSolve | PhaseStresses, true, 1e12));
  return {Results(*fem), recorded};
}

TEST(ThreadedPhases, ResultsAndProgressAreThoseOfOneThread) {
  const Threads restore;
  for (const char* shape : {"HEXAEDRO_LINEAL", "TETRAEDRO_LINEAL"})
    for (bool iterative : {false, true}) {
      SCOPED_TRACE(std::string(shape) + (iterative ? " iterative" : " direct"));
      const auto [serial, serialTexts] = Analyse(shape, iterative, 1);
      for (int threads : {4, 7}) {
        const auto [threaded, threadedTexts] = Analyse(shape, iterative, threads);
        ASSERT_EQ(threaded.size(), serial.size());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < serial.size(); ++i)
          if (std::memcmp(&serial[i], &threaded[i], sizeof(double)) != 0) ++differing;
        EXPECT_EQ(differing, 0u) << threads << " threads";
        // Only the timings in the closing texts may differ.
        ASSERT_EQ(threadedTexts.size(), serialTexts.size());
        for (std::size_t i = 0; i < serialTexts.size(); ++i) {
          EXPECT_EQ(threadedTexts[i].thread, std::this_thread::get_id());
          if (threadedTexts[i].text.find("tie") == std::string::npos) {
            EXPECT_EQ(threadedTexts[i].text, serialTexts[i].text);
          }
        }
      }
    }
}

// Each row's terms summed element after element, as a plain loop over the elements adds them.
MatrixCsr<double> ElementByElement(Fem<double>& fem, const MatrixCsr<double>& assembled, bool natural) {
  std::vector<int> capacities(static_cast<std::size_t>(assembled.RowCount));
  for (int r = 0; r < assembled.RowCount; ++r) capacities[r] = static_cast<int>(assembled.RowFill[r]);
  MatrixCsr<double> matrix;
  matrix.Reserve(capacities);
  const bool whole = fem.MatrixStorage == MatrixStorageSparse;
  for (const auto& element : fem.Elements) {
    if (!element->Active) continue;
    std::vector<int> equations;
    for (const Node<double>* node : element->Nodes)
      for (int k = 0; k < element->DofsPerNode; ++k)
        equations.push_back((natural ? node->Equations : node->EquationsCoupled).at(k));
    const auto& stiffness = element->MatrixOwner()->Stiffness;
    for (std::size_t r = 0; r < equations.size(); ++r)
      for (std::size_t c = 0; c < equations.size(); ++c)
        if (equations[r] >= 0 && equations[c] >= 0 && (whole || equations[r] >= equations[c]))
          matrix.Add(equations[r], equations[c], stiffness[std::max(r, c)][std::min(r, c)]);
  }
  return matrix;
}

TEST(ThreadedPhases, EveryRowSumsItsTermsInElementOrder) {
  const Threads restore;
  Threads::Use(5);
  // A space frame with a fixed base: bars of three directions meet at every node.
  BarModel model(3, 2);
  std::vector<Node<double>*> grid;
  const int n = 9;
  for (int k = 0; k < n; ++k)
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i)
        grid.push_back(model.AddNode({1.0 * i + 0.1 * j, 1.0 * j, 1.0 * k + 0.05 * i}));
  const auto at = [&](int i, int j, int k) { return grid[(k * n + j) * n + i]; };
  for (int k = 0; k < n; ++k)
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        if (i + 1 < n) model.AddFrame(at(i, j, k), at(i + 1, j, k), {0.01, 1e-4, 2e-4, 3e-4});
        if (j + 1 < n) model.AddFrame(at(i, j, k), at(i, j + 1, k), {0.02, 1e-4, 1e-4, 2e-4});
        if (k + 1 < n) model.AddFrame(at(i, j, k), at(i, j, k + 1), {0.01, 3e-4, 1e-4, 2e-4});
        if (k == 0) model.Fix(at(i, j, k), 0, {0, 1, 2, 3, 4, 5});
      }
  model.fem.Renumbering = 1;
  model.fem.Iterative = 0;  // no negligible terms dropped: every term an element adds stays
  model.Prepare();
  model.ComputeElementMatrices();
  for (MatrixStorageKind storage : {MatrixStorageProfile, MatrixStorageSparse})
    for (bool natural : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "storage " << storage << (natural ? " natural" : " renumbered"));
      model.fem.MatrixStorage = storage;
      MatrixCsr<double> assembled;
      model.fem.AssembleStiffness(assembled, natural, nullptr);
      const MatrixCsr<double> reference = ElementByElement(model.fem, assembled, natural);
      ASSERT_EQ(assembled.RowCount, reference.RowCount);
      for (int r = 0; r < reference.RowCount; ++r) {
        ASSERT_EQ(assembled.RowFill[r], reference.RowFill[r]) << "row " << r;
        for (std::uint64_t t = 0; t < reference.RowFill[r]; ++t) {
          ASSERT_EQ(assembled.Columns[assembled.RowStart[r] + t], reference.Columns[reference.RowStart[r] + t]);
          ASSERT_EQ(assembled.Values[assembled.RowStart[r] + t], reference.Values[reference.RowStart[r] + t])
              << "row " << r << " term " << t;
        }
      }
    }
}

// An element whose stiffness fails when it is told to, naming itself.
class FailingElement : public Element<double> {
 public:
  FailingElement(int index, bool fails) : Element<double>(1, 2, 2, 0, 2, 0, nullptr), index_(index), fails_(fails) {}
  std::int64_t CountMemory() const override { return 0; }
  void ComputeStiffness(int) override {
    if (fails_) throw Error<std::string>(ErrorCodeData, "element ", index_);
  }
  void ComputeLoads(int, bool) override {}
  void ComputeResults(int) override {}
  void ComputeVolumeMass() override {}
  double ComputeEquivalent(const std::vector<double>&) override { return 0; }

 private:
  int index_;
  bool fails_;
};

TEST(ThreadedPhases, TheFirstFailingElementIsNamedAfterTheTextsOfThoseBefore) {
  const Threads restore;
  for (int threads : {1, 6}) {
    Threads::Use(threads);
    Fem<double> fem(0);
    fem.LoadStateCount = 2;
    for (int i = 0; i < 5000; ++i) fem.Elements.push_back(std::make_unique<FailingElement>(i, i == 2999 || i >= 4000));
    for (int attempt = 0; attempt < 5; ++attempt) {
      recorded.clear();
      try {
        fem.ComputeElementMatrices(Record);
        ADD_FAILURE() << "no failure";
      } catch (const Error<std::string>& error) {
        EXPECT_EQ(error.message, "element 2999") << threads << " threads";
      }
      ASSERT_EQ(recorded.size(), 3000u);
      EXPECT_EQ(recorded.back().text, "Calculando matrices de elementos (2999)");
    }
  }
}

TEST(ThreadedPhases, AStopEndsThePhaseAtTheTextThatRaisedIt) {
  const Threads restore;
  Threads::Use(4);
  auto fem = SolidBlock("TETRAEDRO_LINEAL");
  fem->Iterative = 0;
  fem->MatrixStorage = MatrixStorageProfile;
  AnalysisStaticLineal<double> analysis(fem.get());
  ASSERT_FALSE(analysis.Run(nullptr, PhaseElementMatrices | PhaseSolve, true, 1e12));
  for (std::size_t stop : {2u, 700u, 2500u}) {
    recorded.clear();
    stopAfter = stop;
    try {
      ComputeStresses(*fem, Record);
      ADD_FAILURE() << "not stopped";
    } catch (const Error<std::string>& error) {
      EXPECT_EQ(error.code, ErrorCodeInterrupted);
    }
    stopAfter = 0;
    EXPECT_EQ(recorded.size(), stop);
  }
}

}  // namespace
