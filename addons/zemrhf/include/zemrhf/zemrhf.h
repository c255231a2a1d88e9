// The raw-message parse entry of the connector control exchange: a control
// document received as the string data of a message becomes a
// helper-function document, its definition chosen by its root element.
#pragma once

#include <cstdint>

#include "pyl/pyl.h"
#include "zemhf/zemhf.h"
#include "zemrhf_export.h"

extern "C" {

// Non-zero and *document (the caller closes it) when the message's data is
// one of the control documents; 0 otherwise. option must be 0 and options
// null. The data passes the bounds of control_scan.h before it is parsed.
ZEMRHF_EXPORT int zemParseVelaMessage(const PYLMSG* message, int32_t option, const void* options,
                                      ZEMHANDLE* document);

}  // extern "C"
