#include "elements/MaterialCatalogue.h"

#include <charconv>
#include <cmath>
#include <numbers>

#include "base/SpanishLetters.h"
#include "model/KeywordRecognition.h"

namespace talu {

namespace {

struct MaterialRow {
  const char* Name;
  double Young, Poisson, Density, Expansion;
};

// Concrete: E = 8.5e9 (fck + 8)^(1/3) Pa, fck the grade in MPa.
double ConcreteModulus(double fck) { return 8.5e9 * std::pow(fck + 8.0, 1.0 / 3.0); }

const std::vector<MaterialRow>& MaterialRows() {
  static const std::vector<MaterialRow> rows = {
      {"ACERO", 2.1e11, 0.3, 7850, 1.2e-5},
      {"ALUMINIO", 7.06e10, 0.345, 2700, 2.35e-5},
      {"MAGNESIO", 4.5e10, 0.29, 1740, 2.7e-5},
      {"TITANIO", 1.07e11, 0.34, 4510, 9e-6},
      {"HORMIGÓN20", ConcreteModulus(20), 0.2, 2500, 1e-5},
      {"HORMIGÓN25", ConcreteModulus(25), 0.2, 2500, 1e-5},
      {"HORMIGÓN30", ConcreteModulus(30), 0.2, 2500, 1e-5},
      {"HORMIGÓN35", ConcreteModulus(35), 0.2, 2500, 1e-5},
      {"HORMIGÓN40", ConcreteModulus(40), 0.2, 2500, 1e-5},
      {"HORMIGÓN45", ConcreteModulus(45), 0.2, 2500, 1e-5},
      {"HORMIGÓN50", ConcreteModulus(50), 0.2, 2500, 1e-5},
      {"MADERA_C14", 7e9, 0.3, 290, 6e-6},
      {"MADERA_C16", 8e9, 0.3, 310, 6e-6},
      {"MADERA_C18", 9e9, 0.3, 320, 6e-6},
      {"MADERA_C22", 1e10, 0.3, 340, 6e-6},
      {"MADERA_C24", 1.1e10, 0.4, 350, 6e-6},
      {"MADERA_C27", 1.2e10, 0.4, 370, 6e-6},
      {"MADERA_C30", 1.2e10, 0.4, 380, 6e-6},
      {"MADERA_C35", 1.3e10, 0.4, 400, 6e-6},
      {"MADERA_C40", 1.4e10, 0.4, 420, 6e-6},
  };
  return rows;
}

}  // namespace

const std::vector<std::string>& CatalogMaterialNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list;
    for (const MaterialRow& row : MaterialRows()) list.emplace_back(row.Name);
    return list;
  }();
  return names;
}

const std::vector<std::vector<double>>& CatalogMaterialProperties() {
  static const std::vector<std::vector<double>> values = [] {
    std::vector<std::vector<double>> list;
    for (const MaterialRow& row : MaterialRows()) list.push_back({row.Young, row.Poisson, row.Density, row.Expansion});
    return list;
  }();
  return values;
}

const std::vector<std::string>& CatalogSectionNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list;
    for (const SteelSectionRow& row : SteelSectionRows()) list.emplace_back(row.Name);
    return list;
  }();
  return names;
}

const std::vector<std::vector<double>>& CatalogSectionProperties() {
  static const std::vector<std::vector<double>> values = [] {
    std::vector<std::vector<double>> list;
    for (const SteelSectionRow& row : SteelSectionRows()) list.push_back({row.Area, row.Inertia});
    return list;
  }();
  return values;
}

const std::vector<std::vector<double>>& CatalogSectionDimensions() {
  static const std::vector<std::vector<double>> values = [] {
    std::vector<std::vector<double>> list;
    for (const SteelSectionRow& row : SteelSectionRows())
      list.emplace_back(row.Dimensions.begin(), row.Dimensions.end());
    return list;
  }();
  return values;
}

bool FindMaterialProperties(const std::string& name, std::vector<double>& values) {
  const auto& names = CatalogMaterialNames();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (MatchKeyword(name, names[i])) {
      values = CatalogMaterialProperties()[i];
      return true;
    }
  }
  return false;
}

bool FindSectionProperties(const std::string& name, std::vector<double>& values) {
  const auto& names = CatalogSectionNames();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (name == names[i]) {
      values = CatalogSectionProperties()[i];
      return true;
    }
  }
  if (name.size() < 2 || name[0] != 'C' || !IsDigit(name[1])) return false;
  double d = 0;
  const char* end = name.data() + name.size();
  const auto [stop, error] = std::from_chars(name.data() + 1, end, d);
  if (error != std::errc() || stop != end || d < 1 || d > 10000) return false;
  // Solid circle of diameter d mm: pi d^2 / 4 and pi d^4 / 64 in SI units.
  values.push_back(std::numbers::pi * d * d / 4000000);
  values.push_back(values.front() * d * d / 16000000);
  return true;
}

}  // namespace talu
