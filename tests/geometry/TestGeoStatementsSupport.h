// Expected .geo chunks written as one statement per entry, each ended by CR LF.
#pragma once

#include <initializer_list>
#include <string>

namespace testing_support {

inline std::string GeoLines(std::initializer_list<const char*> statements) {
  std::string text;
  for (const char* statement : statements) text += std::string(statement) + "\r\n";
  return text;
}

}  // namespace testing_support
