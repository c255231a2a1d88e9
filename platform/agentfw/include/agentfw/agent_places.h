// Where an agent can be found: its folders and its fixed port. Header-only,
// so the viewer finds agents without linking the framework.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace agentfw {

namespace places_detail {
inline std::string folder(const char* variable, const char* underHome) {
  if (const char* set = std::getenv(variable); set && *set) return set;
  // The messaging home alone places them as it places the install folder.
  for (const char* homeVariable : {"ORVANE_QUVO_HOME", "ORVANE_HOME"})
    if (const char* home = std::getenv(homeVariable); home && *home)
      return std::string(home) + "/" + underHome;
  return underHome;
}
}  // namespace places_detail

// $AGENTFW_LOG_DIR, else $ORVANE_QUVO_HOME/logs, else $ORVANE_HOME/logs,
// else "logs".
inline std::string logFolder() { return places_detail::folder("AGENTFW_LOG_DIR", "logs"); }
// The agent's folder, which holds <agent>.port: $AGENTFW_RUN_DIR, else
// $ORVANE_QUVO_HOME/run, else $ORVANE_HOME/run, else "run".
inline std::string agentFolder() { return places_detail::folder("AGENTFW_RUN_DIR", "run"); }

// The command token the agent makes at start, readable by its user alone:
// <agent>.token in the agent's folder.
inline std::string commandTokenPath(std::string_view agent) {
  return agentFolder() + "/" + std::string(agent) + ".token";
}

// The port an agent listens on when $AGENTFW_PORT is not set; 0 (a free
// port) for agents without a fixed one.
inline uint16_t defaultAgentPort(std::string_view agent) {
  if (agent == "juqapipe") return 19431;
  if (agent == "nyfadir") return 19432;
  return 0;
}

}  // namespace agentfw
