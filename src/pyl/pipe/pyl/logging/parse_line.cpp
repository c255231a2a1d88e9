#include "core/core_trace.h"
#include "core/function_ids.h"
#include "logging/pyl_log.h"
#include "logging/setting_words.h"

PYL_TRACE_UNIT("PYLPIPE");

void pylParseLine(char* line, int* count, char* words[], const char* delimiters) {
  PYL_CORE_FUNCTION(pyl::fid::ParseLine, "line=%p delimiters=%s", static_cast<void*>(line),
                    delimiters ? delimiters : "");
  pyl::splitLine(line, count, words, delimiters);
}
