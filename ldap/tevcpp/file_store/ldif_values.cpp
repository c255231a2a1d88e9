#include "file_store/ldif_values.h"

#include <cstring>

#include "ldapcore/ldif_line.h"
#include "tevcpp/attribute.h"
#include "tevcpp/dlist.h"
#include "tevcpp/entry.h"
#include "values/tagged_memory.h"

bool LdifValues::decodeBase64(std::string_view encoded, std::string& bytes) {
  return ldapcore::decodeLdifBase64(encoded, bytes);
}

namespace {

bool isBase64Form(const DListItem& item) {
  const char* text = static_cast<const char*>(item.getPointer());
  return item.getType() == DLIST_STRING && text != nullptr && std::strncmp(text, "::", 2) == 0;
}

void decodeItem(DListItem* item) {
  std::string bytes;
  if (!LdifValues::decodeBase64(static_cast<const char*>(item->getPointer()) + 2, bytes)) return;
  if (bytes.find('\0') == std::string::npos)
    item->setValue(strdupTagged(bytes.c_str(), bytes.size()));
  else
    item->setItem(makeBinary(bytes.data(), bytes.size()), DLIST_BINARY);
}

}  // namespace

void LdifValues::decodeBase64Values(DEntry* entry) {
  for (Attribute* attribute = entry->getFirstAttribute(); attribute != nullptr;
       attribute = entry->getNextAttribute()) {
    for (DListItem* item = attribute->getFirstValueItem(); item != nullptr;
         item = attribute->getNextValueItem())
      if (isBase64Form(*item)) decodeItem(item);
  }
}
