// Requests whose file request reaches the receiver but whose data cannot
// go: a message format the messaging layer does not know fails the
// datagram's commit. The requester is told the error, and the receiver is
// told of the end, so no temporary file waits there for the set's expiry.
// Datagrams on the file's own transaction too: the failed one does not
// hold the notice that ends the file back.
#include <filesystem>
#include <string>

#include "transfer_connectors.h"

namespace ft_process {
namespace {

struct UnsendableCase {
  const char* name;
  bool transactional;
  bool prebuilt;  // the request as a document, else wubxfer's options
  bool overBroker = false;
  bool onRequestTID = false;  // WUB_USEREQUESTTID: datagrams on the file's transaction
};

void PrintTo(const UnsendableCase& c, std::ostream* os) { *os << c.name; }

class UnsendableDatagram : public TransferConnectors,
                           public ::testing::WithParamInterface<UnsendableCase> {
 protected:
  UnsendableDatagram() {
    overBroker_ = GetParam().overBroker;
    if (GetParam().onRequestTID) setenv("WUB_USEREQUESTTID", "Y", 1);
  }
  ~UnsendableDatagram() override { unsetenv("WUB_USEREQUESTTID"); }
};

TEST_P(UnsendableDatagram, LeavesNoTemporaryFileAtTheReceiver) {
  const UnsendableCase& c = GetParam();
  putFile("a.txt", makeContents(70000, 3, false));
  startBoth();
  const std::vector<std::string> command =
      c.prebuilt ? documentCommand("a.txt", 60,
                                   std::string("<MessageFormatName>NoSuchFormat</"
                                               "MessageFormatName><Transactional>") +
                                       (c.transactional ? "Yes" : "No") + "</Transactional>")
                 : [] {
                     std::vector<std::string> options = transferCommand("a.txt", 60);
                     options.insert(options.end(), {"-g", "NoSuchFormat"});
                     return options;
                   }();
  const yix_test::ToolRun run = runTool(folder_, command);
  EXPECT_NE(run.status, 0) << run.out;
  EXPECT_EQ(listedStatus(run.out, "a.txt"), "WUB_CommitError") << run.out;
  EXPECT_TRUE(within(kPatience, [&] { return temporaries(receivePath()).empty(); }))
      << connectorOutput("FTReceive");
  EXPECT_FALSE(std::filesystem::exists(receivePath() + "/a.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Sends, UnsendableDatagram,
    ::testing::Values(UnsendableCase{"Options", false, false},
                      UnsendableCase{"NotTransactional", false, true},
                      UnsendableCase{"Transactional", true, true},
                      UnsendableCase{"OverTheBroker", false, false, true},
                      UnsendableCase{"OnTheRequestsTransaction", false, false, false, true},
                      UnsendableCase{"SetOnTheRequestsTransaction", true, true, false, true}),
    [](const ::testing::TestParamInfo<UnsendableCase>& info) {
      return std::string(info.param.name);
    });

}  // namespace
}  // namespace ft_process
