#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "pylldc/pyl_audit.h"
#include "pylldc/pyl_bridge.h"
#include "pylldc/pyl_business_component.h"
#include "pylldc/pyl_business_element.h"
#include "pylldc/pyl_business_service.h"
#include "pylldc/pyl_client.h"
#include "pylldc/pyl_dictionary.h"
#include "pylldc/pyl_error_profile.h"
#include "pylldc/pyl_free_form.h"
#include "pylldc/pyl_get_profile.h"
#include "pylldc/pyl_ldap_server.h"
#include "pylldc/pyl_location.h"
#include "pylldc/pyl_message_description.h"
#include "pylldc/pyl_node.h"
#include "pylldc/pyl_put_profile.h"
#include "pylldc/pyl_startup.h"
#include "pylldc/pyl_subnet_utils.h"
#include "vela_test/self_assign.h"

namespace {

template <class Entry>
std::unique_ptr<pylDirEntry> make() {
  return std::make_unique<Entry>();
}

TEST(PublicEntries, EachReportsItsTypeAndAnEmptyName) {
  const std::pair<pylEntryType, std::function<std::unique_ptr<pylDirEntry>()>> cases[] = {
      {pylETBusinessService, make<pylBusinessService>},
      {pylETBusinessComponent, make<pylBusinessComponent>},
      {pylETBusinessElement, make<pylBusinessElement>},
      {pylETBridge, make<pylBridge>},
      {pylETMessageDescription, make<pylMessageDescription>},
      {pylETClient, make<pylClient>},
      {pylETStartup, make<pylStartup>},
      {pylETLocation, make<pylLocation>},
      {pylETAudit, make<pylAudit>},
      {pylETSubnetUtils, make<pylSubnetUtils>},
      {pylETErrorProfile, make<pylErrorProfile>},
      {pylETPutProfile, make<pylPutProfile>},
      {pylETGetProfile, make<pylGetProfile>},
      {pylETDictionary, make<pylDictionary>},
      {pylETLdapServer, make<pylLdapServer>},
      {pylETNode, make<pylNode>},
  };
  for (const auto& [type, create] : cases) {
    std::unique_ptr<pylDirEntry> entry = create();
    EXPECT_EQ(entry->schemaType(), type);
    EXPECT_EQ(entry->getName(), nullptr) << type;
    EXPECT_TRUE(entry->setName("n1"));
    EXPECT_STREQ(entry->getName(), "n1");
  }
}

TEST(PublicEntries, SettersAndGettersAreTheImplementations) {
  pylBridge bridge;
  ASSERT_TRUE(bridge.setMaxInstances(7));
  EXPECT_EQ(bridge.maxInstances(), 7);
  pylBusinessService service;
  ASSERT_TRUE(service.addBComponent("10;Charge"));
  EXPECT_EQ(service.numBComponents(), 1);
  EXPECT_STREQ(service.getBComponentName(0, 0), "Charge");
  pylNode node;
  ASSERT_TRUE(node.setMqQMgr("QM1"));
}

// The input and output message lists of a component and of a client: the
// input calls take no direction, the output calls are their own.
template <class Entry>
void messageListsKeptApart() {
  Entry entry;
  ASSERT_TRUE(entry.addMsgType("ORDER"));
  ASSERT_TRUE(entry.addMsgType("QUERY"));
  ASSERT_TRUE(entry.addOutMsgType("INVOICE"));
  EXPECT_EQ(entry.numMsgTypes(), 2);
  EXPECT_EQ(entry.numOutMsgTypes(), 1);
  EXPECT_STREQ(entry.getMsgType(1), "QUERY");
  EXPECT_STREQ(entry.getOutMsgType(0), "INVOICE");
  EXPECT_TRUE(entry.isValidMsgType("ORDER"));
  EXPECT_FALSE(entry.isValidMsgType("INVOICE"));
  EXPECT_TRUE(entry.isValidOutMsgType("INVOICE"));
  EXPECT_FALSE(entry.isValidOutMsgType("ORDER"));
  EXPECT_TRUE(entry.removeMsgType("ORDER"));
  EXPECT_TRUE(entry.removeOutMsgType(0));
  EXPECT_EQ(entry.numMsgTypes(), 1);
  EXPECT_EQ(entry.numOutMsgTypes(), 0);
  EXPECT_TRUE(entry.addOutMsgType("RECEIPT"));
  EXPECT_TRUE(entry.removeOutMsgType("RECEIPT"));
  EXPECT_TRUE(entry.removeMsgType(0));
  EXPECT_EQ(entry.numMsgTypes(), 0);
}

TEST(PublicEntries, ComponentsAndClientsKeepTheirMessageListsApart) {
  messageListsKeptApart<pylBusinessComponent>();
  messageListsKeptApart<pylClient>();
}

TEST(PublicEntries, CopiesOwnTheirImplementation) {
  pylClient client;
  client.setName("c1");
  pylClient copy(client);
  client.setName("c2");
  EXPECT_STREQ(copy.getName(), "c1");
  copy = client;
  EXPECT_STREQ(copy.getName(), "c2");
}

TEST(PublicFreeForm, ComparesWithoutOrder) {
  pylFreeForm a("cn=a,o=x", "top", false);
  pylFreeForm b("cn=a,o=x", "top", false);
  pylFreeForm c("cn=c,o=x", "top", false);
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(a <= b);
  EXPECT_TRUE(a >= b);
  EXPECT_FALSE(a != b);
  EXPECT_FALSE(a < b);
  EXPECT_FALSE(a > c);
  EXPECT_FALSE(a < c);
  EXPECT_TRUE(a != c);
}

TEST(PublicFreeForm, CopiesKeepTheirValues) {
  auto original = std::make_unique<pylFreeForm>("cn=a,o=x", "top", false);
  const char* values[] = {"v1", nullptr};
  ASSERT_TRUE(original->addAttr("info", values));
  pylFreeForm copy(*original);
  const char* changed[] = {"v2", nullptr};
  original->setAttrValue("info", changed);
  original.reset();
  ASSERT_EQ(copy.getAttrCount("info"), 1);
  EXPECT_STREQ(copy.getAttrValue("info")[0], "v1");
  vela_test::assignToItself(copy);
  EXPECT_STREQ(copy.getDN(), "cn=a,o=x");
  EXPECT_TRUE(copy.attr_export(nullptr));
  EXPECT_TRUE(copy.attr_import(nullptr));
}

}  // namespace
