// Number definitions made in memory, and the value of a number record as
// text, for the tests of number fields.
#pragma once
#include "../../items/tests/record_fixture.h"
#include "vobmf/number_def.h"
#include "zemdata/number_values.h"
#include "zemfmt/raw_primitive.h"

namespace zemtest {

// Pass an own id where the trace or the test must tell this number from another one, as the length
// fields do with :fmt:L.
inline VobNumberDefImpl& binaryNumber(Defs& defs, VobNumberDefScope::BinaryPresentation kind,
                                      const char16_t* id = u":fmt:N") {
  auto& def = defs.make<VobNumberDefImpl>(id);
  def.setBinaryPresentation(VobTypeHolder<VobNumberDefScope::BinaryPresentation>(kind));
  return def;
}

// The width is not set but follows from the digits plus one half-byte for the sign: 4 and 5 digits
// both take 3 bytes.
inline VobNumberDefImpl& packed(Defs& defs, int32_t digits, int32_t point) {
  auto& def = binaryNumber(defs, VobNumberDefScope::PACKED_DECIMAL);
  def.setNumberOfDigits(digits);
  def.setPointLocation(point);
  return def;
}

// Sign positions as the tests use them: 0 is unsigned, 1 folds the sign into the first digit, 2
// into the last, 3 puts it in a byte of its own in front and 4 in one behind.
inline VobNumberDefImpl& zoned(Defs& defs, int32_t digits, int32_t point, int32_t sign) {
  auto& def = defs.make<VobNumberDefImpl>(u":fmt:Z");
  def.setTextPresentation(VobNumberDefScope::ZONED_DECIMAL);
  def.setSignPosition(sign);
  def.setNumberOfDigits(digits);
  def.setPointLocation(point);
  return def;
}

// A range of one number makes a fixed width, one of two numbers an open width between them.
inline VobNumberDefImpl& textNumber(Defs& defs, VobNumberDefScope::TextPresentation kind,
                                    VobRange width, const char16_t* id = u":fmt:T") {
  auto& def = defs.make<VobNumberDefImpl>(id);
  def.setTextPresentation(kind);
  def.setWidth(width);
  return def;
}

// The record value as decimal text, "<none>" without one.
inline std::string numberOf(const ZemDcRef<ZemDcRawField>& tree) {
  // A missing value is told apart from zero, which comes out as a number.
  if (!primitive(tree)->getValue()) return "<none>";
  VobRc rc;
  return primitive(tree)->getString(rc).toString();
}

// These two name no code page and differ in byte order only.
inline const ZemEncoding kBigEndian(nullptr, ZemEncoding::BYTEORDER_BE);
inline const ZemEncoding kLittleEndian(nullptr, ZemEncoding::BYTEORDER_LE);
inline const ZemEncoding kEbcdic("IBM-037");
inline const ZemEncoding kAscii("US-ASCII");

}  // namespace zemtest
