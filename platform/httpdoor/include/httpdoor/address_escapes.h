// The percent-escapes of a request's address as the client sent it, before
// the listener decodes them: the decoder keeps an escape that is not one as
// it stands, and one that decodes to a NUL byte cuts the path, a query name
// or a value short, so a page would serve what was not asked for.
#pragma once

#include <string>
#include <string_view>

namespace httpdoor {

// The first escape of target that is not '%' and two hexadecimal digits, or
// that is "%00", as it stands (at most three bytes); empty when all are good.
std::string badEscape(std::string_view target);

}  // namespace httpdoor
