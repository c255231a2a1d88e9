// Builds DNS answers in wire format for the tests of the TXT look-up.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tevbkld::testing_dns {

struct AnswerShape {
  uint16_t questions = 1;
  uint16_t answers = 1;
  bool compressOwner = true;  // owner name as a pointer to the question
};

inline void put16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value >> 8));
  out.push_back(static_cast<uint8_t>(value & 0xff));
}

inline void putName(std::vector<uint8_t>& out, std::string_view name) {
  size_t start = 0;
  while (start < name.size()) {
    size_t dot = name.find('.', start);
    if (dot == std::string_view::npos) dot = name.size();
    out.push_back(static_cast<uint8_t>(dot - start));
    out.insert(out.end(), name.begin() + start, name.begin() + dot);
    start = dot + 1;
  }
  out.push_back(0);
}

// A reply to the TXT query of name whose first record holds the strings.
inline std::vector<uint8_t> txtAnswer(std::string_view name,
                                      const std::vector<std::string>& strings,
                                      AnswerShape shape = {}) {
  std::vector<uint8_t> out;
  put16(out, 0x1234);  // id
  put16(out, 0x8180);  // response, recursion
  put16(out, shape.questions);
  put16(out, shape.answers);
  put16(out, 0);
  put16(out, 0);
  putName(out, name);
  put16(out, 16);  // TXT
  put16(out, 1);   // IN
  if (shape.answers == 0) return out;
  if (shape.compressOwner)
    put16(out, 0xc00c);
  else
    putName(out, name);
  put16(out, 16);
  put16(out, 1);
  put16(out, 0);
  put16(out, 300);  // TTL
  std::vector<uint8_t> data;
  for (const auto& s : strings) {
    data.push_back(static_cast<uint8_t>(s.size()));
    data.insert(data.end(), s.begin(), s.end());
  }
  put16(out, static_cast<uint16_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

}  // namespace tevbkld::testing_dns
