// A role that only connects, as the client element named, on its own
// thread, as a role's body does; the result stays kNotYet until
// connectToVela returns.
#pragma once

#include <atomic>
#include <string>

#include "roles/tests/role_fixture.h"

namespace yix_test {

class ConnectingRole : public yixRecoverable {
 public:
  static constexpr int kNotYet = 1;

  ConnectingRole(yixStorageDescriptor* descriptor, yixUserIFData* status,
                 std::string element = "YIXRLCLIENT")
      : yixRecoverable(descriptor, nullptr), status_(status), element_(std::move(element)) {}
  ~ConnectingRole() override {
    end(false);
    joinWorker();
    HPYL opened = connection();
    if (opened) pylTerminate(&opened);
  }
  int procedure(void*) override {
    result_ = connectToVela("Exporter", element_.c_str(), false, true, status_, storage_);
    return 0;
  }
  int process_event(yixTriggerEvent*, yixComponent*) override { return 0; }
  int launch() { return yixTriggerable::start(nullptr); }
  int result() const { return result_; }

 protected:
  bool carriesWork(int32_t) const override { return false; }

 private:
  yixUserIFData* status_;
  std::string element_;
  std::atomic<int> result_{kNotYet};
};

}  // namespace yix_test
