#include "hozmodel/inflight_agent.h"

#include <memory>
#include <mutex>

#include "exchange/inflight_service.h"

namespace hoz {
namespace {

// The timer's thread and termination may meet: one lock keeps the
// service alive while a resend runs.
std::mutex serviceMutex;
std::unique_ptr<InflightService> service;

}  // namespace

bool StartInflightExchange(std::string& error) {
  std::lock_guard<std::mutex> hold(serviceMutex);
  if (service) return true;
  service = InflightService::Start(error);
  return service != nullptr;
}

void ResendInflight() {
  std::lock_guard<std::mutex> hold(serviceMutex);
  if (service) service->Resend();
}

std::string OwnInflightAddresses() {
  std::lock_guard<std::mutex> hold(serviceMutex);
  return service ? service->OwnList() : std::string();
}

void StopInflightExchange() {
  std::lock_guard<std::mutex> hold(serviceMutex);
  service.reset();
}

}  // namespace hoz
