// The doors answer one request a connection. The listener reads a later
// request of a kept-alive connection itself, past the judgement of its
// header lines (httpdoor/header_lines.h): it would answer a Content-Length
// that is no number with its header block twice and join a folded line to
// the field before it. Each request on a connection of its own is judged.
#pragma once

#include <microhttpd.h>

namespace httpdoor {

// Queues `response` as the connection's last answer (with "Connection:
// close"); the listener closes the connection once it is sent.
MHD_Result queueLastAnswer(MHD_Connection* connection, unsigned status, MHD_Response* response);

}  // namespace httpdoor
