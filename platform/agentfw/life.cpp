#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "agent_claim.h"
#include "agentfw/avo.h"
#include "agentfw/table_manager.h"
#include "framework_state.h"
#include "http_endpoint.h"

namespace {

std::string agentName(int argc, char** argv) {
  if (argc < 1 || argv == nullptr || argv[0] == nullptr || *argv[0] == '\0') return "agent";
  std::string name = argv[0];
  const size_t slash = name.find_last_of("/\\");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

void shutDownTables(agentfw::Framework& framework) {
  for (const std::string& name : framework.tableNames())
    if (TableManager* manager = framework.findTable(name)) manager->Shutdown();
}

}  // namespace

extern "C" {

void AVO_RegisterAgentLoader(AvoAgentLoader loader) { agentfw::Framework::get().setLoader(loader); }

int AVO_RegisterCommandCallback(const char* code, AvoCommandCallback callback) {
  if (code == nullptr || strnlen(code, 2) != 2) return 1;
  agentfw::Framework::get().setCallback(std::string(code, 2), callback);
  return 0;
}

int fydmain(int argc, char** argv) {
  agentfw::Framework& framework = agentfw::Framework::get();
  framework.setEndpointState(agentfw::Framework::EndpointState::kStarting);
  const std::string name = agentName(argc, argv);
  std::string error;
  // Taken before the agent loads: a second agent of the name loads nothing.
  bool held = false;
  auto claim = agentfw::AgentClaim::take(name, error, &held);
  if (claim) framework.runLoaderOnce();
  auto endpoint = claim ? agentfw::HttpEndpoint::start(name, error) : nullptr;
  if (endpoint == nullptr) {
    std::fprintf(stderr, "%s: the agent's endpoint did not start: %s\n", name.c_str(),
                 error.c_str());
    // A folder another agent holds keeps its log to that agent.
    if (!held) TAVO_insert_log(name.c_str(), error.c_str(), "fydmain");
    framework.setEndpointState(held ? agentfw::Framework::EndpointState::kHeld
                                    : agentfw::Framework::EndpointState::kFailed,
                               error);
    shutDownTables(framework);
    return 1;
  }
  framework.setEndpointState(agentfw::Framework::EndpointState::kServing);
  framework.waitForShutdown();
  endpoint.reset();
  shutDownTables(framework);
  return 0;
}

void AVO_Shutdown(int) { agentfw::Framework::get().requestShutdown(); }

int AVO_EndpointStarted(int waitMillis, char* reason, size_t reasonSize) {
  using State = agentfw::Framework::EndpointState;
  std::string why;
  const State state = agentfw::Framework::get().waitForEndpoint(
      std::chrono::milliseconds(waitMillis < 0 ? 0 : waitMillis), &why);
  if (reason && reasonSize) std::snprintf(reason, reasonSize, "%s", why.c_str());
  if (state == State::kHeld) return -2;
  return state == State::kServing ? 1 : state == State::kFailed ? -1 : 0;
}
}
