#include "FuzzEntry.h"

// The same for every entry point: an input's outcome matters only to the replay.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  RunFuzzInput(data, size);
  return 0;
}
