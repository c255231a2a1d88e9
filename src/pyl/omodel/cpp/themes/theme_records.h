// The records of the messaging layer behind the theme classes: the result
// of a theme query and a workflow record read, and the workflow, trailer
// and confirm records of a theme build written. A reader checks every
// count, length and offset against the bytes it was given and gives null
// for a record that does not fit them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "themes/impl_themes.h"

// A workflow record of version 5 (804-byte service, 944-byte routes) or of
// an older one (404 and 548 bytes, no source fields).
VelaImplWorkflow* readWorkflowRecord(const uint8_t* data, size_t length);
// A theme query result; the workflow from the client's item (8) or the
// element's (4). Items the result lacks keep their defaults.
VelaImplThemeInfo* readThemeQuery(const uint8_t* data, size_t length, bool client);

// Version 5, at least the size of one whole record.
std::vector<uint8_t> workflowRecord(const VelaImplWorkflow& workflow);
// Version word, count, then per trailer version, type, method, mark,
// length and the data padded to 4 bytes.
std::vector<uint8_t> trailerRecord(const VelaImplTrailerList& trailers);
std::vector<uint8_t> confirmRecord(uint32_t flags);
