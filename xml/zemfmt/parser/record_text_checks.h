// What the direct roads of a record plan check of a field's text, and
// which occurrences of a counted record are held, shared by the roads
// through units and through bytes.
#pragma once
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "zemfmt/record_plan.h"

namespace zem_record_text {

inline bool isDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

template <typename View>
int number(View text, size_t from, size_t count) {
  int value = 0;
  for (size_t i = from; i < from + count; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

// "YYYY-MM-DD" of a day that exists, in a year of four digits: the date
// value prints as the same text (in units, or in ASCII bytes).
template <typename View>
bool isPlainDate(View text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (!isDigit(text[i])) return false;
  const int year = number(text, 0, 4);
  const int month = number(text, 5, 2);
  const int day = number(text, 8, 2);
  if (year < 1000 || month < 1 || month > 12 || day < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

// Whether every byte of `text` is XML text by `table`; where every byte from
// 0x20 to 0x7F is (`printable`), sixteen such bytes are checked at once, the
// last sixteen overlapping those before them.
inline bool allTextBytes(std::string_view text, const std::array<bool, 256>& table,
                         bool printable) {
  size_t at = 0;
#if defined(__SSE2__)
  if (printable && text.size() >= 16) {
    // Signed, bytes above 0x7F are below 0x20 too.
    const __m128i below = _mm_set1_epi8(0x20);
    const auto plain = [&](size_t from) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + from));
      return _mm_movemask_epi8(_mm_cmplt_epi8(chunk, below)) == 0;
    };
    while (at + 16 <= text.size() && plain(at)) at += 16;
    if (at + 16 > text.size() && plain(text.size() - 16)) return true;
  }
#else
  (void)printable;
#endif
  bool all = true;
  for (; at < text.size(); ++at) all &= table[static_cast<unsigned char>(text[at])];
  return all;
}

// A count's text as a number (an ASCII digit run, as the steps read it),
// or none.
template <typename View>
std::optional<int64_t> countOf(View text) {
  if (text.empty() || text.size() > 10) return std::nullopt;
  int64_t value = 0;
  for (auto unit : text) {
    if (unit < '0' || unit > '9') return std::nullopt;
    value = value * 10 + (unit - '0');
  }
  return value;
}

}  // namespace zem_record_text

class ZemRecordPlan::Presence {
 public:
  explicit Presence(const ZemRecordPlan& plan) : Presence(plan, own_) {}
  // The counts as read go to `values` (-1 for one whose field the record
  // leaves out).
  Presence(const ZemRecordPlan& plan, std::vector<int64_t>& values) : plan_(plan), values_(values) {
    values_.assign(plan.counts_.size(), -1);
  }
  Presence(const Presence&) = delete;
  Presence& operator=(const Presence&) = delete;

  // Whether the record holds the step's field: every counted occurrence
  // above it lies within its count.
  bool holds(const Step& step) const {
    for (uint32_t at = step.node; at != kNoStep; at = plan_.nodes_[at].parent) {
      const Node& node = plan_.nodes_[at];
      if (node.count != kNoStep && values_[node.count] <= node.occurrence) return false;
    }
    return true;
  }
  // Takes the text of a step that counts; false when it is no count its
  // items allow (the general road reports it).
  template <typename View>
  bool take(const Step& step, View text) {
    if (step.gives == kNoStep) return true;
    const std::optional<int64_t> value = zem_record_text::countOf(text);
    const Count& count = plan_.counts_[step.gives];
    if (!value || *value < count.least || *value > count.most) return false;
    values_[step.gives] = *value;
    return true;
  }

 private:
  const ZemRecordPlan& plan_;
  std::vector<int64_t> own_;
  std::vector<int64_t>& values_;
};
