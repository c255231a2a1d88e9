// The far side of the sender's tests: a server on its own connection and
// thread that takes the sender's file requests and datagrams, rebuilds
// each file, and answers each file request once its last datagram came,
// with the status a test's policy chooses; it also answers load-balancing
// requests and error-delete messages, and notes everything it saw.
// Messages of different transactions may come in any order, so datagrams
// that come before their file request are kept, as a receiver keeps them.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "pyl/pyl.h"
#include "wub_records.h"

namespace wub_test {

struct SeenDatagram {
  uint32_t sequence = 0;
  uint16_t records = 0;
  uint32_t totalBytes = 0;
  uint32_t totalDatagrams = 0;
  std::vector<uint32_t> originalLengths;
  uint32_t expiry = 0;
  // The expanded records by file offset, so a file can be rebuilt from
  // the datagrams of one round alone.
  std::vector<std::pair<uint32_t, std::string>> pieces;
};

struct SeenFile {
  WUB_Hdr request{};
  WUB_FileDescriptor descriptor{};
  std::string data;
  std::vector<SeenDatagram> datagrams;
  uint32_t expected = 0;  // the last datagram's count, once it came
  int answers = 0;
};

// What the double answers for a file.
struct Answer {
  int32_t status = 0;
  bool recoverable = false;
  bool silent = false;  // no answer at all
};

class ReceiverDouble {
 public:
  using Policy = std::function<Answer(uint16_t fileNumber, int attempt)>;
  ReceiverDouble(const char* element, const char* serviceName);
  ~ReceiverDouble();

  void setPolicy(Policy policy);
  // Answers every load-balancing request naming this service.
  void setBalancedService(const std::string& name);
  // Answers a route request with a route response carrying this text, as
  // the source's connector answers with its results.
  void setRouteResults(const std::string& text);
  // Takes route requests without answering them: the test answers.
  void holdRoutes() { holdRoutes_ = true; }
  // Answers a file request that asks for a restart with a restart response
  // at this point and, right behind it, with the file's completion: the
  // sender gets the completion while it still sends the rest. beforeAnswer,
  // when given, runs first, while the sender waits with the file open.
  void setRestartPoint(uint32_t position, uint32_t datagram,
                       std::function<void()> beforeAnswer = nullptr);
  // The request texts of the route requests that came.
  std::vector<std::string> routedRequests();

  std::vector<SeenFile> files();
  std::vector<uint16_t> messageTypes();
  std::vector<std::string> plainMessages();
  int served() const { return served_; }
  // Responses the messaging core refused.
  int refusedPuts() const { return refused_; }

 private:
  struct Pending {
    HTHEME theme = 0;
    bool requested = false;
    bool answered = false;
    size_t roundEnd = 0;  // datagrams seen when the file was answered
  };
  void run(const char* element);
  void take(HPYL handle, PYLSYNC& sync, uint8_t* data, size_t size, HTHEME theme, bool datagram);
  void takeFileRequest(HPYL handle, PYLSYNC& sync, const WUB_Hdr& header, uint8_t* data,
                       size_t size, HTHEME theme);
  void takeDatagram(HPYL handle, PYLSYNC& sync, const WUB_Hdr& header, uint8_t* data, size_t size);
  // Answers a requested file once every datagram up to its count came.
  void answerWhenWhole(HPYL handle, PYLSYNC& sync, uint16_t number);
  void answerFile(HPYL handle, PYLSYNC& sync, uint16_t number, const WUB_Hdr& header,
                  uint16_t msgType, int32_t status, uint32_t timestamp, bool recoverable,
                  uint32_t restartPosition = 0, uint32_t restartDatagram = 0);
  void put(HPYL handle, PYLSYNC& sync, HTHEME theme, const std::vector<uint8_t>& bytes);

  std::string service_;
  std::string balanced_;
  std::string routeResults_;
  std::atomic<bool> holdRoutes_{false};
  bool restarts_ = false;
  uint32_t restartPosition_ = 0;
  uint32_t restartDatagram_ = 0;
  std::function<void()> beforeRestartAnswer_;
  std::vector<std::string> routed_;
  Policy policy_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> ready_{false};
  std::atomic<int> served_{0};
  std::atomic<int> refused_{0};
  std::mutex mutex_;
  std::map<uint16_t, SeenFile> files_;
  std::map<uint16_t, Pending> pending_;
  std::vector<uint16_t> types_;
  std::vector<std::string> plain_;
  std::thread thread_;
};

}  // namespace wub_test
