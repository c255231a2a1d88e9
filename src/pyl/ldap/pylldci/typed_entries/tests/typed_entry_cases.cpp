/*
 * Builds the shared table of test cases, one per entry type, each pairing a fill step that sets
 * members with a check step that reads them back. Filling and checking normally happen on two
 * different objects: the test exports the filled entry, imports the result into a fresh one and
 * hands that one to the check. The expectations inside the lambdas therefore run when a test calls
 * them, not while the table is being built. Several checks also read members that fill leaves
 * alone, which pins down defaults and the answers for absent values. The table is made once, on
 * first use, and shared by const reference.
 */
#include "typed_entry_cases.h"

#include <gtest/gtest.h>

#include "pylldci/typed_entries/pyl_audit.h"
#include "pylldci/typed_entries/pyl_bridge.h"
#include "pylldci/typed_entries/pyl_business_component.h"
#include "pylldci/typed_entries/pyl_business_element.h"
#include "pylldci/typed_entries/pyl_business_service.h"
#include "pylldci/typed_entries/pyl_client.h"
#include "pylldci/typed_entries/pyl_dictionary.h"
#include "pylldci/typed_entries/pyl_error_profile.h"
#include "pylldci/typed_entries/pyl_gateway_configuration.h"
#include "pylldci/typed_entries/pyl_get_profile.h"
#include "pylldci/typed_entries/pyl_ldap_server.h"
#include "pylldci/typed_entries/pyl_location.h"
#include "pylldci/typed_entries/pyl_message_description.h"
#include "pylldci/typed_entries/pyl_message_partner.h"
#include "pylldci/typed_entries/pyl_node.h"
#include "pylldci/typed_entries/pyl_put_profile.h"
#include "pylldci/typed_entries/pyl_startup.h"
#include "pylldci/typed_entries/pyl_subnet_utils.h"

namespace pylldci_test {
namespace {

// A case over the concrete class: the lambdas receive it typed.
template <class Entry>
TypedEntryCase caseOf(pylEntryType type, const char* objectClass, std::function<void(Entry&)> fill,
                      std::function<void(Entry&)> check) {
  // The reference form of dynamic_cast throws std::bad_cast on a mismatch, so a case whose enum
  // value and Entry class disagree stops the test instead of running on the wrong object. Both
  // wrappers capture their function by value because the returned case outlives the arguments of
  // this call.
  return {type, objectClass, [fill](pylTypedEntryImpl& e) { fill(dynamic_cast<Entry&>(e)); },
          [check](pylTypedEntryImpl& e) { check(dynamic_cast<Entry&>(e)); }};
}

// Each objectClass text serves as the key that finds the fixture record and as the suffix of the
// parameterised test name. It must therefore be unique in the table and made of characters that a
// test name accepts. Adding or removing a case also changes the size that the factory test
// expects.
std::vector<TypedEntryCase> makeCases() {
  std::vector<TypedEntryCase> cases;
  // Entry has to be named explicitly, as it cannot be deduced from a lambda. Once it is fixed, the
  // generic lambdas convert to std::function<void(Entry&)> and their auto& parameter becomes the
  // concrete class.
  cases.push_back(caseOf<pylBusinessServiceImpl>(
      pylETBusinessService, "BusinessService",
      [](auto& e) {
        // The components go in as 20 before 10 so that the check can tell sorted order from
        // insertion order.
        EXPECT_TRUE(e.addBComponent("20;Billing"));
        EXPECT_TRUE(e.addBComponent("10;Audit"));
        EXPECT_TRUE(e.setEndToEndControl(pylEtoEEte));
        EXPECT_TRUE(e.setAudit("full"));
        EXPECT_TRUE(e.setInflight(true));
      },
      [](auto& e) {
        EXPECT_TRUE(e.isUsable());
        // Index 0 must be the entry added second, because 10 sorts before 20. With 0 as the second
        // argument "10;Audit" reads as "Audit"; with 1, as on the next line, the number prefix
        // stays and the text is "20;Billing".
        EXPECT_STREQ(e.getBComponentName(0, 0), "Audit");
        EXPECT_STREQ(e.getBComponentName(1, 1), "20;Billing");
        EXPECT_EQ(e.endToEndControl(), pylEtoEEte);
        EXPECT_STREQ(e.audit(), "full");
        EXPECT_TRUE(e.inflight());
      }));
  cases.push_back(caseOf<pylBusinessComponentImpl>(
      pylETBusinessComponent, "BusinessComponent",
      [](auto& e) {
        EXPECT_TRUE(e.addBElement("Zeta"));
        EXPECT_TRUE(e.addBElement("alpha"));
        EXPECT_TRUE(e.addMsgType("ORDER", true));
        EXPECT_TRUE(e.addMsgType("INVOICE", false));
        EXPECT_TRUE(e.setLoadBalance(pylLoadBalanceLowCost));
        EXPECT_TRUE(e.setBcNamespace("urn:x"));
      },
      [](auto& e) {
        EXPECT_TRUE(e.isUsable());
        // The order ignores case: a plain byte comparison would put "Zeta" first, since 'Z' is
        // 0x5A and 'a' is 0x61.
        EXPECT_STREQ(e.getBElementName(0), "alpha");
        EXPECT_STREQ(e.getBElementName(1), "Zeta");
        // The flag selects one of two separately indexed lists, so ORDER and INVOICE are both
        // found at index 0.
        EXPECT_STREQ(e.getMsgType(0, true), "ORDER");
        EXPECT_STREQ(e.getMsgType(0, false), "INVOICE");
        EXPECT_EQ(e.loadBalance(), pylLoadBalanceLowCost);
        EXPECT_STREQ(e.bcNamespace(), "urn:x");
      }));
  cases.push_back(caseOf<pylBusinessElementImpl>(
      pylETBusinessElement, "BusinessElement",
      [](auto& e) {
        EXPECT_TRUE(e.setInputQ(pylRouteDef("Q1", "QM1", "NET1")));
        EXPECT_TRUE(e.setInlineService("conv"));
        EXPECT_TRUE(e.setMaxInstances(7));
        EXPECT_TRUE(e.setPerfControl(pylPerfAggregate));
        EXPECT_TRUE(e.setConnType(pylConnRpc));
        EXPECT_TRUE(e.setParameters("-v -x"));
        EXPECT_TRUE(e.setTempAvail(0));
      },
      [](auto& e) {
        // An import ends in validate(), which needs a text in every required row, so a newly
        // required attribute must get a value here or by default for this to keep holding.
        EXPECT_TRUE(e.isValid());
        pylRouteDef queue = e.inputQ();
        // The three parts given to the route are joined with '@': Q1, QM1 and NET1 become
        // "Q1@QM1@NET1".
        EXPECT_STREQ(queue.getQueue(), "Q1@QM1@NET1");
        EXPECT_STREQ(e.inlineService(), "conv");
        EXPECT_EQ(e.maxInstances(), 7);
        EXPECT_EQ(e.perfControl(), pylPerfAggregate);
        EXPECT_EQ(e.connType(), pylConnRpc);
        EXPECT_STREQ(e.parameters(), "-v -x");
        // The stored value is 0, and that must count as available.
        EXPECT_TRUE(e.isAvailable());
      }));
  cases.push_back(caseOf<pylBridgeImpl>(
      pylETBridge, "Bridge",
      [](auto& e) {
        EXPECT_TRUE(e.setInputQ(pylRouteDef("BQ", "QM1", "NET1")));
        EXPECT_TRUE(e.setInlineService("bridge"));
        const char* subnets[] = {"NETB", "NETA"};
        // The count must match the array length, here 2. The names are passed in descending order
        // on purpose.
        EXPECT_TRUE(e.setConnectedSubnets(2, subnets));
        EXPECT_TRUE(e.setTransControl(pylTransLocal));
        EXPECT_TRUE(e.setBatchSize(9));
      },
      [](auto& e) {
        EXPECT_TRUE(e.isValid());
        EXPECT_EQ(e.numberOfSubnets(), 2);
        // NETA was passed second, so finding it at index 0 shows that the list comes back sorted.
        EXPECT_STREQ(e.connectedSubnet(0), "NETA");
        EXPECT_EQ(e.transControl(), pylTransLocal);
        EXPECT_EQ(e.batchSize(), 9);
        EXPECT_EQ(e.autoStart(), 1);  // the row's default, stored at import
      }));
  cases.push_back(caseOf<pylMessageDescriptionImpl>(
      pylETMessageDescription, "MessageDescription",
      [](auto& e) {
        EXPECT_TRUE(e.setMsgBinary());
        EXPECT_TRUE(e.setEncryption(4));
        EXPECT_TRUE(e.setEndtoEndControl(pylEtoEComponent));
      },
      [](auto& e) {
        EXPECT_TRUE(e.isBinaryMsg());
        EXPECT_EQ(e.encryption(), 4);
        EXPECT_EQ(e.endtoEndControl(), pylEtoEComponent);
        // Fill never sets the audit text. An absent text must answer as an empty string, and
        // EXPECT_STREQ would fail on a null pointer here.
        EXPECT_STREQ(e.audit(), "");
      }));
  cases.push_back(caseOf<pylClientImpl>(
      pylETClient, "Client",
      [](auto& e) {
        EXPECT_TRUE(e.setQ(pylRouteDef("CQ", "", "NET1")));
        EXPECT_TRUE(e.setInlineServices("svc"));
        EXPECT_TRUE(e.addMsgType("ORDER", true));
        EXPECT_TRUE(e.addMsgType("REPLY", false));
        EXPECT_TRUE(e.setExpireInterval(500));
        EXPECT_TRUE(e.setEndtoEndCatcher("catch"));
      },
      [](auto& e) {
        EXPECT_TRUE(e.isValid());
        pylRouteDef queue = e.getQ();
        // The empty middle part keeps its place, so both separators remain: "CQ", "" and "NET1"
        // give "CQ@@NET1".
        EXPECT_STREQ(queue.getQueue(), "CQ@@NET1");
        // Message types match without regard to case, but only as whole names: "order" finds
        // ORDER, while the prefix "ORD" on the next line must not.
        EXPECT_TRUE(e.isValidMsgType("order", true));
        EXPECT_FALSE(e.isValidMsgType("ORD", true));
        EXPECT_STREQ(e.getMsgType(0, false), "REPLY");
        EXPECT_EQ(e.expireInterval(), 500);
        EXPECT_STREQ(e.endtoEndCatcher(), "catch");
      }));
  cases.push_back(caseOf<pylStartupImpl>(
      pylETStartup, "Startup",
      [](auto& e) {
        EXPECT_TRUE(e.setMachine("host1"));
        EXPECT_TRUE(e.addBElement("c"));
        EXPECT_TRUE(e.addBElement("a"));
        EXPECT_TRUE(e.addBridge("br"));
      },
      [](auto& e) {
        EXPECT_TRUE(e.isValid());
        EXPECT_STREQ(e.machine(), "host1");
        // The elements were added as "c", then "a", so index 0 again tests sorting.
        EXPECT_STREQ(e.getBElementName(0), "a");
        // Bridges are counted apart from business elements: one was added beside two elements, and
        // the count is 1.
        EXPECT_EQ(e.numBridges(), 1);
      }));
  cases.push_back(caseOf<pylLocationImpl>(
      pylETLocation, "Location",
      [](auto& e) {
        EXPECT_TRUE(e.setLocationStyle(pylLocStyleCoord));
        // The comma belongs to the value and must not split it on the way through export and
        // import.
        EXPECT_TRUE(e.setLocationData("52.5,13.4"));
        EXPECT_TRUE(e.setNickname("Berlin"));
      },
      [](auto& e) {
        EXPECT_EQ(e.locationStyle(), pylLocStyleCoord);
        EXPECT_STREQ(e.locationData(), "52.5,13.4");
        EXPECT_STREQ(e.nickname(), "Berlin");
      }));
  cases.push_back(caseOf<pylAuditImpl>(
      pylETAudit, "Audit",
      [](auto& e) {
        // Zero is a real setting here and has to come back as 0, not be taken for an absent value.
        EXPECT_TRUE(e.setReplay(0));
        EXPECT_TRUE(e.setBytesToLog(-5));
      },
      [](auto& e) {
        EXPECT_EQ(e.replay(), 0);
        // Negative numbers must keep their sign through the text form.
        EXPECT_EQ(e.bytesToLog(), -5);
        // Fill does not touch this member, so the 1 comes from a default.
        EXPECT_EQ(e.logGets(), 1);
      }));
  cases.push_back(caseOf<pylSubnetUtilsImpl>(
      pylETSubnetUtils, "SubnetUtils",
      [](auto& e) {
        EXPECT_TRUE(e.setTransformationService("xf"));
        EXPECT_TRUE(e.setErrorProfile("ep"));
      },
      [](auto& e) {
        EXPECT_STREQ(e.transformationService(), "xf");
        EXPECT_STREQ(e.errorProfile(), "ep");
        EXPECT_STREQ(e.exceptionMgtService(), "");
      }));
  cases.push_back(caseOf<pylErrorProfileImpl>(
      pylETErrorProfile, "ErrorProfile",
      [](auto& e) {
        EXPECT_TRUE(e.setActions(0x0C));
        EXPECT_TRUE(e.setError(5));
        EXPECT_TRUE(e.setMaxMsg(25));
        EXPECT_TRUE(e.setEmsService("ems"));
      },
      [](auto& e) {
        EXPECT_EQ(e.actionFlags(), 0x0C);
        // The setter takes a bit mask and the getter answers with names joined by commas. The
        // value 5 has two bits set, 1 and 4, and so yields two names.
        EXPECT_STREQ(e.error(), "error,queue");
        EXPECT_EQ(e.maxMsg(), 25);
        EXPECT_STREQ(e.emsService(), "ems");
        // No time flags were set, and -1 is the answer that tells this apart from a mask of 0.
        EXPECT_EQ(e.timeFlags(), -1);
      }));
  cases.push_back(caseOf<pylPutProfileImpl>(
      pylETPutProfile, "PutProfile",
      [](auto& e) {
        EXPECT_TRUE(e.setRequestOptions(0x402000));
        EXPECT_TRUE(e.setPriority(5));
        EXPECT_TRUE(e.setPersistence(pylPersistYes));
        EXPECT_TRUE(e.setPubSubOpts(4));
      },
      [](auto& e) {
        // The mask combines two bits, 0x400000 and 0x2000, and must return unchanged as a number.
        EXPECT_EQ(e.requestOptionsFlags(), 0x402000);
        EXPECT_EQ(e.priority(), 5);
        EXPECT_EQ(e.persistence(), pylPersistYes);
        EXPECT_EQ(e.pubSubOpts(), 4);
        EXPECT_EQ(e.profileType(), pylProfOverride);  // default stored at import
        // Format is not set by fill either, so -2 is what an entry without an explicit format
        // answers.
        EXPECT_EQ(e.format(), -2);
      }));
  cases.push_back(caseOf<pylGetProfileImpl>(
      pylETGetProfile, "GetProfile",
      [](auto& e) {
        EXPECT_TRUE(e.setResponseOptions(0x60003));
        EXPECT_TRUE(e.setWaitLength(30));
        EXPECT_TRUE(e.setPubSubStyle(3));
      },
      [](auto& e) {
        // 0x60003 is 0x1, 0x2, 0x20000 and 0x40000 together, so four names are expected, in a
        // fixed order and without spaces.
        EXPECT_STREQ(e.responseOptions(), "msgid,correlid,noerrorprof,allowterminate");
        EXPECT_EQ(e.waitLength(), 30);
        EXPECT_EQ(e.pubSubStyle(), 3);
        EXPECT_EQ(e.overrides(), 0x3);
      }));
  cases.push_back(caseOf<pylDictionaryImpl>(
      pylETDictionary, "Dictionary",
      [](auto& e) {
        EXPECT_TRUE(e.setEntry("b", "2"));
        // The value holds an equals sign of its own, which must survive whole.
        EXPECT_TRUE(e.setEntry("a", "x=y"));
      },
      [](auto& e) {
        EXPECT_EQ(e.numEntries(), 2);
        // Keys are looked up without regard to case: the entry was stored under "a".
        EXPECT_STREQ(e.getEntryValue("A"), "x=y");
        EXPECT_STREQ(e.getEntryValue("b"), "2");
      }));
  cases.push_back(caseOf<pylGatewayConfigurationImpl>(
      pylETGatewayConfiguration, "GatewayConfiguration",
      [](auto& e) {
        EXPECT_TRUE(e.setWorkQueue("WQ"));
        EXPECT_TRUE(e.setLoggingEnabled(true));
        EXPECT_TRUE(e.setSecurityDLLPath("libsec"));
      },
      [](auto& e) {
        EXPECT_STREQ(e.workQueue(), "WQ");
        EXPECT_TRUE(e.isLoggingEnabled());
        EXPECT_STREQ(e.securityDLLPath(), "libsec");
      }));
  cases.push_back(caseOf<pylToMPConfigurationImpl>(
      pylETToMessagePartner, "ToMessagePartner",
      [](auto& e) {
        EXPECT_TRUE(e.setBusinessComponent("bc"));
        EXPECT_TRUE(e.setAuditingEnabled(true));
        EXPECT_TRUE(e.setReceiveSecurityKey("rk"));
        EXPECT_TRUE(e.setOperationalStatus(pylOpStatusRunable));
      },
      [](auto& e) {
        EXPECT_STREQ(e.businessComponent(), "bc");
        EXPECT_TRUE(e.isAuditingEnabled());
        EXPECT_STREQ(e.receiveSecurityKey(), "rk");
        EXPECT_EQ(e.operationalStatus(), pylOpStatusRunable);
      }));
  cases.push_back(caseOf<pylFromMPConfigurationImpl>(
      pylETFromMessagePartner, "FromMessagePartner",
      [](auto& e) {
        EXPECT_TRUE(e.setClientGroup("cg"));
        EXPECT_TRUE(e.setSendSecurityKey("sk"));
        EXPECT_TRUE(e.setAuditService("as"));
      },
      [](auto& e) {
        EXPECT_STREQ(e.clientGroup(), "cg");
        EXPECT_STREQ(e.sendSecurityKey(), "sk");
        EXPECT_STREQ(e.auditService(), "as");
        // Auditing was never switched on in this case, so this covers the unset answer, while the
        // case before it covers the stored true.
        EXPECT_FALSE(e.isAuditingEnabled());
      }));
  // The directory's name for this class differs from the C++ one. The text must equal the
  // objectClass of the fixture record exactly.
  cases.push_back(caseOf<pylLdapServerImpl>(
      pylETLdapServer, "tevLdapServer",
      [](auto& e) {
        EXPECT_TRUE(e.setReplicationType(pylRepMaster));
        EXPECT_TRUE(e.setReplicationStatus(pylRepStatInit));
        EXPECT_TRUE(e.setVelaDn("cn=x"));
      },
      [](auto& e) {
        EXPECT_EQ(e.replicationType(), pylRepMaster);
        EXPECT_EQ(e.replicationStatus(), pylRepStatInit);
        EXPECT_STREQ(e.velaDn(), "cn=x");
      }));
  cases.push_back(caseOf<pylNodeImpl>(
      pylETNode, "Node",
      [](auto& e) {
        EXPECT_TRUE(e.setLog(14));
        EXPECT_TRUE(e.setCacheSize(-1));
        EXPECT_TRUE(e.setMqOptions(0));
        EXPECT_TRUE(e.setNodeKey("nk"));
      },
      [](auto& e) {
        // 14 is 2 + 4 + 8, so three names come back.
        EXPECT_STREQ(e.log(), "error,trans,api");
        EXPECT_EQ(e.cacheSize(), -1);
        // An explicit 0 reads as the word "none", unlike an unset text, which reads as empty.
        EXPECT_STREQ(e.mqOptions(), "none");
        EXPECT_STREQ(e.nodeKey(), "nk");
        // Not set by fill; 900 is the default.
        EXPECT_EQ(e.rteTime(), 900);
      }));
  return cases;
}

}  // namespace

// The function-local static is initialised on the first call, so callers in other source files get
// a complete table whatever the order of static initialisation. The reference stays good until the
// program ends.
const std::vector<TypedEntryCase>& typedEntryCases() {
  static const std::vector<TypedEntryCase> cases = makeCases();
  return cases;
}

}  // namespace pylldci_test
