// What the road benchmarks share: the settings of the messaging core and a
// throw-away queue-manager folder for the run.
#pragma once

#include <string>

namespace road {

// The fixture directory and the exits (a setting already made wins), and
// PYLMQS_QMGRDIR naming this run's folder.
void useRoadEnvironment();

// This run's queue-manager folder, made on first use and removed at exit.
const std::string& queueManagerFolder();

}  // namespace road
