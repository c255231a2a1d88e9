// The XML form in which an in-flight record, its origin and the workflow
// that may come with it travel to the catching agent. The writer walks one
// field table and the reader walks the same one; the reader is bounded
// (text length, elements, depth, attributes, routes) and refuses any
// document type declaration, so no entity is ever declared.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "inflight/extra_inflight.h"

namespace hoz {

// Routes a document may carry; a workflow with more is not sent.
inline constexpr uint32_t kMaxXmlRoutes = 64;
// The longest document the reader takes.
inline constexpr size_t kMaxInflightXmlBytes = 1u << 20;

// Writes the record (1532 bytes), the extra's origin and, when workflow is
// not empty, the workflow (header and the routes wholly within its bytes)
// into text. 1 when the text was made; 0 with a note and text empty.
int Inflight2XML(std::span<const unsigned char> record, const ExtraInflight& extra,
                 std::span<const unsigned char> workflow, std::string& text);

// Reads a document into record (zero-filled first, 1532 bytes), the extra's
// Node, Element and EnvironmentType, and workflow (812 + 944 x NumRoutes
// bytes, or empty without one). 1 when read; 0 with a note, record zeros
// and workflow empty.
int XML2Inflight(const char* text, size_t length, std::span<unsigned char> record,
                 ExtraInflight& extra, std::vector<unsigned char>& workflow);

}  // namespace hoz
