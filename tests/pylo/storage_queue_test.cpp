// Storage queues over the real messaging core and the embedded queue
// manager: store and retrieve, too-small buffers, a connection that ends
// under an open queue (and one made again), a close from another thread, a
// queue destroyed on another thread and a session object that goes first.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "other_thread.h"
#include "pyl/pyl.h"
#include "pylo/pylo.h"
#include "session_environment.h"

namespace {

// Outside a unit of work, so a stored message can be retrieved at once.
constexpr unsigned long kInOut =
    VELA_STQ_OPEN_OUTPUT | VELA_STQ_OPEN_INPUT | VELA_STQ_OPEN_NON_XACTIONAL;

// GoogleTest builds a new fixture object for each test, so environment_ is set up before a test
// body starts and is torn down only after the sessions and queues declared in that body are gone.
class StorageQueues : public ::testing::Test {
 protected:
  static VelaStoreOptions unsynchronised() {
    VelaStoreOptions options;
    options.setSyncpointDef(VelaSyncpointDef(Vela::SyncNone));
    return options;
  }
  // A zero wait interval makes a retrieve on an empty queue return at once. The tests use this
  // both to fetch a message they know is there and to show that none is left.
  static VelaRetrieveOptions noWait() {
    VelaRetrieveOptions options;
    options.setWaitInterval(0);
    options.setSyncpointDef(VelaSyncpointDef(Vela::SyncNone));
    return options;
  }
  // The length comes from the string and leaves out the terminating null, so "abc" is stored as
  // exactly 3 bytes. The tests with small buffers count on that number.
  static bool storeText(VelaStorageQueue& queue, const std::string& text) {
    VelaStorable storable(text.data(), static_cast<int>(text.size()));
    return queue.store(storable, unsynchronised());
  }
  // Uses the stored length rather than looking for a terminator, so the comparison covers every
  // byte of the message. The storable is dereferenced, so a retrieve that may return null is
  // checked first.
  static std::string dataOf(const VelaStorable& storable) {
    return std::string(static_cast<const char*>(storable.msgBuffer()),
                       static_cast<size_t>(storable.msgDataLength()));
  }
  // errorText may give null, and building a std::string from a null pointer is undefined, hence
  // the fallback. In the assertions this runs only on failure, because GoogleTest evaluates the
  // streamed message only then.
  static std::string textOf(VelaError& error) {
    const char* text = error.errorText(Vela::Primary, Vela::Full);
    return text ? text : "(none)";
  }

  pylo_test::SessionEnvironment environment_;
};

TEST_F(StorageQueues, AStoredMessageComesBackAndASmallBufferLearnsItsSize) {
  VelaClient client("OmClient");
  ASSERT_TRUE(client.isConnected()) << textOf(client.error());
  VelaStorageQueue queue(client, "OMKEEP", kInOut);
  ASSERT_TRUE(queue.isOpen()) << textOf(client.error());
  ASSERT_TRUE(storeText(queue, "abc")) << textOf(client.error());
  char small[2];
  // The length goes in as the room available and comes out as the size needed: 2 goes in, the
  // message has 3 bytes, and 3 comes back with a null result.
  int length = sizeof small;
  EXPECT_EQ(queue.retrieve(noWait(), small, length), nullptr);
  EXPECT_EQ(length, 3);
  // The refused retrieve left the message on the queue, so this one still finds it. The caller
  // owns the returned storable and the unique_ptr frees it.
  std::unique_ptr<VelaStorable> kept(queue.retrieve(noWait()));
  ASSERT_NE(kept, nullptr) << textOf(client.error());
  EXPECT_EQ(dataOf(*kept), "abc");
  // Nothing more: null and no error.
  EXPECT_EQ(queue.retrieve(noWait()), nullptr);
  // Also shows that the error from the small buffer is not still set after the later calls.
  EXPECT_FALSE(client.anyError()) << textOf(client.error());
  EXPECT_TRUE(queue.close()) << textOf(client.error());
  EXPECT_FALSE(queue.isOpen());
  // Closing a queue that is already closed counts as success, so callers may close twice.
  EXPECT_TRUE(queue.close());
}

TEST_F(StorageQueues, ABufferLengthThatIsNoSizeIsRefusedAndTheMessageStays) {
  VelaClient client("OmClient");
  ASSERT_TRUE(client.isConnected()) << textOf(client.error());
  VelaStorageQueue queue(client, "OMKEEP", kInOut);
  ASSERT_TRUE(queue.isOpen()) << textOf(client.error());
  ASSERT_TRUE(storeText(queue, "abc")) << textOf(client.error());
  char room[16];
  const struct {
    void* buffer;
    // Two negative lengths with a real buffer, one of them the smallest int, and a positive length
    // with no buffer behind it.
    int length;
  } cases[] = {{room, -1}, {room, INT32_MIN}, {nullptr, 8}};
  for (const auto& c : cases) {
    // retrieve takes the length by reference and may write to it, so each case works on a copy.
    // Comparing the copy with the original afterwards shows that a refusal leaves it alone, unlike
    // the too-small buffer, which reports the needed size.
    int length = c.length;
    EXPECT_EQ(queue.retrieve(noWait(), c.buffer, length), nullptr);
    EXPECT_EQ(client.error().returnCode(Vela::Primary), PYLORC_BUFFER_ERROR) << c.length;
    EXPECT_EQ(length, c.length);
  }
  // None of the three refusals consumed the message.
  std::unique_ptr<VelaStorable> kept(queue.retrieve(noWait()));
  ASSERT_NE(kept, nullptr) << textOf(client.error());
  EXPECT_EQ(dataOf(*kept), "abc");
}

// Failure-trace dumps the messaging layer wrote so far.
size_t dumpsIn(const std::string& folder) {
  // Counts direct entries only. The iterator throws if the folder does not exist, so the folder
  // has to be there even while no dump has been written.
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
  return count;
}

TEST_F(StorageQueues, ARetrieveThatSucceedsLeavesNoDumpWhateverTheMessageSize) {
  const std::string dumps = environment_.home() + "/ffdc";
  VelaClient client("OmClient");
  ASSERT_TRUE(client.isConnected()) << textOf(client.error());
  VelaStorageQueue queue(client, "OMKEEP", kInOut);
  ASSERT_TRUE(queue.isOpen()) << textOf(client.error());
  std::string large(200 * 1024, '\0');
  // The pattern runs from 'a' to 'w' and repeats every 23 bytes: index 22 gives 'w' and index 23
  // gives 'a' again. As 23 shares no factor with a power of two, a block of such a size that was
  // shifted or repeated would not compare equal.
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>('a' + i % 23);
  for (const std::string& text : {std::string("abc"), large}) {
    ASSERT_TRUE(storeText(queue, text)) << textOf(client.error());
    std::unique_ptr<VelaStorable> kept(queue.retrieve(noWait()));
    ASSERT_NE(kept, nullptr) << textOf(client.error());
    EXPECT_EQ(dataOf(*kept), text);
    EXPECT_FALSE(client.anyError()) << textOf(client.error());
    // The test never empties the folder, so a dump from the short message would also show up in
    // the second pass.
    EXPECT_EQ(dumpsIn(dumps), 0u) << text.size();
  }
  // The dumps are written: a refusal the caller meets leaves one.
  ASSERT_TRUE(storeText(queue, "abc")) << textOf(client.error());
  // Without this counter-check, the zero counts above would also pass if dumps were written
  // somewhere else or not at all.
  char small[2];
  int length = sizeof small;
  EXPECT_EQ(queue.retrieve(noWait(), small, length), nullptr);
  EXPECT_EQ(length, 3);
  EXPECT_GT(dumpsIn(dumps), 0u);
}

TEST_F(StorageQueues, AnOpenQueueIsNotOpenedAgainOnAnySession) {
  VelaClient client("OmClient");
  VelaBusinessElement element("OmServer");
  ASSERT_TRUE(client.isConnected()) << textOf(client.error());
  ASSERT_TRUE(element.isConnected()) << textOf(element.error());
  VelaStorageQueue queue(client, "OMTWICE");
  ASSERT_TRUE(queue.isOpen()) << textOf(client.error());
  // The refusal is recorded on the session handed to open, here element. The session that holds
  // the queue sees no error, and its queue stays open.
  EXPECT_FALSE(queue.open(element, "OMTWICE"));
  EXPECT_EQ(element.error().returnCode(Vela::Primary), PYLORC_ALREADY_OPEN);
  EXPECT_FALSE(client.anyError());
  EXPECT_TRUE(queue.isOpen());
}

// Between the disconnect and the close the queue is in a middle state: isOpen is false and store
// and retrieve fail as not open, yet open fails as already open. Only close brings it back to a
// state from which it can be opened.
TEST_F(StorageQueues, AfterTheConnectionEndsTheQueueMustBeClosedBeforeItOpensAgain) {
  VelaClient client("OmClient");
  ASSERT_TRUE(client.isConnected()) << textOf(client.error());
  VelaStorageQueue queue(client, "OMLOST", kInOut);
  ASSERT_TRUE(queue.isOpen()) << textOf(client.error());
  ASSERT_TRUE(client.disconnect());
  EXPECT_FALSE(queue.isOpen());
  VelaStorable storable("x", 1);
  EXPECT_FALSE(queue.store(storable, unsynchronised()));
  EXPECT_EQ(client.error().returnCode(Vela::Primary), PYLORC_NOT_OPEN);
  EXPECT_EQ(queue.retrieve(noWait()), nullptr);
  EXPECT_EQ(client.error().returnCode(Vela::Primary), PYLORC_NOT_OPEN);
  EXPECT_FALSE(queue.open(client, "OMLOST"));
  EXPECT_EQ(client.error().returnCode(Vela::Primary), PYLORC_ALREADY_OPEN);
  // The first close lets go of the lost queue and the second meets one already closed. Both
  // succeed although the connection is gone.
  EXPECT_TRUE(queue.close());
  EXPECT_TRUE(queue.close());
  ASSERT_TRUE(client.connect("OmClient")) << textOf(client.error());
  ASSERT_TRUE(queue.open(client, "OMLOST", kInOut)) << textOf(client.error());
  EXPECT_TRUE(queue.isOpen());
  ASSERT_TRUE(storeText(queue, "again")) << textOf(client.error());
  std::unique_ptr<VelaStorable> kept(queue.retrieve(noWait()));
  ASSERT_NE(kept, nullptr) << textOf(client.error());
  EXPECT_EQ(dataOf(*kept), "again");
}

// A queue of the session's earlier connection is not open on its new one:
// nothing of it goes to the new connection, whose queues its handle may
// name, and a close lets it open again.
TEST_F(StorageQueues, AfterAReconnectTheQueueOfTheEarlierConnectionIsNotOpen) {
  VelaClient client("OmClient");
  ASSERT_TRUE(client.isConnected()) << textOf(client.error());
  VelaStorageQueue queue(client, "OMRENEWED", kInOut);
  ASSERT_TRUE(queue.isOpen()) << textOf(client.error());
  ASSERT_TRUE(client.disconnect());
  ASSERT_TRUE(client.connect("OmClient")) << textOf(client.error());
  EXPECT_FALSE(queue.isOpen());
  VelaStorable storable("x", 1);
  EXPECT_FALSE(queue.store(storable, unsynchronised()));
  EXPECT_EQ(client.error().returnCode(Vela::Primary), PYLORC_NOT_OPEN);
  // Clears the error left by the refused store, so that the check after the close judges the close
  // alone.
  client.resetError();
  EXPECT_TRUE(queue.close());
  EXPECT_FALSE(client.anyError()) << textOf(client.error());
  ASSERT_TRUE(queue.open(client, "OMRENEWED", kInOut)) << textOf(client.error());
  ASSERT_TRUE(storeText(queue, "renewed")) << textOf(client.error());
  std::unique_ptr<VelaStorable> kept(queue.retrieve(noWait()));
  ASSERT_NE(kept, nullptr) << textOf(client.error());
  EXPECT_EQ(dataOf(*kept), "renewed");
}

// A queue whose connection the layer ended behind the session went with
// it: its close lets it go, and it opens again on a new connection.
TEST_F(StorageQueues, AQueueWhoseConnectionTheLayerEndedClosesAndOpensAgain) {
  VelaClient client("OmClient");
  ASSERT_TRUE(client.isConnected()) << textOf(client.error());
  VelaStorageQueue queue(client, "OMENDED", kInOut);
  ASSERT_TRUE(queue.isOpen()) << textOf(client.error());
  // Ending the connection through a local copy of the handle goes round the session object, which
  // is not told that its connection has gone.
  HPYL raw = static_cast<HPYL>(client);
  ASSERT_EQ(pylTerminate(&raw), 1);
  EXPECT_FALSE(queue.isOpen());
  client.resetError();
  EXPECT_TRUE(queue.close()) << textOf(client.error());
  EXPECT_FALSE(client.anyError()) << textOf(client.error());
  // There is no live connection left to end, so disconnect reports failure, but the session can
  // still connect again afterwards.
  EXPECT_FALSE(client.disconnect());
  ASSERT_TRUE(client.connect("OmClient")) << textOf(client.error());
  ASSERT_TRUE(queue.open(client, "OMENDED", kInOut)) << textOf(client.error());
  ASSERT_TRUE(storeText(queue, "after the end")) << textOf(client.error());
  std::unique_ptr<VelaStorable> kept(queue.retrieve(noWait()));
  ASSERT_NE(kept, nullptr) << textOf(client.error());
  EXPECT_EQ(dataOf(*kept), "after the end");
}

// A close on a thread that did not connect the session is refused by the
// messaging layer: the queue stays open for the session's own thread, which
// uses it and closes it.
TEST_F(StorageQueues, AQueueClosedFromAnotherThreadStaysOpenForItsOwn) {
  VelaClient client("OmClient");
  ASSERT_TRUE(client.isConnected()) << textOf(client.error());
  VelaStorageQueue queue(client, "OMTHREAD", kInOut);
  ASSERT_TRUE(queue.isOpen()) << textOf(client.error());
  const pylo_test::OtherThreadCall refused =
      pylo_test::onAnotherThread(client, [&] { return queue.close(); });
  EXPECT_FALSE(refused.result);
  EXPECT_EQ(refused.returnCode, PYLRC_INVALID_CONTEXT);
  EXPECT_TRUE(queue.isOpen());
  ASSERT_TRUE(storeText(queue, "kept open")) << textOf(client.error());
  std::unique_ptr<VelaStorable> kept(queue.retrieve(noWait()));
  ASSERT_NE(kept, nullptr) << textOf(client.error());
  EXPECT_EQ(dataOf(*kept), "kept open");
  EXPECT_TRUE(queue.close()) << textOf(client.error());
  EXPECT_FALSE(queue.isOpen());
  // The successful close on the session's own thread left the object reusable, even after the
  // refused attempt.
  EXPECT_TRUE(queue.open(client, "OMTHREAD", kInOut)) << textOf(client.error());
}

// A queue destroyed on a thread that did not connect its session cannot be
// closed there: the messaging layer keeps it open, touching no last error,
// and the connection's end closes it, deleting a queue opened to be deleted.
TEST_F(StorageQueues, AQueueDestroyedOnAnotherThreadIsClosedWhenItsConnectionEnds) {
  VelaClient client("OmClient");
  ASSERT_TRUE(client.isConnected()) << textOf(client.error());
  // Held by pointer so that the test can choose when and on which thread the destructor runs,
  // through reset in the lambda below.
  auto adrift = std::make_unique<VelaStorageQueue>(client, "OMADRIFT",
                                                   kInOut | VELA_STQ_OPEN_DELETE_ON_CLOSE);
  ASSERT_TRUE(adrift->isOpen()) << textOf(client.error());
  ASSERT_TRUE(storeText(*adrift, "adrift")) << textOf(client.error());
  EXPECT_TRUE(pylo_test::leavesItsLastErrorAlone([&] { adrift.reset(); }));
  EXPECT_FALSE(client.anyError()) << textOf(client.error());
  {
    // Still there: nothing closed it.
    VelaStorageQueue again(client, "OMADRIFT", kInOut);
    ASSERT_TRUE(again.isOpen()) << textOf(client.error());
    std::unique_ptr<VelaStorable> kept(again.retrieve(noWait()));
    ASSERT_NE(kept, nullptr) << textOf(client.error());
    EXPECT_EQ(dataOf(*kept), "adrift");
    // Leaves a message behind on purpose. If the queue survived the disconnect, the retrieve at
    // the end of the test would find "left" instead of nothing.
    ASSERT_TRUE(storeText(again, "left")) << textOf(client.error());
  }
  ASSERT_TRUE(client.disconnect()) << textOf(client.error());
  ASSERT_TRUE(client.connect("OmClient")) << textOf(client.error());
  VelaStorageQueue after(client, "OMADRIFT", kInOut);
  ASSERT_TRUE(after.isOpen()) << textOf(client.error());
  // Owned by a unique_ptr so that a message found against expectation is freed as well.
  std::unique_ptr<VelaStorable> none(after.retrieve(noWait()));
  EXPECT_EQ(none, nullptr) << "the connection's end deleted the queue";
}

TEST_F(StorageQueues, AQueueOutlivesTheSessionObjectItWasOpenedOn) {
  auto client = std::make_unique<VelaClient>("OmClient");
  ASSERT_TRUE(client->isConnected()) << textOf(client->error());
  VelaStorageQueue queue(*client, "OMORPHAN", kInOut);
  ASSERT_TRUE(queue.isOpen()) << textOf(client->error());
  // Destroys the session object while the queue is open. From here on client is null, so the
  // assertions below cannot print its error text.
  client.reset();
  EXPECT_TRUE(queue.isOpen());
  ASSERT_TRUE(storeText(queue, "still here"));
  std::unique_ptr<VelaStorable> kept(queue.retrieve(noWait()));
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(dataOf(*kept), "still here");
  EXPECT_TRUE(queue.close());
  EXPECT_FALSE(queue.isOpen());
}

// Replaces the factory step that retrieve uses to make the storable it returns. The first call
// passes to the base class and later ones refuse, so one queue shows both outcomes.
class OwnStorables : public VelaStorageQueue {
 public:
  using VelaStorageQueue::VelaStorageQueue;
  // Counts refused calls too, because the increment comes before the check: the first call sees 1
  // and delegates, the second sees 2 and returns false.
  int created = 0;

 protected:
  bool createStorable(const VelaStorable& prototype, VelaStorable*& storable) override {
    ++created;
    if (created > 1) return false;
    return VelaStorageQueue::createStorable(prototype, storable);
  }
};

TEST_F(StorageQueues, ARefusingFactoryGivesNullAndCreateStorable) {
  VelaClient client("OmClient");
  ASSERT_TRUE(client.isConnected()) << textOf(client.error());
  OwnStorables queue(client, "OMOWN", kInOut);
  ASSERT_TRUE(queue.isOpen()) << textOf(client.error());
  ASSERT_TRUE(storeText(queue, "one"));
  ASSERT_TRUE(storeText(queue, "two"));
  std::unique_ptr<VelaStorable> first(queue.retrieve(noWait()));
  ASSERT_NE(first, nullptr) << textOf(client.error());
  EXPECT_EQ(dataOf(*first), "one");
  // An empty queue also gives null, but without an error. The return code checked next is what
  // tells a refusing factory from having no message.
  EXPECT_EQ(queue.retrieve(noWait()), nullptr);
  EXPECT_EQ(client.error().returnCode(Vela::Primary), PYLORC_CREATE_STORABLE);
  EXPECT_EQ(queue.created, 2);
}

}  // namespace
