// A suite home of a test's own with the receiver's transfer log open in
// it: ORVANE_QUVO_HOME names it while the object lives.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "wub_log.h"

namespace wub_test {

class TransferLogHome {
 public:
  explicit TransferLogHome(const char* businessService) {
    std::string pattern = "/tmp/wub-home-XXXXXX";
    home_ = mkdtemp(pattern.data());
    std::filesystem::create_directory(home_ + "/logs");
    setenv("ORVANE_QUVO_HOME", home_.c_str(), 1);
    log_.emplace(businessService);
    EXPECT_EQ(log_->openLogFile(), WUB_Success);
    path_ = home_ + "/logs/" + businessService + ".log";
  }
  ~TransferLogHome() {
    log_.reset();
    unsetenv("ORVANE_QUVO_HOME");
    std::filesystem::remove_all(home_);
  }
  TransferLogHome(const TransferLogHome&) = delete;
  TransferLogHome& operator=(const TransferLogHome&) = delete;

  // What the log holds; read once no thread writes it any more.
  std::string contents() const {
    std::ifstream in(path_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::string home_;
  std::string path_;
  std::optional<WUB_Log> log_;
};

}  // namespace wub_test
