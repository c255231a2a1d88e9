// Whether the first bytes of a connection begin a request line. The
// listener answers the faults of a request line it can split (a method, a
// space, the rest) itself, but closes a line it cannot split unanswered; such
// a line is told apart here, before the listener reads it.
#pragma once

#include <cstddef>
#include <string_view>

namespace httpdoor {

// The most of a connection's first bytes looked at: a method is a short word.
inline constexpr size_t kFirstLineLook = 8192;

enum class FirstLine {
  Undecided,  // too few bytes yet
  Request,    // empty lines, then a method (a token) and a space
  Garbage,    // anything else: answered 400 and closed
};

// Judges the first bytes a client sent; `bytes` longer than kFirstLineLook
// are judged by their first kFirstLineLook.
FirstLine judgeFirstLine(std::string_view bytes);

}  // namespace httpdoor
