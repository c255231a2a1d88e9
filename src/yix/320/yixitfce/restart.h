// The start of a connector's restart: one whose start fails (its
// queue-manager disk still full, its broker not back yet) is stopped again,
// waits a pause, each longer up to the longest, and starts again; a stop
// during a pause ends the connector.
#pragma once

#include <chrono>
#include <functional>

class yixManager;

namespace yixitfce {

// How the restart waits out a pause; false when a stop ended it.
using RestartWait = std::function<bool(std::chrono::milliseconds)>;

enum class RestartResult { Started, Stopped, StopFailed };

// Starts the manager again after its stop, trying again after each pause
// while its start fails.
RestartResult startAgain(yixManager& manager, const RestartWait& wait);

}  // namespace yixitfce
