// The namespace search broker: the tree of namespace nodes and its walk,
// the two searches over the repository LDIF file, and search entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "repository_test_support.h"
#include "tests/core_test_support.h"
#include "vobcore/impl/namespace_domain.h"
#include "vobcore/impl/ns_search_broker.h"
#include "vobcore/stanza/search_set.h"
#include "vobcore/stanza/stanza_dir.h"

namespace {

using core_test::raised;
using core_test::utf8;
using repository_test::ScopedEnv;

using core_test::namespaceId;

class EmptyAwareNode : public VobNsSrchNode {
 public:
  using VobNsSrchNode::VobNsSrchNode;
  bool isEmptyMatch() const override { return empty; }
  bool empty = false;
};

class TestEntry : public VobNsSrchEntry {
 protected:
  std::unique_ptr<VobNsSrchNode> createNode(const VobId& id) override {
    return std::make_unique<EmptyAwareNode>(id);
  }
};

// Counts the fills per namespace; marks the namespaces named empty.
class CountingInit : public VobNsSrchNodeInit {
 public:
  void initNode(VobNsSrchNode& node, VobNsSrchEntry&) override {
    ++fills[node.id().print()];
    static_cast<EmptyAwareNode&>(node).empty = !node.id().isRoot() && emptyName == node.id().name();
  }
  std::map<std::string, int> fills;
  std::u16string emptyName = u"-";
};

std::vector<std::string> walk(TestEntry& entry, const VobId& nameSpace, CountingInit& init) {
  VobNsSrchPath path;
  entry.buildSrchPath(nameSpace, path);
  std::vector<std::string> order;
  while (VobNsSrchNode* node = entry.nextNode(path, init)) order.push_back(node->id().print());
  return order;
}

TEST(NsSrchBrokerTest, WalksFromTheNamespaceOutToTheRoot) {
  TestEntry entry;
  CountingInit init;
  EXPECT_EQ(walk(entry, namespaceId(u":N1.N2"), init),
            (std::vector<std::string>{":N1.N2", ":N1", "{RootId}"}));
  EXPECT_EQ(walk(entry, namespaceId(u":N1.N3"), init),
            (std::vector<std::string>{":N1.N3", ":N1", "{RootId}"}));
  EXPECT_EQ(init.fills[":N1"], 1);
  EXPECT_EQ(init.fills["{RootId}"], 1);
  // Names differing in case are different namespaces.
  EXPECT_EQ(walk(entry, namespaceId(u":Ns"), init).front(), ":Ns");
  EXPECT_EQ(walk(entry, namespaceId(u":NS"), init).front(), ":NS");
  EXPECT_EQ(init.fills[":Ns"], 1);
}

TEST(NsSrchBrokerTest, EmptyNodesAreFilledButNotReturned) {
  TestEntry entry;
  CountingInit init;
  init.emptyName = u"N1";
  EXPECT_EQ(walk(entry, namespaceId(u":N1.N2"), init),
            (std::vector<std::string>{":N1.N2", "{RootId}"}));
  EXPECT_EQ(init.fills[":N1"], 1);
  TestEntry moved(entry);
  EXPECT_EQ(walk(moved, namespaceId(u":N1.N2"), init),
            (std::vector<std::string>{":N1.N2", "{RootId}"}));
  EXPECT_EQ(init.fills[":N1.N2"], 1);
}

TEST(NsSrchBrokerTest, LdapEntryKeepsNameAndContainer) {
  VobSearchSet result(std::string("cn=Fmt,dc=MessageFormat,dc=Metadata,cn=N1,dc=Namespace,o=r"));
  result.add("cn", u"Fmt");
  const VobNsSrchLdapEntry entry(result, u"o=r");
  EXPECT_EQ(utf8(entry.cn()), "Fmt");
  EXPECT_EQ(utf8(entry.dn()), "dc=MessageFormat,dc=Metadata,cn=N1,dc=Namespace,");
  VobSearchSet top(std::string("cn=X,o=r"));
  top.add("cn", u"X");
  EXPECT_EQ(utf8(VobNsSrchLdapEntry(top, u"o=r").dn()), "");
  VobSearchSet noCn(std::string("cn=X,o=r"));
  EXPECT_EQ(raised([&] { VobNsSrchLdapEntry(noCn, u"o=r"); }), "21020: Internal error: val.first");
  EXPECT_EQ(raised([&] { VobNsSrchLdapEntry(top, u"o=other"); }),
            "21020: Internal error: r.first == baseDn.rend()");

  VobNsSrchLdapEntry shorter, longer, other;
  shorter.setDn(u"dc=N1,dc=Namespace,");
  longer.setDn(u"dc=F,DC=N1,dc=Namespace,");
  other.setDn(u"dc=N2,dc=Namespace,");
  EXPECT_TRUE(shorter < longer);
  EXPECT_FALSE(longer < shorter);
  EXPECT_FALSE(shorter < shorter);
  std::vector<VobNsSrchLdapEntry> sorted{longer, other, shorter};
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted[0].dn(), shorter.dn());
  EXPECT_EQ(sorted[1].dn(), longer.dn());
}

TEST(NsSrchBrokerTest, SearchesBelowTheRootAndInOneContainer) {
  ScopedEnv node("PYLNODENAME", "none");
  ScopedEnv ctime("PYLCTIME", std::nullopt);
  VobStanzaDirImpl dir(nullptr, "", repository_test::ldifUrl());
  VobSearchSet request;
  request.add("cn", u"");
  const auto all = VobNsSrchBroker::globalMdrLdapSearch(request, "objectclass=MessageFormat", dir);
  EXPECT_EQ(request.getDn(), "dc=Vela,dc=example,dc=com");
  EXPECT_GE(all->size(), 8u);
  VobSearchSet inNamespace;
  inNamespace.add("cn", u"");
  const auto some = VobNsSrchBroker::namespaceMdrLdapSearch(
      namespaceId(u":ns1"), core_test::formatDomain(), inNamespace, "cn=obj", dir);
  EXPECT_EQ(inNamespace.getDn(),
            "dc=MessageFormat,dc=Metadata,cn=ns1,dc=Namespace,dc=Vela,dc=example,dc=com");
  ASSERT_EQ(some->size(), 1u);
  EXPECT_EQ(utf8(VobNsSrchLdapEntry(some->front(), dir.getRootDn()).dn()),
            "dc=MessageFormat,dc=Metadata,cn=ns1,dc=Namespace,");
}

}  // namespace
