// ZemRawNumber: the raw primitive of a number field. Text numbers go
// through the number converter (presentation and pattern); binary numbers
// are 1- to 8-byte integers or IEEE floats in the record's byte order;
// packed decimals (binary) and zoned decimals (text) go through the COBOL
// decimal descriptor.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "vobmf/number_def.h"
#include "vobutil/rc.h"
#include "vobutil/uni_string.h"
#include "zemfmt/raw_primitive_item.h"
#include "zemutil/cbl_decimal.h"

class ZemNumberConverter;

class ZEMMDR_EXPORT ZemRawNumber : public ZemRawPrimitive {
 public:
  using ZemRawPrimitive::ZemRawPrimitive;

  void validate(ZemActor& actor) override;

  // The field's text, padded and justified to the width's lower bound when
  // the definition has a pad. The text of the last value object is kept.
  VobUniString formatTextNumberToStr(ZemActor& actor, const ValueRef& value);

  // Packed and zoned decimals. Each reports false, touching nothing, when
  // the definition is neither.
  bool parsePackedZoned(ZemActor& actor);
  bool formatPackedZoned(ZemActor& actor);
  // The field bytes of the value in the encoding (ASCII or EBCDIC); a
  // descriptor or value that does not fit sets 20006 in rc.
  bool formatPackedZonedToStr(VobRc& rc, const ValueRef& value, std::string& bytes, bool ascii);

 protected:
  bool formatBinValue(ZemActor& actor) override;
  bool formatTextValue(ZemActor& actor) override;
  uint32_t getBinValueLength(ZemActor& actor, const ValueRef& value) override;
  uint32_t getTextValueLength(ZemActor& actor, const ValueRef& value) override;
  void parseTextValue(ZemActor& actor) override;
  void parseBinValue(ZemActor& actor) override;

 private:
  const VobNumberDef& numberDef() const;
  // A number definition's implementation is a number implementation.
  const VobNumberDefImpl& numberImpl() const {
    return static_cast<const VobNumberDefImpl&>(defImpl());
  }
  // The lower bound of the width.
  uint32_t minWidth() const;
  // After an open-width run of `bytes` from `start` failed to convert: the
  // longest shorter run within the width that is a number, parsed into
  // the container with the reader after it; false (reader back after the
  // whole run) when there is none.
  bool parseShorterRun(ZemActor& actor, const ZemNumberConverter& converter, uint32_t start,
                       uint32_t bytes);
  // 20202 from a length or text computation.
  [[noreturn]] void conversionFailed(const std::string& message, const char* function) const;

  VobUniString textCache_;
  // Held, so that a new value never takes the address of a freed one.
  ValueRef cachedValue_;
};

// The descriptor of a zoned (text) or packed (binary) number definition in
// the encoding, or none for every other definition.
ZEMMDR_EXPORT std::optional<ZemCblDecimal> zemCreateCblDecimal(const VobNumberDef& def,
                                                               bool ebcdic);
ZEMMDR_EXPORT std::optional<ZemCblDecimal> zemCreateCblDecimal(const VobNumberDefImpl& def,
                                                               bool ebcdic);

// The value of a packed or zoned field's bytes, as the container's value
// class, through the validated descriptor; null with the failure's text
// in `error` when the bytes do not read.
ZEMMDR_EXPORT ZemRawPrimitive::ValueRef zemDecimalFieldValue(const ZemCblDecimal& decimal,
                                                             const ZemDcRawPrimitive& container,
                                                             const char* bytes, uint32_t count,
                                                             std::string& error);
// A binary integer or IEEE float of the presentation read in the record's
// byte order, made on the heap; null for a packed decimal or an unknown
// presentation (nothing read).
ZEMMDR_EXPORT ZemRawPrimitive::ValueRef zemReadBinaryNumber(ZemReader& reader,
                                                            const VobFastHeapRef& heap,
                                                            int32_t presentation);
