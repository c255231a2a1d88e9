// DN texts as the library compares them.
#pragma once

#include <string>

// normalizeDn as a string; empty for a null DN.
std::string normalDnText(const char* dn);
// Whether a normalized DN names the monitor entry.
bool isMonitorDn(const std::string& normalDn);
