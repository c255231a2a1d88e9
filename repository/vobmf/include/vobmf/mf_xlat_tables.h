// The stored texts of the definitions' enumerations. Each table is read
// from its first row (VobXlatEntry); texts compare byte for byte, case
// included.
#pragma once

#include <cstdint>

#include "vobmf_export.h"
#include "vobutil/xlat.h"

class VOBMF_EXPORT VobMfXlatTables {
 public:
  static const VobXlatEntry& yesNo();
  static const VobXlatEntry& nBlankWhenZero();
  static const VobXlatEntry& docFormatMargins();
  static const VobXlatEntry& soType();
  static const VobXlatEntry& pFormat();
  static const VobXlatEntry& pJustify();
  static const VobXlatEntry& pPrefixType();
  static const VobXlatEntry& pLenOptions();
  static const VobXlatEntry& bTextPresentation();
  static const VobXlatEntry& dtBinaryPresentation();
  static const VobXlatEntry& nBinaryPresentation();
  static const VobXlatEntry& nTextPresentation();
  static const VobXlatEntry& nSignPosition();
  static const VobXlatEntry& rawByteOrder();
  static const VobXlatEntry& grAlign();
  static const VobXlatEntry& grDelimiterPosition();
  static const VobXlatEntry& grOrder();
  static const VobXlatEntry& grType();
  static const VobXlatEntry& docType();
  static const VobXlatEntry& docValType();
  // Bit flags of value types; a type given by several texts is their OR.
  static const VobXlatEntry& valueType();
};
