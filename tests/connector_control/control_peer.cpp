// The answering end of the control exchange as a process of its own, over
// the messaging function API: it serves <count> requests of the control
// business service, prints each request's action words, answers a status
// request with a status document of <name> and every other request with
// an acknowledgement of <name>.
//   control_peer <server element> <name> <count>
// Prints "ready" once its element is initialised; exit status 0 when every
// request was answered.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pyl/pyl.h"
#include "zemhf/zemhf.h"
#include "zemrhf/zemrhf.h"

namespace {

constexpr int32_t kWaitMillis = 20000;

std::string field(ZEMHANDLE document, const char* name) {
  const char* text = nullptr;
  if (!zemGetString(document, name, &text, nullptr, nullptr, nullptr) || !text) return "-";
  return text;
}

std::string element(const std::string& name, const std::string& inner) {
  return "<" + name + ">" + inner + "</" + name + ">";
}

std::string statusOf(const std::string& name) {
  const std::string server = element(
      "Server", element("Name", "S1") + element("State", "Run") + element("Msgs_Flowed", "12") +
                    element("Msgs_Suppressed", "1") + element("Error_Text", "serving"));
  return element("Connector_Status",
                 element("Name", name) + element("State", "Run") + element("Node", "peerhost") +
                     element("Error_Text", "running") + element("Type", "Unknown") +
                     element("Dispatcher", element("Name", "D1") + element("State", "Run") +
                                               element("Error_Text", "") + server));
}

bool fail(const char* step) {
  std::printf("%s failed\n", step);
  return false;
}

bool serveOne(HPYL server, const std::string& name) {
  PYLMSG request{};
  request.Signature = PYLMSG_SIGNATURE;
  request.Version = PYLMSG_VERSION_3;
  PYLGETOPT options{};
  options.Signature = PYLGETOPT_SIGNATURE;
  options.Version = 3;
  options.ReceiveOptions = PYLGOPT_AUTOALLOC | PYLGOPT_RETAINTHEME | PYLGOPT_WAIT;
  options.WaitLen = kWaitMillis;
  HTHEME theme = 0;
  if (!pylGetRequest(server, &request, &options, nullptr, &theme)) return fail("get");
  ZEMHANDLE document = nullptr;
  if (!zemParseVelaMessage(&request, 0, nullptr, &document)) return fail("parse");
  const std::string action = field(document, "Action");
  std::printf("got %s %s %s %s %s\n", field(document, "Name").c_str(), action.c_str(),
              field(document, "Dispatcher.Name").c_str(),
              field(document, "Dispatcher.Action").c_str(),
              field(document, "Dispatcher.Component.Action").c_str());
  std::fflush(stdout);
  zemCloseHandle(&document, nullptr, nullptr);
  pylFreeBuffer(server, &request.MsgBuffer);
  pylFreeBuffer(server, &request.TagBuffer);
  std::string answer =
      action == "CONNECTOR_STATUS"
          ? statusOf(name)
          : element("Connector_Response",
                    element("Name", name) + element("Response", "ACTION_ACKNOWLEDGED"));
  PYLMSG response{};
  response.Signature = PYLMSG_SIGNATURE;
  response.Version = PYLMSG_VERSION_3;
  response.Priority = response.Persistence = response.Feedback = PYL_FROM_PROFILE;
  response.Expiry = response.CodePage = response.Encoding = PYL_FROM_PROFILE;
  response.Format = PYLFMT_STRING;
  response.MsgLen = static_cast<int32_t>(answer.size());
  response.MsgBuffer.BufLen = static_cast<uint32_t>(answer.size());
  response.MsgBuffer.pBuffer = answer.data();
  PYLPUTOPT put{};
  put.Signature = PYLPUTOPT_SIGNATURE;
  put.Version = 3;
  put.Options = PYLPOPT_NOSYNC;
  return pylPutResponse(server, &response, &put, nullptr, &theme) || fail("put");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const ZEMINITOPT init{ZEMINITOPT_SIGNATURE, 1, ZEMINITOPT_STANDALONE};
  if (!zemInitialize(&init, nullptr)) return fail("xml"), 1;
  PYLAPPDEF app{};
  app.Signature = PYLAPPDEF_SIGNATURE;
  app.Version = 3;
  std::snprintf(app.Name, sizeof app.Name, "%s", argv[1]);
  HPYL server = 0;
  if (!pylServerInitialize(&app, &server)) return fail("initialize"), 1;
  std::printf("ready\n");
  std::fflush(stdout);
  bool ok = true;
  for (int i = std::atoi(argv[3]); ok && i > 0; --i) ok = serveOne(server, argv[2]);
  pylTerminate(&server);
  zemTerminate(nullptr, nullptr);
  return ok ? 0 : 1;
}
