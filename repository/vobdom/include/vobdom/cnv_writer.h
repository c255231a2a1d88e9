// VobCnvWriter: collects UTF-16 text and hands it, converted to the target
// encoding, to a byte stream in blocks of about 4096 units. For UTF-16
// targets it can put a byte-order mark before the first bytes. It escapes
// nothing: characters the target cannot hold become '?' (the converter's
// own substitution character is a control character that XML does not
// allow), and getSubstitutions counts them.
#pragma once

#include <xercesc/util/XercesDefs.hpp>

#include <cstdint>
#include <memory>
#include <string>

#include "vobdom_export.h"
#include "vobutil/code_page.h"
#include "vobutil/output_stream.h"

// The encoding a caller's name stands for: "UTF-8" for null, empty and
// "NATIVE" (any case); otherwise the name, converted to UTF-16.
VOBDOM_EXPORT std::u16string vobResolveEncodingName(const char* encoding);

class VobHeldChars;

class VOBDOM_EXPORT VobCnvWriter {
 public:
  static constexpr uint32_t kCommitThreshold = 4096;

  // `stream` must outlive the writer. An encoding the converter does not
  // know raises (VOBRC_NLS_ERROR or VOBRC_DOM_API_ERROR) before anything is
  // written.
  VobCnvWriter(VobOutputStream& stream, const char* encoding, bool writeBom);
  // Commits what is left.
  ~VobCnvWriter();
  VobCnvWriter(const VobCnvWriter&) = delete;
  VobCnvWriter& operator=(const VobCnvWriter&) = delete;

  // A length of 0 writes up to the terminating 0 unit.
  void write(const XMLCh* text, int32_t length);
  void write(XMLCh unit) { write(&unit, 1); }
  void write(const std::u16string& text);
  // Converts and sends everything buffered; nothing (not even a mark) for
  // an empty buffer.
  void commit();

  const VobNls& getConverter() const { return m_converter; }
  // Characters replaced so far.
  uint32_t getSubstitutions() const { return m_substitutions; }

 private:
  void send(const XMLCh* text, size_t length);

  VobOutputStream& m_stream;
  VobNls m_converter;
  std::u16string m_buffer;
  bool m_isUtf16 = false;
  bool m_isPrefixed = true;
  bool m_writeBom;
  XMLCh m_prefix = 0;
  uint32_t m_substitutions = 0;
  std::unique_ptr<VobHeldChars> m_held;  // made at the first substitution
};
