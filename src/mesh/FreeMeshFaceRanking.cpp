#include "mesh/FreeMeshFaceRanking.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace talu {

namespace {

template <class T>
T KeyOf(const FreeMeshFace<T>& face) {
  return std::isnan(face.SizeRatio) ? -std::numeric_limits<T>::infinity() : face.SizeRatio;
}

// Priorities from a fixed sequence (splitmix64), so that a meshing runs the same every time.
std::uint32_t Draw(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15u);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}

}  // namespace

template <class T>
void FreeMeshFaceRanking<T>::Pull(int at) {
  Entry& e = entries_[static_cast<std::size_t>(at)];
  e.Least = e.Key;
  if (e.Left >= 0) e.Least = std::min(e.Least, entries_[static_cast<std::size_t>(e.Left)].Least);
  if (e.Right >= 0) e.Least = std::min(e.Least, entries_[static_cast<std::size_t>(e.Right)].Least);
}

template <class T>
void FreeMeshFaceRanking<T>::PullToRoot(int at) {
  for (; at >= 0; at = entries_[static_cast<std::size_t>(at)].Up) Pull(at);
}

// Turns the edge between at and its parent so that at takes the parent's place; the order of the
// entries stays.
template <class T>
void FreeMeshFaceRanking<T>::RotateUp(int at) {
  Entry& x = entries_[static_cast<std::size_t>(at)];
  const int up = x.Up;
  Entry& p = entries_[static_cast<std::size_t>(up)];
  const int grand = p.Up;
  if (p.Left == at) {
    p.Left = x.Right;
    if (x.Right >= 0) entries_[static_cast<std::size_t>(x.Right)].Up = up;
    x.Right = up;
  } else {
    p.Right = x.Left;
    if (x.Left >= 0) entries_[static_cast<std::size_t>(x.Left)].Up = up;
    x.Left = up;
  }
  p.Up = at;
  x.Up = grand;
  if (grand < 0) {
    root_ = at;
  } else {
    Entry& g = entries_[static_cast<std::size_t>(grand)];
    (g.Left == up ? g.Left : g.Right) = at;
  }
  Pull(up);
  Pull(at);
}

// Places the detached entry at in front of the entry before (after every entry when before < 0),
// then lifts it to its place in the heap.
template <class T>
void FreeMeshFaceRanking<T>::Link(int at, int before) {
  Entry& x = entries_[static_cast<std::size_t>(at)];
  x.Left = x.Right = x.Up = -1;
  x.Least = x.Key;
  if (root_ < 0) {
    root_ = at;
    return;
  }
  // The new entry becomes the right-most leaf of the subtree just in front of before.
  int parent = before < 0 ? root_ : entries_[static_cast<std::size_t>(before)].Left;
  if (parent < 0) {
    entries_[static_cast<std::size_t>(before)].Left = at;
    x.Up = before;
  } else {
    while (entries_[static_cast<std::size_t>(parent)].Right >= 0) parent = entries_[static_cast<std::size_t>(parent)].Right;
    entries_[static_cast<std::size_t>(parent)].Right = at;
    x.Up = parent;
  }
  while (x.Up >= 0 && entries_[static_cast<std::size_t>(x.Up)].Priority < x.Priority) RotateUp(at);
  PullToRoot(x.Up);
}

// Sinks the entry to a leaf under the child of the higher priority, then cuts it off.
template <class T>
void FreeMeshFaceRanking<T>::Detach(int at) {
  Entry& x = entries_[static_cast<std::size_t>(at)];
  while (x.Left >= 0 || x.Right >= 0) {
    int child = x.Left;
    if (child < 0 || (x.Right >= 0 && entries_[static_cast<std::size_t>(x.Right)].Priority >
                                          entries_[static_cast<std::size_t>(child)].Priority))
      child = x.Right;
    RotateUp(child);
  }
  const int up = x.Up;
  if (up < 0) {
    root_ = -1;
  } else {
    Entry& p = entries_[static_cast<std::size_t>(up)];
    (p.Left == at ? p.Left : p.Right) = -1;
    PullToRoot(up);
  }
}

template <class T>
void FreeMeshFaceRanking<T>::Append(FreeMeshFace<T>* face) {
  int at;
  if (free_.empty()) {
    at = static_cast<int>(entries_.size());
    entries_.emplace_back();
  } else {
    at = free_.back();
    free_.pop_back();
  }
  Entry& e = entries_[static_cast<std::size_t>(at)];
  e.Face = face;
  e.Priority = Draw(draws_);
  e.Key = KeyOf(*face);
  face->RankEntry = at;
  Link(at, -1);
}

template <class T>
void FreeMeshFaceRanking<T>::Remove(FreeMeshFace<T>* face) {
  const int at = face->RankEntry;
  Detach(at);
  face->RankEntry = -1;
  free_.push_back(at);
}

template <class T>
void FreeMeshFaceRanking<T>::MoveBefore(FreeMeshFace<T>* face, FreeMeshFace<T>* before) {
  if (before == face) return;
  // Taken out and put back under the same entry and priority.
  const int at = face->RankEntry;
  Detach(at);
  Link(at, before == nullptr ? -1 : before->RankEntry);
}

template <class T>
void FreeMeshFaceRanking<T>::Rerate(FreeMeshFace<T>* face) {
  const int at = face->RankEntry;
  entries_[static_cast<std::size_t>(at)].Key = KeyOf(*face);
  PullToRoot(at);
}

template <class T>
FreeMeshFace<T>* FreeMeshFaceRanking<T>::FirstNotAbove(T ratio) const {
  int at = root_;
  if (at < 0 || !(entries_[static_cast<std::size_t>(at)].Least <= ratio)) return nullptr;
  // The subtree at holds an answer: it lies on the left when the left holds one, else here, else
  // on the right.
  for (;;) {
    const Entry& e = entries_[static_cast<std::size_t>(at)];
    if (e.Left >= 0 && entries_[static_cast<std::size_t>(e.Left)].Least <= ratio)
      at = e.Left;
    else if (e.Key <= ratio)
      return e.Face;
    else
      at = e.Right;
  }
}

template <class T>
void FreeMeshFaceRanking<T>::Clear() {
  std::vector<bool> dropped(entries_.size(), false);
  for (int at : free_) dropped[static_cast<std::size_t>(at)] = true;
  for (std::size_t at = 0; at < entries_.size(); ++at)
    if (!dropped[at]) entries_[at].Face->RankEntry = -1;
  entries_.clear();
  free_.clear();
  root_ = -1;
}

template class FreeMeshFaceRanking<double>;

}  // namespace talu
