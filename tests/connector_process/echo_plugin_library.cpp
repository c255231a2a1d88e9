// The test connector's plug-in library "yixtestecho": one plug-in that
// answers each request with "re:" and the request's data, then commits and
// completes it; a suspend request is honoured until the framework resumes.
// A request "note:<text>" is first reported under the plug-in's code
// 0xA0000101, which its message library "yixtestechomsg" describes. After
// answering a request "end:<text>" the plug-in ends by itself.
#include <cstdlib>
#include <cstring>
#include <string>

#include "yixfw320/yix_messages.h"
#include "yixfw320/yix_plugin.h"
#include "yixfw320/yix_shell.h"
#include "yixfw320/yix_transaction.h"

namespace {

constexpr unsigned long kCouldNotAnswer = 0xA0000101;
const std::string kNote = "note:";
const std::string kEnd = "end:";

class EchoPlugIn : public yixPlugIn {
 public:
  using yixPlugIn::yixPlugIn;

  void start() override {
    for (;;) {
      const int rc = shell_->dispatch(1, setTimeOut(1000));
      if (rc == YIX_ABORT || ending_) return;
      if (rc == YIX_SUSPEND && shell_->suspend(nullptr) == YIX_ABORT) return;
    }
  }
  int receiveRequest(yixTransaction* transaction, yixVelaMessage* message) override {
    unsigned char tid[24];
    std::memcpy(tid, transaction->getTID(), sizeof tid);
    const std::string data(static_cast<const char*>(message->getData()), message->getSize());
    if (data.rfind(kNote, 0) == 0)
      shell_->exception(tid, false, kCouldNotAnswer, data.c_str() + kNote.size(), nullptr, nullptr,
                        nullptr);
    const std::string answer = "re:" + data;
    yixVelaMessage response;
    response.setVelaMsg(yixPlugInResponse, answer.data(), static_cast<uint32_t>(answer.size()),
                        nullptr);
    if (shell_->sendResponse(tid, &response) == 0 && shell_->commit(tid) == 0)
      shell_->complete(tid);
    ending_ = data.rfind(kEnd, 0) == 0;
    return 0;
  }
  void receiveResponse(yixTransaction*, yixVelaMessage*) override {}

 private:
  bool ending_ = false;
};

class EchoLibrary : public yixPlugInLib {
 public:
  // A test may give the library another interface version.
  EchoLibrary() {
    if (const char* version = std::getenv("YIXTESTECHO_VERSION")) version_ = version;
  }
  yixPlugIn* createPlugIn(yixExtSysConfig* config, yixShell* shell) override {
    return new EchoPlugIn(config, shell);
  }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) yixPlugInLib* PlugInInit() {
  return new EchoLibrary;
}
