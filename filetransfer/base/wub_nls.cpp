/*
 * Translates data between code pages through NLS1_TranslateString into one buffer that the object
 * keeps and enlarges on demand. The constructor enters the object in the global parameters, and
 * the destructor takes it out only while it is still the one entered. translateData passes equal
 * pages straight through; otherwise it sizes the buffer and calls the service at most twice, the
 * second time after enlarging the buffer for a result that did not fit.
 */
#include "wub_nls.h"

#include <algorithm>
#include <new>

#include "cwo/nls1.h"
#include "wub_global_parameters.h"
#include "wub_trace.h"

RAS1_DEFINE_UNIT("wub");

WUB_NLS::WUB_NLS() {
  RAS1_DEFINE_FUNCTION(trace);
  if (globalParms_ != nullptr) globalParms_->nls = this;
  defaultCodePage_ =
      NLS1_GetLocaleNumInfo(NLS1_PrivateFunction_GetProcessLocale(), NLS1_ITEM_CODEPAGE_ID);
  if (RAS1_Level(&trace) & WUB_TRACE_DETAIL) {
    RAS1_Printf(&trace, __LINE__, "Default codepage = %d", defaultCodePage_);
    if (defaultCodePage_ < 0) RAS1_Printf(&trace, __LINE__, "Unable to obtain current codepage");
  }
}

WUB_NLS::~WUB_NLS() {
  if (globalParms_ != nullptr && globalParms_->nls == this) globalParms_->nls = nullptr;
}

WUB_Status WUB_NLS::reallocateTranslateBuffer(uint32_t length) {
  // At least doubles the present size: with a 100-byte buffer, a length of 10 gives 200 bytes and
  // a length of 300 gives 600.
  size_t wanted = std::max<size_t>(2 * static_cast<size_t>(length), 2 * buffer_.size());
  try {
    // The old contents are not carried over. When the allocation throws, the swap has not happened
    // and the old buffer is still in place.
    std::vector<uint8_t>(wanted, 0).swap(buffer_);
  } catch (const std::bad_alloc&) {
    return setError(WUB_NoMemory, __FILE__, "reallocateTranslateBuffer", __LINE__, 0, 0, nullptr,
                    "Unable to Allocate Storage");
  }
  return WUB_Success;
}

WUB_Status WUB_NLS::translateData(int32_t sourceCodePage, const uint8_t* data, uint32_t length,
                                  int32_t targetCodePage, const uint8_t** out, uint32_t* consumed,
                                  uint32_t* outLength) {
  RAS1_DEFINE_FUNCTION(trace);
  if (sourceCodePage == targetCodePage) {
    *out = data;
    *consumed = *outLength = length;
    return WUB_TraceExit(&trace, __LINE__, WUB_Success);
  }
  *out = nullptr;
  *consumed = *outLength = 0;
  if (RAS1_Level(&trace) & WUB_TRACE_DETAIL) {
    RAS1_Printf(&trace, __LINE__, "Translating %d -> %d, length %d", sourceCodePage, targetCodePage,
                length);
  }
  // The longest input accepted is 536,870,911 bytes: four times that, the least the retry below
  // asks for, still fits the int32_t in which the service takes its sizes.
  if (length > INT32_MAX / 4) {
    return WUB_TraceExit(&trace, __LINE__,
                         setError(WUB_TranslationError, __FILE__, "translateData", __LINE__));
  }
  if (buffer_.size() < length || buffer_.empty()) {
    // An empty input is sized as one byte, so the service still gets a real buffer.
    WUB_Status status = reallocateTranslateBuffer(std::max<uint32_t>(length, 1));
    if (status != WUB_Success) return WUB_TraceExit(&trace, __LINE__, status);
  }
  // A single-byte page can grow into several bytes per character: a result
  // that does not fit is tried once more in a buffer that surely holds it.
  for (int attempt = 0; attempt < 2; ++attempt) {
    int32_t error = 0;
    int32_t produced = NLS1_TranslateString(targetCodePage, reinterpret_cast<char*>(buffer_.data()),
                                            static_cast<int32_t>(buffer_.size()), sourceCodePage,
                                            reinterpret_cast<const char*>(data),
                                            static_cast<int32_t>(length), nullptr, 0, &error);
    // No output counts as success only for empty input; 5 bytes in and 0 out is a failure.
    if (produced >= 0 && (produced > 0 || length == 0)) {
      *out = buffer_.data();
      *consumed = length;
      *outLength = static_cast<uint32_t>(produced);
      if (RAS1_Level(&trace) & WUB_TRACE_DETAIL) {
        RAS1_Printf(&trace, __LINE__, "Translation - %d, %d, %d", produced, length, error);
      }
      return WUB_TraceExit(&trace, __LINE__, WUB_Success);
    }
    if (error == NLS1_BUFFER_TOO_SMALL && attempt == 0) {
      // For 100 bytes in a buffer first made for them, the size goes from 200 to 400.
      WUB_Status status = reallocateTranslateBuffer(2 * length);
      if (status != WUB_Success) return WUB_TraceExit(&trace, __LINE__, status);
      continue;
    }
    if (RAS1_Level(&trace) & WUB_TRACE_ERROR) {
      RAS1_Printf(&trace, __LINE__, "NLS1 translation failed - %d", error);
    }
    // A result still too small on the second attempt matches neither named code and ends as
    // WUB_TranslationError.
    WUB_Status status = error == NLS1_INVALID_OPTION     ? WUB_InvalidTranslationOption
                        : error == NLS1_INVALID_CODEPAGE ? WUB_InvalidCodepage
                                                         : WUB_TranslationError;
    return WUB_TraceExit(&trace, __LINE__,
                         setError(status, __FILE__, "translateData", __LINE__, error, 0, nullptr,
                                  nullptr, "NLS1_TranslateString"));
  }
  return WUB_TraceExit(&trace, __LINE__, WUB_TranslationError);
}
