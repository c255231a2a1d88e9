// The test plug-in library "yixtestfaulty", written as a user writes one:
// against the framework's installed headers only. It answers each request
// with "re:" and the request's data, then commits and completes it, and
// misbehaves once on demand; "once" is a marker file in the folder
// YIXTESTFAULTY_MARKS names, so the fault does not come back when the
// framework starts the plug-in again:
// - a request "throw:<text>" makes receiveRequest throw;
// - a request "keep:<n>" keeps n bytes of user data under two ids, one
//   stored in the work queue and one in memory, reads both back (first into
//   a buffer one byte short) and answers "re:keep:<n>" followed by what it
//   found;
// - YIXTESTFAULTY_CREATE=throw makes createPlugIn throw, =null makes it
//   return no plug-in;
// - a request "unstartable:<text>" is answered, then the plug-in ends and
//   the library gives another interface version from then on, so every
//   start of the connector's restart fails;
// - a request "hang:<text>" is answered, then the plug-in's start never
//   returns, whatever stops it.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "yixfw320/yix_messages.h"
#include "yixfw320/yix_plugin.h"
#include "yixfw320/yix_shell.h"
#include "yixfw320/yix_transaction.h"

namespace {

std::atomic<bool> unstartable{false};
std::atomic<bool> hanging{false};

// True the first time a marker of this name is made.
bool firstTime(const std::string& marker) {
  const char* folder = std::getenv("YIXTESTFAULTY_MARKS");
  const std::string path = std::string(folder ? folder : ".") + "/faulty-" + marker;
  const int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// The bytes kept under an id: a pattern that shows a moved or cut copy.
std::vector<unsigned char> pattern(size_t size, unsigned long id) {
  std::vector<unsigned char> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>((i * 7 + id) % 251);
  return bytes;
}

class FaultyPlugIn : public yixPlugIn {
 public:
  using yixPlugIn::yixPlugIn;

  void start() override {
    for (;;) {
      const int rc = shell_->dispatch(1, setTimeOut(1000));
      while (hanging.load()) ::sleep(3600);
      if (rc == YIX_ABORT || unstartable.load()) return;
      if (rc == YIX_SUSPEND && shell_->suspend(nullptr) == YIX_ABORT) return;
    }
  }
  int receiveRequest(yixTransaction* transaction, yixVelaMessage* message) override {
    unsigned char tid[24];
    std::memcpy(tid, transaction->getTID(), sizeof tid);
    const std::string data(static_cast<const char*>(message->getData()), message->getSize());
    if (data.rfind("throw:", 0) == 0 && firstTime(data))
      throw std::runtime_error("the plug-in cannot take " + data);
    std::string answer = "re:" + data;
    if (data.rfind("keep:", 0) == 0)
      answer += keep(tid, std::strtoul(data.c_str() + 5, nullptr, 10));
    yixVelaMessage response;
    response.setVelaMsg(yixPlugInResponse, answer.data(), static_cast<uint32_t>(answer.size()),
                        nullptr);
    if (shell_->sendResponse(tid, &response) == 0 && shell_->commit(tid) == 0)
      shell_->complete(tid);
    if (data.rfind("unstartable:", 0) == 0) unstartable = true;
    if (data.rfind("hang:", 0) == 0) hanging = true;
    return 0;
  }
  void receiveResponse(yixTransaction*, yixVelaMessage*) override {}

 private:
  // " stored=<set>,<short>,<read>,<same> memory=..." for the two ids.
  std::string keep(unsigned char tid[24], size_t size) {
    std::string found;
    for (const bool inMemory : {false, true}) {
      const unsigned long id = inMemory ? 41 : 40;
      std::vector<unsigned char> kept = pattern(size, id);
      const int set =
          shell_->setUserData(tid, static_cast<unsigned>(size), kept.data(), inMemory, id);
      std::vector<unsigned char> back(size + 1);
      unsigned length = static_cast<unsigned>(size - 1);
      const int cut = shell_->getUserData(tid, &length, back.data(), id);
      const bool toldLength = length == size;
      length = static_cast<unsigned>(back.size());
      const int read = shell_->getUserData(tid, &length, back.data(), id);
      back.resize(length);
      found += std::string(inMemory ? " memory=" : " stored=") + std::to_string(set) + "," +
               std::to_string(cut) + (toldLength ? "/told" : "/not told") + "," +
               std::to_string(read) + "," + (back == kept ? "same" : "differs");
    }
    return found;
  }
};

class FaultyLibrary : public yixPlugInLib {
 public:
  KString& getVersion() override {
    return unstartable.load() ? refused_ : yixPlugInLib::getVersion();
  }
  yixPlugIn* createPlugIn(yixExtSysConfig* config, yixShell* shell) override {
    const char* fault = std::getenv("YIXTESTFAULTY_CREATE");
    if (fault && std::strcmp(fault, "throw") == 0 && firstTime("create"))
      throw std::runtime_error("no plug-in today");
    if (fault && std::strcmp(fault, "null") == 0 && firstTime("create")) return nullptr;
    return new FaultyPlugIn(config, shell);
  }

 private:
  KString refused_{"0000"};
};

}  // namespace

extern "C" __attribute__((visibility("default"))) yixPlugInLib* PlugInInit() {
  return new FaultyLibrary;
}
