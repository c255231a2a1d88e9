// Decodes the prolog chunk by chunk, keeping each character's byte offset,
// and walks it: XML declaration, comments, processing instructions, white
// space, the document type declaration with its internal subset, the root.
#include "xmlscan/prolog_offsets.h"

#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/TransService.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr XMLSize_t kChunk = 4096;

// The decoded text so far, with the byte offset of each character; decodes
// more on demand.
class DecodedText {
 public:
  DecodedText(const XMLByte* data, uint32_t length, xercesc::XMLTranscoder* transcoder)
      : data_(data), length_(length), transcoder_(transcoder) {}

  // Character i, decoding as far as needed; 0 past the end.
  char16_t at(size_t i) {
    while (i >= text_.size() && more()) {
    }
    return i < text_.size() ? text_[i] : 0;
  }
  // Byte offset where character i starts (the end for i past the text).
  uint32_t offset(size_t i) {
    at(i);
    return i < offsets_.size() ? offsets_[i] : read_;
  }
  bool startsWith(size_t i, std::u16string_view what) {
    for (size_t k = 0; k < what.size(); ++k)
      if (at(i + k) != what[k]) return false;
    return true;
  }
  // The index just after the next occurrence of `what` from i; 0 when none.
  size_t after(size_t i, std::u16string_view what) {
    for (; at(i) != 0 || i < text_.size(); ++i)
      if (startsWith(i, what)) return i + what.size();
    return 0;
  }

 private:
  bool more() {
    if (read_ >= length_) return false;
    XMLCh chars[kChunk];
    unsigned char sizes[kChunk];
    XMLSize_t eaten = 0;
    const XMLSize_t made =
        transcoder_->transcodeFrom(data_ + read_, length_ - read_, chars, kChunk, eaten, sizes);
    if (made == 0 || eaten == 0) {
      read_ = length_;
      return false;
    }
    for (XMLSize_t k = 0; k < made; ++k) {
      text_.push_back(chars[k]);
      offsets_.push_back(read_);
      read_ += sizes[k];
    }
    return true;
  }

  const XMLByte* data_;
  uint32_t length_;
  xercesc::XMLTranscoder* transcoder_;
  uint32_t read_ = 0;
  std::u16string text_;
  std::vector<uint32_t> offsets_;
};

bool isSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

bool isNameStart(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u':' ||
         c >= 0xC0;
}

// Just after the quoted literal that starts at i; 0 when it does not end.
size_t afterQuoted(DecodedText& text, size_t i) {
  const char16_t quote = text.at(i);
  return text.after(i + 1, std::u16string_view(&quote, 1));
}

// Just after the internal subset whose "[" is at i; 0 when it does not end.
size_t afterInternalSubset(DecodedText& text, size_t i) {
  ++i;
  for (;;) {
    const char16_t c = text.at(i);
    if (c == 0) return 0;
    if (text.startsWith(i, u"<!--")) {
      i = text.after(i + 4, u"-->");
    } else if (text.startsWith(i, u"<?")) {
      i = text.after(i + 2, u"?>");
    } else if (c == u'<') {
      // A markup declaration: quoted literals may hold ">".
      for (++i;;) {
        const char16_t d = text.at(i);
        if (d == 0) return 0;
        if (d == u'>') break;
        i = (d == u'"' || d == u'\'') ? afterQuoted(text, i) : i + 1;
        if (i == 0) return 0;
      }
      ++i;
    } else if (c == u']') {
      return i + 1;
    } else {
      ++i;
    }
    if (i == 0) return 0;
  }
}

// Just after the document type declaration that starts at i; 0 when it
// does not end.
size_t afterDocType(DecodedText& text, size_t i) {
  for (i += 9;;) {
    const char16_t c = text.at(i);
    if (c == 0) return 0;
    if (c == u'>') return i + 1;
    if (c == u'"' || c == u'\'') {
      i = afterQuoted(text, i);
    } else if (c == u'[') {
      i = afterInternalSubset(text, i);
    } else {
      ++i;
    }
    if (i == 0) return 0;
  }
}

}  // namespace

ZemPrologOffsets zemScanPrologOffsets(const XMLByte* data, uint32_t length, const XMLCh* encoding) {
  ZemPrologOffsets result;
  xercesc::XMLTransService::Codes code = xercesc::XMLTransService::Ok;
  std::unique_ptr<xercesc::XMLTranscoder> transcoder(
      xercesc::XMLPlatformUtils::fgTransService->makeNewTranscoderFor(encoding, code, kChunk));
  if (!transcoder || code != xercesc::XMLTransService::Ok) return result;
  DecodedText text(data, length, transcoder.get());
  size_t i = text.at(0) == 0xFEFF ? 1 : 0;
  result.xmlDeclEnd = text.offset(i);
  if (text.startsWith(i, u"<?xml") && isSpace(text.at(i + 5))) {
    i = text.after(i + 5, u"?>");
    if (i == 0) return result;
    result.xmlDeclEnd = text.offset(i);
  }
  for (;;) {
    const char16_t c = text.at(i);
    if (isSpace(c)) {
      ++i;
    } else if (text.startsWith(i, u"<!--")) {
      i = text.after(i + 4, u"-->");
    } else if (text.startsWith(i, u"<!DOCTYPE")) {
      if (result.hasDocType) return result;
      result.hasDocType = true;
      result.docTypeStart = text.offset(i);
      i = afterDocType(text, i);
      result.docTypeEnd = text.offset(i);
    } else if (text.startsWith(i, u"<?")) {
      i = text.after(i + 2, u"?>");
    } else if (c == u'<' && isNameStart(text.at(i + 1))) {
      result.complete = true;
      return result;
    } else {
      return result;
    }
    if (i == 0) return result;
  }
}
