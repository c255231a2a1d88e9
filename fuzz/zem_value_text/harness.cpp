// The data core's readers of value texts (booleans, numbers, binaries,
// dates, times, durations, time zones) on arbitrary text: a value that is
// read writes a text that reads back as the same value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "vobutil/rc.h"
#include "vobutil/uni_string.h"
#include "zemdata/string_value.h"

namespace {

// The text form of a value read back must give an equal value.
void roundTrip(const ZemDcObjectRef& value, ZemDcTypeId type) {
  // Not-a-number equals nothing, itself included.
  if (ZemDcComparable::equal(value, value, nullptr) != ZemDcComparable::EQ_EQUAL) return;
  VobNullRc rc;
  ZemDcRef<ZemDcString> text(rc, value);
  if (!text) abort();
  ZemDcObjectRef again = text.toObjectRef()->getObjectOfType(rc, type, 0, VobFastHeapRef());
  if (!again || ZemDcComparable::equal(value, again, nullptr) != ZemDcComparable::EQ_EQUAL) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  VobUniString text(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size));
  VobNullRc rc;
  ZemDcRef<ZemDcString> source = ZemDcString::fromString(rc, VobFastHeapRef(), text, 0);
  for (ZemDcTypeId type : {ZEMDC_BOOLEAN, ZEMDC_DURATION, ZEMDC_TIMEZONE, ZEMDC_NUMBER, ZEMDC_INT64,
                           ZEMDC_UINT8, ZEMDC_BIGINTEGER, ZEMDC_DECIMAL, ZEMDC_DOUBLE, ZEMDC_FLOAT,
                           ZEMDC_BINARY, ZEMDC_GBASE, ZEMDC_DATE, ZEMDC_TIME}) {
    VobNullRc parsed;
    ZemDcObjectRef value = source.toObjectRef()->getObjectOfType(parsed, type, 0, VobFastHeapRef());
    if (value) roundTrip(value, type);
  }
  VobNullRc cut;
  source->substr(cut, static_cast<uint32_t>(size / 3), static_cast<uint32_t>(size));
  source->slice(-static_cast<int32_t>(size % 7), static_cast<int32_t>(size / 2));
  return 0;
}
