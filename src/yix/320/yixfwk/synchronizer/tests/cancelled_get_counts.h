// How many of the framework's gets of requests, of every thread, a cancel
// of waits ended (73 PYLRC_WAIT_CANCELLED); the connector test program is
// linked with --wrap=pylGetRequest.
#pragma once

namespace yix_test {
int cancelledRequestGets();
}  // namespace yix_test
