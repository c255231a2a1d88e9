// The user log (a text file every process of the node appends to) and the
// event log (syslog here), with the record applications and error actions
// hand to both.
#pragma once

#include <cstdint>

#include "core/sys_config.h"  // pylGetLogLevel, pylLogInitialize
#include "core/sys_log.h"     // pylSysLogEntry, pylEventLog
#include "pyl/pyl_records.h"
#include "pyl/pyl_types.h"
#include "pylxtra/pyl_error.h"

namespace pyl {
struct PylThreadContext;
}

// PYLLOGDATA, its severities and format bits are declared in the public header.

// Word tables of pylParseLine hold this many words and a closing null.
inline constexpr int PYL_PARSE_MAX_WORDS = 10;
// Settings split into words are copied up to this many characters first.
inline constexpr int PYL_PARSE_MAX_TEXT = 256;

// Splits line in place at any of the delimiters into at most
// PYL_PARSE_MAX_WORDS words (further words are ignored), leading blanks of
// each word skipped; words[*count] is null. words must hold
// PYL_PARSE_MAX_WORDS + 1 entries.
void pylParseLine(char* line, int* count, char* words[], const char* delimiters);

// Checks a log record; 1, or 0 with PYLRC_INVALID_PARAMETER (or the buffer
// check's error) recorded.
int32_t pylLogValidate(const PYLLOGDATA* log);

// Formats the record and writes it to the user log (toFile 1) or the event
// log (toFile 0); 1 or 0 with the error recorded.
int32_t pylDoWriteLog(pyl::PylThreadContext* context, const PYLLOGDATA* log, int toFile);

// Allocates (malloc; the caller frees) the hex dump of length bytes: 79
// characters a line of 16 bytes. 1, or 0 with the error recorded.
int32_t FormatBinaryDump(char** dump, const void* data, uint32_t length, int* dumpLength);

// Appends length bytes to the context's user log file, opened exclusively
// with the context's retry count and delay; 1 or 0 with the error recorded
// (a repeated open failure is recorded once).
int32_t pylWriteLogToDisk(pyl::PylThreadContext* context, const char* text, int length);

// Writes a recorded error to the event log, its error type as severity;
// the result of pylEventLog.
int32_t pylLogEvent(pyl::PylThreadContext* context, const PYLSUBERROR* error);
