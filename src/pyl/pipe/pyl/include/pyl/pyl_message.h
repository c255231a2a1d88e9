// The message definition and subject list of the function API (declared in
// the public header), with the core's own helpers around them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pyl/pyl_records.h"
#include "pyl/pyl_types.h"

static_assert(offsetof(PYLMSG_2, TagBuffer) == offsetof(PYLMSG_1, TagBuffer));
static_assert(offsetof(PYLMSG, TagBuffer) == offsetof(PYLMSG_1, TagBuffer));
static_assert(offsetof(PYLMSG, FormatName) == offsetof(PYLMSG_2, FormatName));

// Bytes a subject list with its first subject takes.
inline constexpr uint32_t PYLPSLIST_ONE_SUBJECT_SIZE =
    offsetof(PYLPSLIST, Subjects) + sizeof(PYLSUBJECT);
