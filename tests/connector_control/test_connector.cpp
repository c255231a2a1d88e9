// A connector's control dialogue in a process of its own: the configuration
// <name> from the process's directory, its control business element and a
// ServerConnector answering up to <count> requests; a stop request ends it.
// Prints "ready", then per request "code <action> error <code>" and, after
// an error, the error text's first line; after an invalid request (103)
// also "kept <n> bytes" for the request data left for the exception service.
// With "expiry", each request's line is followed by "life <n>": the tenths
// of a second it had left when it was taken (the transport's count).
//   test_connector <name> <count> [expiry]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "yixshr/configuration_data.h"
#include "yixshr/yix_server_connector.h"

int main(int argc, char** argv) {
  if (argc != 3 && !(argc == 4 && std::strcmp(argv[3], "expiry") == 0)) return 2;
  const bool showLife = argc == 4;
  ConfigurationData list;
  list.LoadandGetNumConnectorConfigs(true);
  ExtConfigurationData* loaded = list.SetUp(argv[1]);
  urdConnectorConfig* config = nullptr;
  if (!loaded || !loaded->Load(false) || !loaded->GetConnectorData(&config) || !config)
    return std::puts("no configuration"), 1;
  KString element;
  if (!config->GetCommBEName(&element)) return std::puts("no control element"), 1;
  PYLAPPDEF app{};
  app.Signature = PYLAPPDEF_SIGNATURE;
  app.Version = 3;
  std::snprintf(app.Name, sizeof app.Name, "%s", static_cast<const char*>(element));
  HPYL connection = 0;
  if (!pylServerInitialize(&app, &connection)) return std::puts("no messaging"), 1;
  int status = 0;
  {
    ServerConnector server(config);
    if (!server.ControlInitialize(connection)) return std::puts("no XML"), 1;
    std::puts("ready");
    std::fflush(stdout);
    for (int i = std::atoi(argv[2]); i > 0; --i) {
      const bool handled = server.ReceiveRequest(20000);
      const int32_t code = server.getAction()->actionCode;
      std::printf("code %d error %d\n", code, server.GetErrorCode());
      if (showLife) std::printf("life %d\n", server.GetMessage()->message.Expiry);
      if (!handled && server.GetErrorCode() != 100) {
        const std::string text = server.GetStatusErrorText();
        std::printf("%s\n", text.substr(0, text.find('\n')).c_str());
      }
      if (server.GetErrorCode() == YIXC_XML_ERROR) {
        const PYLMSG& kept = server.GetMessage()->message;
        const bool holds = kept.MsgBuffer.pBuffer && kept.MsgLen >= 0 &&
                           static_cast<uint32_t>(kept.MsgLen) <= kept.MsgBuffer.BufLen;
        std::printf("kept %d bytes\n", holds ? kept.MsgLen : -1);
        server.ReleaseRequestData();
      }
      std::fflush(stdout);
      if (!handled && server.GetErrorCode() == 100) status = 1;
      if (handled && code == YIXS_STOP_CONNECTOR) break;
    }
  }
  pylTerminate(&connection);
  delete loaded;
  return status;
}
