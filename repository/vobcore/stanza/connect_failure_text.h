// What a failed connect was about, for the error a user reads: the URL,
// and for an LDIF file whether it is missing, no file or unreadable; a
// note when the URL is the default because PYLDIR is not set.
#pragma once

#include <string>

// " (<what>)", to follow the connection error's own text.
std::string vobConnectFailureContext(const std::string& url);
