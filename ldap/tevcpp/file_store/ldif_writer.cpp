#include "file_store/ldif_writer.h"

#include <lber.h>
#include <ldif.h>

#include <cstring>
#include <string>

#include "file_store/node.h"
#include "tagged_memory.h"
#include "tevcpp/attribute.h"
#include "tevcpp/dlist.h"
#include "tevcpp/entry.h"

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

bool LdifWriter::writeEntry(DEntry* entry) {
  const char* dn = entry->getDN() ? entry->getDN() : "";
  if (!writeLine("dn", dn, std::strlen(dn))) return false;
  for (Attribute* attribute = entry->getFirstAttribute(); attribute != nullptr;
       attribute = entry->getNextAttribute()) {
    const char* name = attribute->getName();
    if (name == nullptr) continue;
    for (DListItem* item = attribute->getFirstValueItem(); item != nullptr;
         item = attribute->getNextValueItem()) {
      bool written = true;
      if (item->getType() == DLIST_BINARY && item->getPointer() != nullptr) {
        const auto* binary = static_cast<const Dbinary*>(item->getPointer());
        if (binary->data != nullptr && binary->length != 0)
          written = writeLine(name, binary->data, binary->length);
      } else if (char* text = item->stringValue()) {
        if (*text != '\0') written = writeLine(name, text, std::strlen(text));
        freeTagged(text);
      }
      if (!written) return false;
    }
  }
  return std::fputs("\n", out_) >= 0;
}

bool LdifWriter::writeTree(FFNode* top) {
  bool written = true;
  top->forEachInSubtree([&](const FFNode* node) {
    if (written && node->getEntry() != nullptr) written = writeEntry(node->getEntry());
  });
  return written;
}
