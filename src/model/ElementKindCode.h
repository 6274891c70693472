// The element kind code an entity carries: it reads and is written as its int. A model counts the
// kinds of its lists (ElementKindCounts) and gives kinds through them; a code written directly on
// an entity that such counts have taken in is noticed here, and the counts are then made again.
#pragma once

#include <atomic>
#include <cstdint>

namespace talu {

class ElementKindCode {
 public:
  explicit ElementKindCode(int code = 0) : code_(code) {}
  // A copy is a new entity's code, which no counts have taken in yet.
  ElementKindCode(const ElementKindCode& other) : code_(other.code_) {}
  ElementKindCode& operator=(const ElementKindCode& other) { return *this = other.code_; }
  ElementKindCode& operator=(int code) {
    if (code != code_ && counted_) directChanges_.fetch_add(1, std::memory_order_relaxed);
    code_ = code;
    return *this;
  }
  operator int() const { return code_; }

  // The changes written directly on counted codes so far.
  static std::uint64_t DirectChanges() { return directChanges_.load(std::memory_order_relaxed); }

 private:
  template <class Entity>
  friend class ElementKindCounts;

  int code_;
  bool counted_ = false;
  static inline std::atomic<std::uint64_t> directChanges_{0};
};

}  // namespace talu
