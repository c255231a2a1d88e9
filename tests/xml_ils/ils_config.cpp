/*
 * Builds a throwaway configuration on disk and points the process at it. The first call of
 * ilsConfiguration() constructs a function-local static whose constructor writes the LDIF text
 * into a fresh directory, adds the format and map definitions through a VobStanzaDirImpl opened on
 * the same settings string, and then sets the environment variables. Later calls return the stored
 * string, and the static's destructor deletes the directory at normal process exit.
 */
#include "ils_config.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "definition_store.h"
#include "vobcore/stanza/stanza_dir.h"
#include "vobmf/msg_format_module.h"

namespace ils_core_test {
namespace {

// Must equal the dn of the context entry in kMessaging, because it ends the settings string.
constexpr const char* kContext = "cn=ctx,dc=Context,dc=Vela,dc=ils,dc=test";

// A blank line ends each LDIF entry, and parents stand before their children. Entries refer to one
// another by cn: routeentry names ILSORDERS, whose element is ILSSERVER, so a rename has to be
// made at both ends.
constexpr const char* kMessaging = R"(dn: dc=test
objectclass: domain
dc: test

dn: dc=ils,dc=test
objectclass: domain
dc: ils

dn: dc=Vela,dc=ils,dc=test
objectclass: domain
dc: Vela

dn: dc=Context,dc=Vela,dc=ils,dc=test
objectclass: domain
dc: Context

dn: cn=ctx,dc=Context,dc=Vela,dc=ils,dc=test
objectclass: context
cn: ctx
commonroot: dc=ils,dc=test
namespace: ils

dn: dc=Node,dc=Vela,dc=ils,dc=test
objectclass: domain
dc: Node

dn: cn=ILSNODE,dc=Node,dc=Vela,dc=ils,dc=test
objectclass: Node
cn: ILSNODE
deadletter: ILSDLQ

dn: dc=SubnetUtils,dc=Vela,dc=ils,dc=test
objectclass: domain
dc: SubnetUtils

dn: cn=NETL,dc=SubnetUtils,dc=Vela,dc=ils,dc=test
objectclass: SubnetUtils
cn: NETL

dn: dc=Client,dc=Vela,dc=ils,dc=test
objectclass: domain
dc: Client

dn: cn=ILSCLIENT,dc=Client,dc=Vela,dc=ils,dc=test
objectclass: Client
cn: ILSCLIENT
subnet: NETL@MQSeries
networknamehi: QML
networknamelo: ILSCQ
inlineservice: pylloopback
messagelist: ORDER

dn: dc=BusinessElement,dc=Vela,dc=ils,dc=test
objectclass: domain
dc: BusinessElement

dn: cn=ILSSERVER,dc=BusinessElement,dc=Vela,dc=ils,dc=test
objectclass: BusinessElement
cn: ILSSERVER
availability: 1
subnet: NETL@MQSeries
networknamehi: QML
networknamelo: ILSSQ
inlineservice: pylloopback,zemilsc

dn: dc=BusinessComponent,dc=Vela,dc=ils,dc=test
objectclass: domain
dc: BusinessComponent

dn: cn=ILSORDERS,dc=BusinessComponent,dc=Vela,dc=ils,dc=test
objectclass: BusinessComponent
cn: ILSORDERS
element: ILSSERVER
messagelist: orderxml

dn: dc=BusinessService,dc=Vela,dc=ils,dc=test
objectclass: domain
dc: BusinessService

dn: cn=ILSORDER,dc=BusinessService,dc=Vela,dc=ils,dc=test
objectclass: BusinessService
cn: ILSORDER
routeentry: 10;ILSORDERS

dn: dc=MessageDescription,dc=Vela,dc=ils,dc=test
objectclass: domain
dc: MessageDescription

dn: cn=ORDER,dc=MessageDescription,dc=Vela,dc=ils,dc=test
objectclass: MessageDescription
cn: ORDER
messagetype: text

dn: cn=orderxml,dc=MessageDescription,dc=Vela,dc=ils,dc=test
objectclass: MessageDescription
cn: orderxml
messagetype: text

)";

void storeDefinitions(VobStanzaDir& dir) {
  using ils_test::storeFormat;
  ils_test::storeNamespace(dir, u":ils");
  storeFormat(dir, u":ils:ID8", u"<String width=\"8\"/>");
  storeFormat(dir, u":ils:QTY",
              u"<Number format=\"text\" presentation=\"zonedDecimal\" numberOfDigits=\"5\"/>");
  // The widths add up to 8 + 5 = 13 characters: kOrderRecord "ORD0004200012" splits into id
  // "ORD00042" and qty "00012".
  storeFormat(dir, u":ils:ORDER",
              u"<Group type=\"fixedWidth\"><items><item name=\"id\" definition=\":ils:ID8\"/>"
              u"<item name=\"qty\" definition=\":ils:QTY\"/></items></Group>");
  ils_test::storeXmlDocument(dir, u":ils:orderxml", u"ORDER");
  ils_test::storeMap(dir, u":ils:orderToXml", u":ils:ORDER", u":ils:orderxml");
  ils_test::storeMap(dir, u":ils:xmlToOrder", u":ils:orderxml", u":ils:ORDER");
}

}  // namespace

const std::string& ilsConfiguration() {
  static const struct Configuration {
    std::string folder;
    std::string settings;
    Configuration() {
      VobMsgFormatModule::install();
      // mkdtemp overwrites the X characters in place, so this has to be a writable array and not a
      // pointer to a literal.
      char pattern[] = "/tmp/xmlils-XXXXXX";
      if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
      folder = pattern;
      const std::string path = folder + "/config.ldif";
      // The temporary stream is destroyed at the end of this statement, which flushes and closes
      // the file before it is opened again below.
      std::ofstream(path) << kMessaging;
      settings = "file://" + path + "/" + kContext;
      {
        VobStanzaDirImpl dir(nullptr, "", settings);
        storeDefinitions(dir);
      }
      // The last argument 1 replaces a value inherited from the shell; the two unsetenv calls
      // likewise keep inherited settings out of the tests.
      setenv("PYLDIR", settings.c_str(), 1);
      setenv("PYLNODENAME", "ILSNODE", 1);
      setenv("PYLCTIME", "0", 1);
      unsetenv("PYLAUTH");
      unsetenv("PYLDIREXITS");
    }
    ~Configuration() { std::filesystem::remove_all(folder); }
  } configuration;
  return configuration.settings;
}

}  // namespace ils_core_test
