// How many buttons wide each tool bar is for a model: the buttons that the control refresh shows
// for such a model, counted from what the model holds.
#pragma once

namespace talu {
template <class T>
class Fem;
}

struct ToolBarWidths {
  int File = 3;
  int Process = 3;
  int View = 5;
  int Results = 0;
  int Language = 2;
  // The deformation scale is shown for models with mechanical elements only.
  bool Deform = false;
};

// Without a model, the widths of an empty window.
ToolBarWidths ToolBarButtonCounts(const talu::Fem<double>* fem);
