// The form's tests run against the registered COM server over the embedded
// queue manager, the directory exit reading the sample configuration with
// the exception element TestElementEMS.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ems_form.h"
#include "test_directory.h"
#include "vela_test/registered_com_server.h"

namespace pylxsems {

inline const std::string kSep(30, '_');

class EmsFormTest : public vela_test::RegisteredComServer {
 protected:
  EmsFormTest() : RegisteredComServer("pylx") {}
  void SetUp() override {
    RegisteredComServer::SetUp();
    folder = std::string(TEST_FOLDER) + "/" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    ASSERT_TRUE(sample_test::prepareSampleRun(SAMPLE_LDIF, folder));
  }
  bool wrote(const std::string& line) const {
    for (const std::string& at : lines)
      if (at == line) return true;
    return false;
  }
  // The exception messages DISPLAY shows now.
  size_t displayed() {
    lines.clear();
    form.SelectAction(kDisplay);
    form.Start();
    size_t count = 0;
    for (const std::string& line : lines)
      count += line == "Message received. Processing ..." ? 1 : 0;
    return count;
  }
  void startReturn() {
    lines.clear();
    form.SelectAction(kReturn);
    form.Start();
    ASSERT_TRUE(form.State().timerEnabled) << form.Output();
  }

  std::string folder;
  std::vector<std::string> lines;
  EmsForm form{[this](const std::string& line) { lines.push_back(line); }};
};

}  // namespace pylxsems
