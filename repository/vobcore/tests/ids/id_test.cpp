/*
 * Checks identifiers, which are a name plus a scope that is itself an identifier. A chain of
 * scopes ends either in the root, which makes it absolute and prints a leading ':', or in the null
 * identifier, which makes it relative. The helpers ns() and object() parse texts in the namespace
 * and message-format domains, and unchecked() builds names the parsers refuse. Copies share one
 * counted body until one of them is changed, so the expected reference counts depend on which
 * copies are alive at that point.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "tests/core_test_support.h"
#include "vela_test/self_assign.h"
#include "vobcore/impl/domain.h"
#include "vobcore/impl/namespace_domain.h"

namespace {

using core_test::formatDomain;
using core_test::raised;
using core_test::utf8;

VobId ns(const char16_t* text) { return vobParseNamespaceId(text); }
VobId object(const char16_t* text) { return formatDomain().parseId(text); }
// A namespace identifier whose name no parser would accept.
VobId unchecked(const char16_t* name, const VobId& scope) {
  // The false turns off the name check in set(), which lets the tests put characters such as '+'
  // and ',' into a name to see them escaped.
  return VobNamespaceDomain::getInstance().newId().set(name, scope, false);
}

TEST(Id, DefaultIsNull) {
  const VobId id;
  EXPECT_TRUE(id.isNull());
  EXPECT_TRUE(id.isSystem());
  EXPECT_FALSE(id.isRoot());
  EXPECT_EQ(id.print(), "{NullId}");
  EXPECT_EQ(id.hash(), 0u);
  EXPECT_EQ(id, VobId::null());
  // Whether an identifier is relative is decided through its parent, and the null identifier has
  // none, so the question raises instead of giving an answer.
  EXPECT_EQ(raised([&] { id.isRelative(); }), "21020: VobNullId::parent");
}

TEST(Id, Root) {
  const VobId& root = VobId::root();
  EXPECT_TRUE(root.isRoot());
  EXPECT_TRUE(root.isSystem());
  EXPECT_FALSE(root.isRelative());
  EXPECT_EQ(root.toString(), u"");
  EXPECT_EQ(root.entryDn(), u"");
  EXPECT_EQ(root.print(), "{RootId}");
  // The root is its own parent, so a walk up the scopes has to stop at isRoot() and not wait for a
  // null identifier.
  EXPECT_EQ(root.parent(), root);
  EXPECT_EQ(root.context(), root);
  EXPECT_NE(root, VobId());
}

// One identifier with its expected renderings. The key's first half is the name with ';' appended
// and the second half is the printed scope: ":ns1.ns2:obj" gives "obj;" and ":ns1.ns2". A root
// scope shows as ":" and a null scope as "".
struct Forms {
  VobId id;
  const char* text;
  const char* dn;
  const char* keyFirst;
  const char* keySecond;
};

TEST(Id, TextDnAndKeyForms) {
  // A DN runs from the innermost name outwards and ends each part with a comma. The objects ":obj"
  // and "obj" share one DN, so only the second half of the key, ":" against "", tells them apart.
  const Forms cases[] = {
      {ns(u"obj"), "obj", "cn=obj,", "obj;", ""},
      {ns(u":ns1"), ":ns1", "cn=ns1,dc=Namespace,", "ns1;", ":"},
      {ns(u":ns1.ns2"), ":ns1.ns2", "cn=ns2,cn=ns1,dc=Namespace,", "ns2;", ":ns1"},
      {ns(u"ns1.ns2"), "ns1.ns2", "cn=ns2,cn=ns1,", "ns2;", "ns1"},
      {unchecked(u"a+b", VobId::root()), ":a+b", "cn=a\\+b,dc=Namespace,", "a+b;", ":"},
      {object(u":ns1.ns2:obj"), ":ns1.ns2:obj",
       "cn=obj,dc=MessageFormat,dc=Metadata,cn=ns2,cn=ns1,dc=Namespace,", "obj;", ":ns1.ns2"},
      {object(u"ns1:obj"), "ns1:obj", "cn=obj,dc=MessageFormat,dc=Metadata,cn=ns1,", "obj;", "ns1"},
      {object(u":obj"), ":obj", "cn=obj,dc=MessageFormat,dc=Metadata,", "obj;", ":"},
      {object(u"obj"), "obj", "cn=obj,dc=MessageFormat,dc=Metadata,", "obj;", ""},
  };
  for (const Forms& c : cases) {
    EXPECT_EQ(utf8(c.id.toString()), c.text);
    EXPECT_EQ(c.id.print(), c.text);
    EXPECT_EQ(utf8(c.id.entryDn()), c.dn) << c.text;
    const VobLdapKey key = c.id.makeLdapKey();
    EXPECT_EQ(utf8(key.first), c.keyFirst) << c.text;
    EXPECT_EQ(utf8(key.second), c.keySecond) << c.text;
  }
  EXPECT_TRUE(ns(u"obj").isRelative());
  EXPECT_FALSE(ns(u":ns1").isRelative());
  const VobLdapKey nullKey = VobId().makeLdapKey();
  EXPECT_EQ(nullKey.first, u";");
  EXPECT_EQ(nullKey.second, u"");
}

TEST(Id, DnEscapesTheDnSpecials) {
  // A '#' is escaped in the middle of a name too, not just at its start.
  const VobId id = unchecked(u"a#b+c,d;e=f", VobId::root());
  EXPECT_EQ(utf8(id.entryDn()), "cn=a\\#b\\+c\\,d\\;e\\=f,dc=Namespace,");
}

TEST(Id, Hash) {
  // The name is folded by fives and the sum with the scope's hash is multiplied by five: 'a' is 97
  // and 'b' is 98, so 5 * (97 * 5 + 98) = 2915. The root adds nothing, so ":ab" and "ab" hash
  // alike and equality has to separate them.
  EXPECT_EQ(ns(u":ab").hash(), 2915u);
  // Relative: the null scope adds nothing.
  EXPECT_EQ(ns(u"ab").hash(), 5u * (97 * 5 + 98));
  // The scope's hash counts five times.
  EXPECT_EQ(ns(u":ab.c").hash(), 5u * 2915 + 5 * 99);
  // Wraps around in 32 bits.
  const std::u16string longName(40, u'\xffff');
  // Unsigned 32-bit arithmetic makes the expected value wrap just as the hash does, including the
  // last multiplication by five.
  uint32_t fold = 0;
  for (char16_t unit : longName) fold = fold * 5 + unit;
  EXPECT_EQ(VobNamespaceDomain::getInstance().newId().setName(longName).hash(), 5 * fold);
}

TEST(Id, DomainsTellEqualNamesApart) {
  const VobId asNamespace = ns(u":ns1.x");
  const VobId asFormat = object(u":ns1:x");
  EXPECT_NE(asNamespace, asFormat);
  // The domain counts for equality but not for the hash, so such pairs collide in a hash table and
  // are told apart by ==.
  EXPECT_EQ(asNamespace.hash(), asFormat.hash());
  EXPECT_EQ(asNamespace, ns(u" : ns1 . x "));
  EXPECT_NE(ns(u":ns1.x"), ns(u":ns2.x"));
  EXPECT_NE(ns(u":ns1.x"), ns(u"ns1.x"));
}

// Names past the short-string length compare and hash as short ones do.
TEST(Id, EqualityOfSeparatelyParsedIdentifiers) {
  struct Case {
    const char16_t* left;
    const char16_t* right;
    bool equal;
  };
  const Case cases[] = {
      {u":orders.customer_address", u":orders.customer_address", true},
      {u":orders.customer_address", u":orders.customer_addresses", false},
      {u":orders.customer_address", u":orders.customer_addres", false},
      {u":orders.customer_address", u":ORDERS.customer_address", false},
      {u":orders.customer_address", u":invoices.customer_address", false},
      {u":orders.customer_address", u"orders.customer_address", false},
      {u":a_long_namespace_name.b", u":a_long_namespace_name.b", true},
      {u":ab", u":ab", true},
      {u":ab", u":abc", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(utf8(c.left) + " / " + utf8(c.right));
    const VobId left = ns(c.left);
    // Parsing each side separately gives two bodies, so comparing bodies by address alone could
    // not pass the equal rows.
    const VobId right = ns(c.right);
    EXPECT_EQ(left == right, c.equal);
    EXPECT_EQ(right == left, c.equal);
    if (c.equal) {
      // Hash containers keyed by identifiers rely on this: equal keys must land in the same
      // bucket.
      EXPECT_EQ(left.hash(), right.hash());
    }
  }
}

TEST(Id, CopyOnWrite) {
  const VobId original = ns(u":a.b");
  VobId copy = original;
  EXPECT_EQ(original.refCount(), 2);
  // The change must first give the copy a body of its own, which leaves both counts at 1.
  copy.setName(u"c");
  EXPECT_EQ(original.print(), ":a.b");
  EXPECT_EQ(copy.print(), ":a.c");
  EXPECT_EQ(original.refCount(), 1);
  EXPECT_EQ(copy.refCount(), 1);
  copy.setScope(VobId::root());
  EXPECT_EQ(copy.print(), ":c");
  EXPECT_EQ(original.print(), ":a.b");
  VobId assigned;
  assigned = original;
  EXPECT_EQ(original.refCount(), 2);
  // Releasing the old body before taking the new one must not upset the count here: original and
  // assigned remain its two holders.
  vela_test::assignToItself(assigned);
  EXPECT_EQ(original.refCount(), 2);
}

TEST(Id, SetChecksTheNameFirst) {
  VobId id = ns(u":a");
  EXPECT_EQ(raised([&] { id.set(u"x:y", VobId::root(), true); }),
            "21014: Invalid symbol: ':', found in: 'x:y'");
  // The refused name left the identifier untouched, because the check comes before any change.
  EXPECT_EQ(id.print(), ":a");
  id.set(u"x.y", ns(u":n"), false);
  // The name is compared instead of the printed form, where the dot inside it would look like
  // another namespace level.
  EXPECT_EQ(utf8(id.name()), "x.y");
  id.set(u"z", ns(u":n"), true);
  EXPECT_EQ(id.print(), ":n.z");
}

TEST(Id, ComposeAndRelative) {
  const VobId relative = object(u"ns1:obj");
  // Composing puts the given scope in front of the outermost name, and the receiver itself stays
  // as it was.
  EXPECT_EQ(relative.compose(ns(u":c")).print(), ":c.ns1:obj");
  EXPECT_EQ(relative.makeAbs().print(), ":ns1:obj");
  EXPECT_EQ(object(u"obj").compose(ns(u":c")).print(), ":c:obj");
  EXPECT_EQ(relative.print(), "ns1:obj");

  const VobId absolute = object(u":a.b:obj");
  EXPECT_EQ(absolute.makeAbs(), absolute);
  EXPECT_EQ(absolute.getRelative(ns(u":a.b")).print(), "obj");
  // The given scope is cut off the front: ":a.b:obj" without ":a" leaves "b:obj".
  EXPECT_EQ(absolute.getRelative(ns(u":a")).print(), "b:obj");
  EXPECT_EQ(absolute.makeRel().print(), "a.b:obj");
  EXPECT_EQ(relative.makeRel(), relative);
  // A null result means the identifier does not lie below the given scope; a relative identifier
  // never lies below an absolute one.
  EXPECT_TRUE(absolute.getRelative(ns(u":x")).isNull());
  EXPECT_TRUE(relative.getRelative(ns(u":ns1")).isNull());
  // An absolute chain already ends in the root, and the root refuses to be put under another
  // scope.
  EXPECT_EQ(raised([&] { absolute.compose(ns(u":c")); }), "21020: VobRootId::compose");
}

TEST(Id, ParentAndContext) {
  // The parent is the outermost end of the chain, not the next scope out: the root for an absolute
  // identifier and the first name for a relative one. The next scope out is what scope() returns.
  EXPECT_EQ(object(u":a.b:obj").parent(), VobId::root());
  EXPECT_EQ(object(u"a.b:obj").parent(), ns(u"a"));
  const VobId id = object(u":a:obj");
  EXPECT_EQ(id.context(), id);
  EXPECT_EQ(id.scope(), ns(u":a"));
}

TEST(Id, IsParentScope) {
  const VobId id = object(u":a.b:obj");
  // An identifier counts as its own parent scope, so a caller who wants a strict ancestor must
  // rule out equality first.
  EXPECT_TRUE(id.isParentScope(id));
  EXPECT_TRUE(id.isParentScope(VobId::root()));
  EXPECT_TRUE(id.isParentScope(ns(u":a")));
  EXPECT_TRUE(id.isParentScope(ns(u":a.b")));
  // An object stands for its namespace.
  EXPECT_TRUE(id.isParentScope(object(u":a:other")));
  EXPECT_FALSE(id.isParentScope(ns(u":c")));
  EXPECT_FALSE(id.isParentScope(ns(u":a.b.c")));
  EXPECT_FALSE(VobId::root().isParentScope(ns(u":a")));
  // A relative chain ends without reaching the suspect.
  EXPECT_FALSE(object(u"a:obj").isParentScope(ns(u"c")));
  EXPECT_TRUE(object(u"a:obj").isParentScope(ns(u"a")));
}

TEST(Id, CompareByDoubleDispatch) {
  EXPECT_EQ(ns(u":a").compare(ns(u":b")), 1);
  EXPECT_EQ(ns(u":a").compare(ns(u":ab")), 1);
  // The root can be compared with a name, but the same pair the other way round raises below, so
  // the order of the operands matters.
  EXPECT_EQ(VobId::root().compare(ns(u":a")), -1);
  EXPECT_EQ(VobId().compare(ns(u":a")), -1);
  EXPECT_EQ(raised([] { ns(u":a").compare(VobId::root()); }), "21020: Internal error: 0");
  EXPECT_EQ(raised([] { VobId::root().compare(VobId()); }), "21020: Internal error: 0");
}

TEST(Id, CopiesAcrossThreadsKeepTheCount) {
  const VobId shared = object(u":a.b:obj");
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&shared] {
      for (int i = 0; i < 2000; ++i) {
        // Each round takes two references to the shared body and gives both back, one by the
        // assignment and one at the end of the scope. An increment or decrement lost between
        // threads would leave a final count other than 1.
        VobId copy = shared;
        VobId other = copy;
        other = shared.scope();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(shared.refCount(), 1);
  EXPECT_EQ(shared.print(), ":a.b:obj");
}

}  // namespace
