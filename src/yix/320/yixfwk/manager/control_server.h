// The connector's own end of the control exchange: a request that fits the
// configuration but needs a dispatcher or a component that does not run is
// refused with the reason, not acknowledged and then dropped.
#pragma once

#include "yixshr/yix_server_connector.h"

namespace yixfwk {

class ControlServer : public ServerConnector {
 public:
  explicit ControlServer(urdConnectorConfig* config) : ServerConnector(config) {}

 protected:
  KString cannotCarryOut(const yixDispatcherConfig& dispatcher, int32_t actionCode) override;
};

}  // namespace yixfwk
