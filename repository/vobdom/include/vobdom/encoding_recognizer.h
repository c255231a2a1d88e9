// Settling the character encoding of an XML input before it is parsed: the
// first bytes, the encoding the XML declaration names (ASCII or EBCDIC
// form) and the encoding the caller supplied.
#pragma once

#include <xercesc/framework/XMLRecognizer.hpp>
#include <xercesc/sax/InputSource.hpp>
#include <xercesc/util/BinInputStream.hpp>

#include <cstdint>

#include "vobdom_export.h"
#include "vobutil/code_page.h"
#include "vobutil/uni_string.h"

// Recognises the source's encoding, sets it on the source (except for
// UCS-4) and returns its name. `supplied` (process code page, may be null)
// counts only when the input is not UTF-16 or UCS-4, has no UTF-8
// byte-order mark and declares no encoding; a supplied name that no code
// page matches raises VOBRC_NLS_ERROR.
VOBDOM_EXPORT VobUniString vobRecognizeEncoding(xercesc::InputSource& source, const char* supplied);

class VOBDOM_EXPORT VobEncRecognizer {
 public:
  VobEncRecognizer(xercesc::InputSource& source, const char* supplied)
      : m_source(source), m_supplied(supplied) {}
  VobEncRecognizer(const VobEncRecognizer&) = delete;
  VobEncRecognizer& operator=(const VobEncRecognizer&) = delete;

  VobUniString recognize();

  // Byte forms of the declaration's parts, ASCII or EBCDIC (code page 037).
  static const unsigned char* getXmlPrefix(bool ebcdic);
  static const unsigned char* getVersion(bool ebcdic);
  static const unsigned char* getEncoding(bool ebcdic);
  static const unsigned char* getEqual(bool ebcdic);
  static const unsigned char* getDQuote(bool ebcdic);
  static const unsigned char* getSQuote(bool ebcdic);

  static bool isAsciiSpace(unsigned char byte) {
    return byte == 0x20 || byte == 0x09 || byte == 0x0A || byte == 0x0D;
  }
  static bool isEbcdicSpace(unsigned char byte) {
    return byte == 0x40 || byte == 0x05 || byte == 0x15 || byte == 0x25;
  }
  static bool vobIsEbcdic(unsigned char byte) { return byte == 0x4C || isEbcdicSpace(byte); }
  static bool vobIsXmlChar(unsigned char byte) { return byte == 0x3C || isAsciiSpace(byte); }

  // One read of at most `count` bytes; the number read.
  static uint32_t load(xercesc::BinInputStream& stream, unsigned char* buffer, uint32_t count);
  // Reads past spaces of the family; false at the end of the input, else
  // the first other byte in `next`.
  static bool skipSpaces(xercesc::BinInputStream& stream, unsigned char& next, bool ebcdic);

 private:
  struct Probe {
    xercesc::XMLRecognizer::Encodings kind;
    bool utf8Mark;
  };
  Probe getProbeEncoding() const;
  void getDeclEncoding(xercesc::XMLRecognizer::Encodings kind, VobAutoBuffer<char16_t>& out) const;
  VobUniString getFinalEncoding(xercesc::XMLRecognizer::Encodings kind,
                                const VobUniString& probeName) const;

  xercesc::InputSource& m_source;
  const char* m_supplied;
};
