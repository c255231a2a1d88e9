/*
 * Opens connections through the real set-up and passes the tests' messages along the core's send
 * and receive road. A RoadEnvironment must exist before a connection is opened, as it points the
 * directory exit at the fixture file, and it puts the variables back when destroyed. Tests open an
 * element, make a theme on it and pass both to send or receive, while getRaw and peekInput bypass
 * the road and read the queue itself. The polling loops tell an empty queue from a real failure by
 * the code in mainError().
 */
#include "road/tests/message_road_fixture.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "core/buffer_blocks.h"
#include "core/connection.h"
#include "core/exit_registry.h"
#include "core/handle_table.h"
#include "core/theme_block.h"
#include "pyl/pyl_appdef.h"
#include "pylxtra/pyl_error_codes.h"
#include "road/connection_setup.h"
#include "routes/queue_layer.h"
#include "test_exits/service_journal.h"
#include "trailers/service_trailers.h"

namespace pyl::test {
namespace {

// With a sleep of one millisecond between polls, a receive waits at least five seconds before it
// gives up.
constexpr int kPolls = 5000;

std::string dataFile(const char* name) { return testDataFile("road", name); }

const std::pair<const char*, std::string> kSettings[] = {
    {"PYLDIREXITS", "pyltestfixdir"},
    {"PYL_FIXTURE_DIRECTORY", dataFile("message_road_fixture.txt")},
    {"NLS1_LOCALEDIR", "/usr/share/locale"},
    {"PYLNODENAME", "ROADNODE"}};

// Judges by the last recorded error, so it has a meaning only right after a get that failed.
bool noMessageYet() { return mainError().returnCode == PYLRC_NO_MSG_AVAILABLE; }

}  // namespace

RoadEnvironment::RoadEnvironment() {
  for (const auto& [name, value] : kSettings) {
    // The old value is copied into a string before setenv replaces it, since the pointer from
    // getenv may not survive that. A variable that was set but empty counts as saved and is
    // restored as empty, not removed.
    if (const char* old = std::getenv(name))
      saved_.emplace_back(name, old);
    else
      unset_.emplace_back(name);
    setenv(name, value.c_str(), 1);
  }
}

RoadEnvironment::~RoadEnvironment() {
  for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
  for (const std::string& name : unset_) unsetenv(name.c_str());
}

// Saves nothing itself: the old value comes back only because the same variable is in kSettings
// and a RoadEnvironment is alive. Call it before opening the connection that is to use the file.
void RoadEnvironment::useFixture(const char* file) {
  setenv("PYL_FIXTURE_DIRECTORY", dataFile(file).c_str(), 1);
}

// Static with an untyped first argument, so that it fits the callback in an exit's journal record.
// The context stored beside it must be a RoadJournal.
void RoadJournal::record(void* journal, const char* event) {
  auto* self = static_cast<RoadJournal*>(journal);
  std::lock_guard<std::mutex> lock(self->mutex_);
  self->events_.emplace_back(event);
}

// Returns a copy made under the lock, so the caller can compare it while exits on other threads go
// on recording.
std::vector<std::string> RoadJournal::events() {
  std::lock_guard<std::mutex> lock(mutex_);
  return events_;
}

void RoadJournal::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  events_.clear();
}

HPYL MessageRoadTest::openElement(int32_t elementType, const char* name) {
  PYLAPPDEF definition{};
  definition.Signature = PYLAPPDEF_SIGNATURE;
  definition.Version = PYLAPPDEF_VERSION_3;
  // The name is padded with blanks and has no terminating zero: "PLAINCLIENT" fills 11 bytes and
  // blanks the rest. A name must not be longer than the field.
  std::memset(definition.Name, ' ', sizeof definition.Name);
  std::memcpy(definition.Name, name, std::strlen(name));
  HPYL handle = 0;
  EXPECT_EQ(connectionInitialize(static_cast<uint32_t>(elementType), &definition, &handle), 1)
      << name << " rc " << mainError().returnCode;
  return handle;
}

void MessageRoadTest::closeElement(HPYL handle) {
  if (handle) connectionTerminate(handle);
}

RoadJournal& MessageRoadTest::attachJournal(std::initializer_list<HPYL> handles) {
  // Static because the exits keep its address beyond the test. Each call clears it and returns the
  // same object, so all connections of a test belong in one call.
  static RoadJournal journal;
  journal.clear();
  for (HPYL handle : handles) {
    PylConnection* connection = resolveConnection(handle);
    EXPECT_NE(connection, nullptr);
    if (!connection) continue;
    for (PylExitNode* node = connection->exits.chains[PYLXTYPE_SERVICE].head; node;
         node = node->next) {
      // The cast requires each service exit in the chain to be a journalling one, with this record
      // as its context.
      auto* shared = reinterpret_cast<test_exits::ServiceJournal*>(node->ctl.HandleContext);
      EXPECT_NE(shared, nullptr);
      if (!shared) continue;
      shared->record = &RoadJournal::record;
      shared->context = &journal;
    }
  }
  return journal;
}

// The result points into the connection's chain, so a write changes what the exit does in later
// calls, and the pointer is good only while the connection is open. It is null for an unknown
// handle or method.
uint32_t* MessageRoadTest::serviceOptions(HPYL handle, int32_t method) {
  PylConnection* connection = resolveConnection(handle);
  if (!connection) return nullptr;
  PylExitNode* node = findInitialisedNode(connection->exits.chains[PYLXTYPE_SERVICE], method);
  return node ? &node->descriptor.Options : nullptr;
}

// Makes a new theme at each call, so a test that wants several messages in one theme has to keep
// the handle.
HTHEME MessageRoadTest::newTheme(HPYL handle) {
  PylTheme* block = nullptr;
  EXPECT_EQ(pylThemeAccess(handle, PYLTHEME_ALLOCATE, 0, &block), 1);
  const HTHEME theme = handleOf(block);
  pylThemeRegister(theme);
  EXPECT_EQ(pylThemeIdCreate(handle, theme), 1);
  return theme;
}

int32_t MessageRoadTest::send(HPYL handle, HTHEME theme, const char* service, RoadMessage& message,
                              uint32_t putOptions) {
  // Only the fields named here are overwritten. What a test set beforehand, such as the
  // persistence, the publish options or a format name, goes out with the message.
  message.message.Signature = PYLMSG_SIGNATURE;
  message.message.Version = PYLMSG_VERSION_3;
  message.message.Format = PYLFMT_BY_NAME;
  if (!message.message.FormatName[0]) std::strcpy(message.message.FormatName, "ORDER");
  message.message.MsgLen = static_cast<int32_t>(message.data.size());
  // The descriptors point into the strings of the RoadMessage without owning them, so it must stay
  // alive and unchanged during the call.
  message.message.MsgBuffer =
      PYLBUFFER{0, static_cast<uint32_t>(message.data.size()), message.data.data()};
  message.message.TagLen = static_cast<int32_t>(message.tag.size());
  message.message.TagBuffer =
      PYLBUFFER{0, static_cast<uint32_t>(message.tag.size()), message.tag.data()};
  message.putOptions.Signature = PYLPUTOPT_SIGNATURE;
  message.putOptions.Version = 3;
  message.putOptions.Options = putOptions;
  PYLPUTCTL control{};
  control.pMessage = &message.message;
  control.pPutOptions = &message.putOptions;
  control.hTheme = theme;
  PYLSERVICE definition{PYLSERVICE_SIGNATURE, 1, "", 0};
  if (service) std::strncpy(definition.ServiceName, service, sizeof definition.ServiceName - 1);
  PylSendControl sendControl{};
  pylBuildSendCtl(handle, service ? &definition : nullptr, &control, theme,
                  service ? PYLSEND_REQUEST : PYLSEND_RESPONSE, &sendControl);
  const int32_t sent = pylSendMessage(handle, &sendControl, &message.message);
  // Done whether or not the send succeeded, so a refused send leaves no trailer block behind for
  // the next one.
  pylServiceFreeTrailer(handle);
  // The return value and the flag in the control record must tell the same story, also for sends
  // that are meant to fail.
  EXPECT_EQ(sent != 0, (control.Flags & PYLPUTCTL_SENT) != 0);
  return sent;
}

int32_t MessageRoadTest::receive(HPYL handle, HTHEME theme, RoadMessage& message,
                                 uint32_t bufferSize, uint32_t getOptions, uint32_t receiveFlags) {
  message.buffer.assign(bufferSize, '\0');
  message.tagBuffer.assign(64, '\0');
  message.message = PYLMSG{};
  message.message.Signature = PYLMSG_SIGNATURE;
  message.message.Version = PYLMSG_VERSION_3;
  // The get options are cleared next, so the one field a test may preset is kept aside and put
  // back.
  const uint32_t subjectStyle = message.getOptions.SubjectStyle;
  message.getOptions = PYLGETOPT{};
  message.getOptions.SubjectStyle = subjectStyle;
  message.getOptions.Signature = PYLGETOPT_SIGNATURE;
  message.getOptions.Version = 3;
  message.getOptions.ReceiveOptions = getOptions;
  for (int poll = 0; poll < kPolls; ++poll) {
    // Set up again for each poll, because a get may change the descriptors, for example by putting
    // a library block in place of the buffer.
    message.message.MsgBuffer = PYLBUFFER{0, bufferSize, message.buffer.data()};
    message.message.TagBuffer =
        PYLBUFFER{0, static_cast<uint32_t>(message.tagBuffer.size()), message.tagBuffer.data()};
    PYLGETCTL control{};
    control.pMessage = &message.message;
    control.pGetOptions = &message.getOptions;
    control.hTheme = theme;
    PylReceiveControl receiveControl{};
    pylBuildReceiveCtl(handle, &control, theme, receiveFlags, &receiveControl);
    const int32_t received = pylReceiveMessage(0, &receiveControl, &message.message);
    EXPECT_EQ(received != 0, (control.Flags & PYLGETCTL_RECEIVED) != 0);
    // Any error other than an empty queue ends the loop at once and stays in mainError() for the
    // test to check.
    if (received || !noMessageYet()) return received;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return 0;
}

// Follows the descriptor, not the buffer member, so it also reads a library block and must be
// called before that is released.
std::string MessageRoadTest::receivedData(const RoadMessage& message) {
  const auto* data = static_cast<const char*>(message.message.MsgBuffer.pBuffer);
  return data ? std::string(data, static_cast<size_t>(message.message.MsgLen)) : std::string();
}

// Makes one attempt without waiting and changes bytes only on success. Options of 0 take the
// message off the queue, while PYLGOPT_PEEKFIRST leaves it there.
bool MessageRoadTest::getRaw(HPYL handle, HSTOREQ queue, uint32_t options, std::string& bytes) {
  std::string buffer(8192, '\0');
  PYLMSG message{};
  message.Signature = PYLMSG_SIGNATURE;
  message.Version = PYLMSG_VERSION_3;
  message.MsgBuffer = PYLBUFFER{0, static_cast<uint32_t>(buffer.size()), buffer.data()};
  PYLGETOPT getOptions{};
  getOptions.Signature = PYLGETOPT_SIGNATURE;
  getOptions.Version = 3;
  getOptions.ReceiveOptions = options;
  if (!pylQueueGet(handle, queue, &getOptions, nullptr, &message)) return false;
  bytes = buffer.substr(0, static_cast<size_t>(message.MsgLen));
  return true;
}

// An empty result can mean no connection, an error of the get or no message within the polls. The
// message found stays on the queue for a later receive.
std::string MessageRoadTest::peekInput(HPYL handle, int polls) {
  PylConnection* connection = resolveConnection(handle);
  if (!connection) return "";
  std::string bytes;
  for (int poll = 0; poll < polls; ++poll) {
    if (getRaw(handle, connection->routeCache.inputRoute, PYLGOPT_PEEKFIRST, bytes)) return bytes;
    if (!noMessageYet()) return "";
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return "";
}

}  // namespace pyl::test
