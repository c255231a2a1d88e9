// Whether a request's body length is told one way only, and its Host once.
// The listener takes the first Content-Length it meets (or the chunks, over
// any length), while a proxy in front of it may take another: the rest of
// the body would then be read as a second request the proxy never saw. Two
// Host fields, or none from an HTTP/1.1 client, let a proxy and the agent
// take the request for different hosts' as well.
#pragma once

#include <microhttpd.h>

#include <string>

namespace httpdoor {

// Why the request's header is framed unsoundly (two Content-Length fields,
// equal or not, one beside Transfer-Encoding, a field name with white space
// in it, which the listener takes for another field, two Host fields, or
// none when `version`, as the listener gives it, is not HTTP/1.0); empty
// when it is sound. Such a request is refused with 400 and its connection
// closed.
std::string badFraming(MHD_Connection* connection, const char* version);

}  // namespace httpdoor
