// The hook GCC's -fsanitize-coverage=trace-pc calls at every basic block: it counts the edge from
// the block before into AFL++'s coverage map, as AFL++'s own instrumentation does, with each
// block named by its offset in the executable so that the names stay the same from run to run.
#include <cstdint>

extern "C" std::uint8_t* __afl_area_ptr;  // AFL++'s runtime: the shared map, or a dummy outside it
extern "C" const char __executable_start;  // the linker's: the executable's first byte

namespace {

// AFL++'s default map: the runtime tells the fuzzer this size when the hook names no size of its own.
constexpr std::uintptr_t MapMask = (1u << 16) - 1;
thread_local std::uintptr_t previous = 0;

}  // namespace

extern "C" void __sanitizer_cov_trace_pc() {
  const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)) -
                                reinterpret_cast<std::uintptr_t>(&__executable_start);
  // Spread the offsets over the map (Fibonacci hashing), so that nearby blocks do not collide.
  const std::uintptr_t block = (static_cast<std::uint32_t>(offset * 2654435761u) >> 16) & MapMask;
  ++__afl_area_ptr[block ^ previous];
  // Halved, so that A -> B and B -> A and a block's loop to itself are edges of their own.
  previous = block >> 1;
}
