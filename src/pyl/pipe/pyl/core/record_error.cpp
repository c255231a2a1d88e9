#include "core/record_error.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/static_tls.h"
#include "core/thread_context.h"
#include "core/zero_fill.h"
#include "logging/pyl_log.h"
#include "pylxtra/pyl_error.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {

void clearRecordedErrors(PylThreadContext& context) {
  // In line, sixteen bytes a store: every exit call ends here.
  zeroRecord(context.errorStatus);
  if (!context.errorActionFlag) context.errorInfo.Status = 0;
}

uint32_t mainReturnCode() {
  const PylThreadContext* context = pylContextAccess();
  if (!context || !(context->errorStatus.Status & PYLERRSTAT_MAIN)) return 0;
  return context->errorStatus.Main.ReturnCode;
}

bool errorIsLogged(const PylThreadContext& context, uint32_t errorType) {
  return (errorType & context.logMask) != 0;
}

namespace {
PYL_STATIC_TLS thread_local PylExpectedError* innermostExpected = nullptr;

void logAndDump(PylThreadContext& context, const PYLSUBERROR* stored, uint32_t errorType) {
  if (stored && errorIsLogged(context, errorType)) pylLogEvent(&context, stored);
  pylFfdcCheckDump(&context);
}
}  // namespace

PylExpectedError::PylExpectedError(uint32_t returnCode)
    : returnCode_(returnCode), outer_(innermostExpected) {
  innermostExpected = this;
}

PylExpectedError::~PylExpectedError() { innermostExpected = outer_; }

bool PylExpectedError::hold(uint32_t returnCode, const PYLSUBERROR* stored, uint32_t errorType) {
  PylExpectedError* scope = innermostExpected;
  if (!scope || !stored || scope->returnCode_ != returnCode) return false;
  scope->held_ = stored;
  scope->heldType_ = errorType;
  return true;
}

void PylExpectedError::report() {
  const PYLSUBERROR* held = std::exchange(held_, nullptr);
  PylThreadContext* context = pylContextAccess();
  // Errors cleared between attempts took the held one with them.
  if (!held || !context || held->ReturnCode != returnCode_) return;
  logAndDump(*context, held, heldType_);
}

namespace {

constexpr uint32_t kFormatBufferSize = 400;

MeasuredText measured(const char* text) {
  return {text, text ? static_cast<uint32_t>(std::strlen(text)) : 0};
}

// The build stamp never changes: it is measured once.
MeasuredText buildStamp() {
  static const MeasuredText stamp = measured(pylGetBuildStamp());
  return stamp;
}

uint32_t bytesNeeded(const ErrorInfoTexts& texts) {
  uint32_t total = 0;
  for (const MeasuredText& text : {texts.module, texts.build, texts.function, texts.message})
    if (text.text) total += text.length + 1;
  return total;
}

// Points the record at one text at *cursor, copying it there unless the
// buffer already holds it.
void placeText(const MeasuredText& text, bool copy, char*& cursor, const char*& pointer,
               uint32_t& length) {
  if (!text.text) {
    pointer = nullptr;
    length = 0;
    return;
  }
  if (copy) std::memcpy(cursor, text.text, text.length + 1);
  pointer = cursor;
  length = text.length;
  cursor += text.length + 1;
}

void fillInfo(PYLSUBERRINFO_1& info, char* buffer, const ErrorInfoTexts& texts, bool copy) {
  char* cursor = buffer;
  placeText(texts.module, copy, cursor, info.LastModule, info.LastModuleLen);
  placeText(texts.build, copy, cursor, info.LastBuild, info.LastBuildLen);
  placeText(texts.function, copy, cursor, info.LastFunction, info.LastFunctionLen);
  placeText(texts.message, copy, cursor, info.Data, info.DataLen);
}

void fillWords(PYLSUBERRINFO_1& info, uint32_t compCode, uint32_t returnCode, uint32_t opType,
               uint32_t reason, int32_t position, uint32_t errorType, int32_t line) {
  info.Signature = PYLSUBERRINFO_SIGNATURE;
  info.Version = 1;
  info.LastCompCode = compCode;
  info.LastReturnCode = returnCode;
  info.LastOpType = opType;
  info.LastReason = reason;
  info.LastPosition = position;
  info.LastErrorType = errorType & ~PYLETYPE_FORCE_MAIN;
  info.LastLineNum = static_cast<uint32_t>(line);
}

void clearTexts(PYLSUBERRINFO_1& info) {
  info.LastModule = info.LastBuild = info.LastFunction = info.Data = nullptr;
  info.LastModuleLen = info.LastBuildLen = info.LastFunctionLen = info.DataLen = 0;
}

// Makes the buffer at least `needed` bytes; a buffer never shrinks. False
// (and size 0) when it cannot grow.
bool ensureTextBuffer(char*& buffer, uint32_t& size, uint32_t needed) {
  if (size >= needed) return true;
  std::free(buffer);
  buffer = static_cast<char*>(std::malloc(needed));
  size = buffer ? needed : 0;
  return buffer != nullptr;
}

}  // namespace

ErrorInfoTexts errorInfoTexts(const char* sourceFile, const char* function, const char* message) {
  return {measured(pylGetFileName(sourceFile)), buildStamp(), measured(function),
          measured(message)};
}

}  // namespace pyl

using namespace pyl;

namespace {

// Stores one record; `kept` is the measured-once texts given (null for
// texts of this call only): a buffer that holds them as last stored keeps
// its bytes. The name is the one the trace shows.
void pylStoreErrInfo(PylThreadContext* context, uint32_t compCode, uint32_t returnCode,
                     uint32_t opType, uint32_t reason, int32_t position, uint32_t errorType,
                     int32_t line, const ErrorInfoTexts& texts, const ErrorInfoTexts* kept) {
  PYL_CORE_STEP(fid::StoreErrInfo, "rc=%u position=%d type=%X", returnCode, position, errorType);
  if (context->recordingGuard || context->errorActionFlag) {
    PYL_TRACE_NOTE("Error not set - called recursively!");
    return;
  }
  context->recordingGuard = 1;
  PYLERRINFO_1& image = context->errorInfo;
  PYLSUBERRINFO_1* target;
  char** buffer;
  uint32_t* bufferSize;
  const ErrorInfoTexts** holds;
  uint32_t storedType = errorType;
  auto useMain = [&] {
    target = &image.Main;
    buffer = &context->mainText;
    bufferSize = &context->mainTextSize;
    holds = &context->mainTextHolds;
  };
  if ((errorType & PYLETYPE_PUSH) && (image.Status & PYLERRSTAT_MAIN)) {
    // The old main result moves to the sub record, its texts with it.
    image.Sub = image.Main;
    image.Status |= PYLERRSTAT_SUB;
    std::swap(context->mainText, context->subText);
    std::swap(context->mainTextSize, context->subTextSize);
    std::swap(context->mainTextHolds, context->subTextHolds);
    storedType &= ~PYLETYPE_PUSH;
    useMain();
  } else if (errorType & PYLETYPE_PUSH) {
    PYL_TRACE_NOTE("Push Setting PYLERRSTAT_MAIN");
    image.Status |= PYLERRSTAT_MAIN;
    useMain();
  } else if (!(image.Status & PYLERRSTAT_MAIN) || (errorType & PYLETYPE_FORCE_MAIN)) {
    PYL_TRACE_NOTE("Setting PYLERRSTAT_MAIN");
    image.Status |= PYLERRSTAT_MAIN;
    useMain();
  } else {
    PYL_TRACE_NOTE("Setting a Subresult");
    image.Status |= PYLERRSTAT_SUB;
    target = &image.Sub;
    buffer = &context->subText;
    bufferSize = &context->subTextSize;
    holds = &context->subTextHolds;
  }

  PYLSUBERRINFO_1& info = *target;
  fillWords(info, compCode, returnCode, opType, reason, position, storedType, line);
  if (kept && *holds == kept) {
    fillInfo(info, *buffer, texts, false);
  } else if (ensureTextBuffer(*buffer, *bufferSize, bytesNeeded(texts))) {
    fillInfo(info, *buffer, texts, true);
    *holds = kept;
  } else {
    clearTexts(info);  // never left pointing into a released buffer
    *holds = nullptr;
  }
  context->recordingGuard = 0;
}

}  // namespace

void pylStoreErrInfo(PylThreadContext* context, uint32_t compCode, uint32_t returnCode,
                     uint32_t opType, uint32_t reason, int32_t position, uint32_t errorType,
                     int32_t line, const char* function, const char* /*revision*/,
                     const char* sourceFile, const char* message) {
  pylStoreErrInfo(context, compCode, returnCode, opType, reason, position, errorType, line,
                  errorInfoTexts(sourceFile, function, message), nullptr);
}

void pylStoreErrInfo(PylThreadContext* context, uint32_t compCode, uint32_t returnCode,
                     uint32_t opType, uint32_t reason, int32_t position, uint32_t errorType,
                     int32_t line, const ErrorInfoTexts& texts) {
  // The success every call stores: no main record yet, and its buffer
  // still holds these texts from the last call's. Only the words change,
  // and the general store's choice and trace are not needed.
  PYLERRINFO_1& image = context->errorInfo;
  if (!context->recordingGuard && !context->errorActionFlag && context->mainTextHolds == &texts &&
      !(image.Status & PYLERRSTAT_MAIN) && !(errorType & (PYLETYPE_PUSH | PYLETYPE_FORCE_MAIN))) {
    image.Status |= PYLERRSTAT_MAIN;
    fillWords(image.Main, compCode, returnCode, opType, reason, position, errorType, line);
    fillInfo(image.Main, context->mainText, texts, false);
    return;
  }
  pylStoreErrInfo(context, compCode, returnCode, opType, reason, position, errorType, line, texts,
                  &texts);
}

void pylRecordError(uint32_t returnCode, uint32_t opType, uint32_t reason, int32_t position,
                    uint32_t errorType, int32_t line, const char* function, const char* revision,
                    const char* sourceFile, const char* message) {
  PYL_CORE_FUNCTION(fid::RecordError, "rc=%u op=%u reason=%u position=%d type=%X", returnCode,
                    opType, reason, position, errorType);
  PylThreadContext* context = pylContextAccess();
  if (!context) {
    PYL_TRACE_NOTE("Unable to Log Error");
    return;
  }
  PYLSUBERROR* stored = nullptr;
  pylStoreError(&context->errorStatus, &stored, returnCode, opType, reason, position, errorType,
                line, function, revision, sourceFile, message);
  pylStoreErrInfo(context, PYLCC_ERROR, returnCode, opType, reason, position, errorType, line,
                  function, revision, sourceFile, message);
  if (pylTrace.on() && stored) {
    char text[kFormatBufferSize];
    uint32_t size = sizeof text;
    pylDoFormatError(stored, PYLFMT_DATA, text, &size);
    PYL_TRACE_ERROR("%s\n", text);
  }
  if (PylExpectedError::hold(returnCode, stored, errorType)) return;
  logAndDump(*context, stored, errorType);
}
