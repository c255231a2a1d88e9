// DN texts as the library compares them; the RFC 4514 reading of a DN and
// the key under which the file store finds it come from the core
// (ldapcore/dn.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "ldapcore/dn.h"

// normalizeDn as a string; empty for a null DN.
std::string normalDnText(const char* dn);
// Whether a normalized DN names the monitor entry.
bool isMonitorDn(const std::string& normalDn);
