// Services, bridges, message formats and the transformation check: the
// look-ups of the send road.
#include "entries.h"

#include <strings.h>

#include <string>
#include <vector>

#include "exit_state.h"
#include "pylldc/pyl_dir_interface.h"
#include "pylldc/pyl_message_description.h"
#include "pylxtra/pyl_error_codes.h"
#include "route_diagnosis.h"

namespace pylldap {

namespace {

std::vector<std::string> partsOf(const std::string& route) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t at; (at = route.find('@', start)) != std::string::npos; start = at + 1)
    parts.push_back(route.substr(start, at - start));
  parts.push_back(route.substr(start));
  return parts;
}

}  // namespace

int32_t lookUpService(PYLXCTL* ctl, uint32_t flags, PYLSMCTRL_3* smCtrl, PYLWFLOW_5* workflow) {
  ExitState* state = stateOf(ctl);
  if (!smCtrl || !workflow) return PYLLDAP_FAIL(ctl, PYLRC_INVALID_PARAMETER, "no workflow");
  const std::string name = nameOf(workflow->Service.ServiceName, PYL_NAME_FIELD);
  if (name.empty() || !state->dir->exists(ctl, name.c_str(), pylETBusinessService))
    return PYLLDAP_FAIL(ctl, PYLRC_UNKNOWN_SERVICE, name.c_str());
  // The core's exception-service flag is not a route-list flag.
  const uint32_t routeFlags = flags & (pylRouteNoClientSlot | pylRouteTransformation);
  uint32_t status = 0;
  const uint32_t room = workflow->RouteCount;
  if (state->dir->bldRoute(ctl, *workflow, *smCtrl, routeFlags, state->subnet.c_str(),
                           state->transport, &status))
    return 1;
  // Too little room: the core asks again with the count written.
  if (workflow->RouteCount > room) return 0;
  blameMissingRoute(ctl, name);
  return 0;
}

int32_t lookUpBridge(PYLXCTL* ctl, const char* routeName, PYLWFLOW_5* workflow) {
  ExitState* state = stateOf(ctl);
  if (!routeName || !workflow) return PYLLDAP_FAIL(ctl, PYLRC_INVALID_PARAMETER, "no route");
  const std::vector<std::string> parts = partsOf(nameOf(routeName, PYL_NAME_FIELD));
  if (parts.size() < 3 || parts[2].empty())
    return PYLLDAP_FAIL(ctl, PYLRC_UNKNOWN_BRIDGE, routeName);
  uint32_t status = 0;
  return state->dir->getBridge(ctl, state->subnet.c_str(), state->transport, parts[2].c_str(),
                               parts.size() > 3 ? transportNumber(parts[3]) : 0, *workflow, &status)
             ? 1
             : 0;
}

int32_t lookUpFormat(PYLXCTL* ctl, const char* format, PYLMSGFMTDTL* details, const char*, int32_t,
                     uint32_t) {
  ExitState* state = stateOf(ctl);
  const std::string name = nameOf(format, PYL_NAME_FIELD);
  pylMessageDescription description;
  if (!details || name.empty() || !state->dir->exists(ctl, name.c_str(), pylETMessageDescription) ||
      !state->dir->get(ctl, name.c_str(), pylETMessageDescription, &description))
    return PYLLDAP_FAIL(ctl, PYLRC_UNKNOWN_MSGFORMAT, name.c_str());
  std::memset(details, 0, sizeof *details);
  details->Version = 1;
  details->EteFlags = static_cast<uint32_t>(description.endtoEndControl());
  return 1;
}

int32_t transformation(PYLXCTL* ctl, const PYLWROUTE_4* firstRoute, const char* format, uint32_t,
                       uint32_t* answer) {
  ExitState* state = stateOf(ctl);
  if (!firstRoute || !format || !answer)
    return PYLLDAP_FAIL(ctl, PYLRC_INVALID_COMPONENT, "no route or format");
  *answer = 0;
  // A server component, or the client a reply route leads to, whose input
  // list refuses the format needs it transformed.
  const bool toClient = firstRoute->Type == PYL_APPTYPE_CLIENT;
  const std::string target = toClient ? nameOf(firstRoute->TargetElement, PYL_NAME_FIELD)
                                      : nameOf(firstRoute->TargetComponent, PYL_NAME_FIELD);
  uint32_t refused = 0;
  const uint32_t appType = toClient ? PYL_APPTYPE_CLIENT : PYL_APPTYPE_SERVER;
  if (!state->dir->isValidMsgType(ctl, target.c_str(), appType, format, 0, &refused))
    return PYLLDAP_FAIL(ctl, PYLRC_INVALID_COMPONENT, target.c_str());
  if (refused & 1) *answer = PYLXFORM_NEEDED;
  return 1;
}

}  // namespace pylldap
