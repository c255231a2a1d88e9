// Copies of texts and list values in memory of a given kind.
#pragma once

#include <cstdint>

#include "tevcpp/dlist.h"
#include "tevcpp/memory.h"

char* copyText(const char* text, Mem mem);
// A new block holding the 32-bit number.
int32_t* newNumber(int32_t number);
// A copy of a value item's value, owned like the original.
void* copyItemValue(const DListItem& item, Mem mem);
// A list of copies of every value item of source.
DList* copyValueList(DList* source, Mem mem);
