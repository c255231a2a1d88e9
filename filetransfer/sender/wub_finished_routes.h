// Results of the routed requests this connector ended, by the routing
// connector's request TID: a restarted routing connector routes its request
// again, and one that ended here meanwhile is answered with its results
// instead of being sent a second time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Keeps the results text sent for routerTid (24 bytes); the oldest go first
// past a bounded count, and a text past the bounded size is not kept.
void WUB_KeepFinishedRoute(const uint8_t* routerTid, const char* text, size_t length);
// The results kept for routerTid into *text; false when none are.
bool WUB_FinishedRoute(const uint8_t* routerTid, std::string* text);
