// Gathering the nodes of a coupling group's members: each node once, in the order the members and
// their node lists give them, so that end nodes shared by two members are coupled once.
#pragma once

#include <unordered_set>
#include <vector>

#include "geometry/Node.h"

namespace talu {

template <class T, class Member>
void GatherDistinctNodes(const std::vector<Member*>& members, std::vector<Node<T>*>& nodes) {
  std::size_t total = 0;
  for (const Member* member : members) total += member->Nodes.size();
  nodes.reserve(total);
  std::unordered_set<const Node<T>*> seen(nodes.begin(), nodes.end());
  for (const Member* member : members)
    for (Node<T>* node : member->Nodes)
      if (seen.insert(node).second) nodes.push_back(node);
}

}  // namespace talu
