#include "geometry/AreaFree.h"

#include <string>

#include "base/Error.h"
#include "geometry/Line.h"

namespace talu {

namespace {

// +1 when the line bulges to the left of its parameter direction, -1 to the right, 0 when its
// shape does not tell (a straight line, or one of two points).
template <class T>
int Turn(const Line<T>& line) {
  if (line.Type == LineTypeArc) return 1;
  const auto& p = line.Points;
  if (p.size() < 3) return 0;
  const auto& a = p[0]->Coordinates;
  const auto& b = p[1]->Coordinates;
  const auto& c = p[2]->Coordinates;
  const T cross = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
  return cross > 0 ? 1 : cross < 0 ? -1 : 0;
}

}  // namespace

template <class T>
void AreaFree<T>::PrepareGeometry(int check) {
  auto& lines = this->Lines;
  const int n = static_cast<int>(lines.size());
  auto refuse = [&](const char* what) {
    throw Error<std::string>(ErrorCodeData, "Error en datos: Área libre [", this->Number, what);
  };
  for (Line<T>* line : lines) line->LoopMark = false;
  if (n == 0) return;
  if (n == 1) {
    // A single line bounds an area only as a spline that comes back to its first point.
    const Line<T>& only = *lines[0];
    if (check && !(only.Type == LineTypeSpline && only.Points.front() == only.Points.back()))
      refuse("] con contorno discontinuo");
    return;
  }
  auto exit = [](const Line<T>& line) { return line.NormalLeft ? line.Points.front() : line.Points.back(); };
  lines[0]->NormalLeft = !lines[1]->EndsAt(lines[0]->Points.back());
  std::vector<int> starts{0};
  const Point<T>* a = lines[0]->Points.front();
  const Point<T>* b = lines[0]->Points.back();
  for (int i = 1; i < n; ++i) {
    Line<T>& line = *lines[i];
    const Line<T>& previous = *lines[i - 1];
    const Point<T>* e = exit(previous);
    if (line.EndsAt(e)) {
      line.NormalLeft = !previous.EndsAt(line.Points.front());
      continue;
    }
    const int s = starts.back();
    if (check && (s == i - 1 || (e != a && e != b) || n - i < 2 || i < 2 || i - s < 2))
      refuse("] con contorno discontinuo");
    line.LoopMark = true;
    line.NormalLeft = !lines[i + 1 < n ? i + 1 : 0]->EndsAt(line.Points.back());
    starts.push_back(i);
    a = line.Points.front();
    b = line.Points.back();
  }
  if (check) {
    const Point<T>* e = exit(*lines[n - 1]);
    if (e != a && e != b) refuse("] con contorno discontinuo");
  }
  // A contour of two lines takes its sense from the lines' own bulges.
  starts.push_back(n);
  for (std::size_t k = 0; k + 1 < starts.size(); ++k) {
    if (starts[k + 1] - starts[k] != 2) continue;
    const bool inner = starts[k] > 0;
    Line<T>* pair[2] = {lines[starts[k]], lines[starts[k] + 1]};
    const int turns[2] = {Turn(*pair[0]), Turn(*pair[1])};
    for (int j = 0; j < 2; ++j)
      if (turns[j] != 0) pair[j]->NormalLeft = turns[j] > 0 ? inner : !inner;
    if (turns[0] != 0 && turns[1] != 0) continue;
    if (turns[0] == 0 && turns[1] == 0) {
      if (check) refuse(inner ? "] con contorno interior no válido" : "] con contorno exterior no válido");
      continue;
    }
    // The other line follows the known one also without checking: the preparation that ends the
    // reading must not undo the sense the check gave it.
    const int known = turns[0] != 0 ? 0 : 1;
    std::vector<T> m(pair[known]->Points.front()->Coordinates.size());
    pair[known]->ComputePosition(T(0), m);
    const auto& p0 = pair[1 - known]->Points.at(0)->Coordinates;
    const auto& p1 = pair[1 - known]->Points.at(1)->Coordinates;
    const T cross = (p0[0] - m[0]) * (p1[1] - m[1]) - (p0[1] - m[1]) * (p1[0] - m[0]);
    pair[1 - known]->NormalLeft = cross > 0 ? inner : !inner;
  }
}

template <class T>
void AreaFree<T>::ComputePosition(T, T, std::vector<T>& point) const {
  point.assign(2, T(0));
  if (this->Lines.empty()) return;
  for (const Line<T>* line : this->Lines) {
    std::vector<T> middle(line->Points.front()->Coordinates.size());
    line->ComputePosition(T(0), middle);
    point[0] += middle.at(0);
    point[1] += middle.at(1);
  }
  point[0] /= static_cast<T>(this->Lines.size());
  point[1] /= static_cast<T>(this->Lines.size());
}

template class AreaFree<double>;

}  // namespace talu
