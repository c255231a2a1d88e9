/*
 * Turns framework codes and the messaging core's last error into reports, and decides whether a
 * failed call is to be tried again. Each report goes through reportFrame, which holds reportMutex_
 * while the report call fills a buffer and then echoes the text to standard output. The last core
 * error's text has a mutex of its own, so reading it does not wait for a report. Status texts and
 * retry waits come after the frame has returned: a worker that sleeps out its pause does not hold
 * up other threads' reports. vela() joins these steps: fetch, map, record, report, then wait or
 * abort.
 */
#include "yixfw320/yix_except.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "common/default_message.h"
#include "common/fwk_trace.h"
#include "yixshr/yix_config_elements.h"
#include "yixshr/yix_whole_sleep.h"

RAS1_DEFINE_UNIT("YIXFWK");

namespace {

using yixfwk::defaultMessage;

constexpr uint32_t kTextBufferSize = 1024;
constexpr uint32_t kErrorTextSize = 512;
constexpr uint32_t kJettisonNumber = 0x4000001a;
constexpr uint32_t kEndedRc = 0x80000007;

// Until the connector is named, reports name none (and report nothing).
const char* orNull(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

// One result of the error record: the record itself would be read as a
// status result, its signature and version as completion and return codes.
std::string formatResult(const PYLSUBERRINFO_1& result, uint32_t format = VELA_ERROR_ERROR_FULL,
                         uint32_t limit = kErrorTextSize) {
  // The buffer starts as zeros and its last byte is cleared again after the call, so the text ends
  // inside it whatever length comes back. The limit counts the terminator: 16 gives 15 characters.
  char text[kErrorTextSize] = {};
  uint32_t length = std::min(limit, kErrorTextSize);
  pylFormatError(&result, format, text, &length);
  text[sizeof text - 1] = '\0';
  return text;
}

// The formatted text up to its first "Module".
std::string upToModule(std::string formatted) {
  size_t module = formatted.find("Module");
  if (module != std::string::npos) formatted.resize(module);
  return formatted;
}

bool readMessagingError(PYLERRINFO_1* info) { return pylGetError(info) != 0; }

// Needs an element and a name, the name being what attempts are counted by; without them the
// caller goes on at once. A pause of zero skips the wait call altogether.
void prepareRetry(yixExceptionCounter* component, yixUserIFData* element, const char* name,
                  uint32_t nameLength) {
  if (!element || !name || nameLength == 0) return;
  // A caller that names no component waits as the options ask, asleep.
  yixOptionsRetry asleep([](std::chrono::milliseconds pause) {
    yixSleepWhole(pause);
    return true;
  });
  yixExceptionCounter& waiter = component ? *component : asleep;
  const std::chrono::milliseconds pause = waiter.retryPause(element, name, nameLength);
  if (pause.count() > 0) waiter.waitBeforeRetry(pause);
}

// An empty text, as when no connector is named, leaves the element's earlier status in place.
void setStatus(yixUserIFData* element, const std::string& text) {
  if (element && !text.empty()) element->SetStatusText(text.c_str());
}

}  // namespace

// Counts the failures in a row that carry the same text. One text is remembered: VelaGet, VelaGet,
// VelaPut, VelaGet count 1, 2, 1, 1. A null text counts as an empty one.
int yixExceptionCounter::getExceptionCount(const char* text, uint32_t length) {
  std::string current(text ? text : "", text ? length : 0);
  std::lock_guard<std::mutex> lock(mutex_);
  // The test of count_ keeps a first call with an empty text from matching a last_ that no call
  // has set yet.
  if (count_ > 0 && current == last_) return ++count_;
  last_ = std::move(current);
  count_ = 1;
  return count_;
}

// Asking for the pause counts the failure, so it must be asked once per failure or the element's
// rates advance too early.
std::chrono::milliseconds yixExceptionCounter::retryPause(yixUserIFData* element, const char* text,
                                                          uint32_t length) {
  return yixRetryDelay(element, getExceptionCount(text, length));
}

bool yixExceptionCounter::waitBeforeRetry(std::chrono::milliseconds pause) {
  yixSleepWhole(pause);
  return true;
}

yixOptionsRetry::yixOptionsRetry(Wait wait) : wait_(std::move(wait)) {}

// Asks for the rate of attempt 1 each time, so repeated failures never move on to a later rate. An
// element without options gives a zero pause and no wait, where yixRetryDelay falls back to the
// default.
std::chrono::milliseconds yixOptionsRetry::retryPause(yixUserIFData* element, const char*,
                                                      uint32_t) {
  yixErrConfig* options = nullptr;
  if (!element || !element->getErrOptConfig(&options) || !options) return {};
  // A rate of 0 would have the caller's failed call tried again at once,
  // in a loop for as long as it fails.
  return std::chrono::seconds(std::max(options->retryDelaySeconds(1), kLeastRetrySeconds));
}

bool yixOptionsRetry::waitBeforeRetry(std::chrono::milliseconds pause) { return wait_(pause); }

// With RetryRate1 1, RetryCount 2 and RetryRate2 5, attempts 1 and 2 wait 1 s and attempt 3 waits
// 5 s.
std::chrono::milliseconds yixRetryDelay(yixUserIFData* element, int attempt) {
  yixErrConfig* options = nullptr;
  const int seconds = element && element->getErrOptConfig(&options) && options
                          ? options->retryDelaySeconds(attempt)
                          : yixErrConfig::kDefaultRetrySeconds;
  // A rate of 0 would try a peer that is down again in a tight loop.
  return std::chrono::seconds(std::max(seconds, kLeastRetrySeconds));
}

yixExcept::yixExcept() : errorSource_(readMessagingError) {}

yixExcept& yixExcept::instance() {
  static yixExcept object;
  return object;
}

// The texts are copied, but actionTable is kept as a pointer and must outlive the reports that
// search it. A null name is stored empty and reaches the report calls as null again. The lock
// keeps a report from seeing half of the new settings.
void yixExcept::setConnector(const char* name, const char* logQueue, bool alerts,
                             const yixXcptDesc* actionTable) {
  std::lock_guard<std::mutex> lock(reportMutex_);
  connector_ = name ? name : "";
  logQueue_ = logQueue ? logQueue : "";
  alerts_ = alerts;
  actionTable_ = actionTable;
}

void yixExcept::setErrorSourceForTesting(ErrorSource source) {
  std::lock_guard<std::mutex> lock(reportMutex_);
  errorSource_ = source ? std::move(source) : ErrorSource(readMessagingError);
}

std::string yixExcept::getVelaErrorText() const {
  std::lock_guard<std::mutex> lock(textMutex_);
  return velaErrorText_;
}

// The report callback runs with reportMutex_ held, and std::mutex is not recursive: it may read
// connector_ and its neighbours directly but must not call setConnector, fetchVelaError or another
// report. An empty buffer prints nothing and comes back as an empty string.
template <typename Report>
std::string yixExcept::reportFrame(Report report) {
  std::lock_guard<std::mutex> lock(reportMutex_);
  char buffer[kTextBufferSize] = {};
  report(buffer, kTextBufferSize);
  buffer[kTextBufferSize - 1] = '\0';
  if (buffer[0] != '\0') {
    std::fputs(buffer, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
  return buffer;
}

std::string yixExcept::retry(uint32_t code, const char* text1, const char* text2, const char* text3,
                             const char* text4) {
  return reportFrame([&](char* buffer, uint32_t size) {
    yixReportEvent(xlateCode(code), nullptr, text1, text2, text3, text4, orNull(connector_), buffer,
                   size);
  });
}

// Without a handle the report is a plain event; with one, the connector error call also gets the
// log queue, the alert choice and a default message. The status text is set before the wait so
// that it shows while the worker pauses.
void yixExcept::retry(HPYL handle, const char* name, uint32_t nameLength, uint32_t code,
                      const char* text1, const char* text2, const char* text3, const char* text4,
                      yixExceptionCounter* component, yixUserIFData* element) {
  uint32_t number = xlateCode(code);
  std::string text = reportFrame([&](char* buffer, uint32_t size) {
    if (!handle) {
      yixReportEvent(number, nullptr, text1, text2, text3, text4, orNull(connector_), buffer, size);
      return;
    }
    PYLMSG_3 message = defaultMessage();
    const yixXcptDesc* table = (code & YIX_CUSTOMER_BIT) ? actionTable_ : nullptr;
    yixReportConnectorError(handle, nullptr, &message, nullptr, name, nameLength, logQueue_.c_str(),
                            orNull(connector_), table, text1, text2, text3, text4, "",
                            alerts_ ? 1 : 0, 0, number, buffer, size);
  });
  if (!element) return;
  setStatus(element, text);
  prepareRetry(component, element, name, nameLength);
}

void yixExcept::reportRetry(uint32_t code, const char* text1, const char* text2,
                            yixUserIFData* element) {
  setStatus(element, retry(code, text1, text2));
}

// Each part is cut before its module for the stored text, while the trace gets it whole.
// Formatting is done before the lock, which covers just the replacement of the old text.
void yixExcept::recordVelaErrorData(const PYLERRINFO_1& error) {
  const std::string main = formatResult(error.Main);
  YIXFWK_TRACE("yixExcept::recordVelaErrorData", "Error[%s]", main.c_str());
  std::string text = " Vela " + upToModule(main);
  if (error.Status & PYLERRSTAT_SUB) {
    const std::string sub = formatResult(error.Sub);
    YIXFWK_TRACE("yixExcept::recordVelaErrorData", "SubError[%s]", sub.c_str());
    text += " SubError " + upToModule(sub);
  }
  std::lock_guard<std::mutex> lock(textMutex_);
  velaErrorText_ = std::move(text);
}

// The source is copied under the lock and called after it, so a source may itself install another.
// A result without a main part counts as no error.
bool yixExcept::fetchVelaError(PYLERRINFO_1* error) {
  error->Signature = PYLERRINFO_SIGNATURE;
  error->Version = 1;
  for (PYLSUBERRINFO_1* part : {&error->Main, &error->Sub}) {
    part->Signature = PYLSUBERRINFO_SIGNATURE;
    part->Version = 1;
  }
  ErrorSource source;
  {
    std::lock_guard<std::mutex> lock(reportMutex_);
    source = errorSource_;
  }
  return source(error) && (error->Status & PYLERRSTAT_MAIN);
}

std::string yixExcept::formatLastVelaError(uint32_t format, uint32_t limit) {
  PYLERRINFO_1 error{};
  if (!fetchVelaError(&error)) return {};
  return formatResult(error.Main, format, limit);
}

// Gives the connector event, or the core's own code when no event is mapped; returnCode gets the
// unmapped one. A core code of 20 gives 0x80000007 and leaves 20 in returnCode. With no error both
// are 0.
uint32_t yixExcept::recordLastVelaError(uint32_t* returnCode) {
  PYLERRINFO_1 error{};
  if (returnCode) *returnCode = 0;
  if (!fetchVelaError(&error)) return 0;
  if (returnCode) *returnCode = error.Main.LastReturnCode;
  recordVelaErrorData(error);
  const uint32_t event = yixMapErrorCode(error.Main.LastReturnCode);
  return event != 0 ? event : error.Main.LastReturnCode;
}

// The result tells the caller how to go on: 0 try again, -3 abort, -5 nothing to get. The -5
// returns before anything is recorded or reported, so an ordinary end of messages leaves the last
// error text alone.
int yixExcept::vela(HPYL handle, const char* name, uint32_t nameLength, uint32_t flags,
                    PYLMSG_3* message, yixExceptionCounter* component, yixUserIFData* element) {
  PYLERRINFO_1 error{};
  if (!fetchVelaError(&error)) return -3;
  // The messaging core's return codes are decided by the connector event
  // they stand for (20 to 22, nothing to get, are 0x80000007).
  const uint32_t event = yixMapErrorCode(error.Main.LastReturnCode);
  const uint32_t rc = event != 0 ? event : error.Main.LastReturnCode;
  if (rc == kEndedRc) return -5;
  recordVelaErrorData(error);
  std::string errorText = getVelaErrorText();
  PYLMSG_3 fallback = defaultMessage();
  std::string text = reportFrame([&](char* buffer, uint32_t size) {
    yixReportVelaError(handle, nullptr, message ? message : &fallback, nullptr, name, nameLength,
                       logQueue_.c_str(), orNull(connector_), orNull(connector_), errorText.c_str(),
                       nullptr, nullptr, flags, alerts_ ? 1 : 0, buffer, size);
  });
  switch (rc) {
    case 0x0000001a:
    case 0x8000000c:
      YIXFWK_TRACE("yixExcept::vela", "Invalid Vela Message has been suppressed");
      return 0;
    case 0x80000002:
    case 0x80000003:
    case 0x80000004:
    case 0x80000006:
    case 0x80000009:
      YIXFWK_TRACE("yixExcept::vela",
                   "Con-Cnfg, Inv-Msg or Tran-setup retcode from EAR retry and ret OK");
      if (element && name && nameLength > 0) {
        setStatus(element, text);
        prepareRetry(component, element, name, nameLength);
      }
      return 0;
    case 0x8000000b:
      YIXFWK_TRACE("yixExcept::vela", "YIXRC_INVALID_VELA_RC from EAR - abort");
      [[fallthrough]];
    case 0x80000001:
    case 0x80000005:
    case 0x80000008:
    case 0x8000000a:
      YIXFWK_TRACE("yixExcept::vela", "Cnfg, Int-vela, Tran, qu unavail retcode from EAR - abort");
      return -3;
    default:
      YIXFWK_TRACE("yixExcept::vela", "Unexpected return code from EAR");
      return -3;
  }
}

int yixExcept::jettison(HPYL handle, PYLSYNC* sync, HTHEME* theme, const char* extraText,
                        uint32_t callType, const char* name, uint32_t nameLength, PYLMSG_3* message,
                        const char* text) {
  int result = 0;
  reportFrame([&](char* buffer, uint32_t size) {
    result = yixReportConnectorError(handle, sync, message, theme, name, nameLength,
                                     logQueue_.c_str(), orNull(connector_), nullptr, text, nullptr,
                                     nullptr, nullptr, extraText, alerts_ ? 1 : 0, callType,
                                     kJettisonNumber, buffer, size);
  });
  return result;
}

// The customer table is passed whatever the code, unlike in retry(), which looks at the customer
// bit first.
int yixExcept::jettison(HPYL handle, PYLSYNC* sync, HTHEME* theme, const char* extraText,
                        uint32_t callType, uint32_t code, const char* text1, const char* text2,
                        const char* text3, const char* text4, PYLMSG_3* message,
                        yixUserIFData* element) {
  int result = 0;
  std::string text = reportFrame([&](char* buffer, uint32_t size) {
    result = yixReportConnectorError(handle, sync, message, theme, nullptr, 0, logQueue_.c_str(),
                                     orNull(connector_), actionTable_, text1, text2, text3, text4,
                                     extraText, alerts_ ? 1 : 0, callType, xlateCode(code), buffer,
                                     size);
  });
  setStatus(element, text);
  return result;
}
