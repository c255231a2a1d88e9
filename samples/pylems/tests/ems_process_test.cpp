// The exception-message server as a process over the embedded queue
// manager, the directory exit reading the sample configuration.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "test_directory.h"
#include "vela_test/peer_processes.h"

namespace {

namespace fs = std::filesystem;

class EmsProcess : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::string(TEST_FOLDER) + "/" +
              testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder_);
    fs::create_directories(folder_ + "/etc");
    ASSERT_TRUE(sample_test::writeTestDirectory(SAMPLE_LDIF, folder_ + "/etc/sample.ldif"));
    const std::string directory = "file://" + folder_ + "/etc/sample.ldif/cn=context,o=demo";
    setenv("PYLDIR", directory.c_str(), 1);
    setenv("PYLDIREXITS", "pylldap", 1);
    setenv("PYLNODENAME", "DEMONODE", 1);
    setenv("PYLMQS_QMGR", "DEMOQM", 1);
    setenv("PYLMQS_QMGRDIR", folder_.c_str(), 1);
    setenv("NLS1_LOCALEDIR", "/usr/share/locale", 1);
    peers_ = std::make_unique<vela_test::PeerProcesses>(folder_);
  }

  // Runs the server to its end: its exit status; its output in output_.
  int ems(std::vector<std::string> options) {
    options.insert(options.begin(), PYLEMS);
    const pid_t pid = peers_->start("ems", options);
    const int status = peers_->finish(pid);
    output_ = peers_->output("ems");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string folder_;
  std::unique_ptr<vela_test::PeerProcesses> peers_;
  std::string output_;
};

TEST_F(EmsProcess, EmptyQueueGivesTheEmptyReport) {
  ASSERT_EQ(ems({"-v"}), 0) << output_;
  EXPECT_EQ(output_,
            "\nInitialising EMS Server - [TestElementEMS]\nAction is [DISPLAY]\n"
            "\nNo more EMS messages\nEMS Server ending\n\n");
}

TEST_F(EmsProcess, BadActionGivesTheUsage) {
  ASSERT_EQ(ems({"-a", "x"}), 1) << output_;
  EXPECT_EQ(output_.find("Sample EMS Server\n\nUsage: pylems [-e element_name ] [ -v ] "
                         "[-a Action]\n\n"),
            0u)
      << output_;
}

TEST_F(EmsProcess, UnknownElementFailsToInitialise) {
  ASSERT_EQ(ems({"-e", "NOSUCHELEMENT"}), 1) << output_;
  EXPECT_EQ(output_.find("\nFailed to initialize Server - \n "), 0u) << output_;
}

TEST_F(EmsProcess, NoQueueManagerFailsToInitialise) {
  // A queue-manager folder that is a plain file: no queue manager there.
  const std::string file = folder_ + "/not-a-folder";
  std::fclose(std::fopen(file.c_str(), "w"));
  setenv("PYLMQS_QMGRDIR", file.c_str(), 1);
  ASSERT_EQ(ems({}), 1) << output_;
  EXPECT_EQ(output_.find("\nFailed to initialize Server - \n "), 0u) << output_;
}

}  // namespace
