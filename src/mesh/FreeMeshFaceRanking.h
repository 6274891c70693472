// The free mesher's faces in the order of its face list, as a balanced tree that knows the least
// refinement ratio of every subtree. It answers "the first face, from the front, whose ratio is not
// above r" in logarithmic time, where a walk along the list grows with the list; the list itself
// stays the order, the tree only mirrors it.
#pragma once

#include <cstdint>
#include <vector>

#include "mesh/FreeMeshRecords.h"

namespace talu {

template <class T>
class FreeMeshFaceRanking {
 public:
  // Whether the face has an entry (its RankEntry is set).
  static bool Holds(const FreeMeshFace<T>& face) { return face.RankEntry >= 0; }
  // Enters a face that has none after every face held, with its current SizeRatio.
  void Append(FreeMeshFace<T>* face);
  // Moves a held face in front of the held face before, or after every face when before is null.
  void MoveBefore(FreeMeshFace<T>* face, FreeMeshFace<T>* before);
  // Drops a held face's entry.
  void Remove(FreeMeshFace<T>* face);
  // Takes in a held face's changed SizeRatio.
  void Rerate(FreeMeshFace<T>* face);
  // The first held face, from the front, whose SizeRatio is not greater than ratio (a number; a
  // face's ratio that is not a number is never greater), null when there is none.
  FreeMeshFace<T>* FirstNotAbove(T ratio) const;
  // Drops every entry; the faces held must still exist.
  void Clear();
  std::size_t Size() const { return entries_.size() - free_.size(); }

 private:
  struct Entry {
    FreeMeshFace<T>* Face;
    int Up, Left, Right;
    std::uint32_t Priority;  // a heap over the tree's shape keeps it balanced on every order
    T Key;                   // the face's ratio, with not-a-number as -infinity
    T Least;                 // the least key of the subtree
  };
  std::vector<Entry> entries_;
  std::vector<int> free_;  // entries of faces dropped, reused first
  int root_ = -1;
  std::uint64_t draws_ = 0;

  void Pull(int at);
  void PullToRoot(int at);
  void RotateUp(int at);
  void Link(int at, int before);
  void Detach(int at);
};

}  // namespace talu
