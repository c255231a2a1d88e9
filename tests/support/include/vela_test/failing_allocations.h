// Allocations of one size made to fail, for tests of what code does when
// memory runs out. A program that includes this links
// vela_failing_allocations, which replaces the global allocation
// functions: it is a program of its own, so that no other test runs over
// them.
#pragma once

#include <cstddef>

namespace vela_test {

// Allocations of `size` bytes on this thread fail after `successes` of
// them, for as long as it lives.
class FailAfter {
 public:
  explicit FailAfter(size_t size, int successes = 0);
  FailAfter(const FailAfter&) = delete;
  FailAfter& operator=(const FailAfter&) = delete;
  ~FailAfter();
};

}  // namespace vela_test
