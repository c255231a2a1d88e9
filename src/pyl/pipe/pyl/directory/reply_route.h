// The route back to the caller that ends the workflow of a request.
#pragma once

#include "core/connection.h"
#include "pyl/pyl_workflow.h"

namespace pyl {

// Type 3 to the connection's input queue and "$$Client", with the reply
// route words of the connection's initialisation details.
void fillReplyRoute(const PylConnection& connection, PYLWROUTE_4& route);

}  // namespace pyl
