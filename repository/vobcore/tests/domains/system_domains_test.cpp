/*
 * Pins down what the root and null identifiers and their domains answer, and which operations
 * raise because they have no meaning there. The expected text holds the return code and the method
 * that refused, which may be an inner one the public call leads to.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/core_test_support.h"
#include "vobcore/impl/namespace_domain.h"
#include "vobcore/impl/system_domains.h"

namespace {

using core_test::raised;

TEST(SystemIds, OperationsWithoutMeaningRaise) {
  const VobId& root = VobId::root();
  const VobId null;
  const std::pair<std::function<void()>, const char*> cases[] = {
      {[&] { root.name(); }, "21020: VobRootId::name"},
      {[&] { root.scope(); }, "21020: VobRootId::scope"},
      {[&] {
         // Copying the root is allowed; it is the write that raises, at the point where a private
         // copy would be made.
         VobId copy = root;
         copy.setName(u"x");
       },
       "21020: VobRootId::copyOnWrite"},
      {[&] { root.compose(root); }, "21020: VobRootId::compose"},
      {[&] { null.toString(); }, "21020: VobNullId::toString"},
      {[&] { null.name(); }, "21020: VobNullId::name"},
      {[&] { null.entryDn(); }, "21020: VobNullId::entryDn"},
      {[&] { null.context(); }, "21020: VobNullId::getContext"},
      {[&] { null.parent(); }, "21020: VobNullId::parent"},
      {[&] {
         // A default-constructed identifier is the null one, so it cannot be filled in; a usable
         // identifier starts from a domain's newId().
         VobId copy;
         copy.setScope(root);
       },
       "21020: VobNullId::copyOnWrite"},
  };
  for (const auto& [run, expected] : cases) EXPECT_EQ(raised(run), expected);
}

TEST(SystemIds, Answers) {
  const VobId& root = VobId::root();
  const VobId null;
  EXPECT_EQ(root.print(), "{RootId}");
  EXPECT_EQ(null.print(), "{NullId}");
  EXPECT_EQ(root.hash(), 0u);
  // The count stays 0 although identifiers refer to these objects, so it says nothing about
  // whether they are in use.
  EXPECT_EQ(root.refCount(), 0);
  EXPECT_EQ(null.refCount(), 0);
  EXPECT_TRUE(root.getRelative(root).isNull());
  EXPECT_TRUE(null.getRelative(root).isNull());
  EXPECT_TRUE(root.domain().isRoot());
  EXPECT_TRUE(null.domain().isNull());
  EXPECT_EQ(root, VobId::root());
  EXPECT_NE(root, null);
  // Cloning gives back the same object, so no second root arises.
  EXPECT_EQ(VobIdImpl::get(root)->clone(), VobIdImpl::get(root));
  EXPECT_FALSE(VobIdImpl::get(root)->isInline());
}

TEST(SystemDomains, Behaviour) {
  const VobDomain& root = VobDomain::root();
  const VobDomain& null = VobDomain::null();
  EXPECT_EQ(root.typeId(), VobDomainTypeId(1));
  EXPECT_GE(null.typeId().typeIndex(), 10);
  EXPECT_FALSE(root.hasParent(root));
  EXPECT_FALSE(null.hasParent(root));
  EXPECT_TRUE(root.newId().isRoot());
  EXPECT_TRUE(null.newId().isNull());
  EXPECT_EQ(raised([&] { root.parentDelim(root); }), "21020: VobRootDomain::parentDelim");
  // parseId gets as far as createId, which is the method named in the error.
  EXPECT_EQ(raised([&] { null.parseId(u"x"); }), "21020: VobNullDomain::createId");
  // Even the text that the namespace domain reads as the root is refused here.
  EXPECT_EQ(raised([&] { root.parseId(u":"); }), "21020: VobRootDomain::createId");
  EXPECT_EQ(raised([&] { null.createFreeForm(); }), "21020: VobNullDomain::createFreeForm");
  EXPECT_EQ(raised([&] { root.createStanza(VobId::root(), nullptr); }),
            "21020: VobRootDomain::createStanza");
  // Unlike the null domain, the root builds a free form, but with the object class alone: no name,
  // description or version.
  const auto form = root.createFreeForm();
  EXPECT_EQ(form->getObjectclass(), "Namespace");
  const VobAttrMap expected = {{"objectclass", {"Namespace"}}};
  EXPECT_EQ(form->getKnownAttrs(), expected);
}

}  // namespace
