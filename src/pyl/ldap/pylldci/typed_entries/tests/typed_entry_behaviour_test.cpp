// Behaviour of the typed entries beyond the round trip: ordering, flag
// words, refusals, failed imports and the mended edge cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "entry_test_support.h"
#include "pylldci/typed_entries/pyl_bridge.h"
#include "pylldci/typed_entries/pyl_business_component.h"
#include "pylldci/typed_entries/pyl_business_element.h"
#include "pylldci/typed_entries/pyl_business_service.h"
#include "pylldci/typed_entries/pyl_client.h"
#include "pylldci/typed_entries/pyl_dictionary.h"
#include "pylldci/typed_entries/pyl_error_profile.h"
#include "pylldci/typed_entries/pyl_gateway_configuration.h"
#include "pylldci/typed_entries/pyl_get_profile.h"
#include "pylldci/typed_entries/pyl_location.h"
#include "pylldci/typed_entries/pyl_message_partner.h"
#include "pylldci/typed_entries/pyl_node.h"
#include "pylldci/typed_entries/pyl_put_profile.h"
#include "pylxtra/pyl_error_codes.h"

namespace {

using pylldci_test::RecordingControlBlock;
using pylldci_test::RecordingConverter;

TEST(BusinessService, RouteEntriesStayInNumberOrderAndRefuseNonNumbers) {
  pylBusinessServiceImpl service;
  EXPECT_TRUE(service.addBComponent("20;Billing"));
  EXPECT_TRUE(service.addBComponent("10;Audit"));
  EXPECT_FALSE(service.addBComponent("x;Billing"));
  EXPECT_EQ(service.numBComponents(), 2);
  EXPECT_STREQ(service.getBComponentName(0, 0), "Audit");
  EXPECT_STREQ(service.getBComponentName(0, 1), "10;Audit");
  EXPECT_FALSE(service.addBComponent(nullptr));
  EXPECT_TRUE(service.removeBComponent("20"));
  EXPECT_FALSE(service.removeBComponent(5));
  EXPECT_FALSE(service.removeBComponent(-1));
  EXPECT_TRUE(service.setAudit(""));
  EXPECT_STREQ(service.audit(), "");
  EXPECT_FALSE(service.isUsable());  // never validated
}

TEST(BusinessComponent, SortsElementsAndMatchesWholeMessageTypes) {
  pylBusinessComponentImpl component;
  EXPECT_TRUE(component.isValidMsgType("anything", true));
  component.addBElement("Zeta");
  component.addBElement("alpha");
  EXPECT_STREQ(component.getBElementName(0), "alpha");
  EXPECT_STREQ(component.getBElementName(1), "Zeta");
  component.addMsgType("ORDER", true);
  component.addMsgType("INVOICE", true);
  EXPECT_TRUE(component.isValidMsgType("invoice", true));
  EXPECT_FALSE(component.isValidMsgType("ORD", true));
  EXPECT_TRUE(component.isValidMsgType("ORD", false));
  char** types = nullptr;
  ASSERT_EQ(component.allMsgTypes(&types, true), 2);
  EXPECT_STREQ(types[0], "INVOICE");
  EXPECT_EQ(types[2], nullptr);
  char** untouched = nullptr;
  EXPECT_EQ(component.allMsgTypes(&untouched, false), 0);
  EXPECT_EQ(untouched, nullptr);
  EXPECT_TRUE(component.removeBElement("Z"));
  EXPECT_EQ(component.numBElements(), 1);
}

TEST(BusinessElement, AvailabilityRule) {
  struct Case {
    int32_t availability, temporary, manager;
    bool available;
  };
  for (const Case& c :
       {Case{1, 0, 0, true}, Case{1, 0, 1, false}, Case{2, 1, 0, false}, Case{1, 1, 1, true}}) {
    pylBusinessElementImpl element;
    element.setAvailability(c.availability);
    element.setTempAvail(c.temporary);
    element.setAppMgrControl(c.manager);
    EXPECT_EQ(element.isAvailable(), c.available) << c.availability << c.temporary << c.manager;
  }
}

TEST(BusinessElement, ImportWithoutInlineServiceRecordsTheAttribute) {
  RecordingControlBlock block;
  RecordingConverter in(
      {{"cn", "el"}, {"subnet", "N"}, {"networknamehi", "H"}, {"networknamelo", "L"}});
  pylBusinessElementImpl element;
  element.setConvert(block.get(), &in);
  EXPECT_FALSE(element.attr_import(block.get()));
  EXPECT_FALSE(element.isValid());
  ASSERT_EQ(block.errors.size(), 1u);
  EXPECT_EQ(block.errors[0].returnCode, static_cast<uint32_t>(PYLRC_LDAP_INVALID_RECORD));
  EXPECT_EQ(block.errors[0].text, "inlineservice");
  EXPECT_NE(std::find(block.events.begin(), block.events.end(), std::make_pair(20004u, 1u)),
            block.events.end());
}

TEST(BusinessElement, IncompleteQueueBlanksOnlyPresentMembers) {
  pylBusinessElementImpl element;
  ASSERT_TRUE(element.setInputQ(pylRouteDef("Q1", "QM1", "NET1")));
  element.unset(static_cast<pylAttributeType>(3));  // availability, not a queue member
  EXPECT_FALSE(element.setInputQ(pylRouteDef()));
  EXPECT_STREQ(element.subnet(), "");
  EXPECT_TRUE(element.isSet(static_cast<pylAttributeType>(31)));
  pylRouteDef blanked = element.inputQ();
  EXPECT_STREQ(blanked.getQueue(), "@@");  // present but empty members
  EXPECT_FALSE(pylBusinessElementImpl().inputQ().isValid());
}

TEST(Bridge, OneConnectedSubnetIsSuccess) {
  pylBridgeImpl bridge;
  const char* one[] = {"NET9"};
  EXPECT_TRUE(bridge.setConnectedSubnets(1, one));
  const char* two[] = {"b", "a"};
  EXPECT_TRUE(bridge.setConnectedSubnets(2, two));
  EXPECT_EQ(bridge.numberOfSubnets(), 2);
  EXPECT_STREQ(bridge.connectedSubnet(0), "a");
  EXPECT_EQ(bridge.connectedSubnet(2), nullptr);
  EXPECT_FALSE(bridge.setConnectedSubnets(0, two));
  EXPECT_EQ(bridge.autoStart(), 0);
}

TEST(Client, SecondOutputMessageTypeIsKeptAsUnknown) {
  RecordingConverter in({{"cn", "c"},
                         {"subnet", "N"},
                         {"networknamehi", "$$DEFAULT"},
                         {"networknamelo", "L"},
                         {"inlineservice", "s"},
                         {"outmsglist", "A"},
                         {"outmsglist", "B"}});
  pylClientImpl client;
  client.setConvert(nullptr, &in);
  ASSERT_TRUE(client.attr_import(nullptr));
  pylRouteDef queue = client.getQ();
  EXPECT_STREQ(queue.getQueue(), "L@@N");
  char** names = nullptr;
  char** values = nullptr;
  ASSERT_EQ(client.unknowns(&names, &values), 1);
  EXPECT_STREQ(values[0], "B");
  RecordingConverter out;
  client.setConvert(nullptr, &out);
  ASSERT_TRUE(client.attr_export(nullptr));
  EXPECT_EQ(std::count(out.written.begin(), out.written.end(),
                       std::make_pair(std::string("outmsglist"), std::string("B"))),
            1);
}

struct FlagCase {
  const char* what;
  std::string stored;
  std::string expected;
};

TEST(ErrorProfile, FlagWords) {
  pylErrorProfileImpl profile;
  EXPECT_EQ(profile.actionFlags(), -1);
  EXPECT_TRUE(profile.setActions(0xFF));
  EXPECT_STREQ(profile.actions(), "notify,ems,emsraw,alert,log,syslog,reset,noaction");
  EXPECT_TRUE(profile.setActions("EMSRAW,SysLog"));
  EXPECT_EQ(profile.actionFlags(), 0xC0);
  EXPECT_TRUE(profile.setActions("notify ems noaction"));
  EXPECT_EQ(profile.actionFlags(), 0x23);
  EXPECT_FALSE(profile.setActions(-1));
  EXPECT_EQ(profile.actionFlags(), 0x23);
  EXPECT_TRUE(profile.setActions(0));
  EXPECT_STREQ(profile.actions(), "default");
  EXPECT_EQ(profile.actionFlags(), 0);
  EXPECT_TRUE(profile.setVelaConfig(0x3F));
  EXPECT_STREQ(profile.velaConfig(), "name,type,queue,component,service,node");
  EXPECT_TRUE(profile.setMaxMsg(-5));
  EXPECT_EQ(profile.maxMsg(), -5);
  EXPECT_TRUE(profile.setMaxMsg(100));
  EXPECT_STREQ(profile.getAttrValue("maxmsg")[0], "00100");
}

TEST(GetProfile, ResponseWords) {
  pylGetProfileImpl profile;
  EXPECT_TRUE(profile.setResponseOptions(0x60003));
  EXPECT_STREQ(profile.responseOptions(), "msgid,correlid,noerrorprof,allowterminate");
  EXPECT_TRUE(profile.setResponseOptions("NoEms peekfirst"));
  EXPECT_EQ(profile.responseOptionsFlags(), 0x8200);
  EXPECT_TRUE(profile.setResponseMask(0x04));  // no word: the empty text
  EXPECT_EQ(profile.responseMaskFlags(), -1);
  EXPECT_FALSE(profile.setProfileType(static_cast<pylProfType>(2)));
  EXPECT_EQ(profile.profileType(), -1);
  EXPECT_TRUE(profile.setTransactionType(static_cast<pylTransType>(5)));
  EXPECT_EQ(profile.transactionType(), -1);
  EXPECT_TRUE(profile.setPubSubStyle(9));
  EXPECT_EQ(profile.pubSubStyle(), 0);
}

TEST(PutProfile, RequestWordsAndOverrides) {
  pylPutProfileImpl profile;
  EXPECT_TRUE(profile.setRequestOptions("ExcVelaData, COA"));
  EXPECT_EQ(profile.requestOptionsFlags(), 0x402000);
  EXPECT_TRUE(profile.setRequestOptions(0x1E00003));
  EXPECT_STREQ(profile.requestOptions(), "msgid,correlid,coa,cod,noerrorprof,allowterminate");
  EXPECT_TRUE(profile.setRequestOptions("nonotify"));
  EXPECT_EQ(profile.requestOptionsFlags(), 0x80000);
  EXPECT_TRUE(profile.setErrorProfile("ep"));
  EXPECT_EQ(profile.overrides(), 0x0401);
  const char* data[] = {"payload", nullptr};
  profile.setAttrValue("msgdata", data);
  EXPECT_EQ(profile.overrides(), 0x0C01);
  EXPECT_FALSE(profile.unset(static_cast<pylAttributeType>(67)));  // msgdata stays with the base
  EXPECT_TRUE(profile.isSet(static_cast<pylAttributeType>(67)));
  EXPECT_TRUE(profile.setPubSubOpts(3));
  EXPECT_EQ(profile.pubSubOpts(), 0);
}

TEST(Node, FlagWordsAndKeywords) {
  pylNodeImpl node;
  EXPECT_EQ(node.logFlags(), 0);
  EXPECT_TRUE(node.setLog(14));
  EXPECT_STREQ(node.log(), "error,trans,api");
  EXPECT_TRUE(node.setLog(1));
  EXPECT_STREQ(node.log(), "");
  EXPECT_EQ(node.logFlags(), 0);
  EXPECT_FALSE(node.setLog(0));
  EXPECT_TRUE(node.setLog("ERROR, Api"));
  EXPECT_EQ(node.logFlags(), 10);
  EXPECT_TRUE(node.setFailureTraceCond(12));
  EXPECT_STREQ(node.failureTraceCond(), "trans,api");
  EXPECT_TRUE(node.setMqOptions(129));
  EXPECT_STREQ(node.mqOptions(), "nodisc");
  EXPECT_FALSE(node.setMqOptions(1));
  EXPECT_FALSE(node.setMqOptions(-1));
  EXPECT_EQ(node.mqOptionsFlags(), 128);
  EXPECT_TRUE(node.setPersist(5));
  EXPECT_EQ(node.persist(), 1);
  EXPECT_STREQ(node.deadLetter(), "PYLDEADLETTER");
  EXPECT_TRUE(node.setTransfersz(3));
  EXPECT_TRUE(node.unset(static_cast<pylAttributeType>(109)));
  EXPECT_EQ(node.transfersz(), 20);
}

TEST(Dictionary, SettingsByWholeName) {
  pylDictionaryImpl dictionary;
  EXPECT_TRUE(dictionary.setEntry("Port", "80"));
  EXPECT_TRUE(dictionary.setEntry("PORT", "81"));
  EXPECT_EQ(dictionary.numEntries(), 1);
  EXPECT_STREQ(dictionary.getEntryValue("port"), "81");
  EXPECT_TRUE(dictionary.setEntry("log.level", "3"));
  EXPECT_TRUE(dictionary.setEntry("log", "1"));
  EXPECT_STREQ(dictionary.getEntryValue("log.level"), "3");
  EXPECT_STREQ(dictionary.getEntryValue("log"), "1");
  EXPECT_EQ(dictionary.numEntries(), 3);
  std::string longValue(600, 'v');
  EXPECT_TRUE(dictionary.setEntry("long", longValue.c_str()));
  EXPECT_EQ(dictionary.getEntryValue("long"), longValue);
  EXPECT_TRUE(dictionary.setEntry("mode", ""));
  EXPECT_STREQ(dictionary.getEntryValue("mode"), "");
  EXPECT_FALSE(dictionary.setEntry(nullptr, "x"));
  EXPECT_EQ(dictionary.getEntryValue(nullptr), nullptr);
}

TEST(Dictionary, BlanksBeforeTheDelimiterStillMatch) {
  RecordingConverter in(
      {{"cn", "d"}, {"entry", "log =1"}, {"entry", "logging=2"}, {"entry", "log"}});
  pylDictionaryImpl dictionary;
  dictionary.setConvert(nullptr, &in);
  ASSERT_TRUE(dictionary.attr_import(nullptr));
  EXPECT_STREQ(dictionary.getEntryValue("LOG"), "1");
  EXPECT_EQ(dictionary.getEntryValue("log "), nullptr);
  EXPECT_TRUE(dictionary.setEntry("log", "3"));
  EXPECT_EQ(dictionary.numEntries(), 3) << "log =1 was replaced, the bare log kept";
  EXPECT_STREQ(dictionary.getEntryValue("log"), "3");
  EXPECT_STREQ(dictionary.getEntryValue("logging"), "2");
  EXPECT_TRUE(dictionary.removeEntry("log", 0));
  EXPECT_FALSE(dictionary.removeEntry("log", 0)) << "the bare text is no setting";
  EXPECT_EQ(dictionary.numEntries(), 2);
}

TEST(Dictionary, BareTextsAndAllEntries) {
  RecordingConverter in(
      {{"cn", "d"}, {"entry", "x=1"}, {"entry", "flag"}, {"entry", "X=2"}, {"entry", "x=3"}});
  pylDictionaryImpl dictionary;
  dictionary.setConvert(nullptr, &in);
  ASSERT_TRUE(dictionary.attr_import(nullptr));
  char** names = nullptr;
  char** values = nullptr;
  ASSERT_EQ(dictionary.getAllEntries(&names, &values), 4);
  EXPECT_STREQ(names[0], "flag");
  EXPECT_STREQ(values[0], "");
  EXPECT_EQ(names[4], nullptr);
  EXPECT_EQ(dictionary.getEntryValue("flag"), nullptr) << "a text without = is no setting";
  EXPECT_TRUE(dictionary.removeEntry("x", 1));
  EXPECT_FALSE(dictionary.removeEntry("x", 5));
  EXPECT_EQ(dictionary.numEntries(), 3);
  char* setNames[] = {const_cast<char*>("a"), const_cast<char*>("b")};
  char* setValues[] = {const_cast<char*>("1"), const_cast<char*>("2")};
  EXPECT_TRUE(dictionary.setAllEntries(setNames, setValues, 2));
  EXPECT_STREQ(dictionary.getEntryValue("b"), "2");
  EXPECT_TRUE(dictionary.unset(static_cast<pylAttributeType>(78)));
  EXPECT_EQ(dictionary.numEntries(), 0);
}

TEST(GatewayConfiguration, GetAttributeAlwaysTerminates) {
  pylGatewayConfigurationImpl gateway;
  gateway.setSecurityDLLPath("0123456789");
  gateway.setWorkQueue("WQ");
  char buffer[8] = "zzzzzzz";
  EXPECT_TRUE(gateway.getAttribute(nullptr, "SecurityDLL", buffer, 4));
  EXPECT_STREQ(buffer, "012");
  EXPECT_FALSE(gateway.getAttribute(nullptr, "WORKQ", buffer, 8));
  EXPECT_STREQ(buffer, "012");
  EXPECT_TRUE(gateway.getAttribute(nullptr, "workq", buffer, 8));
  EXPECT_STREQ(buffer, "WQ");
  EXPECT_TRUE(gateway.getAttribute(nullptr, "EnableLogging", buffer, 2));
  EXPECT_STREQ(buffer, "0");
  EXPECT_FALSE(gateway.getAttribute(nullptr, nullptr, buffer, 8));
  EXPECT_FALSE(gateway.getAttribute(nullptr, "workq", nullptr, 8));
  EXPECT_FALSE(gateway.getAttribute(nullptr, "workq", buffer, 1));
}

TEST(Location, TokenizedNameCountsStoredPieces) {
  pylLocationImpl location;
  char** pieces = nullptr;
  EXPECT_EQ(location.getTokenizedName(&pieces), 0);
  location.setName("A::B:");
  ASSERT_EQ(location.getTokenizedName(&pieces), 2);
  EXPECT_STREQ(pieces[0], "A");
  EXPECT_STREQ(pieces[1], "B");
  EXPECT_EQ(pieces[2], nullptr);
  location.setName("EUROPE:DE:BERLIN");
  EXPECT_EQ(location.getTokenizedName(&pieces), 3);
  EXPECT_EQ(location.getTokenizedName(nullptr), 0);
}

TEST(MessagePartner, SharedMembersSitAtEachTablesRows) {
  pylToMPConfigurationImpl to;
  pylFromMPConfigurationImpl from;
  for (pylMPConfigurationImpl* entry :
       {static_cast<pylMPConfigurationImpl*>(&to), static_cast<pylMPConfigurationImpl*>(&from)}) {
    EXPECT_TRUE(entry->setAuditingEnabled(true));
    EXPECT_FALSE(entry->setOperationalStatus(static_cast<pylOpStatusType>(2)));
    EXPECT_EQ(entry->operationalStatus(), pylOpStatusHalted);
    EXPECT_TRUE(entry->unset(static_cast<pylAttributeType>(92)));
    EXPECT_FALSE(entry->isAuditingEnabled());
  }
  EXPECT_FALSE(to.unset(static_cast<pylAttributeType>(98)));
  EXPECT_TRUE(from.setClientGroup("cg"));
  EXPECT_TRUE(from.unset(static_cast<pylAttributeType>(98)));
}

TEST(SecretMembers, KeysAreMaskedInDisplays) {
  pylToMPConfigurationImpl to;
  to.setReceiveSecurityKey("rk-secret");
  to.setSendSecurityKey("sk-secret");
  testing::internal::CaptureStdout();
  to.attributes().Display();
  std::string shown = testing::internal::GetCapturedStdout();
  EXPECT_EQ(shown.find("secret"), std::string::npos) << shown;
  EXPECT_NE(shown.find(PYL_MASKED_VALUE), std::string::npos);
}

}  // namespace

#include "pylldci/entry_model/pyl_ldap_names.h"

namespace {

TEST(LdapNames, OnlyTheDictionaryAttributeIsRenamed) {
  EXPECT_STREQ(pylLdapAttributeName("Entry"), "dictionaryentry");
  EXPECT_STREQ(pylModelAttributeName("dictionaryEntry"), "entry");
  EXPECT_STREQ(pylLdapAttributeName("routeentry"), "routeentry");
  EXPECT_EQ(pylLdapAttributeName(nullptr), nullptr);
}

}  // namespace
