// The one exception type of TALU's own code: a code, a message composed from parts, and the
// element the message is about (set only by the mesh check).
#pragma once

#include <cstdint>
#include <locale>
#include <sstream>
#include <string>
#include <type_traits>

namespace talu {

template <class T>
class Element;

enum ErrorCode : int {
  ErrorCodeInterrupted = 1,
  ErrorCodeData = 3,
  ErrorCodeInternal = 4,
};

template <class S>
class Error {
 public:
  int code = ErrorCodeData;
  S message;
  Element<double>* element = nullptr;

  template <class... Parts>
  explicit Error(int errorCode, const Parts&... parts) : code(errorCode) {
    if constexpr (sizeof...(Parts) > 0) AppendMessage(parts...);
  }

 private:
  template <class Part, class... Rest>
  void AppendMessage(const Part& part, const Rest&... rest) {
    using P = std::decay_t<Part>;
    if constexpr (std::is_pointer_v<P> && !std::is_same_v<std::remove_cv_t<std::remove_pointer_t<P>>, char>) {
      static_assert(sizeof...(Rest) == 0, "an element may only be the last part of an error");
      static_assert(std::is_convertible_v<P, Element<double>*>, "unsupported error message part");
      element = part;
    } else {
      message += FormatPart(part);
      if constexpr (sizeof...(Rest) > 0) AppendMessage(rest...);
    }
  }

  // Each part is written alone by a stream in its default state, so that no format carries
  // from one number to the next (doubles as %g with 6 digits).
  template <class Part>
  static S FormatPart(const Part& part) {
    if constexpr (std::is_convertible_v<const Part&, const char*> || std::is_same_v<Part, S>) {
      return S(part);
    } else {
      std::ostringstream stream;
      stream.imbue(std::locale::classic());
      if constexpr (std::is_floating_point_v<Part>)
        stream << static_cast<double>(part);
      else
        stream << part;
      return stream.str();
    }
  }
};

}  // namespace talu
