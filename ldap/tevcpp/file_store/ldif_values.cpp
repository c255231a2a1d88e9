#include "file_store/ldif_values.h"

#include <lber.h>
#include <ldif.h>

#include <cstring>
#include <vector>

#include "values/tagged_memory.h"
#include "tevcpp/attribute.h"
#include "tevcpp/dlist.h"
#include "tevcpp/entry.h"

bool LdifValues::decodeBase64(std::string_view encoded, std::string& bytes) {
  // The parser needs an attribute type and edits the line in place.
  std::vector<char> line;
  const std::string_view prefix = "v::";
  line.insert(line.end(), prefix.begin(), prefix.end());
  line.insert(line.end(), encoded.begin(), encoded.end());
  line.push_back('\0');
  berval type{}, value{};
  int freeValue = 0;
  if (ldif_parse_line2(line.data(), &type, &value, &freeValue) != 0) return false;
  bytes.assign(value.bv_val != nullptr ? value.bv_val : "", value.bv_len);
  if (freeValue) ber_memfree(value.bv_val);
  return true;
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
