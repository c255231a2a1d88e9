// ZemEncodingRawHelper: the code page and byte order of one parse, format
// or validate call. An explicit encoding of the caller wins over the
// definition's own code page and byte order; without either the raw
// context keeps what it has. The destructor puts the previous converter
// and byte order back.
#pragma once
#include <memory>

#include "vobmf/data_def.h"
#include "vobmf/raw_def.h"
#include "zemfmt/nls.h"
#include "zemmdr_export.h"
#include "zemutil/encoding.h"

class ZemActor;

// The code page, byte order and syntax properties of a group or primitive
// definition; null for any other, a variant included, which is a record
// definition without properties of its own.
ZEMMDR_EXPORT const VobRawDefImpl* zemRawProperties(const VobDataDef& def);

class ZEMMDR_EXPORT ZemEncodingRawHelper {
 public:
  ZemEncodingRawHelper(ZemActor& actor, const VobDataDef& def, const ZemEncoding* encoding);
  ZemEncodingRawHelper(const ZemEncodingRawHelper&) = delete;
  ZemEncodingRawHelper& operator=(const ZemEncodingRawHelper&) = delete;
  ~ZemEncodingRawHelper();

 private:
  void install(std::unique_ptr<ZemNls> nls);

  ZemActor& actor_;
  std::unique_ptr<ZemNls> savedNls_;
  VobByteOrder::Type savedByteOrder_;
};
