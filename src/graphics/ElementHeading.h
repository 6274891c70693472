// The text the results pane shows for an element picked in the graph: a heading that names the
// element by where it comes from, its stiffness matrix as a lower triangle and, per simple load
// state, its equivalent nodal loads. Every column, heading or value, begins with one no-break
// space (0xA0) so that the block can be turned into tab-separated columns. Pure text: no GL.
#pragma once

#include <string>

namespace talu {

template <class T>
class Fem;
template <class T>
class Element;

// Clears out, writes the block of the element (one of model.Elements) into it and returns it.
// The stiffness and loads are read from the end of the element's SharedSource chain; an element
// whose matrices are not computed yet gives the two rules around the heading line only. Only
// reads the model.
template <class T>
std::string& FormatElementHeading(const Fem<T>& model, std::string& out, Element<T>& element);

extern template std::string& FormatElementHeading(const Fem<double>&, std::string&, Element<double>&);

}  // namespace talu
