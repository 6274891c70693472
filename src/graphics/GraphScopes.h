// The view's pushed states as scopes: popped however the drawing that pushed them ends, so an
// error raised mid-pass leaves no matrix or view rotation behind.
#pragma once

#include "graphics/Graph.h"

namespace talu {

template <class T, void (Graph<T>::*Push)(), void (Graph<T>::*Pop)()>
class PushedScope {
 public:
  explicit PushedScope(Graph<T>& view) : view_(view) { (view_.*Push)(); }
  ~PushedScope() { (view_.*Pop)(); }
  PushedScope(const PushedScope&) = delete;
  PushedScope& operator=(const PushedScope&) = delete;

 private:
  Graph<T>& view_;
};

// The current matrix.
template <class T>
using MatrixScope = PushedScope<T, &Graph<T>::PushMatrix, &Graph<T>::PopMatrix>;

// The view rotation about the view centre.
template <class T>
using ViewScope = PushedScope<T, &Graph<T>::PushView, &Graph<T>::PopView>;

}  // namespace talu
