// The load sections of lines: thermal and lack-of-fit loads of bars, and point and distributed
// loads given in global components or in the line's own axes, kept in 50 slots per line and state.
#pragma once

#include <algorithm>
#include <istream>
#include <string>
#include <vector>

#include "model/Fem.h"

namespace talu {

// Column "tipo": the distribution of a line load; a distributed load keeps as many values per
// component as its distribution's number.
enum LoadDistribution : int {
  LoadDistributionPoint = 0,
  LoadDistributionUniform = 1,
  LoadDistributionTrapezoidal = 2,
  LoadDistributionParabolic = 3,
};

constexpr int LineLoadSlots = 50;

// The distribution a type word names in any dictionary form; -1 for none.
int MatchLoadDistribution(const std::string& word);

// The first empty slot of the state in a line's list of point or distributed loads, the list
// lengthened to the state with 50 slots in every entry (a new state's slots reserving room for
// reserve values); nullptr when all 50 are in use.
template <class Slot>
Slot* FreeLineLoadSlot(std::vector<std::vector<Slot>>& list, int state, std::size_t reserve) {
  if (list.size() < static_cast<std::size_t>(state) + 1) {
    list.resize(state + 1);
    for (auto& entry : list)
      if (entry.size() < LineLoadSlots) entry.resize(LineLoadSlots);
    for (Slot& slot : list[state]) slot.reserve(reserve);
  }
  auto& slots = list[state];
  const auto free = std::find_if(slots.begin(), slots.end(), [](const Slot& slot) { return slot.empty(); });
  return free == slots.end() ? nullptr : &*free;
}

enum LineLoadSection : int {
  LineLoadThermal,
  LineLoadLackOfFit,
  LineLoadGlobal,
  LineLoadLocal,
};

// Reads the rows of one line section whose keyword the loads reader has matched.
template <class T>
void ReadLineLoadSection(Fem<T>& fem, std::istream& stream, LineLoadSection section);

}  // namespace talu
