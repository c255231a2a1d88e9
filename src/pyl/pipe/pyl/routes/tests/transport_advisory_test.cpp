/*
 * Checks how transport advisories and direct log calls become lines in the system log. The fixture
 * names a log file through an environment variable, then the tests write entries and compare the
 * whole file with the expected text. Each entry is one line: a severity label, a comma and the
 * message.
 */
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "conversion/message_delivery.h"
#include "core/sys_log.h"
#include "core/tests/test_support.h"
#include "pyl/pyl_transport.h"

namespace pyl::test {
namespace {

// The system-log entries go to a file of the test's own.
class TransportAdvisoryTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    path_ = ::testing::TempDir() + "pyl_syslog_" + std::to_string(::getpid()) + ".log";
    // Entries are compared as the file's whole content, so a file left by an earlier process with
    // the same number would spoil the result.
    std::remove(path_.c_str());
    ::setenv(PYL_SYSLOG_FILE_VARIABLE, path_.c_str(), 1);
    handle_ = newConnection();
  }
  void TearDown() override {
    // Ended while the variable is still set, so anything logged at this point also goes to the
    // file removed below.
    endConnection(handle_);
    ::unsetenv(PYL_SYSLOG_FILE_VARIABLE);
    std::remove(path_.c_str());
  }
  std::string logged() const {
    std::ifstream file(path_);
    std::stringstream all;
    all << file.rdbuf();
    return all.str();
  }

  std::string path_;
  HPYL handle_ = 0;
};

TEST_F(TransportAdvisoryTest, AnAdvisoryWritesOneEntry) {
  char text[] = "Queue manager quiescing";
  PYLXGETREC advisory{};
  advisory.Buffer = text;
  advisory.BufferSize = sizeof text;
  // Leaves out the terminator, which is part of the buffer but not of the message.
  advisory.DataLength = sizeof text - 1;
  EXPECT_EQ(pylCoreHandleAdvisory(handle_, &advisory), 1);
  EXPECT_EQ(logged(), "Vela Error,Queue manager quiescing\n");
}

TEST_F(TransportAdvisoryTest, TheTextNeverRunsPastItsBuffer) {
  char text[4] = {'a', 'b', 'c', 'd'};  // not terminated
  PYLXGETREC advisory{};
  advisory.Buffer = text;
  advisory.BufferSize = sizeof text;
  // Far more than the four bytes of the buffer, and there is no NUL to stop at, so BufferSize must
  // limit the read. A null advisory still writes an entry, with empty text.
  advisory.DataLength = 1000;
  EXPECT_EQ(pylCoreHandleAdvisory(handle_, &advisory), 1);
  EXPECT_EQ(pylCoreHandleAdvisory(handle_, nullptr), 1);
  EXPECT_EQ(logged(), "Vela Error,abcd\nVela Error,\n");
}

TEST_F(TransportAdvisoryTest, SeveritiesNameTheirEventType) {
  // A newline already at the end of the text is not doubled. Severity 7 is labelled as an error,
  // and null text leaves the part after the comma empty.
  pylSysLogEntry(pylContextAccess(), "one\n", 0, nullptr);
  pylSysLogEntry(pylContextAccess(), "two", 1, nullptr);
  pylSysLogEntry(pylContextAccess(), nullptr, 7, nullptr);
  EXPECT_EQ(logged(), "Vela Information,one\nVela Warning,two\nVela Error,\n");
}

}  // namespace
}  // namespace pyl::test
