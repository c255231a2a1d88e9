// DConnection operations used wrongly: never connected, after disconnect,
// with missing arguments, and a disconnect racing the operations of another
// thread. Against the shared throw-away slapd.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "slapd_test/slapd_server.h"
#include "taken_error.h"
#include "tevcpp/dconnection.h"

namespace {

using slapd_test::SlapdServer;
using slapd_test::SlapdSettings;

// Looked for as a substring, so the text around it may differ. The racing test also relies on it
// to tell a refused operation from one the server turned down, since both carry the same code.
constexpr const char* kNoConnection = "ERROR: no open connection";

std::string serverUrl() {
  const SlapdSettings& server = SlapdServer::shared();
  return "LDAP://127.0.0.1:" + std::to_string(server.port) + "/" + server.baseDn;
}

// ASSERT_EQ needs a function that returns void, and on failure it leaves only this helper: the
// calling test is marked as failed but still goes on with its next statement.
void connectAsRoot(DConnection& connection) {
  const SlapdSettings& server = SlapdServer::shared();
  DException* error = nullptr;
  connection.connect(serverUrl().c_str(), 0, server.rootDn.c_str(), server.rootPassword.c_str(),
                     &error);
  ASSERT_EQ(error, nullptr) << take(connection, error).text;
}

// An entry below a parent that does not exist: every add of it fails on the
// server and leaves nothing behind.
DEntry* orphan(DConnection& connection) {
  const std::string dn = "cn=orphan,ou=missing," + SlapdServer::shared().baseDn;
  // The caller releases the entry with deleteObject once its operation has returned. The
  // attributes added below are not released on their own.
  DEntry* entry = connection.newDEntry(dn.c_str());
  entry->addAttribute(connection.newAttribute("objectClass", "person"));
  entry->addAttribute(connection.newAttribute("cn", "orphan"));
  entry->addAttribute(connection.newAttribute("sn", "orphan"));
  return entry;
}

// Each operation with good arguments; the error it reports is checked.
struct Operation {
  const char* name;
  // The code the exception must carry. It names the kind of operation, so the synchronous and the
  // asynchronous form of one operation share it.
  int32_t code;
  // Leaves the exception in the second argument for the loop to take, and releases whatever
  // objects it made itself.
  std::function<void(DConnection&, DException**)> run;
};

// Built at run time because the DN depends on the base DN of the shared server. The lambdas that
// need the DN capture by value: they outlive this function, and a reference to its locals would
// dangle.
std::vector<Operation> operations() {
  const std::string dn = "cn=orphan,ou=missing," + SlapdServer::shared().baseDn;
  // Makes a new set for each run, which the calling lambda must release with deleteObject.
  auto modifications = [](DConnection& c) {
    ModificationSet* set = c.newModificationSet();
    set->add(MOD_OP_REPLACE, c.newAttribute("sn", "x"));
    return set;
  };
  return {
      {"add", 601,
       [](DConnection& c, DException** e) {
         DEntry* entry = orphan(c);
         c.add(entry, e);
         c.deleteObject(entry);
       }},
      {"add_asyn", 601,
       [](DConnection& c, DException** e) {
         DEntry* entry = orphan(c);
         // Without a connection the asynchronous form fails in the call itself: the id is -1 and
         // the error is set, so there is no answer to fetch later.
         EXPECT_EQ(c.add_asyn(entry, e), -1);
         c.deleteObject(entry);
       }},
      {"modify", 607,
       [=](DConnection& c, DException** e) {
         ModificationSet* set = modifications(c);
         c.modify(dn.c_str(), set, e);
         c.deleteObject(set);
       }},
      {"modify_asyn", 607,
       [=](DConnection& c, DException** e) {
         ModificationSet* set = modifications(c);
         EXPECT_EQ(c.modify_asyn(dn.c_str(), set, e), -1);
         c.deleteObject(set);
       }},
      {"modify one", 607,
       [=](DConnection& c, DException** e) {
         // Goes through the overload for a single modification, which must report the same code as
         // the one for a set.
         Modification* one = c.newModification(MOD_OP_REPLACE, c.newAttribute("sn", "x"));
         c.modify(dn.c_str(), one, e);
         c.deleteObject(one);
       }},
      {"rename", 608,
       [=](DConnection& c, DException** e) { c.rename(dn.c_str(), "cn=b", true, e); }},
      {"rename_asyn", 608,
       [=](DConnection& c, DException** e) {
         EXPECT_EQ(c.rename_asyn(dn.c_str(), "cn=b", true, e), -1);
       }},
      {"remove", 605, [=](DConnection& c, DException** e) { c.remove(dn.c_str(), e); }},
      {"remove_asyn", 605,
       [=](DConnection& c, DException** e) { EXPECT_EQ(c.remove_asyn(dn.c_str(), e), -1); }},
      {"read", 609,
       [=](DConnection& c, DException** e) { EXPECT_EQ(c.read(dn.c_str(), e), nullptr); }},
      {"search", 609,
       [=](DConnection& c, DException** e) {
         EXPECT_EQ(c.search(dn.c_str(), 2, "(cn=*)", nullptr, false, e), nullptr);
       }},
      {"search_asyn", 609,
       [=](DConnection& c, DException** e) {
         EXPECT_EQ(c.search_asyn(dn.c_str(), 2, "(cn=*)", nullptr, false, e), -1);
       }},
      {"compare", 603,
       [=](DConnection& c, DException** e) {
         Attribute* sn = c.newAttribute("sn", "x");
         // False is also the result of a comparison that could not be made; only the error tells
         // that apart from values that differ.
         EXPECT_FALSE(c.compare(dn.c_str(), sn, e));
         c.deleteObject(sn);
       }},
  };
}

// Runs the whole table twice, each time on a new DConnection: first one that was never connected,
// then one that was connected and closed again. Both must give the same codes and the same text.
TEST(DConnectionMisuse, EveryOperationWithoutAConnection) {
  for (const bool wasConnected : {false, true}) {
    DConnection connection;
    if (wasConnected) {
      connectAsRoot(connection);
      DException* error = nullptr;
      connection.disconnect(&error);
      // Stops the test here if the close failed, since the second pass would otherwise not start
      // from a closed connection.
      ASSERT_EQ(error, nullptr);
    }
    for (const Operation& operation : operations()) {
      DException* error = nullptr;
      operation.run(connection, &error);
      const Failure failure = take(connection, error);
      EXPECT_EQ(failure.code, operation.code) << operation.name << " connected " << wasConnected;
      EXPECT_NE(failure.text.find(kNoConnection), std::string::npos)
          << operation.name << ": " << failure.text;
    }
    // No request was accepted, so there is no answer to wait for and the result is null.
    EXPECT_EQ(connection.getResult(-1, 10), nullptr);
  }
}

// What an operation refuses before anything is sent.
struct MissingArgument {
  const char* name;
  int32_t code;
  // Part of the expected text. The code alone can't tell the cases apart: 601 stands for a missing
  // entry, a missing DN and missing attributes alike.
  const char* secondary;
  std::function<void(DConnection&, DException**)> run;
};

// All cases share one open connection, so a refusal must leave it usable for the next case. Being
// open, it also rules out the missing connection as the reason for an error.
TEST(DConnectionMisuse, MissingArgumentsOnAnOpenConnection) {
  DConnection connection;
  connectAsRoot(connection);
  const MissingArgument cases[] = {
      {"add none", 601, "ERROR: invalid entry",
       [](DConnection& c, DException** e) { c.add(nullptr, e); }},
      {"add_asyn none", 601, "ERROR: invalid entry",
       [](DConnection& c, DException** e) { EXPECT_EQ(c.add_asyn(nullptr, e), -1); }},
      {"add without DN", 601, "ERROR: invalid DN",
       [](DConnection& c, DException** e) {
         // Has an attribute but no DN, so that the DN is the only thing to refuse; the next case
         // turns this round.
         DEntry* entry = c.newDEntry();
         entry->addAttribute(c.newAttribute("cn", "x"));
         c.add(entry, e);
         c.deleteObject(entry);
       }},
      {"add without attributes", 601, "ERROR: invalid attribute",
       [](DConnection& c, DException** e) {
         DEntry* entry = c.newDEntry("cn=x");
         c.add(entry, e);
         c.deleteObject(entry);
       }},
      {"modify null DN", 607, "ERROR: invalid DN",
       [](DConnection& c, DException** e) {
         ModificationSet* set = c.newModificationSet();
         set->add(MOD_OP_REPLACE, c.newAttribute("sn", "x"));
         c.modify(nullptr, set, e);
         c.deleteObject(set);
       }},
      {"modify null set", 607, "ERROR: invalid modification set",
       [](DConnection& c, DException** e) {
         // The cast chooses the overload: a bare nullptr would fit both the set and the single
         // modification and would not compile.
         c.modify("cn=x", static_cast<ModificationSet*>(nullptr), e);
       }},
      {"modify_asyn null set", 607, "ERROR: invalid modification set",
       [](DConnection& c, DException** e) {
         EXPECT_EQ(c.modify_asyn("cn=x", static_cast<ModificationSet*>(nullptr), e), -1);
       }},
      {"modify empty set", 607, "ERROR: invalid attribute",
       [](DConnection& c, DException** e) {
         // A set that exists but holds nothing is told apart from a null one: the text speaks of
         // the attribute, not of the set.
         ModificationSet* set = c.newModificationSet();
         c.modify("cn=x", set, e);
         c.deleteObject(set);
       }},
      {"modify null modification", 607, "ERROR: invalid modification",
       [](DConnection& c, DException** e) {
         c.modify("cn=x", static_cast<Modification*>(nullptr), e);
       }},
      {"remove null DN", 605, "ERROR: invalid DN",
       [](DConnection& c, DException** e) { c.remove(nullptr, e); }},
      {"remove_asyn null DN", 605, "ERROR: invalid DN",
       [](DConnection& c, DException** e) { EXPECT_EQ(c.remove_asyn(nullptr, e), -1); }},
      {"rename null DN", 608, "ERROR: invalid entry",
       [](DConnection& c, DException** e) { c.rename(nullptr, "cn=b", true, e); }},
      {"rename null RDN", 608, "ERROR: invalid RDN",
       [](DConnection& c, DException** e) {
         // The DN is given here, so the refusal concerns the new RDN. A null DN, in the case
         // before, is reported as an invalid entry.
         EXPECT_EQ(c.rename_asyn("cn=a", nullptr, true, e), -1);
       }},
      {"read null DN", 609, "ERROR: invalid DN",
       [](DConnection& c, DException** e) { EXPECT_EQ(c.read(nullptr, e), nullptr); }},
      {"search null filter", 609, "ERROR: invalid filter",
       [](DConnection& c, DException** e) {
         EXPECT_EQ(c.search("cn=a", 0, nullptr, nullptr, false, e), nullptr);
       }},
      {"compare null attribute", 603, "ERROR: invalid attribute",
       [](DConnection& c, DException** e) { EXPECT_FALSE(c.compare("cn=a", nullptr, e)); }},
  };
  for (const MissingArgument& c : cases) {
    DException* error = nullptr;
    c.run(connection, &error);
    const Failure failure = take(connection, error);
    EXPECT_EQ(failure.code, c.code) << c.name;
    EXPECT_NE(failure.text.find(c.secondary), std::string::npos) << c.name << ": " << failure.text;
  }
}

// One thread keeps adding while another disconnects and reconnects the
// same connection: each add either reaches the server or reports the
// missing connection, and nothing touches a closed connection.
TEST(DConnectionMisuse, AddWhileAnotherThreadDisconnects) {
  DConnection connection;
  connectAsRoot(connection);
  std::atomic<bool> done{false};
  // Written by the adder thread and read by the main thread after the join.
  std::atomic<int> sent{0}, refused{0}, unexpected{0};
  std::thread adder([&] {
    // The entry and the set are made once and reused in every turn, then released by this thread
    // before it ends, while the connection still exists.
    DEntry* entry = orphan(connection);
    ModificationSet* set = connection.newModificationSet();
    set->add(MOD_OP_REPLACE, connection.newAttribute("sn", "x"));
    while (!done) {
      DException* error = nullptr;
      // The parity of sent picks the operation, so a refused one is tried again until it gets
      // through: with sent at 0 it adds, and only once sent is 1 does it modify.
      if (sent % 2 == 0)
        connection.add(entry, &error);
      else
        connection.modify(entry->getDN(), set, &error);
      const Failure failure = take(connection, error);
      // The text must be tested before the code, because a refusal for want of a connection
      // carries 601 or 607 too. The target's parent is missing, so a request that got through also
      // ends in an error; a success would count as unexpected.
      if (failure.text.find(kNoConnection) != std::string::npos)
        ++refused;
      else if (failure.code == 601 || failure.code == 607)
        ++sent;
      else
        ++unexpected;
    }
    connection.deleteObject(set);
    connection.deleteObject(entry);
  });
  const SlapdSettings& server = SlapdServer::shared();
  for (int round = 0; round < 150; ++round) {
    DException* error = nullptr;
    connection.disconnect(&error);
    connection.deleteObject(error);
    // Gives the adder a chance to run while the connection is closed.
    std::this_thread::yield();
    connection.connect(serverUrl().c_str(), 0, server.rootDn.c_str(), server.rootPassword.c_str(),
                       &error);
    connection.deleteObject(error);
  }
  // The join has to come before the counters are checked and before the connection is destroyed,
  // since the adder holds references to both.
  done = true;
  adder.join();
  EXPECT_EQ(unexpected, 0);
  // How the turns split between sent and refused depends on scheduling, so only their sum is
  // checked: at least one operation must have finished.
  EXPECT_GT(sent + refused, 0);
}

}  // namespace
