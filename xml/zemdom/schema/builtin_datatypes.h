// The built-in datatypes of XML Schema by bit, with their ancestors.
#pragma once

#include <xercesc/util/XercesDefs.hpp>

#include <cstdint>

struct ZemBuiltinDatatype {
  const XMLCh* name;
  int bit;
  int parentBit;  // 0: no built-in ancestor below anySimpleType
};

// The entry of a bit (1 to 42) or of a name; null when there is none.
const ZemBuiltinDatatype* zemBuiltinByBit(int bit);
const ZemBuiltinDatatype* zemBuiltinByName(const XMLCh* name);
// The code of an entry together with the codes of its ancestors.
uint64_t zemBuiltinSet(const ZemBuiltinDatatype& type);
