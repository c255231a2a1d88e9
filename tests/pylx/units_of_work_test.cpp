// Units of work through the COM server over the real queue manager: what a
// rollback or a disconnect with work pending gives back, byte for byte.
#include <cstdint>
#include <string>
#include <vector>

#include "com_session_environment.h"

namespace pylx_test {
namespace {

constexpr int32_t kSyncNone = 0;
constexpr int32_t kSyncLocal = 1;
constexpr int32_t kTransactionalInOut = 1 | 2;

std::string textOf(std::u16string_view text) { return std::string(text.begin(), text.end()); }

class UnitsOfWork : public ComSessions {
 protected:
  // Options whose syncpoint definition is of type; a get's or retrieve's
  // wait as given (none for a negative one).
  static com::ComScript withSyncpoint(std::u16string_view progId, int32_t type, int32_t waitMs) {
    com::ComScript options = make(progId);
    com::ComScript syncpoint = make(u"Vela.VelaSyncpointDef");
    EXPECT_EQ(syncpoint.put(u"Type", com::Variant::ofI4(type)), S_OK);
    EXPECT_EQ(options.put(u"SyncpointDef", com::Variant::ofDispatch(syncpoint.object())), S_OK);
    if (waitMs >= 0) {
      EXPECT_EQ(options.put(u"WaitInterval", com::Variant::ofI4(waitMs)), S_OK);
    }
    return options;
  }

  static com::ComScript openQueue(com::ComScript& session, std::u16string_view name) {
    com::ComScript queue = make(u"Vela.VelaStorageQueue");
    EXPECT_EQ(
        queue.call(u"Open", {com::Variant::ofDispatch(session.object()), com::Variant::ofText(name),
                             com::Variant::ofI4(kTransactionalInOut)}),
        S_OK)
        << textOf(queue.error().description);
    return queue;
  }

  // What a get or retrieve handed out; empty when it found nothing.
  static com::ComScript taken(const com::Variant& result) {
    EXPECT_EQ(result.vt, VT_DISPATCH);
    return result.vt == VT_DISPATCH && result.pdispVal ? com::ComScript(result.pdispVal)
                                                       : com::ComScript();
  }
};

TEST_F(UnitsOfWork, ARequestRolledBackComesBackWholeWithItsBackoutCounted) {
  com::ComScript client = connected(u"Vela.VelaClient", u"OmClient");
  com::ComScript element = connected(u"Vela.VelaBusinessElement", u"OmServer");
  com::ComScript request = make(u"Vela.VelaClientRequest");
  ASSERT_EQ(request.put(u"ServiceName", com::Variant::ofText(u"OmService")), S_OK);
  ASSERT_EQ(request.put(u"FormatName", com::Variant::ofText(u"OMREQ")), S_OK);
  ASSERT_EQ(request.put(u"Persistence", com::Variant::ofI4(0)), S_OK);
  ASSERT_EQ(request.call(u"SetMsgBuffer", {arrayOf(VT_UI1, everyByte())}), S_OK);
  ASSERT_EQ(client.call(u"Put", {com::Variant::ofDispatch(request.object())}), S_OK)
      << textOf(client.error().description);
  ASSERT_EQ(client.call(u"CommitLocal", {}), S_OK);

  com::ComScript options = withSyncpoint(u"Vela.VelaGetOptions", kSyncLocal, 5000);
  const struct {
    const char16_t* end;
    int32_t backouts;
  } rounds[] = {{u"RollbackLocal", 0}, {u"CommitLocal", 1}};
  for (const auto& round : rounds) {
    com::Variant got;
    ASSERT_EQ(element.call(u"Get", {com::Variant::ofDispatch(options.object())}, &got), S_OK)
        << textOf(element.error().description);
    com::ComScript received = taken(got);
    ASSERT_TRUE(received.object())
        << "the request is on its queue before the " << round.backouts << ". backout";
    EXPECT_EQ(body(received), everyByte());
    EXPECT_EQ(getI4(received, u"MsgDataLength"), 256);
    EXPECT_EQ(getI4(received, u"BackoutCount"), round.backouts);
    ASSERT_EQ(element.call(round.end, {}), S_OK) << textOf(element.error().description);
  }
  // Committed: nothing is left.
  com::ComScript noWait = withSyncpoint(u"Vela.VelaGetOptions", kSyncLocal, 0);
  com::Variant none;
  ASSERT_EQ(element.call(u"Get", {com::Variant::ofDispatch(noWait.object())}, &none), S_OK);
  EXPECT_FALSE(taken(none).object());
}

TEST_F(UnitsOfWork, AStorableRetrievedInAUnitOfWorkIsKeptByARollbackAndByADisconnect) {
  com::ComScript retrieve = withSyncpoint(u"Vela.VelaRetrieveOptions", kSyncLocal, 0);
  {
    com::ComScript client = connected(u"Vela.VelaClient", u"OmClient");
    com::ComScript queue = openQueue(client, u"OMUNITS");
    com::ComScript storable = make(u"Vela.VelaStorable");
    ASSERT_EQ(storable.call(u"SetMsgBuffer", {arrayOf(VT_UI1, everyByte())}), S_OK);
    com::ComScript store = withSyncpoint(u"Vela.VelaStoreOptions", kSyncNone, -1);
    ASSERT_EQ(queue.call(u"Store", {com::Variant::ofDispatch(storable.object()),
                                    com::Variant::ofDispatch(store.object())}),
              S_OK)
        << textOf(queue.error().description);
    // The queue is transactional: the store shows once committed.
    ASSERT_EQ(client.call(u"CommitLocal", {}), S_OK);
    for (const char16_t* end : {u"RollbackLocal", u"Disconnect"}) {
      com::Variant got;
      ASSERT_EQ(queue.call(u"Retrieve", {com::Variant::ofDispatch(retrieve.object())}, &got), S_OK)
          << textOf(queue.error().description);
      com::ComScript kept = taken(got);
      ASSERT_TRUE(kept.object()) << "the storable is on its queue before " << textOf(end);
      EXPECT_EQ(body(kept), everyByte());
      ASSERT_EQ(client.call(end, {}), S_OK) << textOf(client.error().description);
    }
    EXPECT_EQ(getI4(queue, u"IsOpen"), 0);
  }
  // A new session finds it, takes it for good, and then finds nothing.
  com::ComScript client = connected(u"Vela.VelaClient", u"OmClient");
  com::ComScript queue = openQueue(client, u"OMUNITS");
  com::Variant got;
  ASSERT_EQ(queue.call(u"Retrieve", {com::Variant::ofDispatch(retrieve.object())}, &got), S_OK)
      << textOf(queue.error().description);
  com::ComScript kept = taken(got);
  ASSERT_TRUE(kept.object()) << "the disconnect backed the retrieve out";
  EXPECT_EQ(body(kept), everyByte());
  ASSERT_EQ(client.call(u"CommitLocal", {}), S_OK);
  com::Variant none;
  ASSERT_EQ(queue.call(u"Retrieve", {com::Variant::ofDispatch(retrieve.object())}, &none), S_OK);
  EXPECT_TRUE(none.vt == VT_EMPTY || !taken(none).object());
  EXPECT_EQ(queue.call(u"Close", {}), S_OK);
  EXPECT_EQ(client.call(u"DeleteStorageQueue", {com::Variant::ofText(u"OMUNITS")}), S_OK)
      << textOf(client.error().description);
}

}  // namespace
}  // namespace pylx_test
