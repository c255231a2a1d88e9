// Arbitrary bytes as a received control message, at both ends of the
// control exchange: read as a request by the connector's control server
// (checked against a loaded configuration, answered into nothing) and
// checked as a status answer and as an acknowledgement by the client.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "yixshr/configuration_data.h"
#include "yixshr/yix_client_connector.h"
#include "yixshr/yix_server_connector.h"
#include "zemrhf/zemrhf.h"

namespace {

constexpr char kConfiguration[] =
    "dn: dc=fuzz\nobjectclass: domain\ndc: fuzz\n\n"
    "dn: cn=ctx,dc=fuzz\nobjectclass: context\ncn: ctx\ncommonroot: dc=fuzz\n\n"
    "dn: dc=Vela,dc=fuzz\nobjectclass: domain\ndc: Vela\n\n"
    "dn: dc=Dictionary,dc=Vela,dc=fuzz\nobjectclass: domain\ndc: Dictionary\n\n"
    "dn: cn=YixVelaConnectors,dc=Dictionary,dc=Vela,dc=fuzz\nobjectclass: Dictionary\n"
    "cn: YixVelaConnectors\nentry: Connector1=YixConFuzz\n\n"
    "dn: cn=YixConFuzz,dc=Dictionary,dc=Vela,dc=fuzz\nobjectclass: Dictionary\n"
    "cn: YixConFuzz\nentry: Dispatcher1=D1\nentry: CommBS=ControlService\n"
    "entry: CommBE=CTLSERVER\n\n"
    "dn: cn=D1,dc=Dictionary,dc=Vela,dc=fuzz\nobjectclass: Dictionary\ncn: D1\n"
    "entry: StorageQ=Q1\nentry: Server1=S1\nentry: Client1=C1\nentry: ExternalSystem1=P1\n\n"
    "dn: cn=S1,dc=Dictionary,dc=Vela,dc=fuzz\nobjectclass: Dictionary\ncn: S1\n"
    "entry: VelaBE=BE1\n\n"
    "dn: cn=C1,dc=Dictionary,dc=Vela,dc=fuzz\nobjectclass: Dictionary\ncn: C1\n"
    "entry: VelaClient=CL1\n\n"
    "dn: cn=P1,dc=Dictionary,dc=Vela,dc=fuzz\nobjectclass: Dictionary\ncn: P1\n"
    "entry: VelaBE=BEP\n";

// The configuration in an LDIF store of its own, removed at exit.
class FuzzDirectory {
 public:
  FuzzDirectory() {
    char pattern[] = "/tmp/yix-fuzz-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    folder_ = pattern;
    std::ofstream(folder_ + "/connectors.ldif") << kConfiguration;
    setenv("PYLDIR", ("file://" + folder_ + "/connectors.ldif/cn=ctx,dc=fuzz").c_str(), 1);
  }
  ~FuzzDirectory() { std::filesystem::remove_all(folder_); }

 private:
  std::string folder_;
};

class Server : public ServerConnector {
 public:
  using ServerConnector::ReadRequest;
  using ServerConnector::ServerConnector;
};

class Client : public ClientConnector {
 public:
  using ClientConnector::CheckResponse;
  using ClientConnector::CheckStatus;
  using ClientConnector::ClientConnector;
};

struct Ends {
  FuzzDirectory directory;
  std::unique_ptr<ExtConfigurationData> loaded;
  std::unique_ptr<Server> server;
  std::unique_ptr<Client> client;

  Ends() {
    ConfigurationData list;
    list.LoadandGetNumConnectorConfigs(true);
    loaded.reset(list.SetUp("YixConFuzz"));
    urdConnectorConfig* config = nullptr;
    if (!loaded || !loaded->Load(false) || !loaded->GetConnectorData(&config)) std::abort();
    server = std::make_unique<Server>(config);
    // No messaging connection: answers fail to go out, which the server
    // reports like any failed put.
    if (!server->ControlInitialize(0)) std::abort();
    client = std::make_unique<Client>("Fuzz");
    if (client->GetErrorCode() != 0) std::abort();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Ends ends;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  PYLMSG message = yixDefaultMessage();
  message.Format = PYLFMT_STRING;
  message.MsgLen = static_cast<int32_t>(bytes.size());
  message.MsgBuffer = PYLBUFFER{0, static_cast<uint32_t>(bytes.size()), bytes.data()};
  ends.server->GetMessage()->message = message;
  ends.server->ReadRequest();
  ends.server->GetMessage()->message = yixDefaultMessage();
  (void)ends.client->CheckStatus(&message, "YixConFuzz");
  (void)ends.client->CheckResponse(&message, "YixConFuzz");
  return 0;
}
