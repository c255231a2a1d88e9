#include "file_store/ldif_writer.h"

#include <lber.h>
#include <ldif.h>

#include <cstring>
#include <string>

#include "file_store/node.h"
#include "file_store/record.h"

namespace {
constexpr ber_len_t kFoldColumn = 76;
}  // namespace

bool LdifWriter::writeLine(const char* name, const char* value, std::size_t length) {
  char* line = ldif_put_wrap(LDIF_PUT_VALUE, name, value, length, kFoldColumn);
  if (line == nullptr) return false;
  const bool written = std::fputs(line, out_) >= 0;
  ber_memfree(line);
  return written;
}

bool LdifWriter::writeEntry(const FFRecord& record) {
  const char* dn = record.dn();
  if (!writeLine("dn", dn, std::strlen(dn))) return false;
  bool written = true;
  record.forEachValue([&](std::string_view name, const FFValue& value) {
    // An empty value is not written.
    if (written && !value.bytes.empty())
      written = writeLine(name.data(), value.bytes.data(), value.bytes.size());
  });
  return written && std::fputs("\n", out_) >= 0;
}

bool LdifWriter::writeTree(FFNode* top) {
  bool written = true;
  top->forEachInSubtree([&](const FFNode* node) {
    if (written && node->hasEntry()) written = writeEntry(node->getRecord());
  });
  return written;
}
