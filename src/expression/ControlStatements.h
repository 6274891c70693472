// State of the IF and FOR statements of the data language while a text is read. Entries are
// made the first time a statement is read and are found again by the text position right after
// its keyword, so a loop body read many times reuses its inner entries; blocks are opened and
// closed by flags, never removed during a reading.
#pragma once

#include <vector>

namespace talu {

// One entry per IF statement, in parallel vectors.
struct ConditionalStack {
  std::vector<char> Open;     // the then-part is being read
  std::vector<char> InElse;   // the else-part (after ELSE or ELSEIF) is being read
  std::vector<char> Taken;    // a branch of this IF has been taken
  std::vector<char> Chained;  // read from an ELSEIF: its END also closes the IF it continued
  std::vector<int> Key;       // text position right after the keyword

  void Clear() {
    Open.clear();
    InElse.clear();
    Taken.clear();
    Chained.clear();
    Key.clear();
  }
};

// One entry per FOR statement, in parallel vectors.
template <class T>
struct LoopStack {
  std::vector<char> Active;    // the loop runs (also while its body is skipped)
  std::vector<int> Index;      // position of the loop parameter among the evaluator's names
  std::vector<int> Key;        // text position right after the keyword
  std::vector<int> BodyStart;  // where each pass of the body starts
  std::vector<T> End;
  std::vector<T> Step;
  std::vector<int> Turn;       // the turn being read, from 1, for the progress reports
  std::vector<int> TurnCount;  // the turns the loop makes, within the value-count limit

  void Clear() {
    Active.clear();
    Index.clear();
    Key.clear();
    BodyStart.clear();
    End.clear();
    Step.clear();
    Turn.clear();
    TurnCount.clear();
  }
};

// ControlBlocks (a member of Fem) lists the entries in the order they were made: IF entry i as
// i + 1, FOR entry j as -(j + 1); END searches it backwards for the innermost open block.

}  // namespace talu
