// Every sample problem moved to the coordinates of a site plan, and drawn in a unit a thousand
// times smaller and larger, reads, meshes into the same nodes and elements, moved and scaled alike,
// and solves to the same answer: a model similar to the sample in every length, of the same
// material and stresses, moves by the lengths' scale s, carries forces s² and moments s³.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "SampleListing.h"
#include "base/Error.h"
#include "elements/Element.h"
#include "geometry/Node.h"
#include "templates/SampleProblemsBars.h"
#include "templates/SampleProblemsFields.h"
#include "templates/SampleProblemsPlane.h"
#include "templates/SampleProblemsSolids.h"

using namespace talu;

namespace {

// The power of the lengths' scale by which a value of each unit the samples write changes, so
// that the scaled model is similar to the sample and of the same material: stresses stay, a
// temperature changes as the lengths (under the same heat flux), the twist per length inversely.
int PowerOfUnit(const std::string& unit) {
  static const std::unordered_map<std::string, int> powers{
      {"m", 1},     {"kPa", 0},    {"MPa", 0},   {"kN", 2},    {"kNm", 3},     {"kN/m", 1},
      {"kN/m2", 0}, {"W/m/ºC", 0}, {"ºC", 1},    {"W/m2", 0},  {"rad/m", -1},
  };
  const auto found = powers.find(unit);
  if (found != powers.end()) return found->second;
  ADD_FAILURE() << "a value in the unknown unit " << unit;
  return 0;
}

std::string Exact(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream stream(text);
  std::vector<std::string> words;
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += "  " + word;
  return text;
}

// Where a sample stands: its lengths scaled by 2^Power, then moved by Offset.
struct Placement {
  const char* Name;
  int Power;
  std::vector<double> Offset;

  // The words of a row from first on, taken as coordinates, moved.
  void Move(std::vector<std::string>& words, std::size_t first) const {
    for (std::size_t k = 0; k < Offset.size() && first + k < words.size(); ++k)
      if (Offset[k] != 0) words[first + k] = "(" + words[first + k] + ")+" + Exact(Offset[k]);
  }
};

// The sample's text placed: every value of a unit in its parameters scaled, its points and the
// corners of its rectangles and blocks moved; the samples draw every length from the parameters.
std::string PlacedText(const std::vector<TemplateLine>& sample, const Placement& at) {
  std::string text, section;
  for (const TemplateLine& line : sample) {
    std::string row = TemplateLineText(line);
    if (!row.empty() && row[0] != ' ' && row[0] != '%') section = Words(row).at(0);
    const std::size_t comment = row.find('%');
    std::vector<std::string> words = Words(row.substr(0, comment));
    if (row.empty() || row[0] != ' ') {
      // a section's keyword or column names
    } else if (section == "PARÁMETROS" && comment != std::string::npos) {
      const int power = PowerOfUnit(Words(row.substr(comment + 1)).at(0));
      words.at(1) = "(" + words[1] + ")*" + Exact(std::ldexp(1.0, power * at.Power));
      row = Joined(words);
    } else if (section == "PUNTOS") {
      at.Move(words, 1);
      row = Joined(words);
    } else if ((section == "ÁREAS" || section == "VOLÚMENES") && words.size() > 2) {
      at.Move(words, 2);
      row = Joined(words);
    }
    text += row + "\r\n";
  }
  return text;
}

struct Sample {
  const char* Name;
  const std::vector<TemplateLine>& Lines;
  // An axisymmetric model moves along its axis only.
  std::vector<double> Offset;
  // The powers of the scale in each degree of freedom of a node and each end force of a bar;
  // none given: every result keeps its value.
  std::vector<int> Dofs, Results;
};

int PowerOf(const std::vector<int>& powers, std::size_t k) { return powers.empty() ? 0 : powers.at(k); }

struct Solved {
  std::string Message;
  Fem<double> Model{0};
};

void Solve(Solved& solved, const std::string& text) {
  try {
    solved.Model.ReadData(text);
    AnalysisStaticLineal<double> analysis(&solved.Model);
    if (analysis.Run(nullptr, PhaseMesh | PhaseElementMatrices | PhaseSolve | PhaseStresses, true, 1e12))
      solved.Message = "analysis failed";
  } catch (const Error<std::string>& error) {
    solved.Message = error.message;
  }
}

// The largest magnitude over a list of value rows.
template <class Rows>
double Largest(const Rows& rows) {
  double largest = 0;
  for (const auto& row : rows)
    for (double value : row) largest = std::max(largest, std::fabs(value));
  return largest;
}

// A placed model against the sample as it stands: each value of the placed one against the
// sample's times its factor, exactly when only scaled, within 1e-6 of the largest when moved.
class Comparison {
 public:
  Comparison(const Placement& at, bool exact) : at_(at), exact_(exact) {}

  void Expect(double placed, double reference, int power, double largest, const std::string& what) const {
    const double expected = reference * std::ldexp(1.0, power * at_.Power);
    if (exact_) EXPECT_EQ(placed, expected) << what;
    else EXPECT_NEAR(placed, expected, 1e-6 * largest * std::ldexp(1.0, power * at_.Power)) << what;
  }

 private:
  const Placement& at_;
  bool exact_;
};

void ExpectAlike(const Sample& sample, const Fem<double>& reference, const Fem<double>& placed, const Placement& at) {
  const bool exact = std::all_of(at.Offset.begin(), at.Offset.end(), [](double x) { return x == 0; });
  const Comparison compare(at, exact);
  ASSERT_EQ(placed.Nodes.size(), reference.Nodes.size());
  ASSERT_EQ(placed.Elements.size(), reference.Elements.size());
  std::vector<double> low, high;
  for (const auto& node : reference.Nodes)
    for (std::size_t k = 0; k < node->Coordinates.size(); ++k) {
      if (low.size() <= k) low.push_back(node->Coordinates[k]), high.push_back(node->Coordinates[k]);
      low[k] = std::min(low[k], node->Coordinates[k]);
      high[k] = std::max(high[k], node->Coordinates[k]);
    }
  double extent = 0;
  for (std::size_t k = 0; k < low.size(); ++k) extent = std::max(extent, high[k] - low[k]);
  double largestDisplacement = 0;
  for (const auto& node : reference.Nodes) largestDisplacement = std::max(largestDisplacement, Largest(node->Displacements));
  std::unordered_map<const Node<double>*, std::size_t> referenceIndex, placedIndex;
  for (std::size_t i = 0; i < reference.Nodes.size(); ++i) {
    referenceIndex[reference.Nodes[i].get()] = placedIndex[placed.Nodes[i].get()] = i;
    const Node<double>& r = *reference.Nodes[i];
    const Node<double>& p = *placed.Nodes[i];
    const std::string node = "node " + std::to_string(i);
    ASSERT_EQ(p.Coordinates.size(), r.Coordinates.size());
    for (std::size_t k = 0; k < r.Coordinates.size(); ++k) {
      const double offset = k < at.Offset.size() ? at.Offset[k] : 0;
      compare.Expect(p.Coordinates[k] - offset, r.Coordinates[k], 1, extent, node + " coordinate " + std::to_string(k));
    }
    ASSERT_EQ(p.Displacements.size(), r.Displacements.size());
    for (std::size_t s = 0; s < r.Displacements.size(); ++s)
      for (std::size_t d = 0; d < r.Displacements[s].size(); ++d)
        compare.Expect(p.Displacements[s].at(d), r.Displacements[s][d], PowerOf(sample.Dofs, d), largestDisplacement,
                       node + " state " + std::to_string(s) + " dof " + std::to_string(d));
  }
  double largestResult = 0;
  for (const auto& element : reference.Elements)
    for (const auto& state : element->NodeStresses) largestResult = std::max(largestResult, Largest(state));
  for (std::size_t e = 0; e < reference.Elements.size(); ++e) {
    const Element<double>& r = *reference.Elements[e];
    const Element<double>& p = *placed.Elements[e];
    const std::string element = "element " + std::to_string(e);
    EXPECT_EQ(p.Kind, r.Kind) << element;
    ASSERT_EQ(p.Nodes.size(), r.Nodes.size()) << element;
    for (std::size_t k = 0; k < r.Nodes.size(); ++k)
      EXPECT_EQ(placedIndex.at(p.Nodes[k]), referenceIndex.at(r.Nodes[k])) << element << " node " << k;
    ASSERT_EQ(p.NodeStresses.size(), r.NodeStresses.size()) << element;
    for (std::size_t s = 0; s < r.NodeStresses.size(); ++s)
      for (std::size_t n = 0; n < r.NodeStresses[s].size(); ++n)
        for (std::size_t c = 0; c < r.NodeStresses[s][n].size(); ++c)
          compare.Expect(p.NodeStresses[s].at(n).at(c), r.NodeStresses[s][n][c], PowerOf(sample.Results, c),
                         largestResult, element + " state " + std::to_string(s) + " result " + std::to_string(c));
  }
}

TEST(SampleInvariance, EverySampleMovedOrScaledMeshesAndSolvesAlike) {
  BuildDictionaries(LanguageSpanish, TableKeywords2, TableResultNames, TableMessages2);
  const std::vector<double> site{5e5, 4.6e6, 0};
  const Sample samples[] = {
      {"pin-jointed truss", SampleProblemLink(), site, {1, 1}, {2, 2}},
      {"rigid-jointed frame", SampleProblemRigid(), site, {1, 1, 0}, {2, 2, 3}},
      {"plane stress", SampleProblemPlaneStress(), site, {1, 1}, {}},
      {"plane strain", SampleProblemPlaneStrain(), site, {1, 1}, {}},
      {"axisymmetry", SampleProblemAxisymmetry(), {0, 4.6e6}, {1, 1}, {}},
      {"solid", SampleProblemSolid(), site, {1, 1, 1}, {}},
      {"heat", SampleProblemHeat(), site, {1}, {}},
      {"torsion", SampleProblemTorsion(), site, {1}, {}},
  };
  for (const Sample& sample : samples) {
    Solved reference;
    Solve(reference, PlacedText(sample.Lines, {"as it stands", 0, {}}));
    ASSERT_EQ(reference.Message, "") << sample.Name;
    for (const Placement& at : {Placement{"moved", 0, sample.Offset}, Placement{"scaled down", -10, {}},
                                Placement{"scaled up", 10, {}}}) {
      SCOPED_TRACE(std::string(sample.Name) + ", " + at.Name);
      Solved placed;
      Solve(placed, PlacedText(sample.Lines, at));
      ASSERT_EQ(placed.Message, "");
      ExpectAlike(sample, reference.Model, placed.Model, at);
    }
  }
}

}  // namespace
