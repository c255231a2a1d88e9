#include "component_routing.h"
#include "yixfw320/yix_component.h"

yixClient::yixClient(yixClientConfig* config, int opMode, yixTriggerable* dispatcher,
                     yixStorageDescriptor* descriptor, const yixRoleFactory& roles)
    : yixVelaComponent(config, dispatcher, "client") {
  responder_ = roles(yixRole::Responder, opMode, descriptor);
  exporter_ = roles(yixRole::Exporter, opMode, descriptor);
  if (!dispatcher || !exporter_ || !responder_) return;
  if (!config->GetVelaClient(&elementName_)) {
    yixfwk::reportNoElement("client", config->getName());
    return;
  }
  startRoles(*exporter_, *responder_);
}

yixClient::~yixClient() { joinRoles(exporter_, responder_); }

int yixClient::event(yixTriggerEvent* event) {
  using yixfwk::handOver;
  switch (event->type) {
    case 4:
    case 5:
    case 17:
    case 18:
    case 26:
      return handOver(exporter_.get(), event);
    case 13:
    case 16:
    case 44:
      return handOver(responder_.get(), event);
    case 15:
    case 20:
    case 21:
      switch (yixfwk::messageKind(*event)) {
        case 1:
        case 4:
          return handOver(exporter_.get(), event);
        case 3:
          return handOver(responder_.get(), event);
        default:
          return yixfwk::kNotHandled;
      }
    case 54:
    case 58:
      if (!exporter_ || !responder_) return yixfwk::kNotHandled;
      return routeToBoth(event, *responder_, *exporter_,
                         event->type == 54 ? yixStateSuspend : yixStateRun);
    default:
      return yixfwk::kNotHandled;
  }
}
