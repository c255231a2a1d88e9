// A business element of the object API, run as its own process by the
// session tests:
//   pylo_peer serve <count>   connects as OmServer, prints "ready", answers
//                             <count> requests with "echo:" and their data on
//                             a response built from the request after the
//                             request is deleted, commits each, prints
//                             "served <count>"
// Exit status 0 when every request was answered.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "pylo/pylo.h"

namespace {

int failed(VelaBusinessElement& element, const char* step) {
  const char* text = element.error().errorText(Vela::Primary, Vela::Full);
  std::fprintf(stderr, "%s failed: %s\n", step, text ? text : "(no error)");
  return 1;
}

int serve(int count) {
  VelaBusinessElement element("OmServer");
  if (!element.isConnected()) return failed(element, "connect");
  std::printf("ready\n");
  std::fflush(stdout);
  for (int served = 0; served < count; ++served) {
    VelaGetOptions options;
    options.setWaitInterval(20000);
    VelaBeRequest* request = element.get(options);
    if (!request) return failed(element, "get");
    const std::string data(static_cast<const char*>(request->msgBuffer()),
                           static_cast<size_t>(request->msgDataLength()));
    const std::string answer = "echo:" + data;
    VelaBeResponse response(request);
    // The response keeps the request's ids and theme on its own.
    delete request;
    response.setFormatName("OMREQ");
    response.setPersistence(Vela::NotPersistent);
    response.setMsgBuffer(answer.data(), static_cast<int>(answer.size()));
    if (!element.put(response)) return failed(element, "put");
    if (!element.commitLocal()) return failed(element, "commit");
  }
  std::printf("served %d\n", count);
  return element.disconnect() ? 0 : failed(element, "disconnect");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "serve") == 0) return serve(std::atoi(argv[2]));
  std::fprintf(stderr, "usage: pylo_peer serve <count>\n");
  return 2;
}
