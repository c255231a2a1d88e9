/*
 * Checks namespaces and the domain scopes through which they hand out objects by name. A namespace
 * makes one scope for each domain asked for and keeps it; the scope joins its parent's identifier
 * with a name and asks the repository for the result. The fixture supplies a repository that
 * counts these requests, and FormatModule supplies the message-format domain where it is looked up
 * by type.
 */
#include "vobcore/namespace_object.h"

#include <gtest/gtest.h>

#include "object_test_support.h"
#include "vobcore/domain_scope.h"
#include "vobcore/impl/gen_domain.h"
#include "vobcore/impl/module.h"
#include "vobcore/impl/namespace_domain.h"

namespace {

using core_test::raised;
using core_test::utf8;
using object_test::makeObject;
using object_test::RepositoryTest;

// Serves the message-format domain, as the message-format library does.
class FormatModule : public VobModule {
 protected:
  VobRdfFactory* reqCreateFactory(const VobDomain&) override { return nullptr; }
  VobManager* reqCreateManager(const VobTypeInfo&, VobRepositoryImpl&) override { return nullptr; }
  const VobDomain* reqGetDomain(VobDomainType type) override {
    // A null answer says that this module does not serve the requested domain.
    return type == VOB_DOMAIN_MESSAGE_FORMAT ? &core_test::formatDomain() : nullptr;
  }
};

const VobGenDomain& genericDomain() {
  static const VobGenDomain& domain = core_test::registerGenDomain("Scoped", "Scoped", nullptr);
  return domain;
}

using NamespaceObjectTest = RepositoryTest;

TEST_F(NamespaceObjectTest, ScopesAreMadeOnceAndOwnedPerNamespace) {
  // The module is not passed to anything, but the lookup by domain type further down needs a
  // module that serves this domain.
  const FormatModule module;
  const VobCountRef<VobNamespaceImpl> space = new VobNamespaceImpl;
  space->setId(vobParseNamespaceId(u":a"));
  EXPECT_EQ(&space->domain(), &VobNamespaceDomain::getInstance());
  VobDomainScope& formats = space->scope(core_test::formatDomain());
  // Comparing addresses proves that the second request found the existing scope and made no new
  // one.
  EXPECT_EQ(&space->scope(core_test::formatDomain()), &formats);
  auto& publicSpace = static_cast<VobNamespace&>(*space->getPeer());
  EXPECT_EQ(&publicSpace.scope(VOB_DOMAIN_MESSAGE_FORMAT), &formats);
  EXPECT_EQ(&publicSpace.childScope(), &space->scope(VobNamespaceDomain::getInstance()));
  EXPECT_EQ(formats.domainType(), VOB_DOMAIN_MESSAGE_FORMAT);
  EXPECT_EQ(formats.domainTypeId().typeIndex(), VOB_DOMAIN_MESSAGE_FORMAT);
  EXPECT_EQ(formats.parentId().print(), ":a");

  const VobCountRef<VobObject> copy = publicSpace.clone();
  auto& copyImpl = static_cast<VobNamespaceImpl&>(copy->impl());
  EXPECT_EQ(copy->id().print(), ":a");
  // The copy has the same identifier but makes its own scopes, since a scope is tied to the
  // namespace that owns it.
  EXPECT_NE(&copyImpl.scope(core_test::formatDomain()), &formats);
}

TEST_F(NamespaceObjectTest, DomainsOutsideNamespacesHaveNoScope) {
  const VobCountRef<VobNamespaceImpl> space = new VobNamespaceImpl;
  // This domain was registered without the namespace domain as a parent, so its objects cannot
  // live inside a namespace.
  EXPECT_EQ(raised([&] { space->scope(genericDomain()); }),
            "21021: Precondition failed: dmn.hasParent( VobNamespaceDomain::getInstance() )");
}

TEST_F(NamespaceObjectTest, DomainScopesGetObjectsByName) {
  repository->store(makeObject(u":a:map1"));
  const VobCountRef<VobNamespaceImpl> space = new VobNamespaceImpl;
  space->setId(vobParseNamespaceId(u":a"));
  // The scope gets its objects through the namespace's repository, so the namespace has to be
  // attached before the first get().
  space->attach(repository.get());
  const VobDomainScope& formats = space->scope(core_test::formatDomain());

  EXPECT_EQ(formats.get(u"map1")->id().print(), ":a:map1");
  EXPECT_EQ(repository->fetches(), 1);
  EXPECT_EQ(raised([&] { formats.get(u"map 1"); }),
            "21014: Invalid symbol: ' ', found in: 'map 1'");
  // The count has not moved, because the name was refused before the repository was asked.
  EXPECT_EQ(repository->fetches(), 1);
  EXPECT_EQ(raised([&] { formats.get(u"map2"); }), "21003: Unknown object: ':a:map2'");
  EXPECT_EQ(raised([] { VobDomainScopeImpl(nullptr, core_test::formatDomain()); }),
            "21020: Null pointer assignment: m_parent");
}

TEST_F(NamespaceObjectTest, TheRepositoryIsTheRootNamespace) {
  EXPECT_TRUE(repository->id().isRoot());
  EXPECT_EQ(&repository->domain(), &VobNamespaceDomain::getInstance());
  // The repository is attached to itself so that its own scopes can load objects.
  repository->attach(repository.get());
  repository->store(makeObject(u":map0"));
  EXPECT_EQ(repository->scope(core_test::formatDomain()).get(u"map0")->id().print(), ":map0");
  // An attached object holds a reference to its repository, here to itself. Without this call the
  // count could not reach zero and the repository would outlive the test.
  repository->detach();
}

}  // namespace
