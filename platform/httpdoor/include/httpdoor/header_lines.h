// Whether the header lines of a request are ones the listener reads
// soundly (the doors answer one request a connection, so each is judged).
// It takes a line that begins with white space (an obsolete folded line) as
// part of the field name before it, answers a Content-Length that is not a
// number with its header block sent twice, leaves a Transfer-Encoding
// other than chunked unanswered, and keeps a bare CR or a NUL inside the
// line it ends for a proxy: these are told apart here, before the listener
// reads them.
#pragma once

#include <string_view>

namespace httpdoor {

enum class HeaderLines {
  Undecided,        // no fault in the lines so far, and no end yet
  Sound,            // the header ended without a fault
  Folded,           // a line begins with a space or a tab: answered 400 and closed
  BadLength,        // a Content-Length that is not digits alone: answered 400 and closed
  OtherCoding,      // a Transfer-Encoding other than chunked alone: answered 501 and closed
  BadCharacter,     // a bare CR or a NUL inside a line: answered 400 and closed
  LongRequestLine,  // the request line has no end within kFirstLineLook: answered 414
  TooLong,          // the header has no end within kFirstLineLook: answered 431
};

// Judges the complete lines of the header that `bytes` begin (a request
// line, judgeFirstLine's Request) within their first kFirstLineLook; a
// longer header is not judged but refused.
HeaderLines judgeHeaderLines(std::string_view bytes);

}  // namespace httpdoor
