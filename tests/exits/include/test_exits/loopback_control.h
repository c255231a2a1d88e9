// How a test makes the transport of one loopback queue unavailable: the
// loopback library exports this function beside its entry point; puts and
// gets on the named queue ("queue@queue-manager") fail with 47 until a test
// names another queue or none (null or empty).
#pragma once

namespace test_exits {

inline constexpr char kLoopbackSetUnavailable[] = "pylLoopbackSetUnavailable";
using LoopbackSetUnavailable = void (*)(const char* queue);

}  // namespace test_exits
