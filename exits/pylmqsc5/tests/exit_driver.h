// Calls the exit's slots as the transport manager does, each connection
// with its own control block, and keeps the last error the exit recorded.
#pragma once

#include <cstring>
#include <string>

#include "pyl/pyl_exit.h"
#include "pyl/pyl_message.h"
#include "pyl/pyl_options.h"
#include "pyl/pyl_transport.h"

extern "C" int32_t pylExitEntry(const PYLXIT** descriptor);

namespace mqsc_test {

struct RecordedError {
  uint32_t code = 0;
  std::string text;
  uint32_t opType = 0;
  uint32_t reason = 0;
};

// The last error any driver's exit call recorded.
RecordedError& lastError();
// The sub result recorded after it (operation type other than the core's),
// empty when none was.
RecordedError& lastSubResult();

struct GetResult {
  int32_t ok = 0;
  std::string data;
  PYLXGETREC record{};
};

class ExitDriver {
 public:
  // `connection` stands for the core connection handle (hPyl).
  explicit ExitDriver(HPYL connection);
  ~ExitDriver();  // terminates the connection's exit node
  ExitDriver(const ExitDriver&) = delete;
  ExitDriver& operator=(const ExitDriver&) = delete;

  int32_t connect();
  int32_t open(HSTOREQ route, const std::string& queue, uint32_t options = 0x7,
               const std::string& model = "");
  int32_t close(HSTOREQ route);
  // Puts on the route; the identifiers the exit gave come back in `out`.
  int32_t put(HSTOREQ route, const std::string& data, uint32_t putOptions = 0,
              const uint8_t* correlId = nullptr, PYLXPUTREC* out = nullptr, int32_t expiry = -1,
              int32_t persistence = 1, int32_t priority = -1);
  // Later puts are requests naming `queue` as their reply queue (none when
  // empty).
  void setReplyTo(const std::string& queue) { replyTo_ = queue; }
  GetResult get(HSTOREQ route, uint32_t bits = 0, int32_t waitMillis = 0,
                const uint8_t* selector = nullptr, uint32_t bufferSize = 4096);
  int32_t commit();
  int32_t rollback();
  int32_t remove(const std::string& queue);
  std::string hostName();

 private:
  template <class F>
  F slot(uint32_t index) const {
    return reinterpret_cast<F>(descriptor_->FunctionTable[index]);
  }
  PYLXCTL control(HSTOREQ route = 0) const;

  const PYLXIT* descriptor_ = nullptr;
  HPYL connection_;
  std::string replyTo_;
  PYLCORESERVICE services_[PYLCS_COUNT] = {};
};

}  // namespace mqsc_test
