// A storable retrieved through the COM server while memory runs out: the
// message has left the queue, so the object handed out holds all of it (a
// size is made to fail, vela_test::FailAfter), and keeps copying what a
// script gives it.
#include <string>

#include "com_session_environment.h"
#include "vela_test/failing_allocations.h"

namespace pylx_test {
namespace {

using RetrieveOutOfMemory = ComSessions;

constexpr int32_t kInOutNoUnitOfWork = 1 | 2 | 8;

std::string narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

TEST_F(RetrieveOutOfMemory, TheStorableHandedOutHoldsTheWholeMessage) {
  com::ComScript client = connected(u"Vela.VelaClient", u"OmClient");
  com::ComScript queue = make(u"Vela.VelaStorageQueue");
  ASSERT_EQ(queue.call(u"Open",
                       {com::Variant::ofDispatch(client.object()), com::Variant::ofText(u"OMKEEP"),
                        com::Variant::ofI4(kInOutNoUnitOfWork)}),
            S_OK)
      << narrow(queue.error().description);
  // A size nothing else of the retrieve asks for.
  std::u16string data(4111, u'r');
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char16_t>(u'a' + i % 19);
  com::ComScript stored = make(u"Vela.VelaStorable");
  ASSERT_EQ(stored.call(u"SetMsgBuffer", {com::Variant::ofText(data)}), S_OK);
  com::ComScript store = outsideUnitOfWork(u"Vela.VelaStoreOptions");
  ASSERT_EQ(queue.call(u"Store", {com::Variant::ofDispatch(stored.object()),
                                  com::Variant::ofDispatch(store.object())}),
            S_OK)
      << narrow(queue.error().description);
  com::ComScript retrieve = outsideUnitOfWork(u"Vela.VelaRetrieveOptions");
  ASSERT_EQ(retrieve.put(u"WaitInterval", com::Variant::ofI4(0)), S_OK);
  com::Variant got;
  HRESULT hr = E_FAIL;
  {
    vela_test::FailAfter noCopies(data.size());
    hr = queue.call(u"Retrieve", {com::Variant::ofDispatch(retrieve.object())}, &got);
  }
  ASSERT_EQ(hr, S_OK) << narrow(queue.error().description);
  ASSERT_EQ(got.vt, VT_DISPATCH);
  ASSERT_NE(got.pdispVal, nullptr);
  com::ComScript kept(got.pdispVal);
  EXPECT_EQ(getI4(kept, u"MsgDataLength"), static_cast<int32_t>(data.size()));
  EXPECT_TRUE(getText(kept, u"MsgBufferAsString") == data);
  // It was the only one.
  com::Variant none;
  ASSERT_EQ(queue.call(u"Retrieve", {com::Variant::ofDispatch(retrieve.object())}, &none), S_OK);
  EXPECT_TRUE(none.vt == VT_EMPTY || (none.vt == VT_DISPATCH && !none.pdispVal));
  // The object copies what it is given, also once the script's text is gone.
  ASSERT_EQ(kept.call(u"SetMsgBuffer", {com::Variant::ofText(u"later")}), S_OK);
  EXPECT_EQ(getText(kept, u"MsgBufferAsString"), u"later");
  EXPECT_EQ(queue.call(u"Close", {}), S_OK);
}

}  // namespace
}  // namespace pylx_test
