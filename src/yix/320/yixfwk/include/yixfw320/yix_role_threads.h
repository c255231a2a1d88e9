// The four role threads of the dispatcher's components. A client sends the
// plug-in's requests and datagrams (exporter) and receives their responses
// (responder); a server receives requests and datagrams (importer) and
// sends the plug-in's responses (reporter). Each runs the common body of
// yixRecoverable on its own connection; the component starts it with
// itself as the argument.
#pragma once

#include <cstdint>

#include "yixfw320/yix_component.h"
#include "yixfw320_export.h"

class yixILSArray;

// Builds the real role threads; methods is the manager's list of inline
// services (may be null) and must outlive the threads. The receiving roles
// wait up to receiveWait ms for a message between their events (a test
// shortens it, so a stop is not held up by a pending get).
YIXFW320_EXPORT yixRoleFactory yixStandardRoles(const yixILSArray* methods,
                                                int32_t receiveWait = 10000);
