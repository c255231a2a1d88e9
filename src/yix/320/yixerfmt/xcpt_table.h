// The framework's exception-description table and the look-up shared by
// the reporter's calls.
#pragma once

#include <array>
#include <cstddef>
#include <utility>

#include "yixerf/yixerf.h"

namespace yixerf {

extern const yixXcptTable kFrameworkTable;

// The record of id in records (up to the end record), or null.
const yixXcptDesc* findIn(const yixXcptDesc* records, uint32_t id);

// The record that gives the text of an event: the id's, else the end
// record of the table searched.
const yixXcptDesc* describingRecord(uint32_t id, const yixXcptDesc* customerTable);

}  // namespace yixerf
