// A receiving connector whose configuration gives no plug-in: the report
// that the plug-in cannot be created says why, and yixstats shows the same
// reason as the plug-in's status text.
#include <ostream>
#include <string>

#include "transfer_connectors.h"

namespace ft_process {
namespace {

struct UncreatedPlugIn {
  const char* name;
  const char* mode;     // the receiver's PluginMode
  const char* entries;  // further receiver entries
  const char* reason;   // what the report and the status text must hold
};

void PrintTo(const UncreatedPlugIn& c, std::ostream* os) { *os << c.name; }

const UncreatedPlugIn kUncreated[] = {
    {"LowerCaseMode", "transfer", "", "WUB_InvalidPluginRunMode"},
    {"MessageForward", "MessageForward", "", "Creating PlugIn (4) failed"},
};

class UncreatedPlugIns : public TransferConnectors,
                         public ::testing::WithParamInterface<UncreatedPlugIn> {
 protected:
  UncreatedPlugIns() {
    receiverMode_ = GetParam().mode;
    receiverEntries_ = GetParam().entries;
  }
};

TEST_P(UncreatedPlugIns, AreReportedWithTheirReason) {
  const UncreatedPlugIn& c = GetParam();
  startConnector("FTReceive");
  const std::string uncreated =
      "The PlugIn for the Connector Framework Dispatcher FTRD cannot be created.";
  EXPECT_TRUE(within(kPatience, [&] {
    const std::string output = connectorOutput("FTReceive");
    const size_t event = output.find(uncreated);
    const size_t why = output.find("The plug-in library gave no plug-in (", event);
    return event != std::string::npos && why != std::string::npos &&
           output.find(c.reason, why) != std::string::npos;
  })) << connectorOutput("FTReceive");
  // Each restart of the dispatcher sets the text anew.
  std::string shown;
  EXPECT_TRUE(within(kPatience, [&] {
    shown = tool("yixstats", {"-n", "FTReceive", "-w", "2000"}).out;
    return shown.find(c.reason) != std::string::npos;
  })) << shown;
}

INSTANTIATE_TEST_SUITE_P(Modes, UncreatedPlugIns, ::testing::ValuesIn(kUncreated),
                         [](const ::testing::TestParamInfo<UncreatedPlugIn>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace ft_process
