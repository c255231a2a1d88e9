/*
 * Adds the close header before queueing the response; if that fails, nothing is queued and MHD_NO
 * is returned.
 */
#include "httpdoor/last_answer.h"

namespace httpdoor {

MHD_Result queueLastAnswer(MHD_Connection* connection, unsigned status, MHD_Response* response) {
  if (MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close") != MHD_YES)
    return MHD_NO;
  return MHD_queue_response(connection, status, response);
}

}  // namespace httpdoor
