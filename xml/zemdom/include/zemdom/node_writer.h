// Writing a DOM node into a data buffer in a chosen encoding, and the
// mapping between encodings and the names the writer understands.
#pragma once

#include <xercesc/dom/DOMNode.hpp>

#include <cstdint>
#include <string>

#include "zem_export.h"
#include "zemutil/data_buffer.h"
#include "zemutil/encoding.h"

// Writer options passed on: XML declaration, margins, specified attributes only.
inline constexpr uint32_t ZEM_WRITE_ALLOWED = 0x01 | 0x02 | 0x40;

// Replaces the buffer's content by the node written in the encoding (null:
// the writer's default) and records in the buffer what was written.
ZEM_EXPORT void zemWriteNodeImpl(const xercesc::DOMNode* node, ZemDataBuffer& buffer,
                                 uint32_t options, const ZemEncoding* encoding);
// The writer's name of an encoding: UTF-16 with a byte order becomes
// "UTF-16LE" or "UTF-16BE"; null for null.
ZEM_EXPORT const char* zemGetCodePage(const ZemEncoding* encoding);
// The reverse, ignoring case.
ZEM_EXPORT void zemSetEncoding(ZemEncoding& encoding, const std::u16string& name);
