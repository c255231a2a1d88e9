/*
 * Turns stored records into LDIF text with libldap's ldif_put_wrap and measures that same text
 * against the reader's limits. Writing and measuring share one generator, which hands each
 * finished text to a callback, so what is measured is what would be written. A tree goes out
 * record by record in subtree order, each record closed by a blank line, and after the first
 * failure nothing more is written.
 */
#include "file_store/ldif_writer.h"

#include <lber.h>
#include <ldif.h>

#include <cstring>
#include <string>

#include "file_store/ldif_reader.h"
#include "file_store/node.h"
#include "file_store/record.h"

namespace {
constexpr ber_len_t kFoldColumn = 76;
}  // namespace

template <typename Emit>
bool LdifWriter::forEachLine(const FFRecord& record, Emit emit) {
  const auto line = [&emit](const char* name, const char* value, std::size_t length) {
    char* text = ldif_put_wrap(LDIF_PUT_VALUE, name, value, length, kFoldColumn);
    if (text == nullptr) return false;
    const bool taken = emit(text);
    ber_memfree(text);
    return taken;
  };
  const char* dn = record.dn();
  if (!line("dn", dn, std::strlen(dn))) return false;
  bool written = true;
  // The walk itself is not cut short: once written is false, the remaining values are passed over.
  record.forEachValue([&](std::string_view name, const FFValue& value) {
    // An empty value is not written.
    if (written && !value.bytes.empty())
      written = line(name.data(), value.bytes.data(), value.bytes.size());
  });
  return written;
}

bool LdifWriter::writeEntry(const FFRecord& record) {
  return forEachLine(record, [this](const char* text) { return std::fputs(text, out_) >= 0; }) &&
         std::fputs("\n", out_) >= 0;
}

bool LdifWriter::fitsReader(const FFRecord& record) {
  const ldapcore::LdifReadRules rules = LdifReader::rules();
  // Written, a value takes at most twice its bytes and its name's (Base64
  // and folding add less); most records are far below either bound.
  std::size_t most = 2 * std::strlen(record.dn()) + 8;
  record.forEachValue([&most](std::string_view name, const FFValue& value) {
    most += 2 * (name.size() + value.bytes.size()) + 8;
  });
  // Each line has at least two bytes, so half the byte estimate also bounds the lines. A 20-byte
  // DN and one 10-byte value with a 2-byte name give 48 + 32 = 80 bytes and 40 lines.
  if (most <= rules.maxRecordBytes && most / 2 <= rules.maxRecordLines) return true;
  std::size_t bytes = 0, lines = 0;
  return forEachLine(record, [&](const char* text) {
    for (const char* at = text; *at != '\0'; ++at) lines += *at == '\n';
    bytes += std::strlen(text);
    return bytes <= rules.maxRecordBytes && lines <= rules.maxRecordLines;
  });
}

bool LdifWriter::writeTree(FFNode* top) {
  bool written = true;
  top->forEachInSubtree([&](const FFNode* node) {
    if (written && node->hasEntry()) written = writeEntry(node->getRecord());
  });
  return written;
}
