// Validation of definitions built in memory: record layouts the engine can
// hold pass, kinds it cannot hold are refused naming where they sit, and
// contradicting XML document settings are refused in their order.
#include "zemfmt/validator.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "vobmf/def_domains.h"
#include "vobmf/group_def.h"
#include "vobmf/number_def.h"
#include "vobmf/primitive_def.h"
#include "vobmf/xml_doc_def.h"
#include "vobmf/xml_schema_def.h"
#include "zemfmt/cached_xml.h"
#include "zemfmt/dc_mdr.h"
#include "zemfmt/def_text.h"
#include "zemfmt/format_handling.h"
#include "zemfmt/mdr_utils.h"
#include "zemfmt/raw_error.h"
#include "zemfmt/validate_def.h"

namespace {

VobId formatId(const char16_t* text) { return VobDataDefDomain::getInstance().parseId(text); }

struct ValidatorDefs {
  std::vector<VobCountRef<VobObjectImpl>> kept;
  template <typename Impl>
  Impl& make(const char16_t* id) {
    kept.emplace_back(new Impl);
    auto& impl = static_cast<Impl&>(*kept.back());
    impl.setId(formatId(id));
    return impl;
  }
  static void add(VobGroupDefImpl& group, VobDataDefImpl& def, const char16_t* name) {
    VobGroupItemImpl item{VobDataDefRef(&def)};
    item.setName(name);
    group.addItem(VobGroupItem(item));
  }
  static const VobDataDef& handle(VobDataDefImpl& impl) {
    return *vobPtrCast<VobDataDef>(impl.getPeer());
  }
};

TEST(ValidatorTest, SupportedLayoutsPassAndGiveNoPreparedData) {
  ValidatorDefs defs;
  auto& inner = defs.make<VobGroupDefImpl>(u"ns1:Inner");
  ValidatorDefs::add(inner, defs.make<VobStringDefImpl>(u"ns1:s"), u"s");
  auto& outer = defs.make<VobGroupDefImpl>(u"ns1:Outer");
  ValidatorDefs::add(outer, inner, u"in");
  auto& number = defs.make<VobNumberDefImpl>(u"ns1:n");
  number.setTextPresentation(VobNumberDefScope::INTEGER);
  ValidatorDefs::add(outer, number, u"n");
  EXPECT_EQ(ZemFormatHandling::validate(ValidatorDefs::handle(outer)), nullptr);
  VobRc rc;
  EXPECT_EQ(ZemDcMdr::get().validate(rc, ValidatorDefs::handle(outer)), nullptr);
  EXPECT_TRUE(rc.isOk());
}

TEST(ValidatorTest, UnsupportedKindsAreRefusedWhereTheySit) {
  ValidatorDefs defs;
  auto& outer = defs.make<VobGroupDefImpl>(u"ns1:Outer");
  auto& inner = defs.make<VobGroupDefImpl>(u"ns1:Inner");
  ValidatorDefs::add(inner, defs.make<VobVariantDefImpl>(u"ns1:choice"), u"pick");
  ValidatorDefs::add(outer, defs.make<VobStringDefImpl>(u"ns1:s"), u"s");
  ValidatorDefs::add(outer, inner, u"in");
  ZemValidator validator{VobFastHeapRef()};
  try {
    validator.validate(ValidatorDefs::handle(outer));
    ADD_FAILURE() << "accepted";
  } catch (const ZemRawError& error) {
    EXPECT_EQ(error.getReturnCode(), 21002u);
    const std::string text = error.getErrString();
    EXPECT_EQ(text.find("Unsupported data definition: '"), 0u) << text;
    EXPECT_NE(text.find("\nAction Path: 'in.pick'"), std::string::npos) << text;
    const std::string format = zemDefText(ValidatorDefs::handle(outer));
    EXPECT_NE(format.find("Outer"), std::string::npos) << format;
    EXPECT_NE(text.find("\nFormat: '" + format + "'"), std::string::npos) << text;
  }
  EXPECT_EQ(validator.getPath(), "");
  VobRc rc;
  EXPECT_EQ(ZemDcMdr::get().validate(rc, ValidatorDefs::handle(outer)), nullptr);
  EXPECT_EQ(rc.getRc(), 21002);
  EXPECT_NE(std::string(rc.getMsg()).find("Unsupported data definition"), std::string::npos);
  VobRc quiet(VobRc::NULL_RC);
  ZemDcMdr::get().validate(quiet, ValidatorDefs::handle(outer));
  EXPECT_EQ(quiet.getRc(), 21002);
}

TEST(ValidatorTest, AGroupInsideItselfIsACircularReference) {
  ValidatorDefs defs;
  auto& group = defs.make<VobGroupDefImpl>(u"ns1:Tree");
  ValidatorDefs::add(group, defs.make<VobStringDefImpl>(u"ns1:leaf"), u"leaf");
  ValidatorDefs::add(group, group, u"child");
  try {
    ZemFormatHandling::validate(ValidatorDefs::handle(group));
    ADD_FAILURE() << "accepted";
  } catch (const ZemRawError& error) {
    EXPECT_EQ(std::string(error.getErrString()).find("Circular reference for definition '"), 0u);
  }
  group.removeItems();  // the inline self reference would keep the group alive
}

TEST(ValidatorTest, ContradictingXmlDocumentSettingsInTheirOrder) {
  struct Case {
    bool validate;
    bool schema;
    bool namespaces;
    bool schemaTypes;
    const char* reason;
  };
  const Case cases[] = {
      {true, false, false, false,
       "If the validate property is not none then either XML schema or DTD should be "
       "specified."},
      {false, true, false, false,
       "handleNamespaces should be set to 'yes' if xmlSchema is specified."},
      {false, true, true, false,
       "useXmlSchemaTypes should be set to 'yes' if xmlSchema is specified."},
      // Consistent settings: the schema model is built, and a detached
      // definition has no repository to read its XML Schema from.
      {false, true, true, true, "XML Schema 'ns1:'urn:x'' is not valid.\n"},
      {false, false, false, false, nullptr},
  };
  for (const Case& c : cases) {
    ValidatorDefs defs;
    auto& doc = defs.make<VobXmlDocDefImpl>(u"ns1:Doc");
    if (c.validate)
      doc.validateType() =
          VobTypeHolder<VobXmlDocDefScope::ValidateType>(VobXmlDocDefScope::VALIDATE_INPUT);
    if (c.schema)
      doc.setXmlSchema(VobTypeHolder<VobXmlSchemaRef>(
          VobXmlSchemaRef(VobXmlSchemaDomain::getInstance().parseId(u"ns1:'urn:x'"))));
    doc.setHandleNamespaces(VobTypeHolder<bool>(c.namespaces));
    doc.setUseXmlSchemaTypes(VobTypeHolder<bool>(c.schemaTypes));
    VobRc rc;
    const std::unique_ptr<ZemCachedFmtData> prepared(
        ZemDcMdr::get().validate(rc, ValidatorDefs::handle(doc)));
    if (!c.reason) {
      EXPECT_TRUE(rc.isOk()) << rc.getMsg();
      continue;
    }
    EXPECT_EQ(rc.getRc(), 21002);
    const std::string named = zemDefText(ValidatorDefs::handle(doc));
    EXPECT_NE(named.find("Doc"), std::string::npos) << named;
    EXPECT_EQ(std::string(rc.getMsg()).find("Invalid object: '" + named + "'\n" + c.reason), 0u)
        << rc.getMsg();
  }
}

TEST(ValidatorTest, AnXmlDocumentGetsPreparedDataWithAnEmptyAttributeMap) {
  ValidatorDefs defs;
  auto& doc = defs.make<VobXmlDocDefImpl>(u"ns1:Plain");
  VobRc rc;
  const std::unique_ptr<ZemCachedFmtData> prepared(
      ZemDcMdr::get().validate(rc, ValidatorDefs::handle(doc)));
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  const auto* xml = dynamic_cast<const ZemCachedXml*>(prepared.get());
  ASSERT_NE(xml, nullptr);
  EXPECT_TRUE(xml->getAttrMap().empty());
}

TEST(ValidatorTest, InternalDtdsOfOnlyBlanksCountAsAbsent) {
  struct Case {
    const char16_t* text;  // null: not set
    const char16_t* expected;
  };
  const Case cases[] = {
      {nullptr, u""},
      {u"   ", u""},
      {u"  <!ELEMENT Memo ANY> ", u"<!ELEMENT Memo ANY>"},
  };
  for (const Case& c : cases) {
    ValidatorDefs defs;
    auto& doc = defs.make<VobXmlDocDefImpl>(u"ns1:Memo");
    if (c.text) doc.internalDtd() = VobTypeHolder<std::u16string>(std::u16string(c.text));
    const auto& def = *vobPtrCast<VobXmlDocDef>(doc.getPeer());
    EXPECT_EQ(ZemMdrUtils::getInternalDtd(def), VobUniString(c.expected));
    EXPECT_EQ(ZemMdrUtils::hasInternalDtd(def), *c.expected != u'\0');
  }
}

TEST(ValidatorTest, ValidateDefListsProblemsOfDefinitionsOnly) {
  ValidatorDefs defs;
  auto& good = defs.make<VobXmlDocDefImpl>(u"ns1:Good");
  auto& bad = defs.make<VobXmlDocDefImpl>(u"ns1:Bad");
  bad.validateType() =
      VobTypeHolder<VobXmlDocDefScope::ValidateType>(VobXmlDocDefScope::VALIDATE_INPUT);
  defs.kept.emplace_back(new VobXmlSchemaDefImpl);
  const VobObject* schema = defs.kept.back()->getPeer();

  std::list<std::string> messages;
  zemValidateDef(nullptr, &ValidatorDefs::handle(good), &messages);
  zemValidateDef(nullptr, schema, &messages);
  EXPECT_TRUE(messages.empty());
  zemValidateDef(nullptr, &ValidatorDefs::handle(bad), &messages);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages.front(), "Invalid object: '" + zemDefText(ValidatorDefs::handle(bad)) +
                                  "'\nIf the validate property is not none then either XML "
                                  "schema or DTD should be specified.");
  zemValidateDef(nullptr, &ValidatorDefs::handle(bad), nullptr);  // no list: nothing to report into
}

}  // namespace
