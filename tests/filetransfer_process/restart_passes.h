// Connectors that tell on their console what their restart pass finds, and
// a clean restart that gives what it named.
#pragma once

#include <stdlib.h>

#include <string>

#include "transfer_connectors.h"

namespace ft_process {

template <class Connectors>
class RestartPasses : public Connectors {
 protected:
  RestartPasses() { setenv("WUB_CONSOLE", "Yes", 1); }
  void TearDown() override {
    unsetenv("WUB_CONSOLE");
    Connectors::TearDown();
  }
  // Waits until the connector's restart pass has ended; its output.
  std::string restartPass(const std::string& name) {
    EXPECT_TRUE(within(kPatience, [&] {
      const std::string output = this->connectorOutput(name);
      return output.find("End of Restart Processing") != std::string::npos ||
             output.find("No Restart Records") != std::string::npos;
    })) << this->connectorOutput(name);
    return this->connectorOutput(name);
  }
  // Stops the connector, starts it and gives what its restart pass named.
  std::string restarted(const std::string& name) {
    this->stopConnector(name);
    this->startConnector(name);
    return restartPass(name);
  }
};

}  // namespace ft_process
