// Messages for the tests: an XML message whose root element is typed by an
// XML Schema (a standalone document that owns its schema), so that fields
// of every value kind exist; handles are made through the protected
// constructor of ZemField.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "fields/tests/schema_doc_base.h"
#include "zemphf/zem_field.h"
#include "zemphf/zem_mh_msg_impl.h"

namespace zemphf_test {

inline constexpr const char* kTypesXsd = R"(<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>
  <xs:element name='root'><xs:complexType><xs:sequence>
    <xs:element name='i32' type='xs:int' minOccurs='0'/>
    <xs:element name='u8' type='xs:unsignedByte' minOccurs='0'/>
    <xs:element name='i64' type='xs:long' minOccurs='0'/>
    <xs:element name='dbl' type='xs:double' minOccurs='0'/>
    <xs:element name='str' type='xs:string' minOccurs='0'/>
    <xs:element name='flag' type='xs:boolean' minOccurs='0'/>
    <xs:element name='tm' type='xs:time' minOccurs='0'/>
    <xs:element name='dt' type='xs:date' minOccurs='0'/>
    <xs:element name='gy' type='xs:gYear' minOccurs='0'/>
    <xs:element name='dur' type='xs:duration' minOccurs='0'/>
    <xs:element name='hex' type='xs:hexBinary' minOccurs='0'/>
    <xs:element name='dflt' type='xs:int' default='7' minOccurs='0'/>
    <xs:element name='list' type='xs:int' minOccurs='0' maxOccurs='unbounded'/>
  </xs:sequence><xs:attribute name='at' type='xs:string'/></xs:complexType></xs:element>
</xs:schema>)";

class TypedDoc : public SchemaDocBase {
 public:
  TypedDoc(VobRc& rc, const std::string& xml)
      : SchemaDocBase(rc, VobFastHeapRef(), xml.data(), static_cast<uint32_t>(xml.size()), nullptr,
                      0, nullptr) {
    auto* schema = new GrammarSchema(GrammarSchema::Kind::Xsd, kTypesXsd);
    schema->adoptGlobals();
    adoptSchema(schema, u"root");
  }
};

// A handle made from an implementation (the protected constructor).
class Handle : public ZemField {
 public:
  explicit Handle(ZemMhFieldIface* impl) : ZemField(impl) {}
  ZemMhFieldIface* impl() const { return m_impl; }
};

// A message over the typed document; createOptions as a message's.
inline Handle typedMessage(const std::string& xml = "<root/>", unsigned createOptions = 0) {
  VobRc rc;
  ZemDcRef<TypedDoc> doc(new TypedDoc(rc, xml));
  EXPECT_EQ(rc.getRc(), 0) << rc.getMsg();
  return Handle(new ZemMhMsgImpl(doc, VobUniString(), nullptr, createOptions));
}

inline ZemStr u8(const char* text) { return ZemStr(text, ZemStr::UTF8); }
inline std::string text(const ZemStr& s) { return std::string(s.getUtf8(), s.getUtf8Len()); }
// The field's value as text.
inline std::string text(const ZemField& field) {
  ZemStr value;
  field.get(value);
  return text(value);
}

// Runs the call and gives the code of the error it raised (0 for none) and
// its detail text.
template <typename Call>
uint32_t codeOf(Call&& call, std::string* detail = nullptr) {
  try {
    call();
  } catch (const VobError& error) {
    // The out-of-memory error is a plain VobError without a detail text.
    const auto* full = dynamic_cast<const VobErrorFull*>(&error);
    if (detail) *detail = full ? full->what() : "";
    return error.getReturnCode();
  }
  return 0;
}

}  // namespace zemphf_test
