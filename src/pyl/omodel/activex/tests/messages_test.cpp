// The message classes as a script drives them: the data-length rules of the
// buffer setters, bytes in their accepted forms, ids (the record's bytes
// until a put), the exception message's user buffer, and the object
// setters of publications and subscriptions.
#include "script_env.h"

namespace pylx_test {
namespace {

using Messages = RegisteredServer;

std::vector<uint8_t> msgBytes(com::ComScript& message) {
  com::Variant data;
  EXPECT_EQ(message.get(u"MsgBuffer", &data), S_OK);
  EXPECT_EQ(data.vt, VT_ARRAY | VT_VARIANT);
  return bytesOf(data);
}

const std::vector<uint8_t> kABC = {'A', 'B', 'C'};

TEST_F(Messages, SetMsgBufferLengthRules) {
  com::ComScript storable = make(u"Vela.VelaStorable");
  const com::Variant abc = com::Variant::ofText(u"ABC");
  struct Case {
    com::Variant data;
    int32_t length;  // 1000: left out
    HRESULT result;
    std::vector<uint8_t> stored;
    const char16_t* description;
  };
  com::Variant unconvertible = com::Variant::ofR8(1e300);
  const Case cases[] = {
      {abc, 1000, S_OK, kABC, nullptr},
      {abc, 2, S_OK, {'A', 'B'}, nullptr},
      {abc, -1, S_OK, kABC, nullptr},
      {abc, 4, E_FAIL, kABC, u"Specified data length is greater than actual buffer length."},
      {abc, -2, E_FAIL, kABC, u"Data length must have a positive value."},
      {com::Variant::ofText(u""), 1000, E_FAIL, kABC, nullptr},
      {unconvertible, 0, S_OK, {}, nullptr},
  };
  for (const Case& c : cases) {
    std::vector<com::Variant> args = {c.data};
    if (c.length != 1000) args.push_back(com::Variant::ofI4(c.length));
    EXPECT_EQ(storable.call(u"SetMsgBuffer", args), c.result) << c.length;
    if (c.description) {
      EXPECT_EQ(storable.error().description, c.description);
      EXPECT_EQ(storable.error().source, u"Vela.VelaStorable.1");
      EXPECT_EQ(storable.error().guid, IID_IVelaStorable);
    }
    EXPECT_EQ(msgBytes(storable), c.stored) << c.length;
    EXPECT_EQ(getI4(storable, u"MsgDataLength"), static_cast<int32_t>(c.stored.size()));
  }
}

TEST_F(Messages, BytesOfEveryAcceptedFormAreTheSame) {
  com::ComScript storable = make(u"Vela.VelaStorable");
  const std::vector<uint8_t> five = {0, 1, 127, 128, 255};
  std::vector<VARIANT> numbers;
  for (uint8_t b : five) {
    com::Variant n = com::Variant::ofI4(b);
    numbers.push_back(n);
    numbers.back().vt = VT_I4;
  }
  ASSERT_EQ(storable.call(u"SetMsgBuffer", {arrayOf(VT_UI1, five)}), S_OK);
  EXPECT_EQ(msgBytes(storable), five);
  ASSERT_EQ(storable.call(u"SetMsgBuffer", {arrayOf(VT_VARIANT, numbers)}), S_OK);
  EXPECT_EQ(msgBytes(storable), five);
  for (int32_t refused : {256, -1})
    EXPECT_EQ(storable.call(u"SetMsgBuffer", {arrayOf(VT_I4, std::vector<int32_t>{1, refused})}),
              E_INVALIDARG)
        << refused;
  EXPECT_EQ(msgBytes(storable), five);
  ASSERT_EQ(storable.call(u"SetMsgBuffer", {arrayOf(VT_UI1, std::vector<uint8_t>{'A', 0, 'B'})}),
            S_OK);
  com::Variant text;
  ASSERT_EQ(storable.get(u"MsgBufferAsString", &text), S_OK);
  EXPECT_EQ(com::bstrView(text.bstrVal), std::u16string_view(u"A\0B", 3)) << "zero bytes are kept";
}

// The getter reads the record, which a put fills; the setter replaces the
// id a put sends.
TEST_F(Messages, MsgIdPutIsNotReadBackBeforeThePut) {
  com::ComScript request = make(u"Vela.VelaClientRequest");
  const std::vector<uint8_t> ten = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  ASSERT_EQ(request.put(u"MsgId", arrayOf(VT_UI1, ten)), S_OK);
  com::Variant id;
  ASSERT_EQ(request.get(u"MsgId", &id), S_OK);
  EXPECT_EQ(bytesOf(id), std::vector<uint8_t>(24, 0));
  // The state carries what the put would send: the ten bytes padded.
  std::vector<uint8_t> sent = ten;
  sent.resize(24, 0);
  EXPECT_EQ(bytesOf(stateElement(request, 5)), sent);
}

TEST_F(Messages, FormatNameSetsFormatAndNamesAreCut) {
  com::ComScript storable = make(u"Vela.VelaStorable");
  ASSERT_EQ(storable.put(u"FormatName", com::Variant::ofText(std::u16string(200, u'x'))), S_OK);
  EXPECT_EQ(getI4(storable, u"Format"), -1);
  EXPECT_EQ(getText(storable, u"FormatName"), std::u16string(131, u'x'));
  ASSERT_EQ(storable.put(u"Format", com::Variant::ofI4(2)), S_OK);
  EXPECT_EQ(getI4(storable, u"Format"), 2);
  ASSERT_EQ(storable.put(u"Priority", com::Variant::ofI4(12345)), S_OK);
  EXPECT_EQ(getI4(storable, u"Priority"), 12345) << "no enumeration value is checked";
}

TEST_F(Messages, TimestampIsACopyAndReceivedMessagesHaveNoILSData) {
  com::ComScript response = make(u"Vela.VelaClientResponse");
  com::ComScript stamp = getObject(response, u"Timestamp");
  EXPECT_EQ(getI4(stamp, u"Seconds"), 0);
  com::Variant ils;
  ASSERT_EQ(response.get(u"ILSData", &ils), S_OK);
  EXPECT_TRUE(ils.vt == VT_EMPTY || (ils.vt == VT_DISPATCH && !ils.pdispVal));
}

// Bytes go out as one VARIANT each: a message past 2 GiB of VARIANTs (a
// little over 85 MiB) still comes out whole, its array holding a VARIANT a
// byte and nothing more.
TEST_F(Messages, DataPastTwoGiBOfVariantsComeOut) {
  const ULONG size = static_cast<ULONG>((uint64_t{1} << 31) / sizeof(VARIANT) + 1);
  com::Variant data;
  data.vt = VT_ARRAY | VT_UI1;
  data.parray = SafeArrayCreateVector(VT_UI1, 0, size);
  ASSERT_NE(data.parray, nullptr);
  void* raw = nullptr;
  ASSERT_EQ(SafeArrayAccessData(data.parray, &raw), S_OK);
  auto* bytes = static_cast<uint8_t*>(raw);
  for (ULONG i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7);
  SafeArrayUnaccessData(data.parray);

  com::ComScript storable = make(u"Vela.VelaStorable");
  ASSERT_EQ(storable.call(u"SetMsgBuffer", {data}), S_OK);
  data = com::Variant();
  EXPECT_EQ(getI4(storable, u"MsgDataLength"), static_cast<int32_t>(size));
  com::Variant out;
  ASSERT_EQ(storable.get(u"MsgBuffer", &out), S_OK);
  ASSERT_EQ(out.vt, VT_ARRAY | VT_VARIANT);
  EXPECT_EQ(SafeArrayGetElemsize(out.parray), sizeof(VARIANT)) << "bytes held for each byte";
  LONG lower = -1, upper = -1;
  ASSERT_EQ(SafeArrayGetLBound(out.parray, 1, &lower), S_OK);
  ASSERT_EQ(SafeArrayGetUBound(out.parray, 1, &upper), S_OK);
  EXPECT_EQ(lower, 0);
  EXPECT_EQ(upper, static_cast<LONG>(size - 1));
  ASSERT_EQ(SafeArrayAccessData(out.parray, &raw), S_OK);
  const auto* elements = static_cast<const VARIANT*>(raw);
  ULONG wrong = 0;
  for (ULONG i = 0; i < size; ++i)
    wrong += elements[i].vt != VT_I2 || elements[i].iVal != static_cast<uint8_t>(i * 7);
  SafeArrayUnaccessData(out.parray);
  EXPECT_EQ(wrong, 0u);
}

TEST_F(Messages, ExceptionUserBufferLengths) {
  com::ComScript exception = make(u"Vela.VelaExceptionMessage");
  const std::vector<uint8_t> ten = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  // The user data are the second-last element of the state.
  auto userData = [&] {
    com::Variant all = stateOf(exception);
    LONG upper = 0;
    SafeArrayGetUBound(all.parray, 1, &upper);
    return bytesOf(stateElement(exception, upper - 1));
  };
  ASSERT_EQ(exception.call(u"SetUserBuffer", {arrayOf(VT_UI1, ten)}), S_OK);
  EXPECT_EQ(userData(), ten);
  ASSERT_EQ(exception.call(u"SetUserBuffer", {arrayOf(VT_UI1, ten), com::Variant::ofI4(4)}), S_OK);
  EXPECT_EQ(userData(), std::vector<uint8_t>(ten.begin(), ten.begin() + 4));
  EXPECT_EQ(exception.call(u"SetUserBuffer", {arrayOf(VT_UI1, ten), com::Variant::ofI4(11)}),
            E_FAIL);
  EXPECT_EQ(exception.error().source, u"Vela.VelaExceptionMessage.1");
  EXPECT_EQ(exception.error().guid, IID_IVelaExceptionMessage);
  EXPECT_EQ(userData().size(), 4u);
  ASSERT_EQ(exception.call(u"SetUserBuffer", {com::Variant::ofR8(1e300), com::Variant::ofI4(0)}),
            S_OK);
  EXPECT_TRUE(userData().empty());
}

TEST_F(Messages, PublicationAndSubscriptionObjectSetters) {
  com::ComScript publication = make(u"Vela.VelaPublication");
  com::ComScript subscription = make(u"Vela.VelaSubscription");
  com::ComScript security = make(u"Vela.VelaSecurityDef");
  const com::Variant wrongKind = com::Variant::ofDispatch(security.object());
  EXPECT_EQ(publication.put(u"Subject", wrongKind), E_INVALIDARG);
  EXPECT_EQ(subscription.put(u"Subject", wrongKind), E_NOINTERFACE);
  // Retain, the publication's last state element, is true only for -1.
  auto retained = [&] {
    com::Variant all = stateOf(publication);
    LONG upper = 0;
    SafeArrayGetUBound(all.parray, 1, &upper);
    return stateElement(publication, upper).boolVal;
  };
  ASSERT_EQ(publication.put(u"Retain", boolOf(1)), S_OK);
  EXPECT_EQ(retained(), VARIANT_FALSE);
  ASSERT_EQ(publication.put(u"Retain", boolOf(VARIANT_TRUE)), S_OK);
  EXPECT_EQ(retained(), VARIANT_TRUE);
  // A subject put is a copy: changing the subject object later does not reach it.
  com::ComScript subject = make(u"Vela.VelaSubject");
  ASSERT_EQ(subject.put(u"Subject", com::Variant::ofText(u"news")), S_OK);
  ASSERT_EQ(publication.put(u"Subject", com::Variant::ofDispatch(subject.object())), S_OK);
  const com::Variant before = stateOf(publication);
  ASSERT_EQ(subject.put(u"Subject", com::Variant::ofText(u"other")), S_OK);
  EXPECT_EQ(bytesOf(stateOf(publication)).size(), bytesOf(before).size());
  com::Variant after = stateOf(publication);
  LONG upper = 0;
  SafeArrayGetUBound(after.parray, 1, &upper);
  LONG subjectIndex = upper - 2;
  com::Variant text;
  ASSERT_EQ(SafeArrayGetElement(after.parray, &subjectIndex, text.put()), S_OK);
  EXPECT_EQ(com::bstrView(text.bstrVal), u"news");
}

}  // namespace
}  // namespace pylx_test
