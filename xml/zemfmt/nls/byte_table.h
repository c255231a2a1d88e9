// The tables of a single-byte code page: each byte's UTF-16 unit and each
// unit's byte, made once per code page from the converter's own answers.
// Text with a byte or unit outside them is left to the converter, which
// substitutes and reports as it always did.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "cwo/nls1.h"

class ZemNlsByteTable {
 public:
  // The tables of the code page id, made on first use and kept for the
  // process.
  static const ZemNlsByteTable* forCodePage(int32_t id, NLS1_Locale* locale);

  // False, with out partly written, when a byte has no unit here.
  bool toUnits(char16_t* out, const char* bytes, size_t count) const;
  // False, with out partly written, when a unit has no byte here.
  bool toBytes(char* out, const char16_t* units, size_t count) const;

 private:
  static constexpr char16_t kNone = 0xFFFF;
  using Page = std::array<int16_t, 256>;

  explicit ZemNlsByteTable(NLS1_Locale* locale);
  bool unitsByTable(char16_t* out, const char* bytes, size_t count) const;

  std::array<char16_t, 256> units_{};
  // Bytes 1 to 0x7F are their own units (an ASCII-based page): runs of
  // them widen without the table.
  bool asciiSame_ = false;
  // Bytes of the units, 256 units a page, pages made when a unit needs one;
  // -1: no byte.
  std::array<std::unique_ptr<Page>, 256> bytes_{};
};
