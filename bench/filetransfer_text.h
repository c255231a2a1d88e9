// Log-like text lines for the file-transfer benches: dates, order numbers
// and customers that vary, words that repeat, as business logs do.
#pragma once

#include <random>
#include <string>

namespace bench {

// Appends whole lines to out until it holds at least bytes bytes.
inline void appendLogLines(std::string& out, size_t bytes, std::mt19937& gen) {
  while (out.size() < bytes) {
    out += "2026-12-28 14:" + std::to_string(gen() % 60) +
           " order=" + std::to_string(gen() % 100000) + " customer=C" +
           std::to_string(gen() % 5000) + " status=SHIPPED region=NORTH\n";
  }
}

}  // namespace bench
