// Inline identifiers: their components, their text, their entry and the
// message-format domain that parses them.
#include <gtest/gtest.h>

#include "core_test_support.h"
#include "vobmf/def_domains.h"
#include "vobmf/inline_id.h"

namespace {

using core_test::raised;
using core_test::utf8;

VobId format(const char16_t* text) { return VobDataDefDomain::getInstance().parseId(text); }

TEST(InlineIdTest, SyntaxSlotNamesAreExact) {
  const struct {
    const char16_t* name;
    int32_t kind;
  } cases[] = {
      {u"$__tag$", 1}, {u"$__suffix$", 2}, {u"$__escape$", 3}, {u"$__delim$", 4}, {u"$__len$", 5},
      {u"$__pad$", 6}, {u"$__LEN$", 0},    {u"$__len", 0},     {u"$__item1$", 0}, {u"", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(utf8(c.name));
    const auto component = VobSyntaxObjectInlineIdImpl::forName(c.name);
    EXPECT_EQ(component.type(), c.kind);
    EXPECT_EQ(static_cast<bool>(component), c.kind != 0);
    if (c.kind != 0) {
      EXPECT_EQ(utf8(component.name()), utf8(c.name));
    }
  }
  EXPECT_EQ(raised([] { VobSyntaxObjectInlineIdImpl().name(); }).substr(0, 6), "21020:");
}

TEST(InlineIdTest, ItemPositionsAreReadAsNumbers) {
  const struct {
    const char16_t* name;
    uint32_t index;
  } cases[] = {{u"$__item12$", 12},
               {u"$__item012$", 12},
               {u"$__item12", 12},
               {u"$__item 7$", 7},
               {u"$__item0$", 0},
               {u"$__item4294967294$", 4294967294u},
               {u"$__item4294967295$", VobGroupItemInlineIdImpl::kNone},
               {u"$__item99999999999999999999$", VobGroupItemInlineIdImpl::kNone},
               {u"$__itemx$", VobGroupItemInlineIdImpl::kNone},
               {u"item3", VobGroupItemInlineIdImpl::kNone},
               {u"$__item$", VobGroupItemInlineIdImpl::kNone}};
  for (const auto& c : cases) {
    SCOPED_TRACE(utf8(c.name));
    const auto component = VobGroupItemInlineIdImpl::forName(c.name);
    EXPECT_EQ(component.index(), c.index);
    if (component) {
      EXPECT_EQ(utf8(component.name()), "$__item" + std::to_string(c.index) + "$");
    }
  }
  EXPECT_EQ(raised([] { VobGroupItemInlineIdImpl().name(); }),
            "21020: Internal error: m_index != VOBUINT32_MAX");
}

TEST(InlineIdTest, ItemTextParsesToItsCanonicalName) {
  const VobId id = format(u"ns1:group.$__item012$");
  EXPECT_EQ(utf8(id.name()), "$__item12$");
  EXPECT_EQ(id.scope(), format(u"ns1:group"));
  EXPECT_EQ(&id.domain(), &VobDataDefDomain::getInstance());
  EXPECT_EQ(utf8(id.toString()), "ns1:group.$__item12$");
  const auto& impl = static_cast<const VobInlineIdImpl&>(*VobIdImpl::get(id));
  EXPECT_EQ(static_cast<const VobGroupItemInlineIdImpl&>(impl.component()).index(), 12u);
}

TEST(InlineIdTest, SlotInsideAnItemChainsScopes) {
  const VobId id = format(u"ns1:group.$__item3$.$__pad$");
  EXPECT_EQ(utf8(id.name()), "$__pad$");
  EXPECT_EQ(utf8(id.scope().name()), "$__item3$");
  EXPECT_EQ(id.scope().scope(), format(u"ns1:group"));
  // The holder's entry stores the whole chain.
  EXPECT_EQ(utf8(id.entryDn()), utf8(format(u"ns1:group").entryDn()));
}

TEST(InlineIdTest, UnknownSystemNameIsAnInlineIdError) {
  const std::string text = raised([] { format(u"ns1:fmt.$__nothing$"); });
  EXPECT_EQ(text.substr(0, 6), "21014:") << text;
  EXPECT_NE(text.find("Invalid inline ID syntax"), std::string::npos) << text;
}

TEST(InlineIdTest, NameCannotBeSet) {
  VobId id = format(u"ns1:fmt.$__len$");
  const std::string text = raised([&] { id.setName(u"other"); });
  EXPECT_EQ(text, "21020: Attempt to set inline ID name: 'ns1:fmt.$__len$', name: 'other'");
  EXPECT_EQ(utf8(id.name()), "$__len$");
}

TEST(InlineIdTest, CopiesAreIndependentAndEqual) {
  const VobId id = format(u"ns1:fmt.$__len$");
  VobId copy = id;
  copy.setScope(format(u"ns2:other"));
  EXPECT_EQ(utf8(id.toString()), "ns1:fmt.$__len$");
  EXPECT_EQ(utf8(copy.toString()), "ns2:other.$__len$");
  EXPECT_EQ(id, format(u"ns1:fmt.$__len$"));
  EXPECT_NE(id, format(u"ns1:fmt.$__pad$"));
}

TEST(InlineIdTest, MadeWithoutScopeUntilTheHolderIsKnown) {
  const VobId id = VobInlineIdImpl::create(VobSyntaxObjectInlineIdImpl(6));
  EXPECT_TRUE(id.scope().isNull());
  EXPECT_EQ(utf8(id.toString()), "$__pad$");
  EXPECT_EQ(utf8(id.compose(format(u"ns1:fmt")).toString()), "ns1:fmt.$__pad$");
}

}  // namespace

namespace {

TEST(InlineIdTest, ChainsAreBounded) {
  std::u16string text = u"ns1:g";
  for (size_t i = 0; i < VobDataDefDomain::kMaxInlineIdDepth; ++i) text += u".$__item1$";
  const VobId deepest = format(text.c_str());
  EXPECT_EQ(utf8(deepest.toString()), utf8(text));
  text += u".$__pad$";
  EXPECT_EQ(raised([&] { format(text.c_str()); }).substr(0, 6), "21014:");
}

}  // namespace

namespace {

VobId entity(const char16_t* text) { return VobXmlEntityDomain::getInstance().parseId(text); }

TEST(InlineIdTest, ExternalDtdTextNamesTheDocumentsEntity) {
  const VobId id = entity(u"ns1:memo.$__externalDtd$");
  EXPECT_TRUE(VobIdImpl::get(id)->isInline());
  EXPECT_EQ(utf8(id.name()), "$__externalDtd$");
  EXPECT_EQ(&id.domain(), &VobXmlEntityDomain::getInstance());
  EXPECT_EQ(id.scope(), format(u"ns1:memo"));
  EXPECT_EQ(id.context(), format(u"ns1:memo"));
  EXPECT_EQ(utf8(id.toString()), "ns1:memo.$__externalDtd$");
  EXPECT_EQ(utf8(id.entryDn()), utf8(format(u"ns1:memo").entryDn()));
  EXPECT_EQ(id, VobInlineIdImpl::create(VobXmlEntityInlineIdImpl(VOBMF_XETYPE_EXTERNAL_DTD))
                    .compose(format(u"ns1:memo")));
}

TEST(InlineIdTest, EntityTextsOtherThanTheExternalDtd) {
  // A plain entity name stays a plain identifier of the entity domain.
  const VobId plain = entity(u"ns1:'memo.dtd'");
  EXPECT_FALSE(VobIdImpl::get(plain)->isInline());
  EXPECT_EQ(utf8(plain.name()), "memo.dtd");
  for (const char16_t* text :
       {u"ns1:memo.$__len$", u"ns1:memo.$__externalDtd$.$__externalDtd$", u"ns1:memo.$__item1$"}) {
    SCOPED_TRACE(utf8(text));
    EXPECT_EQ(raised([&] { entity(text); }).substr(0, 6), "21014:");
  }
}

TEST(InlineIdTest, SchemaComponentCopiesItsFields) {
  const VobXmlSchemaInlineIdImpl empty;
  EXPECT_EQ(empty.type(), VOBMF_XETYPE_UNKNOWN);
  EXPECT_TRUE(empty.name().empty());
  VobXmlSchemaInlineIdImpl copy(empty);
  EXPECT_EQ(copy.type(), empty.type());
  copy = empty;
  EXPECT_EQ(copy.name(), empty.name());
}

}  // namespace
