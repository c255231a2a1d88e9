// Whether a request's body length is told one way only. The listener takes
// the first Content-Length it meets (or the chunks, over any length), while
// a proxy in front of it may take another: the rest of the body would then
// be read as a second request the proxy never saw.
#pragma once

#include <microhttpd.h>

#include <string>

namespace httpdoor {

// Why the request's header tells its length ambiguously (two Content-Length
// fields, equal or not, one beside Transfer-Encoding, or a field name with
// white space in it, which the listener takes for another field); empty when
// it does not. Such a request is refused with 400 and its connection closed.
std::string ambiguousLength(MHD_Connection* connection);

}  // namespace httpdoor
