// Elements opened by the real connection set-up on the fixture directory
// exit and the loopback transport, and sends and receives on them through
// the core's message road.
#pragma once

#include <initializer_list>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/tests/test_support.h"
#include "pyl/pyl_message.h"
#include "pyl/pyl_options.h"
#include "road/message_road.h"

namespace pyl::test {

// The environment of the tests' connections, restored afterwards.
class RoadEnvironment {
 public:
  RoadEnvironment();
  ~RoadEnvironment();
  RoadEnvironment(const RoadEnvironment&) = delete;
  RoadEnvironment& operator=(const RoadEnvironment&) = delete;
  // Points the fixture directory at another file of tests/data.
  static void useFixture(const char* file);

 private:
  std::vector<std::pair<std::string, std::string>> saved_;
  std::vector<std::string> unset_;
};

// The ordered calls of the journalling service exits, from any thread.
class RoadJournal {
 public:
  static void record(void* journal, const char* event);
  std::vector<std::string> events();
  void clear();

 private:
  std::mutex mutex_;
  std::vector<std::string> events_;
};

// One message as a test sends or receives it.
struct RoadMessage {
  std::string data;
  std::string tag;
  PYLMSG message{};
  PYLPUTOPT putOptions{};
  PYLGETOPT getOptions{};
  std::string buffer;
  std::string tagBuffer;
};

class MessageRoadTest : public CoreTest {
 protected:
  // Opens an element of the type and name; 0 after a failure.
  static HPYL openElement(int32_t elementType, const char* name);
  static void closeElement(HPYL handle);
  // The one journal of the process, cleared; handed to every service exit
  // of the connections (the exits' libraries outlive any test). Hand it the
  // connections of both ends: an exit only one end loads must record too.
  static RoadJournal& attachJournal(std::initializer_list<HPYL> handles);
  // The connection's service exit of the method (its chain node options).
  static uint32_t* serviceOptions(HPYL handle, int32_t method);
  static HTHEME newTheme(HPYL handle);
  // Sends data (and tag) as a request to the service, or as a response
  // along the theme's workflow when service is null.
  static int32_t send(HPYL handle, HTHEME theme, const char* service, RoadMessage& message,
                      uint32_t putOptions = PYLPOPT_NOSYNC);
  // Receives into buffers of the size, retrying while no message is there;
  // the message's get options keep the subject style they ask for.
  static int32_t receive(HPYL handle, HTHEME theme, RoadMessage& message, uint32_t bufferSize,
                         uint32_t getOptions = 0, uint32_t receiveFlags = 0);
  // The user data the receive returned.
  static std::string receivedData(const RoadMessage& message);
  // The raw bytes of one get from the queue; false when there was none.
  static bool getRaw(HPYL handle, HSTOREQ queue, uint32_t options, std::string& bytes);
  // The raw bytes of the first message on the connection's input queue,
  // waiting for one at most `polls` times.
  static std::string peekInput(HPYL handle, int polls = 5000);

  RoadEnvironment environment_;
};

}  // namespace pyl::test
