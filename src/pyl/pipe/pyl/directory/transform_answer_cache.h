// The connection's last answers to whether a format needs transforming for a
// workflow's first route, one a route and format, each taken again while
// the directory that gave it is unchanged (as the put profile is): a server
// asks it of every response, to the reply queues of all its clients.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/connection.h"
#include "directory/directory_stamp.h"
#include "pyl/pyl_workflow.h"

namespace pyl {

// The stamp of the exit a transformation question asks first.
std::optional<DirectoryStamp> transformStamp(PylConnection& connection);

// The kept answer (needed) for the same route and format under the stamp.
bool takeKeptTransformAnswer(const PylConnection& connection, const DirectoryStamp& stamp,
                             const PYLWROUTE_4& route, const std::string& format, int32_t& needed);

// Keeps the answer when the stamp's exit gave it, in place of the one kept
// longest when every place is taken.
void keepTransformAnswer(PylConnection& connection, const DirectoryStamp& stamp,
                         const PylExitNode* answeredBy, const PYLWROUTE_4& route,
                         const std::string& format, int32_t needed);

}  // namespace pyl
