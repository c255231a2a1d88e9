// Assigns a value to itself through a second name, as code that reaches
// one object by two paths does; a plain `x = x` is what compilers warn of.
#pragma once

namespace vela_test {

template <typename T>
void assignToItself(T& value) {
  T& same = value;
  value = same;
}

}  // namespace vela_test
