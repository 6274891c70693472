// The hook GCC's -fsanitize-coverage=trace-pc calls at every basic block: it counts the edge from
// the block before into AFL++'s coverage map, as AFL++'s own instrumentation does, with each
// block named by its offset in the executable so that the names stay the same from run to run.
#include <cstdint>

extern "C" std::uint8_t* __afl_area_ptr;  // AFL++'s runtime: the shared map, or a dummy outside it
extern "C" std::uint32_t __afl_final_loc;  // AFL++'s runtime: the map's last entry, 0 for its default
extern "C" const char __executable_start;  // the linker's: the executable's first byte

namespace {

// The data-text target has some 150,000 blocks: in AFL++'s default map of 2^16 entries, new edges
// fall on entries already set and go unseen. 2^20 entries, seven times the blocks, keep such
// collisions rare. The runtime's early map, counted into before the shared one is attached, holds
// 2^21 entries.
constexpr int MapBits = 20;
constexpr std::uint32_t MapSize = std::uint32_t{1} << MapBits;
thread_local std::uintptr_t previous = 0;

// The runtime's constructor of priority 3 attaches the map and takes its size from the last
// entry; the fork server then announces that size to afl-fuzz, which sizes its map to it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wprio-ctor-dtor"
__attribute__((constructor(2))) void AnnounceMapSize() { __afl_final_loc = MapSize - 1; }
#pragma GCC diagnostic pop

}  // namespace

extern "C" void __sanitizer_cov_trace_pc() {
  const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)) -
                                reinterpret_cast<std::uintptr_t>(&__executable_start);
  // Spread the offsets over the map (Fibonacci hashing: the product's top bits), so that nearby
  // blocks do not collide.
  const std::uintptr_t block = static_cast<std::uint32_t>(offset * 2654435761u) >> (32 - MapBits);
  ++__afl_area_ptr[block ^ previous];
  // Halved, so that A -> B and B -> A and a block's loop to itself are edges of their own.
  previous = block >> 1;
}
