// Messaging return codes grouped by the connector event they stand for;
// the groups are searched in this order and the first that lists a code
// gives its event.
#include "yixerf/yixerf.h"

namespace {

// One run of codes of a group, in group order.
struct Span {
  uint32_t eventId;
  uint16_t first;
  uint16_t last;
};

constexpr Span kSpans[] = {
    {0x80000001, 13, 14},   {0x80000001, 43, 43},   {0x80000001, 57, 57},   {0x80000001, 69, 78},
    {0x80000001, 80, 90},   {0x80000001, 92, 92},   {0x80000001, 95, 100},  {0x80000001, 120, 121},
    {0x80000001, 123, 129}, {0x80000001, 131, 133}, {0x80000001, 140, 146}, {0x80000002, 60, 60},
    {0x80000003, 61, 61},   {0x80000004, 62, 64},   {0x80000005, 1, 11},    {0x80000005, 15, 18},
    {0x80000005, 23, 23},   {0x80000005, 29, 29},   {0x80000005, 34, 35},   {0x80000005, 44, 44},
    {0x80000005, 48, 48},   {0x80000005, 50, 50},   {0x80000005, 52, 52},   {0x80000005, 58, 59},
    {0x80000005, 67, 67},   {0x80000006, 25, 26},   {0x80000006, 49, 49},   {0x80000007, 20, 22},
    {0x80000007, 32, 33},   {0x80000007, 79, 79},   {0x80000008, 27, 28},   {0x80000008, 40, 40},
    {0x80000008, 42, 42},   {0x80000008, 46, 47},   {0x80000008, 51, 51},   {0x80000008, 66, 66},
    {0x80000009, 12, 12},   {0x80000009, 24, 24},   {0x80000009, 45, 45},   {0x80000009, 53, 53},
    {0x80000009, 65, 65},   {0x80000009, 68, 68},   {0x80000019, 41, 41},   {0x8000000A, 30, 31},
};

}  // namespace

uint32_t yixMapErrorCode(uint32_t returnCode) {
  for (const Span& span : kSpans)
    if (returnCode >= span.first && returnCode <= span.last) return span.eventId;
  return 0;
}
