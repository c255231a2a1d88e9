// Where an operation came from in the map text, and the marked excerpts
// that error messages show.
#pragma once
#include <cstdint>

#include "scanner/text_position.h"
#include "vobutil/uni_string.h"

class ZemMpStDebugInfo {
 public:
  ZemMpStDebugInfo() = default;
  ZemMpStDebugInfo(int32_t start, int32_t end, int32_t action)
      : start_(start), end_(end), action_(action) {}

  int32_t getStart() const { return start_; }
  int32_t getEnd() const { return end_; }
  int32_t getAction() const { return action_; }
  void set(int32_t start, int32_t end, int32_t action) {
    start_ = start;
    end_ = end;
    action_ = action;
  }

  // At most 72 characters: the text around the span with the span between
  // " ->>> " and " <<<- ", "..." where text is left out; empty when unset.
  VobUniString getErrExpr(const char16_t* text) const;
  // The text around a line and column (from 1), marked there.
  static VobUniString getErrExpr(const char16_t* text, int32_t targetLine, int32_t targetCol);

 private:
  int32_t start_ = -1;  // first unit of the span
  int32_t end_ = -1;    // last unit of the span, inclusive
  int32_t action_ = -1;
};
