/*
 * Reads the settings from the environment and assembles the exchange in the order its parts depend
 * on each other. The listener comes first because the own address list needs its real port; the
 * router then needs that list to recognise records meant for this agent. Binding to the model
 * comes last, so a bad setting or a failed listener returns null with nothing bound.
 */
#include "exchange/inflight_service.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "agent/model_note.h"
#include "exchange/own_addresses.h"
#include "hozmodel/model_intake.h"
#include "oslayer/ascii_text.h"

RAS1_DEFINE_UNIT("hozmodel");

namespace hoz {
namespace {

// A variable set to an empty text counts as unset and gives the fallback.
std::string setting(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}

// The digit check refuses "-1", "+80" and " 80", which strtoul alone would take. Ten digits at
// most keep the conversion small, but value is written even when it is above the maximum, so
// callers must look at the result first.
bool number(const std::string& text, unsigned long maximum, unsigned long& value) {
  if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  value = std::strtoul(text.c_str(), nullptr, 10);
  return value <= maximum;
}

std::vector<std::string> peers(const std::string& list) {
  std::vector<std::string> found;
  size_t begin = 0;
  while (begin <= list.size()) {
    const size_t end = std::min(list.find(',', begin), list.size());
    if (end > begin) found.push_back(list.substr(begin, end - begin));
    begin = end + 1;
  }
  return found;
}

constexpr std::string_view kMultipleInterfaces = "http multiple interfaces";

}  // namespace

std::unique_ptr<InflightService> InflightService::Start(std::string& error) {
  unsigned long port = 0;
  unsigned long cap = 0;
  if (!number(setting("HOZHTTPPORT", "0"), 65535, port)) {
    error = "HOZHTTPPORT is not a port";
    return nullptr;
  }
  // Accepts 1 to 67108864 bytes (64 MiB); zero passes the number check and is refused separately.
  if (!number(setting("HOZHTTPMAXBODY", "65536"), 64ul << 20, cap) || cap == 0) {
    error = "HOZHTTPMAXBODY is not a size";
    return nullptr;
  }
  const std::string unitTest = setting("HOZAPUT", "N");
  std::unique_ptr<InflightService> service(new InflightService);
  HttpExchangeOptions sending;
  sending.allowedPeers = peers(setting("HOZHTTPPEERS", ""));
  // HOZAPUT holds a single value, so at most one of these three flags is set.
  sending.sendFails = osl::asciiCaseCompare(unitTest.c_str(), "http send fails") == 0;
  sending.resendFails = osl::asciiCaseCompare(unitTest.c_str(), "http resend fails") == 0;
  sending.fakeProxy = osl::asciiCaseCompare(unitTest.c_str(), "http fake proxy") == 0;
  InflightServerOptions listening;
  // Loopback unless told where; a peer list alone opens every interface to
  // those peers.
  listening.bindAddress =
      setting("HOZHTTPBIND", sending.allowedPeers.empty() ? "127.0.0.1" : "0.0.0.0");
  listening.port = static_cast<uint16_t>(port);
  listening.allowedPeers = sending.allowedPeers;
  listening.bodyCap = cap;
  // Captures nothing of the service, so texts may arrive while the remaining parts are still being
  // built.
  listening.deliver = [](std::string_view text) { XMLInflightReceive(text.data(), text.size()); };
  service->server = InflightServer::Start(std::move(listening), error);
  if (!service->server) return nullptr;
  const bool multiple =
      osl::asciiCaseCompare(unitTest.c_str(), std::string(kMultipleInterfaces).c_str()) == 0;
  if (multiple) HOZ_NOTE("Unit Test: %s", unitTest.c_str());
  // Uses the listener's port rather than the configured one, which may be 0.
  service->ownList = OwnAddressList(ListInterfaces(), service->server->Port(),
                                    multiple ? "http://1.2.3.4:5;6.7.8.9:10;" : "http://");
  SetOwnCatcherList(service->ownList);
  service->connections =
      std::make_unique<HttpClientConnections>(service->poster, std::move(sending));
  service->exchange =
      std::make_unique<InflightExchange>(service->ownList, service->connections.get(), unitTest);
  // From here the model may call the exchange, so its list and connections must already be in
  // place.
  BindInflightExchange(service->exchange.get());
  return service;
}

// The bound sender holds a bare pointer to the exchange, so it is removed first. The listener then
// stops before the other members are destroyed.
InflightService::~InflightService() {
  BindInflightExchange(nullptr);
  server.reset();
}

}  // namespace hoz
