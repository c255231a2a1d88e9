// DECIMAL and CURRENCY as plain decimal text: optional "-", digits, and a
// "." with fraction digits only when the fraction is not zero.
#pragma once

#include <string>

#include "com/server.h"

namespace zemxhf {

std::string zemVariantDecToString(const DECIMAL& value);
std::string zemCurrencyToString(const CY& value);

}  // namespace zemxhf
