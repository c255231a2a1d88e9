// The message option objects through a script.
#include "script_env.h"

namespace zemxhf_test {
namespace {

using Options = RegisteredServer;

TEST_F(Options, NewObjectsHoldBitsZeroAndKeepWhatIsSet) {
  for (const char16_t* progId :
       {u"Zem.ZemMsgCreateOptions", u"Zem.ZemMsgWriteOptions", u"Zem.ZemMsgConvertOptions"}) {
    com::ComScript options = make(progId);
    EXPECT_EQ(getI4(options, u"Options"), 0);
    ASSERT_EQ(options.put(u"Options", com::Variant::ofI4(0x840)), S_OK);
    EXPECT_EQ(getI4(options, u"Options"), 0x840);
  }
}

TEST_F(Options, NamespaceUriIsNullWhenEmpty) {
  com::ComScript options = make(u"Zem.ZemMsgConvertOptions");
  com::Variant uri;
  ASSERT_EQ(options.get(u"NsUri", &uri), S_OK);
  ASSERT_EQ(uri.vt, VT_BSTR);
  EXPECT_EQ(uri.bstrVal, nullptr);
  ASSERT_EQ(options.put(u"NsUri", com::Variant::ofText(u"urn:orders")), S_OK);
  EXPECT_EQ(getText(options, u"NsUri"), u"urn:orders");
}

TEST_F(Options, EncodingIsAViewThatKeepsTheOptionsAlive) {
  com::ComScript view;
  {
    com::ComScript options = make(u"Zem.ZemMsgWriteOptions");
    com::Variant encoding;
    ASSERT_EQ(options.get(u"Encoding", &encoding), S_OK);
    view = object(encoding);
    ASSERT_EQ(view.put(u"CodePage", com::Variant::ofText(u"native")), S_OK);
    com::Variant again;
    ASSERT_EQ(options.get(u"Encoding", &again), S_OK);
    com::ComScript second = object(again);
    EXPECT_EQ(getI4(second, u"IsNativeCodePage"), -1);
  }
  ASSERT_EQ(view.put(u"ByteOrder", com::Variant::ofI4(3)), S_OK);
  EXPECT_EQ(getI4(view, u"ByteOrder"), 3);
}

TEST_F(Options, EncodingPutCopiesOnlyEncodingObjects) {
  com::ComScript options = make(u"Zem.ZemMsgCreateOptions");
  com::ComScript encoding = make(u"Zem.ZemEncoding");
  ASSERT_EQ(encoding.put(u"CodePage", com::Variant::ofText(u"ISO-8859-1")), S_OK);
  ASSERT_EQ(options.put(u"Encoding", com::Variant::ofDispatch(encoding.object())), S_OK);
  ASSERT_EQ(encoding.put(u"CodePage", com::Variant::ofText(u"")), S_OK);  // a copy was taken
  com::ComScript other = make(u"Zem.ZemQName");
  EXPECT_EQ(options.put(u"Encoding", com::Variant::ofDispatch(other.object())), E_INVALIDARG);
  com::Variant view;
  ASSERT_EQ(options.get(u"Encoding", &view), S_OK);
  com::ComScript current = object(view);
  EXPECT_EQ(getText(current, u"CodePage"), u"ISO-8859-1");
}

}  // namespace
}  // namespace zemxhf_test
