/*
 * Copies list values by item type into tagged blocks. copyValueList walks a source list and has
 * copyItemValue duplicate each value, so the new list does not share its values with the old one.
 */
#include "values/value_copy.h"

#include <cstring>

#include "values/tagged_memory.h"
#include "values/tevcpp_objects.h"

char* copyText(const char* text, Mem mem) {
  return mem == MEM_SHARED ? strdupShared(text) : strdupTagged(text);
}

int32_t* newNumber(int32_t number) {
  auto* block = static_cast<int32_t*>(allocTagged(sizeof number));
  *block = number;
  return block;
}

// Null stands both for an item without a value and for a type that is not copied here.
void* copyItemValue(const DListItem& item, Mem mem) {
  const void* value = item.getPointer();
  if (value == nullptr) return nullptr;
  switch (item.getType()) {
    case DLIST_BOOL: {
      auto* flag = static_cast<unsigned char*>(allocByMem(1, mem));
      *flag = *static_cast<const unsigned char*>(value);
      return flag;
    }
    case DLIST_INT:
    case DLIST_LONG: {
      auto* number = static_cast<int32_t*>(allocByMem(sizeof(int32_t), mem));
      std::memcpy(number, value, sizeof(int32_t));
      return number;
    }
    case DLIST_BINARY: {
      const auto* binary = static_cast<const Dbinary*>(value);
      // makeBinary uses "SHAR" blocks whatever mem says. Null data is copied as length 0, so its
      // stated length is not read.
      return makeBinary(binary->data, binary->data == nullptr ? 0 : binary->length);
    }
    case DLIST_STRING:
      return copyText(static_cast<const char*>(value), mem);
    default:
      return nullptr;
  }
}

DList* copyValueList(DList* source, Mem mem) {
  if (source == nullptr) return nullptr;
  auto* copy = TevcppObjects::makeTagged<DList>(mem);
  // The walk uses the cursor of source, so the caller's position in that list is lost.
  for (DListItem* item = source->getFirstItem(); item != nullptr; item = source->getNextItem())
    copy->append(copyItemValue(*item, mem), item->getType());
  return copy;
}
