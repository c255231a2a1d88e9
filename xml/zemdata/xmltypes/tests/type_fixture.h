// What the type information tests share: the schema of the fixture XSD,
// loaded through the schema model, and a handler field over a plain text.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/tests/test_support.h"
#include "schema/tests/grammar_schema.h"
#include "values/value_parsers.h"
#include "vobutil/rc.h"
#include "zemdata/string_value.h"
#include "zemdata/xml_type_handler_field.h"
#include "zemdata/xml_type_info.h"
#include "zemdom/schema_decl.h"
#include "zemdom/schema_type.h"
#include "zemutil/return_codes.h"

inline std::string readTypesData(const std::string& name) {
  std::ifstream in(std::string(VELA_TEST_DATA_DIR) + "/xmltypes/tests/data/" + name);
  EXPECT_TRUE(in) << name;
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// A value of the type read from the text.
inline ZemDcObjectRef parsedValue(ZemDcTypeId type, const char16_t* text) {
  VobRc rc;
  ZemDcObjectRef made = zemDcParseValue(rc, VobFastHeapRef(), VobUniString(text), type, 0);
  EXPECT_TRUE(made) << rc.getMsg();
  return made;
}

// The object's String form, or "<none>".
inline std::u16string stringOf(const ZemDcObjectRef& object) {
  VobRc rc;
  ZemDcRef<ZemDcString> text(rc, object);
  return text ? text->getString().toUString() : u"<none>";
}

inline std::vector<int> idsOf(const ZemDcTypeIdList& list) {
  std::vector<int> out;
  for (uint32_t i = 0; i < list.size(); ++i) out.push_back(list.at(i));
  return out;
}

// The fixture schema; its model objects live as long as it does.
class TypesSchema {
 public:
  explicit TypesSchema(const std::string& file = "types.xsd")
      : schema_(GrammarSchema::Kind::Xsd, readTypesData(file), {{u"urn:types", u"t"}}) {}

  GrammarSchema& schema() { return schema_; }
  ZemSchElementDecl& element(const char16_t* name) {
    const xercesc::XMLElementDecl* parsed = schema_.parserElement(name);
    if (!parsed) throw std::runtime_error("no element in the fixture schema");
    return *ZemSchElementDecl::create(&schema_, *parsed);
  }
  ZemSchAttributeDecl& attribute(const char16_t* elementName, const char16_t* name) {
    const xercesc::XMLAttDef* parsed = schema_.parserAttribute(elementName, name);
    if (!parsed) throw std::runtime_error("no attribute in the fixture schema");
    return *ZemSchAttributeDecl::create(&schema_, *parsed);
  }
  static ZemSchTypeDef& typeOf(const ZemSchDecl& decl) {
    return ZemSchTypeDef::cast(const_cast<VobSchTypeDef&>(*decl.getType()));  // NOLINT
  }
  ZemSchTypeDef& elementType(const char16_t* name) { return typeOf(element(name)); }
  ZemDcXmlTypeInfo& info(const char16_t* name) {
    return ZemDcXmlTypeInfo::getTypeInfo(elementType(name));
  }

 private:
  GrammarSchema schema_;
};

// The handler field of the tests: a text that is there or not.
class TextField : public ZemDcXmlTypeHandlerField {
 public:
  TextField() = default;
  explicit TextField(const char16_t* text) : text_(VobUniString(text)) {}

  // The element and document that the handler may ask for.
  void placeAt(ZemDcXmlElem* element, ZemDcXmlDoc* doc) {
    element_ = element;
    doc_ = doc;
  }

  ZemDcField* getField() override { return nullptr; }
  ZemDcXmlElem* getXmlElem() override { return element_; }
  void emptyField(VobRc& rc) override {
    rc.setOk();
    text_.reset();
  }
  void setFieldText(VobRc& rc, const VobUniString& text) override {
    rc.setOk();
    ++writes_;
    text_ = text;
  }
  VobUniString getFieldText(VobRc& rc) override {
    ++reads_;
    if (!text_) {
      rc.setRc(ZEMRC_EMPTY_FIELD, VobStaticString{"Field has no value."});
      return VobUniString();
    }
    return *text_;
  }
  ZemDcXmlDoc* getXmlDoc() override { return doc_; }

  bool hasText() const { return text_.has_value(); }
  std::u16string text() const { return text_ ? text_->toUString() : u"<none>"; }
  int reads() const { return reads_; }
  int writes() const { return writes_; }

 private:
  std::optional<VobUniString> text_;
  ZemDcXmlElem* element_ = nullptr;
  ZemDcXmlDoc* doc_ = nullptr;
  int reads_ = 0;
  int writes_ = 0;
};
