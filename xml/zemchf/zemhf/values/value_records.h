// Conversions between the date, qualified-name and duration records and
// the object API's value classes, for the single-value and the array
// functions. Records are checked by the caller (zemMhCheckValue).
#pragma once

#include "zemhf/zem_hf_handles.h"
#include "zemphf/zem_date.h"
#include "zemphf/zem_duration.h"
#include "zemphf/zem_qname.h"

namespace zemhf {

// Reading: the record from the value. Fractions are microseconds when the
// option record has ZEMFLDOPT_MICROSECONDS, else milliseconds; a
// version-1 date keeps its zone members as the caller set them.
void zemMhClass2Struct(const ZemDateEx& value, ZEMDATE& record, const ZEMFLDOPT* opt);
// The texts are copies kept by the handle.
void zemMhClass2Struct(const ZemQName& value, ZEMQNAME& record, ZemCFieldContainer& keeper);
void zemMhClass2Struct(const ZemDuration& value, ZEMDURATION& record, const ZEMFLDOPT* opt);

// Writing: the value from the record; raises 20210 for a bad status, 20218
// for bad name texts. Only version 2 dates carry a fraction and a zone.
void zemMhStruct2Class(const ZEMDATE& record, ZemDateEx& value, const ZEMFLDOPT* opt);
void zemMhStruct2Class(const ZEMQNAME& record, ZemQName& value);
void zemMhStruct2Class(const ZEMDURATION& record, ZemDuration& value, const ZEMFLDOPT* opt);

// A native copy of the text kept by the handle; its address (never null)
// and byte length.
const char* keepNative(ZemCFieldContainer& keeper, const ZemStr& text, uint32_t& length);
// The same for the UTF-16 form (length in 16-bit units).
const ZEMUCHAR* keepUtf16(ZemCFieldContainer& keeper, const ZemStr& text, uint32_t& length);

}  // namespace zemhf
