// Checks and readers of the option records. Each check reads the
// signature, then the version, then only the members that version has, and
// raises 20402 (the encoding rules 20219) with the record's own text.
#pragma once

#include <cstdint>

#include "zemhf/zem_records.h"
#include "zemutil/encoding.h"

namespace zemhf {

// Null passes. Version 3 only: the flag bits must lie in allowedFlags
// (0x20 and 0x40 never together) and Property be 0 or allowedProperty.
void zemMhCheckOpt(const ZEMFLDOPT* opt, uint32_t allowedFlags, uint32_t allowedProperty);
void zemMhCheckOpt(const ZEMMSGOPT* opt);
void zemMhCheckOpt(const ZEMEXTOPT* opt);
void zemMhCheckOpt(const ZEMINITOPT* opt);

// The record's Options after its check; 0xFFFFFFFF for none (null or 0).
// Creating refuses PRESERVE_XML_SPACES, parsing the bit 0x20.
uint32_t getGOptVal(const ZEMMSGOPT* opt, bool forCreate);
// The record's Options after its check; 0 for null.
uint32_t getExOptVal(const ZEMEXTOPT* opt);
// Code page (when given) and, from version 2, byte order into encoding.
void extractEncoding(ZemEncoding& encoding, const ZEMENC& record);

// Readers of a checked ZEMFLDOPT (null: the defaults).
uint32_t fieldOptions(const ZEMFLDOPT* opt);
uint32_t fieldFormat(const ZEMFLDOPT* opt);    // version 2 on
uint32_t fieldProperty(const ZEMFLDOPT* opt);  // version 3
bool hasFlag(const ZEMFLDOPT* opt, uint32_t flag);

// The last-error functions' record check: raises nothing, traces why.
bool chkZemError(const ZEMERROR* error);

}  // namespace zemhf
