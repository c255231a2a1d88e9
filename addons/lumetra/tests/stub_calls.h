// The stub add-on's answers and its call log, both set by the test through
// the environment: LUMSTUB_<NAME> holds a call's answer, LUMSTUB_CALLS the
// file each call appends one line to. Read at every call, so a test may
// change an answer between calls.
#pragma once

#include <cstdint>
#include <string>

#define LUMSTUB_EXPORT extern "C" __attribute__((visibility("default")))

namespace lumstub {

int32_t Answer(const char* name, int32_t fallback);
std::string Text(const char* name, const char* fallback);
void Note(const std::string& line);

}  // namespace lumstub
