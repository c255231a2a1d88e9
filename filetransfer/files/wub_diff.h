// Compares two files byte by byte (the wubdiff tool's entry).
#pragma once

#include <cstdint>

#include "wub_status.h"

// argv[1] and argv[2] name the files; *offset receives where they stop
// matching, *reserved 0. 0 when they match, 100 when they differ, 101 or
// 102 when the first or the second cannot be opened.
extern "C" WUB_Status WUB_DiffProcessing(int argc, char** argv, uint32_t* offset,
                                         uint32_t* reserved);
