// Message map definitions edited in memory: the action list's setters,
// implicit maps, clones that edit independently, and the identifier of a
// map and of a format in their domains.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "vobmf/data_def.h"
#include "vobmf/def_domains.h"
#include "vobmf/map_def.h"
#include "vobmf/primitive_def.h"

namespace {

std::vector<std::u16string> actionsOf(const VobMapDefImpl& map) {
  std::vector<std::u16string> actions;
  for (uint32_t i = 0; i < map.numActions(); ++i) actions.push_back(map.actionAt(i));
  return actions;
}

using Actions = std::vector<std::u16string>;

TEST(MapDefTest, TheActionSettersEditTheList) {
  VobCountRef<VobMapDefImpl> map = new VobMapDefImpl;
  EXPECT_TRUE(map->isImplicit());
  EXPECT_FALSE(map->source().hasValue());
  EXPECT_FALSE(map->target().hasValue());
  EXPECT_FALSE(map->userMap().hasValue());
  const struct {
    const char* step;
    void (*edit)(VobMapDefImpl&);
    Actions after;
  } steps[] = {
      {"add", [](VobMapDefImpl& m) { m.addAction(u"b = 2"); }, {u"b = 2"}},
      {"insert first",
       [](VobMapDefImpl& m) { m.insertActionAt(u"a = 1", 0); },
       {u"a = 1", u"b = 2"}},
      {"insert at the end",
       [](VobMapDefImpl& m) { m.insertActionAt(u"d = 4", 2); },
       {u"a = 1", u"b = 2", u"d = 4"}},
      {"insert between",
       [](VobMapDefImpl& m) { m.insertActionAt(u"c = 3", 2); },
       {u"a = 1", u"b = 2", u"c = 3", u"d = 4"}},
      {"set",
       [](VobMapDefImpl& m) { m.setActionAt(u"B = 2", 1); },
       {u"a = 1", u"B = 2", u"c = 3", u"d = 4"}},
      {"remove the last",
       [](VobMapDefImpl& m) { m.removeActionAt(3); },
       {u"a = 1", u"B = 2", u"c = 3"}},
      {"remove the first", [](VobMapDefImpl& m) { m.removeActionAt(0); }, {u"B = 2", u"c = 3"}},
  };
  for (const auto& s : steps) {
    s.edit(*map);
    EXPECT_EQ(actionsOf(*map), s.after) << s.step;
    EXPECT_FALSE(map->isImplicit()) << s.step;
  }
  // Indexes past the list are refused and change nothing.
  EXPECT_THROW(map->insertActionAt(u"x", 3), std::out_of_range);
  EXPECT_THROW(map->setActionAt(u"x", 2), std::out_of_range);
  EXPECT_THROW(map->removeActionAt(2), std::out_of_range);
  EXPECT_THROW(map->actionAt(2), std::out_of_range);
  EXPECT_EQ(actionsOf(*map), (Actions{u"B = 2", u"c = 3"}));
  map->setImplicit();
  EXPECT_TRUE(map->isImplicit());
  EXPECT_EQ(map->numActions(), 0u);
}

TEST(MapDefTest, AClonesActionsAreItsOwn) {
  VobCountRef<VobMapDefImpl> map = new VobMapDefImpl;
  map->setSource(VobDataDefRef(VobDataDefDomain::getInstance().parseId(u"ns1:in")));
  map->setTarget(VobDataDefRef(VobDataDefDomain::getInstance().parseId(u"ns1:out")));
  map->userMap() = VobTypeHolder<bool>(true);
  map->addAction(u"a = 1");
  VobCountRef<VobObjectImpl> copy = map->clone();
  auto& clone = static_cast<VobMapDefImpl&>(*copy);
  EXPECT_EQ(actionsOf(clone), actionsOf(*map));
  EXPECT_EQ(clone.source().value().idRef(), map->source().value().idRef());
  EXPECT_EQ(clone.target().value().idRef(), map->target().value().idRef());
  EXPECT_TRUE(clone.userMap().value());
  clone.insertActionAt(u"b = 2", 1);
  clone.setActionAt(u"A = 1", 0);
  EXPECT_EQ(actionsOf(*map), (Actions{u"a = 1"}));
  EXPECT_EQ(actionsOf(clone), (Actions{u"A = 1", u"b = 2"}));
}

TEST(MapDefTest, DomainIdentifiersCarryTheirDomain) {
  VobCountRef<VobMapDefImpl> map = new VobMapDefImpl;
  map->setId(VobMapDefDomain::getInstance().parseId(u"ns1:m"));
  const auto* handle = vobPtrCast<VobMapDef>(map->getPeer());
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(handle->domainId(), map->id());
  EXPECT_EQ(&handle->domainId().domain(), &VobMapDefDomain::getInstance());

  VobCountRef<VobStringDefImpl> text = new VobStringDefImpl;
  text->setId(VobDataDefDomain::getInstance().parseId(u"ns1:s"));
  const auto* def = vobPtrCast<VobDataDef>(text->getPeer());
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->domainId(), text->id());
  EXPECT_EQ(&def->domainId().domain(), &VobDataDefDomain::getInstance());
  EXPECT_EQ(def->domainId().toString(), u"ns1:s");
}

}  // namespace
