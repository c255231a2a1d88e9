// The manager's end of the control exchange, asked directly whether it
// would refuse a request and why.
#pragma once

#include "manager/control_server.h"

namespace yix_test {

class AskedControlServer : public yixfwk::ControlServer {
 public:
  using ControlServer::ControlServer;
  KString ask(const yixDispatcherConfig& dispatcher, int32_t code, const char* component) {
    KString name(component);
    getAction()->componentName = &name;
    KString why = cannotCarryOut(dispatcher, code);
    getAction()->componentName = nullptr;
    return why;
  }
};

}  // namespace yix_test
