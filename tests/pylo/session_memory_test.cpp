// Sessions while memory runs out. Ending one: a received message whose data
// cannot be copied keeps them, and the session stays connected and says so;
// so do inline-service data.
// Retrieving a storable: one whose data cannot be copied keeps the library's
// buffer. Building a theme: the copy made for the changes is closed.
// Interpreting a message: one whose data cannot be copied fails, and its
// theme goes. Getting a request: one whose object cannot be made goes
// through the element's error profile, whose exception action keeps it for
// a get of the exception service's element, and the commit leaves it there
// alone. A size is made to fail
// (vela_test::FailAfter).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "message_text.h"
#include "messages/impl_incoming.h"
#include "pyl/pyl.h"
#include "pylo/pylo.h"
#include "session_environment.h"
#include "vela_test/failing_allocations.h"
#include "waiting_message.h"

namespace {

using pylo_test::dataOf;
using pylo_test::textOf;

// The request, in the directory's format and not persistent, put by the
// client and committed, as the element gets it (null when none came).
std::unique_ptr<VelaBeRequest> sentAndGot(VelaClient& client, VelaBusinessElement& element,
                                          VelaClientRequest& sent) {
  sent.setFormatName(pylo_test::kFormat);
  sent.setPersistence(Vela::NotPersistent);
  EXPECT_TRUE(client.put(sent)) << textOf(client.error());
  EXPECT_TRUE(client.commitLocal());
  VelaGetOptions waiting;
  waiting.setWaitInterval(pylo_test::kWaitMillis);
  std::unique_ptr<VelaBeRequest> request(element.get(waiting));
  EXPECT_TRUE(element.commitLocal());
  return request;
}

TEST(DisconnectOutOfMemory, AMessageThatCannotCopyItsDataKeepsThemAndTheConnection) {
  pylo_test::SessionEnvironment environment;
  VelaClient client("OmClient");
  VelaBusinessElement element("OmServer");
  ASSERT_TRUE(client.isConnected()) << textOf(client.error());
  ASSERT_TRUE(element.isConnected()) << textOf(element.error());
  // A size nothing else of the disconnect asks for.
  const std::string data(4099, 'k');
  VelaClientRequest sent("OmService", data.data(), static_cast<int>(data.size()));
  std::unique_ptr<VelaBeRequest> request = sentAndGot(client, element, sent);
  ASSERT_NE(request, nullptr) << textOf(element.error());
  const unsigned long handle = *element;
  {
    vela_test::FailAfter noCopies(data.size());
    EXPECT_FALSE(element.disconnect());
  }
  ASSERT_TRUE(element.anyError());
  EXPECT_EQ(element.error().returnCode(Vela::Primary), PYLORC_BUFFER_ERROR);
  EXPECT_EQ(element.error().operationType(Vela::Primary), 50);
  EXPECT_TRUE(element.isConnected());
  EXPECT_EQ(*element, handle);
  EXPECT_EQ(dataOf(*request), data);
  // With memory back the same call ends the connection and the message
  // keeps its data as its own.
  EXPECT_TRUE(element.disconnect()) << textOf(element.error());
  EXPECT_FALSE(element.isConnected());
  EXPECT_EQ(dataOf(*request), data);
}

// A worker's thread ends while memory for the copies of a message it took
// runs out: the thread's end frees the layer's data whatever, so the
// message lets go of them, and the session, not connected from then, says
// so to the thread that reads it next.
TEST(ThreadEndOutOfMemory, AMessageThatCannotCopyItsDataLetsGoOfThem) {
  pylo_test::SessionEnvironment environment;
  VelaClient client("OmClient");
  ASSERT_TRUE(client.isConnected()) << textOf(client.error());
  // A size nothing else of the thread's end asks for.
  const std::string data(4099, 'w');
  VelaClientRequest sent("OmService", data.data(), static_cast<int>(data.size()));
  sent.setFormatName(pylo_test::kFormat);
  sent.setPersistence(Vela::NotPersistent);
  ASSERT_TRUE(client.put(sent) && client.commitLocal()) << textOf(client.error());
  std::optional<VelaBusinessElement> element;
  std::unique_ptr<VelaBeRequest> request;
  std::thread([&] {
    // Made before the connection, so it ends after the thread's exit hooks.
    thread_local std::optional<vela_test::FailAfter> noCopies;
    element.emplace("OmServer");
    VelaGetOptions waiting;
    waiting.setWaitInterval(pylo_test::kWaitMillis);
    request.reset(element->get(waiting));
    if (request && element->commitLocal()) noCopies.emplace(data.size());
  }).join();
  ASSERT_NE(request, nullptr) << textOf(element->error());
  EXPECT_FALSE(element->isConnected());
  EXPECT_EQ(element->error().returnCode(Vela::Primary), PYLORC_BUFFER_ERROR);
  EXPECT_EQ(request->msgBuffer(), nullptr);
  EXPECT_EQ(request->msgDataLength(), 0);
  EXPECT_TRUE(element->disconnect()) << textOf(element->error());
}

// The same for the inline-service data a received message holds: without
// memory for their copy the session stays connected, and the message reads
// them after the disconnect that can copy them.
TEST(DisconnectOutOfMemory, InlineServiceDataThatCannotBeCopiedKeepTheConnection) {
  pylo_test::SessionEnvironment environment;
  ASSERT_TRUE(environment.addEntries("ils_carrier.ldif"));
  VelaClient client("OmIlsClient");
  VelaBusinessElement element("OmIlsServer");
  ASSERT_TRUE(client.isConnected()) << textOf(client.error());
  ASSERT_TRUE(element.isConnected()) << textOf(element.error());
  // A size nothing else of the disconnect asks for.
  std::string carried(4099, 'i');
  VelaILSData ils;
  ASSERT_TRUE(ils.setBuffer(carried.data(), static_cast<int>(carried.size()), 4, Vela::IlsUser));
  VelaClientRequest sent("OmIlsService", "data", 4);
  sent.setILSData(ils);
  std::unique_ptr<VelaBeRequest> request = sentAndGot(client, element, sent);
  ASSERT_NE(request, nullptr) << textOf(element.error());
  ASSERT_TRUE(client.disconnect()) << textOf(client.error());
  {
    vela_test::FailAfter noCopies(carried.size());
    EXPECT_FALSE(element.disconnect());
  }
  EXPECT_EQ(element.error().returnCode(Vela::Primary), PYLORC_BUFFER_ERROR);
  EXPECT_TRUE(element.isConnected());
  EXPECT_TRUE(element.disconnect()) << textOf(element.error());
  std::unique_ptr<VelaILSData> data(request->getILSData());
  ASSERT_NE(data, nullptr);
  int length = 0;
  const void* back = data->getBuffer(length, 4, Vela::IlsUser);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(back), static_cast<size_t>(length)), carried);
}

// A storable retrieved while memory for its copy runs out: the message has
// left the queue, so the storable keeps the library's buffer and comes back
// whole; once the connection ends it holds its data as its own.
TEST(RetrieveOutOfMemory, AStorableWhoseDataCannotBeCopiedKeepsTheLibrarysBuffer) {
  pylo_test::SessionEnvironment environment;
  VelaClient client("OmClient");
  ASSERT_TRUE(client.isConnected()) << textOf(client.error());
  // A size nothing else of the retrieve asks for.
  const std::string data(4111, 's');
  std::unique_ptr<VelaStorable> kept;
  {
    VelaStorageQueue queue(
        client, "OMKEEP", VELA_STQ_OPEN_OUTPUT | VELA_STQ_OPEN_INPUT | VELA_STQ_OPEN_NON_XACTIONAL);
    ASSERT_TRUE(queue.isOpen()) << textOf(client.error());
    VelaStoreOptions store;
    store.setSyncpointDef(VelaSyncpointDef(Vela::SyncNone));
    VelaStorable stored(data.data(), static_cast<int>(data.size()));
    ASSERT_TRUE(queue.store(stored, store)) << textOf(client.error());
    VelaRetrieveOptions retrieve;
    retrieve.setWaitInterval(0);
    retrieve.setSyncpointDef(VelaSyncpointDef(Vela::SyncNone));
    {
      vela_test::FailAfter noCopy(data.size());
      kept.reset(queue.retrieve(retrieve));
    }
    ASSERT_NE(kept, nullptr) << textOf(client.error());
    EXPECT_FALSE(client.anyError()) << textOf(client.error());
    EXPECT_EQ(dataOf(*kept), data);
    // It was the only one.
    EXPECT_EQ(queue.retrieve(retrieve), nullptr);
    EXPECT_TRUE(queue.close()) << textOf(client.error());
  }
  EXPECT_TRUE(client.disconnect()) << textOf(client.error());
  EXPECT_EQ(dataOf(*kept), data);
}

// The slot of a messaging-layer handle. The layer hands the slot it freed
// last out first, so a theme made next takes the slot of one just closed
// only when nothing else kept it.
uint32_t slotOf(unsigned long handle) {
  return (static_cast<uint32_t>(handle) ^ 0x5C3A96E5u) & 0xFFFFFu;
}

TEST(BuildThemeOutOfMemory, TheCopyMadeForTheChangesIsClosed) {
  pylo_test::SessionEnvironment environment;
  VelaClient client("OmClient");
  ASSERT_TRUE(client.isConnected()) << textOf(client.error());
  VelaClientRequest sent("OmService", "ping", 4);
  sent.setFormatName(pylo_test::kFormat);
  sent.setPersistence(Vela::NotPersistent);
  ASSERT_TRUE(client.put(sent)) << textOf(client.error());
  const VelaTheme theme = sent.theme();
  // A trailer whose record (8 bytes of head, 20 of entry) is of a size
  // nothing else of the build asks for.
  const std::string data(6000, 't');
  VelaTrailerList trailers;
  trailers.add(VelaTrailer(Vela::IlsUser, 1, data.data(), static_cast<unsigned long>(data.size())));
  VelaThemeInfo info;
  info.setTrailers(trailers);
  VelaTheme before;
  ASSERT_TRUE(client.copyTheme(before, theme)) << textOf(client.error());
  ASSERT_TRUE(client.closeTheme(before)) << textOf(client.error());
  VelaTheme built;
  {
    vela_test::FailAfter noRecord(8 + 20 + data.size());
    EXPECT_FALSE(client.buildTheme(built, theme, info, VELA_THEMEPART_TRAILERS));
  }
  EXPECT_EQ(client.error().returnCode(Vela::Primary), PYLORC_BUFFER_ERROR);
  EXPECT_TRUE(built.isNull());
  VelaTheme after;
  ASSERT_TRUE(client.copyTheme(after, theme)) << textOf(client.error());
  EXPECT_EQ(slotOf(*after), slotOf(*before));
  // With memory back the same build succeeds.
  EXPECT_TRUE(client.buildTheme(built, theme, info, VELA_THEMEPART_TRAILERS))
      << textOf(client.error());
}

// A request with its trailers interpreted while memory for a copy of its
// data runs out: the interpretation fails, and the theme the messaging layer
// made for it is closed.
TEST(InterpretOutOfMemory, AMessageWhoseDataCannotBeCopiedFailsAndItsThemeGoes) {
  pylo_test::SessionEnvironment environment;
  VelaClient client("OmClient");
  VelaBusinessElement element("OmServer");
  ASSERT_TRUE(client.isConnected() && element.isConnected());
  // A size nothing else of the interpretation asks for.
  const std::string data(5003, 'i');
  VelaClientRequest request("OmService", data.data(), static_cast<int>(data.size()));
  request.setFormatName(pylo_test::kFormat);
  // Persistent, so it waits in the database.
  request.setPersistence(Vela::Persistent);
  ASSERT_TRUE(client.put(request) && client.commitLocal()) << textOf(client.error());
  std::string raw = pylo_test::waitingMessage(environment.home(), "OM.REQUESTS");
  ASSERT_GT(raw.size(), data.size()) << "the trailers travel with the data";
  const VelaBeRequest held = pylo_test::requestOver(raw);
  VelaTheme before;
  ASSERT_TRUE(client.copyTheme(before, request.theme())) << textOf(client.error());
  ASSERT_TRUE(client.closeTheme(before)) << textOf(client.error());
  VelaMessageInfo info;
  {
    vela_test::FailAfter noCopy(data.size());
    EXPECT_FALSE(element.interpretMessage(info, held, VELA_INTMSG_THEME));
  }
  EXPECT_EQ(element.error().returnCode(Vela::Primary), PYLORC_BUFFER_ERROR);
  EXPECT_FALSE(info.hasMessage());
  VelaTheme after;
  ASSERT_TRUE(client.copyTheme(after, request.theme())) << textOf(client.error());
  EXPECT_EQ(slotOf(*after), slotOf(*before));
  // With memory back the same interpretation gives the whole message.
  ASSERT_TRUE(element.interpretMessage(info, held, VELA_INTMSG_THEME)) << textOf(element.error());
  ASSERT_TRUE(info.hasMessage());
  const VelaBeRequest message = info.getBeRequest();
  EXPECT_EQ(std::string(static_cast<const char*>(message.msgBuffer()),
                        static_cast<size_t>(message.msgDataLength())),
            data);
  EXPECT_TRUE(element.closeTheme(info.getTheme())) << textOf(element.error());
}

// A request taken while memory for its object's implementation runs out:
// the get fails, and the report carries the message as received, so the
// error profile's exception action keeps it. The kept copy is read from the
// exception service's queue in the queue manager's database (persistent, as
// the request was).
TEST(GetOutOfMemory, ARequestWhoseObjectCannotBeMadeIsKeptByTheErrorProfile) {
  pylo_test::SessionEnvironment environment;
  VelaClient client("OmClient");
  VelaBusinessElement element("OmKeeping");
  ASSERT_TRUE(client.isConnected()) << textOf(client.error());
  ASSERT_TRUE(element.isConnected()) << textOf(element.error());
  const std::string data = "kept when its object cannot be made";
  VelaClientRequest sent("OmService", data.data(), static_cast<int>(data.size()));
  sent.setFormatName(pylo_test::kFormat);
  sent.setPersistence(Vela::Persistent);
  ASSERT_TRUE(client.put(sent) && client.commitLocal()) << textOf(client.error());
  VelaGetOptions waiting;
  waiting.setWaitInterval(pylo_test::kWaitMillis);
  std::unique_ptr<VelaBeRequest> request;
  {
    vela_test::FailAfter noObject(sizeof(VelaImplMsgIncoming));
    request.reset(element.get(waiting));
  }
  EXPECT_EQ(request, nullptr);
  EXPECT_EQ(element.error().returnCode(Vela::Primary), PYLORC_CREATE_REQUEST)
      << textOf(element.error());
  ASSERT_TRUE(element.commitLocal()) << textOf(element.error());
  // Kept once: the commit made the take final, so no get on the request's
  // queue finds it again (the database may still hold the row of a take
  // committed in the queue manager's table until its next write).
  {
    VelaBusinessElement other("OmServer");
    ASSERT_TRUE(other.isConnected()) << textOf(other.error());
    VelaGetOptions noWait;
    noWait.setWaitInterval(0);
    std::unique_ptr<VelaBeRequest> again(other.get(noWait));
    EXPECT_EQ(again, nullptr) << dataOf(*again);
    EXPECT_FALSE(other.anyError()) << textOf(other.error());
  }
  // The exception message ends in its exception trailer, not a main
  // trailer: only a get that allows native messages takes it.
  VelaBusinessElement keeper("OmKeptElement");
  ASSERT_TRUE(keeper.isConnected()) << textOf(keeper.error());
  VelaGetOptions native;
  native.setWaitInterval(pylo_test::kWaitMillis);
  native.allowNative(true);
  std::unique_ptr<VelaBeRequest> kept(keeper.get(native));
  ASSERT_NE(kept, nullptr) << textOf(keeper.error());
  EXPECT_EQ(dataOf(*kept).find(data), 0u);
  VelaMessageInfo info;
  ASSERT_TRUE(keeper.interpretMessage(info, *kept)) << textOf(keeper.error());
  ASSERT_TRUE(info.hasException());
  const VelaExceptionInfo exception = info.getException();
  ASSERT_TRUE(exception.hasErrorData());
  const VelaExcErrorData failure = exception.getErrorData();
  EXPECT_EQ(failure.getCallType(), static_cast<unsigned long>(Vela::CallBeGet));
  EXPECT_EQ(failure.getError().returnCode(Vela::Primary), PYLORC_CREATE_REQUEST);
  EXPECT_TRUE(keeper.commitLocal()) << textOf(keeper.error());
}

}  // namespace
