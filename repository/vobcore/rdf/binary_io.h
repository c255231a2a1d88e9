// Primitives of the RDF binary form.
#pragma once

#include <cstdint>
#include <string>

#include "vobutil/data_stream.h"

void rdfWriteUInt32(VobDataOutput& out, uint32_t value);
void rdfWriteString(VobDataOutput& out, const std::u16string& text);
// Raise VOBRC_INVALID_VALUE when the input ends early.
uint32_t rdfReadUInt32(VobDataInput& in);
std::u16string rdfReadString(VobDataInput& in);
uint8_t rdfReadByte(VobDataInput& in);
[[noreturn]] void rdfRaiseBadInput(const char* what);
