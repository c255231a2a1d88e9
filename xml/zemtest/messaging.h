// zemtest as a client or a server of the messaging layer: each connection
// is both a message source (gets) and a sink (puts), commits its local unit
// of work after every message and every put, and terminates when it is
// destroyed. A failed call raises ZemTestError with the call's text and the
// formatted results of the thread's error; a get that found no message
// within the wait ends the input instead.
#pragma once

#include <cstdint>
#include <string>

#include "msg_source.h"

// Raises ZemTestError with the text and the error results, unless the last
// error is "no message available".
void zemTestApiError(const std::string& text);

class ZemTestConnection : public ZemMsgSource, public ZemMsgSink {
 public:
  ZemTestConnection(const ZemTestConnection&) = delete;
  ZemTestConnection& operator=(const ZemTestConnection&) = delete;
  // Terminates; a failure is only reported on the error stream.
  ~ZemTestConnection() override;

  void release() override;  // both roles commit

 protected:
  ZemTestConnection(int32_t waitMs, const char* terminationFailure);
  // The application definition of the element.
  static PYLAPPDEF appDef(const std::string& element);
  PYLGETOPT_3 getOptions(uint32_t options) const;
  static PYLPUTOPT_3 putOptions();
  static PYLSYNC sync();
  // Copies the record the library filled into the caller's.
  bool deliver(PYLMSG_3& message);

  HPYL handle_ = 0;
  HTHEME theme_ = 0;
  int32_t waitMs_;
  PYLMSG_3 received_;
  const char* terminationFailure_;
};

class ZemTestClient : public ZemTestConnection {
 public:
  ZemTestClient(const std::string& clientName, int32_t waitMs, const std::string& serviceName);
  // Gets the response of the last request put (any response without one).
  bool read(PYLMSG_3& message) override;
  // Puts the message as a request and keeps its theme.
  void write(PYLMSG_3& message) override;

 private:
  PYLSERVICE service_;
};

class ZemTestServer : public ZemTestConnection {
 public:
  ZemTestServer(const std::string& elementName, int32_t waitMs);
  // Gets the next request and keeps its theme.
  bool read(PYLMSG_3& message) override;
  // Answers the last request.
  void write(PYLMSG_3& message) override;
};
