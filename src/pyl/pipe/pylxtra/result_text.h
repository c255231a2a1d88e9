// The one-line text of an error result, shared by both formatters.
#pragma once

#include <cstdint>

#include "text_buffer.h"

namespace pyl {

// The formatters work in a fixed area of this size.
inline constexpr size_t kResultTextArea = 400;
using ResultText = TextBuffer<kResultTextArea>;

struct ResultFields {
  uint32_t compCode;
  uint32_t returnCode;
  uint32_t opType;
  uint32_t reason;
  int32_t position;
  uint32_t errorType;
};

// Appends "Error(<rc>) OpType(..) Reason(..) Pos(..) ErrorType(..)" or the
// shorter warning and OK forms.
void appendResultText(ResultText& text, const ResultFields& fields);

}  // namespace pyl
