// The Value property both ways over fields of every value kind: an XML
// message typed by a schema of its own.
#include <gtest/gtest.h>

#include "com/ptr.h"
#include "fields/field_value.h"
#include "fields/tests/schema_doc_base.h"
#include "zemphf/zem_mh_msg_impl.h"

// Calls readValue and writeValue directly on typed fields, with no registered server or dispatch
// in between. typed() parses XML into a Doc, which attaches the schema in kXsd, and returns the
// root field; getField then reaches the children. On reading, the schema type of the field decides
// which VARIANT type comes back, while the write test varies the type of the VARIANT put in.
// read() and write() supply the trace object both functions take.
RAS1_DEFINE_UNIT("ZEMXHF");

namespace zemxhf_test {
namespace {

using namespace zemxhf;

// Every child is optional, so a test can list just the ones it needs, but xs:sequence fixes their
// order.
constexpr const char* kXsd = R"(<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>
  <xs:element name='root'><xs:complexType><xs:sequence>
    <xs:element name='u32' type='xs:unsignedInt' minOccurs='0'/>
    <xs:element name='i64' type='xs:long' minOccurs='0'/>
    <xs:element name='u8' type='xs:unsignedByte' minOccurs='0'/>
    <xs:element name='dbl' type='xs:double' minOccurs='0'/>
    <xs:element name='hex' type='xs:hexBinary' minOccurs='0'/>
    <xs:element name='gy' type='xs:gYear' minOccurs='0'/>
    <xs:element name='flag' type='xs:boolean' minOccurs='0'/>
  </xs:sequence></xs:complexType></xs:element>
</xs:schema>)";

class Doc : public SchemaDocBase {
 public:
  Doc(VobRc& rc, const std::string& xml)
      : SchemaDocBase(rc, VobFastHeapRef(), xml.data(), static_cast<uint32_t>(xml.size()), nullptr,
                      0, nullptr) {
    auto* schema = new GrammarSchema(GrammarSchema::Kind::Xsd, kXsd);
    schema->adoptGlobals();
    // The name has to match the element declared in kXsd and the root of the XML given to typed().
    adoptSchema(schema, u"root");
  }
};

// Lets the tests build a field straight from an implementation pointer.
class Handle : public ZemField {
 public:
  explicit Handle(ZemMhFieldIface* impl) : ZemField(impl) {}
};

Handle typed(const std::string& xml) {
  VobRc rc;
  ZemDcRef<Doc> doc(new Doc(rc, xml));
  // Reports a parse failure with its message, but a handle is still returned, so later checks may
  // fail as a consequence.
  EXPECT_EQ(rc.getRc(), 0) << rc.getMsg();
  return Handle(new ZemMhMsgImpl(doc, VobUniString(), nullptr, 0));
}

// Stands in for the object copy that writeValue takes as a callback. It would answer E_NOTIMPL, so
// the E_POINTER expected for a null object below is not its answer.
const std::function<HRESULT(IUnknown*)> kNoCopy = [](IUnknown*) { return E_NOTIMPL; };

// The value functions with a trace of their own, as a member gives them one.
HRESULT read(const ZemField& field, VARIANT* value) {
  // The macro declares trc, which the next line passes on.
  ZEMXHF_TRACE_OF("read", &field);
  return readValue(field, value, trc);
}
HRESULT write(const ZemField& field, const VARIANT& value) {
  ZEMXHF_TRACE_OF("write", &field);
  return writeValue(field, value, kNoCopy, trc);
}

std::string text(const ZemField& field) {
  ZemStr value;
  field.get(value);
  return std::string(value.getUtf8(), value.getUtf8Len());
}

TEST(TypedValue, ReadByKind) {
  const Handle root = typed(
      "<root><u32>4000000000</u32><i64>-9000000000</i64><u8>7</u8><dbl>2.5</dbl>"
      "<hex>00FF</hex><gy>2004</gy><flag>true</flag></root>");
  // A result is written over without being read, so each read gets a fresh one.
  const auto valueOf = [&](const char* name) {
    com::Variant v;
    EXPECT_EQ(read(root.getField(ZemStr(name, ZemStr::NATIVE)), &v), S_OK) << name;
    return v;
  };
  com::Variant v = valueOf("u32");
  ASSERT_EQ(v.vt, VT_CY);
  // Above the int32_t maximum of 2147483647, so the value comes as currency, scaled by 10000:
  // 4000000000 is held as 40000000000000.
  EXPECT_EQ(v.cyVal.int64, 4000000000LL * 10000);
  v = valueOf("i64");
  ASSERT_EQ(v.vt, VT_BSTR);
  EXPECT_EQ(com::bstrView(v.bstrVal), u"-9000000000");
  v = valueOf("u8");
  EXPECT_EQ(v.vt, VT_I4);
  EXPECT_EQ(v.lVal, 7);
  v = valueOf("dbl");
  EXPECT_EQ(v.vt, VT_R8);
  v = valueOf("hex");
  ASSERT_EQ(v.vt, VT_ARRAY | VT_VARIANT);
  // The two bytes of 00FF arrive as the 16-bit integers 0 and 255; a sign-extended FF would read
  // -1.
  for (LONG i = 0; i < 2; ++i) {
    com::Variant e;
    ASSERT_EQ(SafeArrayGetElement(v.parray, &i, &e), S_OK);
    EXPECT_EQ(e.vt, VT_I2);
    EXPECT_EQ(e.iVal, i == 0 ? 0 : 255);
  }
  v = valueOf("gy");
  ASSERT_EQ(v.vt, VT_BSTR);
  EXPECT_EQ(com::bstrView(v.bstrVal), u"2004");
  v = valueOf("flag");
  EXPECT_EQ(v.vt, VT_BOOL);
  EXPECT_EQ(v.boolVal, VARIANT_TRUE);
}

TEST(TypedValue, WriteByVariantType) {
  const Handle root = typed("<root><u8>1</u8><dbl>1</dbl><flag>true</flag></root>");
  const ZemField u8 = root.getField(ZemStr("u8", ZemStr::NATIVE));
  ASSERT_EQ(write(u8, com::Variant::ofR8(7.0)), S_OK);
  // A whole double is stored without a fraction, as an unsigned byte needs.
  EXPECT_EQ(text(u8), "7");
  const ZemField dbl = root.getField(ZemStr("dbl", ZemStr::NATIVE));
  ASSERT_EQ(write(dbl, com::Variant::ofR8(7.5)), S_OK);
  double stored = 0;
  dbl.get(stored);
  EXPECT_EQ(stored, 7.5);
  // A whole double beyond the 64-bit range is stored as the double it is.
  ASSERT_EQ(write(dbl, com::Variant::ofR8(1e30)), S_OK);
  dbl.get(stored);
  EXPECT_EQ(stored, 1e30);
  const ZemField flag = root.getField(ZemStr("flag", ZemStr::NATIVE));
  com::Variant one;
  one.vt = VT_BOOL;
  // VARIANT_TRUE is -1, and a boolVal of 1 is stored as false. The flag starts out true, so the
  // change can be seen.
  one.boolVal = 1;
  ASSERT_EQ(write(flag, one), S_OK);
  EXPECT_FALSE(flag.getBool());
  ASSERT_EQ(write(flag, com::Variant::ofBool(true)), S_OK);
  EXPECT_TRUE(flag.getBool());
  com::Variant null;
  null.vt = VT_DISPATCH;
  null.pdispVal = nullptr;
  EXPECT_EQ(write(u8, null), E_POINTER);
  // The 7 from the first write is still there after the refusal.
  EXPECT_EQ(text(u8), "7");
}

}  // namespace
}  // namespace zemxhf_test
