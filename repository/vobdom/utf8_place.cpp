/*
 * Finds the line and column of the first malformed UTF-8 sequence in a buffer and puts them in
 * place of the position the parser reported. This happens only for the decoder's own codes in the
 * exception domain; a buffer that is empty or wholly valid leaves the reported position alone.
 */
#include "vobdom/utf8_place.h"

#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "oslayer/utf8_sequence.h"
#include "xerces_error_codes.h"

std::optional<VobTextPlace> vobFirstBadUtf8(std::string_view bytes) {
  VobTextPlace place;
  size_t at = bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  while (at < bytes.size()) {
    const size_t length =
        static_cast<unsigned char>(bytes[at]) < 0x80 ? 1 : osl::utf8SequenceLength(bytes, at);
    if (length == 0) return place;
    const char c = bytes[at];
    // A CR LF pair ends one line: the CR is passed over and the LF counts. A CR followed by
    // anything else, or by the end, counts itself.
    if (c == '\n' || (c == '\r' && (at + 1 == bytes.size() || bytes[at + 1] != '\n'))) {
      ++place.line;
      place.column = 1;
    } else if (c != '\r') {
      place.column += length == 4 ? 2 : 1;  // a surrogate pair past U+FFFF
    }
    at += length;
  }
  return std::nullopt;
}

void vobPlaceDecodeError(unsigned code, const XMLCh* domain, std::string_view bytes,
                         XMLFileLoc& line, XMLFileLoc& column) {
  if (!vobIsUtf8DecodeCode(code) ||
      !xercesc::XMLString::equals(domain, xercesc::XMLUni::fgExceptDomain))
    return;
  if (const std::optional<VobTextPlace> place = vobFirstBadUtf8(bytes)) {
    line = place->line;
    column = place->column;
  }
}
