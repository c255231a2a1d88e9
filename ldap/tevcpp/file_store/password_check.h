// Checks a bind password against a stored userPassword value.
#pragma once

#include <string_view>

// True when password matches stored: the "{SHA}" or "{SSHA}" form, or the
// clear text. Other schemes never match.
bool passwordMatches(std::string_view stored, std::string_view password);
