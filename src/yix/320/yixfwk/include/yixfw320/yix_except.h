// The framework's one error object: translates framework codes into the
// connector messages, adds the connector's name, log queue, alert setting
// and the messaging core's last error text, reports through the connector
// reporter, echoes the text on standard output, and prepares retries.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "pyl/pyl.h"
#include "yixerf/yixerf.h"
#include "yixfw320_export.h"

class yixUserIFData;

// Counts consecutive reports of the same text: a new text starts again at 1.
// The framework's workers derive from it; reports ask it before a retry.
class YIXFW320_EXPORT yixExceptionCounter {
 public:
  virtual ~yixExceptionCounter() = default;
  virtual int getExceptionCount(const char* text, uint32_t length);
  // The wait before the retry of a failure reported under the text: the
  // element's delay for this count of consecutive reports (10 s without
  // options), since a worker retries at once after the report.
  virtual std::chrono::milliseconds retryPause(yixUserIFData* element, const char* text,
                                               uint32_t length);
  // The wait before a retry: the process sleep here. A worker whose stop
  // must not wait for it waits on its own signal instead; false when a
  // stop ended the wait.
  virtual bool waitBeforeRetry(std::chrono::milliseconds pause);

 private:
  std::mutex mutex_;
  std::string last_;
  int count_ = 0;
};

// The retry wait of a caller that counts no attempts of its own (the
// manager's control dialogue, a synchronizer closing its connection): only
// configured error options ask for one, the delay of a first attempt (at
// least kLeastRetrySeconds), and the caller's wait waits it out so that its
// stop ends it.
class YIXFW320_EXPORT yixOptionsRetry : public yixExceptionCounter {
 public:
  // False when a stop ended the wait.
  using Wait = std::function<bool(std::chrono::milliseconds)>;
  explicit yixOptionsRetry(Wait wait);
  std::chrono::milliseconds retryPause(yixUserIFData* element, const char* text,
                                       uint32_t length) override;
  bool waitBeforeRetry(std::chrono::milliseconds pause) override;

 private:
  Wait wait_;
};

// The wait before retry `attempt` of the element: the rate of its error
// options (RetryRate1, RetryRate2 past RetryCount), 10 s when it has none
// or no rate is set, never less than a second.
inline constexpr int kLeastRetrySeconds = 1;
YIXFW320_EXPORT std::chrono::milliseconds yixRetryDelay(yixUserIFData* element, int attempt);

class YIXFW320_EXPORT yixExcept {
 public:
  // Where vela reads the messaging core's last error; false for none.
  using ErrorSource = std::function<bool(PYLERRINFO_1*)>;

  // The framework's object, alive from load to unload.
  static yixExcept& instance();

  yixExcept(const yixExcept&) = delete;
  yixExcept& operator=(const yixExcept&) = delete;

  // Set once when the connector starts, before its workers run.
  void setConnector(const char* name, const char* logQueue, bool alerts,
                    const yixXcptDesc* actionTable);

  // An event: the event log and its text on standard output; gives the text.
  std::string retry(uint32_t code, const char* text1 = nullptr, const char* text2 = nullptr,
                    const char* text3 = nullptr, const char* text4 = nullptr);
  // A connector error with a connection, an event without one. With an
  // element its status text is set and, for a named failure, the retry
  // interval is waited out (after the report lock is released).
  void retry(HPYL handle, const char* name, uint32_t nameLength, uint32_t code, const char* text1,
             const char* text2, const char* text3, const char* text4,
             yixExceptionCounter* component, yixUserIFData* element);
  // The event of a retry and the element's status text, leaving the wait
  // to the caller.
  void reportRetry(uint32_t code, const char* text1, const char* text2, yixUserIFData* element);
  // Reports the messaging core's last error: 0 go on, -3 abort, -5 for
  // 0x80000007 (not reported).
  int vela(HPYL handle, const char* name, uint32_t nameLength, uint32_t flags, PYLMSG_3* message,
           yixExceptionCounter* component, yixUserIFData* element);
  // Fetches the messaging core's last error and records its text; its
  // return code as the connector event it stands for (yixMapErrorCode),
  // 0 when none is recorded. returnCode, when given, gets the code as the
  // core gave it (0 when none).
  uint32_t recordLastVelaError(uint32_t* returnCode = nullptr);
  // The main result of the messaging core's last error as pylFormatError
  // writes it in `format`, cut to limit - 1 characters; empty when none is
  // recorded.
  std::string formatLastVelaError(uint32_t format, uint32_t limit);
  // Builds the messaging-core error text of error.
  void recordVelaErrorData(const PYLERRINFO_1& error);
  // A jettisoned message under 0x4000001a; the report's result.
  int jettison(HPYL handle, PYLSYNC* sync, HTHEME* theme, const char* extraText, uint32_t callType,
               const char* name, uint32_t nameLength, PYLMSG_3* message, const char* text);
  // A jettisoned message under a translated code; the element (when given)
  // gets the text as its status.
  int jettison(HPYL handle, PYLSYNC* sync, HTHEME* theme, const char* extraText, uint32_t callType,
               uint32_t code, const char* text1, const char* text2, const char* text3,
               const char* text4, PYLMSG_3* message, yixUserIFData* element);

  // The connector message number of a framework code; plug-in codes pass.
  static uint32_t xlateCode(uint32_t code);
  std::string getVelaErrorText() const;
  // The messaging core's last error through the error source; false when
  // none has a main result.
  bool lastVelaError(PYLERRINFO_1* error) { return fetchVelaError(error); }
  const yixXcptDesc* actionTable() const { return actionTable_; }

  // Replaces the messaging core's error source; empty restores it.
  void setErrorSourceForTesting(ErrorSource source);

 private:
  yixExcept();
  // The messaging core's last error through the error source; false when
  // none has a main result.
  bool fetchVelaError(PYLERRINFO_1* error);
  // Runs report under the report lock with a 1,024-byte text buffer, echoes
  // a non-empty text and gives it back.
  template <typename Report>
  std::string reportFrame(Report report);

  std::string connector_;
  std::string logQueue_;
  bool alerts_ = false;
  const yixXcptDesc* actionTable_ = nullptr;
  mutable std::mutex textMutex_;
  std::string velaErrorText_;
  std::mutex reportMutex_;
  ErrorSource errorSource_;
};
