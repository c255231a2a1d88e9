// A connection to the shared slapd, bound as its root, with an
// organizational unit of the test's own below the base.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "slapd_test/slapd_server.h"
#include "taken_error.h"
#include "tevcpp/dconnection.h"

// Each test gets a fresh connection and a unit of its own: SetUp binds and adds the unit, the test
// fills it through addPerson, and TearDown removes the children and then the unit.
class SlapdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const slapd_test::SlapdSettings& server = slapd_test::SlapdServer::shared();
    // The process id and test name keep runs on the shared server apart: process 812 running a
    // test named Rename works below "ou=tevcpp812-Rename".
    base = "ou=tevcpp" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name() + "," + server.baseDn;
    url = "LDAP://127.0.0.1:" + std::to_string(server.port) + "/" + server.baseDn;
    DException* error = nullptr;
    connection.connect(url.c_str(), 0, server.rootDn.c_str(), server.rootPassword.c_str(), &error);
    ASSERT_EQ(error, nullptr) << take(connection, error).text;
    DEntry* unit = connection.newDEntry(base.c_str());
    unit->addAttribute(connection.newAttribute("objectClass", "organizationalUnit"));
    connection.add(unit, &error);
    // Released before the check, because a failing ASSERT returns from SetUp at once.
    connection.deleteObject(unit);
    ASSERT_EQ(error, nullptr) << take(connection, error).text;
  }

  void TearDown() override { removeWithChildren(base); }

  // Removes the entry at dn and its leaf children.
  void removeWithChildren(const std::string& dn) {
    // Children go first, since an LDAP server refuses to delete an entry that still has some.
    // Scope 1 finds the direct children only, so deeper trees are not cleared.
    DException* error = nullptr;
    SearchResults* all = connection.search(dn.c_str(), 1, "(objectclass=*)", nullptr, true, &error);
    for (DEntry* entry = all ? all->first() : nullptr; entry; entry = all->next())
      connection.remove(entry->getDN(), nullptr);
    connection.deleteObject(all);
    connection.deleteObject(error);
    connection.remove(dn.c_str(), nullptr);
  }

  // The caller releases the entry. It carries cn and sn because the person class requires both.
  DEntry* person(const std::string& cn) {
    DEntry* entry = connection.newDEntry(("cn=" + cn + "," + base).c_str());
    entry->addAttribute(connection.newAttribute("objectClass", "person"));
    entry->addAttribute(connection.newAttribute("cn", cn.c_str()));
    entry->addAttribute(connection.newAttribute("sn", "Smith"));
    return entry;
  }

  void addPerson(const std::string& cn) {
    DEntry* entry = person(cn);
    DException* error = nullptr;
    connection.add(entry, &error);
    connection.deleteObject(entry);
    // A failure here ends only this helper; the calling test goes on unless it checks for it.
    ASSERT_EQ(error, nullptr) << take(connection, error).text;
  }

  std::string dn(const std::string& cn) const { return "cn=" + cn + "," + base; }

  std::string base, url;
  DConnection connection;
};
