#include "elements/SectionDrawing.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

#include "base/SpanishLetters.h"
#include "elements/MaterialCatalogue.h"

namespace talu {

namespace {

constexpr double Epsilon = 2.220446049250313e-16;
constexpr int CirclePoints = 100;

double Sign(double v) { return v > Epsilon ? 1.0 : (v < -Epsilon ? -1.0 : 0.0); }

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// A point of the ellipse with half-axes a (x) and c (y) at the angle u. roundOuter tells that the
// outer contour is a circle, which then decides for the inner ring as well.
template <class T>
void EllipsePoint(bool roundOuter, T a, T c, T u, std::vector<T>& point) {
  point.resize(2);
  if (roundOuter) {
    point[0] = c * std::cos(u);
    point[1] = c * std::sin(u);
    return;
  }
  const T pi = std::numbers::pi_v<T>;
  const auto near = [u](T angle) { return std::fabs(u - angle) < 1e-6; };
  if (near(0) || near(2 * pi)) {
    point = {a, 0};
  } else if (near(pi / 2)) {
    point = {0, c};
  } else if (near(pi)) {
    point = {-a, 0};
  } else if (near(3 * pi / 2)) {
    point = {0, -c};
  } else {
    const T tangent = std::tan(u);
    point[0] = Sign(std::cos(u)) * c / std::sqrt(tangent * tangent + (c / a) * (c / a));
    point[1] = Sign(std::sin(u)) * a / std::sqrt(1 / (tangent * tangent) + (a / c) * (a / c));
  }
}

template <class T>
void FillEllipse(std::vector<std::vector<T>>& outline, std::size_t first, bool roundOuter, T a, T c) {
  for (int k = 0; k < CirclePoints; ++k)
    EllipsePoint(roundOuter, a, c, 2 * std::numbers::pi_v<T> * k / CirclePoints, outline[first + k]);
}

}  // namespace

template <class T>
void ComputeSectionDimensions(PropertySet<T>& set, const std::vector<T>& values) {
  const auto& names = CatalogSectionNames();
  std::size_t row = names.size();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (set.Name == names[i]) {
      row = i;
      break;
    }
  const bool inCatalogue = row < names.size();
  if (!inCatalogue && !StartsWith(set.Name, "C") && !StartsWith(set.Name, "R")) return;

  // A solid circle named by its diameter; a tube such as C40X2 keeps its name, the number
  // stopping at the X.
  if (set.Name.size() >= 2 && set.Name[0] == 'C' && IsDigit(set.Name[1])) {
    double d = 0;
    const char* end = set.Name.data() + set.Name.size();
    const auto [stop, error] = std::from_chars(set.Name.data() + 1, end, d);
    if (error == std::errc() && stop == end && d > Epsilon) set.Name = "CIRCULAR";
  }

  const std::string& name = set.Name;
  T h, b, c3 = 0, c4 = 0, c5 = 0, c6 = 0;
  if (StartsWith(name, "CI")) {
    h = b = 2 * std::sqrt(values.at(0) / std::numbers::pi_v<T>);
  } else if (StartsWith(name, "RE")) {
    h = std::sqrt(12 * values.at(1) / values.at(0));
    b = values.at(0) / h;
  } else if (inCatalogue) {
    const auto& dims = CatalogSectionDimensions()[row];
    h = dims[0], b = dims[1], c3 = dims[2], c4 = dims[3], c5 = dims[4], c6 = dims[5];
  } else {
    return;  // a "C" or "R" name of no known form: nothing to draw
  }

  auto& outline = set.SectionDrawing;
  const bool roundOuter = std::fabs(h / b - 1) < 1e-6;
  using Outline = std::vector<std::vector<T>>;
  if (StartsWith(name, "CI")) {
    outline.resize(CirclePoints);
    FillEllipse(outline, 0, roundOuter, b / 2, h / 2);
  } else if (StartsWith(name, "C")) {
    outline.resize(2 * CirclePoints);
    FillEllipse(outline, 0, roundOuter, b / 2, h / 2);
    FillEllipse(outline, CirclePoints, roundOuter, b / 2 - c3, h / 2 - c3);
  } else if (StartsWith(name, "RE")) {
    outline = Outline{{-b / 2, -h / 2}, {b / 2, -h / 2}, {b / 2, h / 2}, {-b / 2, h / 2}};
  } else if (StartsWith(name, "R")) {
    const T t = c3;
    outline =
        Outline{{-b / 2, -h / 2},         {b / 2, -h / 2},         {b / 2, h / 2},         {-b / 2, h / 2},
                {-b / 2 + t, -h / 2 + t}, {b / 2 - t, -h / 2 + t}, {b / 2 - t, h / 2 - t}, {-b / 2 + t, h / 2 - t}};
  } else if (StartsWith(name, "I") || StartsWith(name, "H")) {
    const T w = c3, f = c4, s = c5;
    const T fw = f + s * (b / 4 - w / 2), ft = f - s * b / 4;
    outline = Outline{{w / 2, h / 2 - fw},  {b / 2, h / 2 - ft},  {b / 2, h / 2},        {-b / 2, h / 2},
                      {-b / 2, h / 2 - ft}, {-w / 2, h / 2 - fw}, {-w / 2, -h / 2 + fw}, {-b / 2, -h / 2 + ft},
                      {-b / 2, -h / 2},     {b / 2, -h / 2},      {b / 2, -h / 2 + ft},  {w / 2, -h / 2 + fw}};
  } else if (StartsWith(name, "U")) {
    const T w = c3, f = c4, s = c5, e = c6;
    const T fw = f + s * (b / 2 - w), ft = f - s * b / 2;
    outline = Outline{{w - e, h / 2 - fw}, {b - e, h / 2 - ft}, {b - e, h / 2},       {-e, h / 2},
                      {-e, -h / 2},        {b - e, -h / 2},     {b - e, -h / 2 + ft}, {w - e, -h / 2 + fw}};
  } else if (StartsWith(name, "T")) {
    const T w = c3, f = c4, s = c5, e = c6;
    const T wt = w + s * (h - f) / 2, wb = w - s * h / 2;
    outline = Outline{{b / 2, e},       {-b / 2, e},     {-b / 2, e - f}, {-wt / 2, e - f},
                      {-wb / 2, e - h}, {wb / 2, e - h}, {wt / 2, e - f}, {b / 2, e - f}};
  }
}

template void ComputeSectionDimensions<double>(PropertySet<double>&, const std::vector<double>&);

}  // namespace talu
