#include "geometry/Point.h"

#include <cmath>

#include "elements/PropertySet.h"

namespace talu {

template <class T>
void Point<T>::MeshNode(NodeOwnerList<T>& nodes, int dofs, int results, int states, int properties) {
  if (Node == nullptr) {
    auto node =
        std::make_unique<::talu::Node<T>>(static_cast<int>(Coordinates.size()), dofs, results, states, properties);
    node->Coordinates = Coordinates;
    nodes.push_back(std::move(node));
    Node = nodes.back().get();
  }
  if (PropertySet != nullptr) Node->Properties = PropertySet->Values;
}

template <class T>
bool PointsCoincide(const std::vector<T>& a, const std::vector<T>& b, T negligible) {
  T sum = std::fabs(a.at(0) - b.at(0)) + std::fabs(a.at(1) - b.at(1));
  if (a.size() != 2) sum += std::fabs(a.at(2) - b.at(2));
  return sum < negligible;
}

template class Point<double>;
template bool PointsCoincide<double>(const std::vector<double>&, const std::vector<double>&, double);

}  // namespace talu
