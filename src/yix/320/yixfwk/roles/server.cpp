/*
 * Runs a server as a pair of roles, an importer and a reporter, made by the given factory and
 * started together once the element name is known. Events then go to one role or both, by type
 * and, for some types, by message kind.
 */
#include "component_routing.h"
#include "yixfw320/yix_component.h"

yixServer::yixServer(yixServerConfig* config, int opMode, yixTriggerable* dispatcher,
                     yixStorageDescriptor* descriptor, const yixRoleFactory& roles)
    : yixVelaComponent(config, dispatcher, "server") {
  reporter_ = roles(yixRole::Reporter, opMode, descriptor);
  importer_ = roles(yixRole::Importer, opMode, descriptor);
  // Returning here or below leaves a constructed server whose roles were never started.
  if (!dispatcher || !importer_ || !reporter_) return;
  if (!config->GetVelaBE(&elementName_)) {
    yixfwk::reportNoElement("server", config->getName());
    return;
  }
  startRoles(*importer_, *reporter_);
}

// The body runs before the members are destroyed, so both roles still exist while they are joined.
yixServer::~yixServer() { joinRoles(importer_, reporter_); }

int yixServer::event(yixTriggerEvent* event) {
  using yixfwk::handOver;
  switch (event->type) {
    case 6:
    case 15:
    case 17:
    case 20:
    case 21:
      // These types don't settle the role themselves: kind 1 goes to the importer, kind 3 to the
      // reporter.
      switch (yixfwk::messageKind(*event)) {
        case 1:
          return handOver(importer_.get(), event);
        case 3:
          return handOver(reporter_.get(), event);
        default:
          return yixfwk::kNotHandled;
      }
    case 16:
    case YIX_TRANSACTION_MOVED:
    case 44:
      return handOver(importer_.get(), event);
    case 18:
    case 26:
      return handOver(reporter_.get(), event);
    case 53:
    case 57:
      if (!importer_ || !reporter_) return yixfwk::kNotHandled;
      // Both roles are needed: 53 passes the suspend state, 57 the run state.
      return routeToBoth(event, *importer_, *reporter_,
                         event->type == 53 ? yixStateSuspend : yixStateRun);
    default:
      return yixfwk::kNotHandled;
  }
}
