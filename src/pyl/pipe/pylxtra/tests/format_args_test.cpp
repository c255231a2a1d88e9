/*
 * Checks the size estimate for printf-style formatting and the allocating formatter pylFormatArgs.
 * Small wrappers turn variable arguments into a va_list and release the returned text. The
 * estimate is only a starting size, so the tests also cover text that outgrows it.
 */
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdarg>
#include <string>

#include "format_size.h"
#include "pylxtra/pyl_trace.h"

namespace {

size_t estimate(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const size_t size = pyl::estimateFormatSize(format, args);
  va_end(args);
  return size;
}

// Takes ownership of the text: it is copied, then released with pylFreeFormatMem. A null is
// reported and read as empty.
std::string formatted(char* text) {
  EXPECT_NE(text, nullptr);
  std::string copy = text ? text : "";
  pylFreeFormatMem(text);
  return copy;
}

// Text adds its length to the base of 400, each %c adds 4, and a null text adds nothing.
TEST(EstimateFormatSize, StartsAt400AndAddsTextLengths) {
  const std::string thousand(1000, 'x');
  EXPECT_EQ(estimate("%s", static_cast<const char*>(nullptr)), 400u);
  EXPECT_EQ(estimate("%s", thousand.c_str()), 1400u);
  EXPECT_EQ(estimate("no conversions"), 400u);
  EXPECT_EQ(estimate("%c%c", 'a', 'b'), 408u);
  EXPECT_EQ(estimate("%.*s", 3, "abcdef"), 407u);
  EXPECT_EQ(estimate("%*d", 5, 7), 400u);
  EXPECT_EQ(estimate("100%%"), 400u);
}

TEST(EstimateFormatSize, WalksSixtyFourBitArgumentsAtTheirWidth) {
  // A 32-bit walk would take the wrong word for the text that follows.
  const std::string text(50, 't');
  EXPECT_EQ(estimate("%lld %p %zu %f %Lf %s", 1LL << 40, static_cast<void*>(nullptr), size_t{7},
                     1.5, 2.5L, text.c_str()),
            450u);
  EXPECT_EQ(estimate("%" PRIu64 " %ld %s", uint64_t{1} << 60, -1L, text.c_str()), 450u);
}

// The array has no terminator, so the precision must stop the length count after four characters.
TEST(EstimateFormatSize, PrecisionBoundsTheTextRead) {
  const char unterminated[4] = {'a', 'b', 'c', 'd'};
  EXPECT_EQ(estimate("%.4s", unterminated), 404u);
}

TEST(PylFormatArgs, FormatsSixtyFourBitArguments) {
  void* pointer = reinterpret_cast<void*>(uintptr_t{0x123456789a});
  EXPECT_EQ(formatted(pylFormatArgs("%lld|%p|%s|%llx", -(1LL << 40), pointer, "x",
                                    0xfedcba9876543210ULL)),
            "-1099511627776|0x123456789a|x|fedcba9876543210");
}

TEST(PylFormatArgs, TextLongerThanTheEstimateIsWhole) {
  // Widths add nothing to the estimate; the C library's own sizing covers them.
  const std::string text = formatted(pylFormatArgs("%900d|%s", 1, "end"));
  // 900 for the padded number, 1 for the bar and 3 for "end", far above an estimate of 403.
  EXPECT_EQ(text.size(), 904u);
  EXPECT_EQ(text.substr(text.size() - 4), "|end");
}

TEST(PylFormatArgs, NullTextAndNullFormat) {
  // volatile: the compiler must not see the null at the call.
  const char* volatile none = nullptr;
  EXPECT_EQ(formatted(pylFormatArgs("%s", none)), "(null)");
  EXPECT_EQ(pylFormatArgs(nullptr), nullptr);
  pylFreeFormatMem(nullptr);
}

}  // namespace
