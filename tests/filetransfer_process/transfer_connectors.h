// Two file-transfer connectors as real yix processes over pylmqs5, or over
// the run's throw-away broker through pylmqsc5, with the sample
// configuration in the test slapd: FTSend reads send/, FTReceive writes
// receive/. A test puts files into send/, moves them with wubxfer (a
// process too) and compares what arrived.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "connector_directory.h"
#include "rabbitmq_test/broker_server.h"
#include "tool_runner.h"
#include "vela_test/child_end.h"
#include "vela_test/peer_processes.h"
#include "vela_test/poll_within.h"

namespace ft_process {

using yix_test::runTool;
using yix_test::toolPath;

inline constexpr auto kPatience = std::chrono::seconds(120);

using vela_test::timesIn;
using vela_test::within;

inline void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

inline std::string readAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// The file exists and holds these bytes; else where it parts from them (no
// dump of binary data).
inline ::testing::AssertionResult holdsBytes(const std::string& got, const std::string& want) {
  if (!std::filesystem::exists(got)) return ::testing::AssertionFailure() << got << " is missing";
  const std::string a = readAll(got);
  if (a == want) return ::testing::AssertionSuccess();
  const auto parted = std::mismatch(a.begin(), a.end(), want.begin(), want.end());
  return ::testing::AssertionFailure()
         << got << " holds " << a.size() << " bytes, not the " << want.size()
         << " bytes sent; the first " << (parted.first - a.begin()) << " match";
}

// The file list of the results a requester printed names this file
// exactly once (the request's own source pattern, before it, does not
// count).
inline bool listedOnce(const std::string& results, const std::string& name) {
  const std::string listed = "<Filename>" + name + "</Filename>";
  const size_t list = results.find("<Filelist>");
  if (list == std::string::npos) return false;
  const size_t first = results.find(listed, list);
  return first != std::string::npos && results.find(listed, first + 1) == std::string::npos;
}

// A field the results' file list gives the file of this name ("" when it
// is not listed).
inline std::string listedField(const std::string& results, const std::string& name,
                               const std::string& field) {
  const size_t list = results.find("<Filelist>");
  const size_t at = list == std::string::npos
                        ? std::string::npos
                        : results.find("<Filename>" + name + "</Filename>", list);
  const std::string open = "<" + field + ">";
  const size_t code = at == std::string::npos ? at : results.find(open, at);
  if (code == std::string::npos) return "";
  const size_t from = code + open.size();
  return results.substr(from, results.find('<', from) - from);
}

// The status the results' file list gives the file of this name.
inline std::string listedStatus(const std::string& results, const std::string& name) {
  return listedField(results, name, "ReturnCode");
}

// Both files exist and hold the same bytes.
inline ::testing::AssertionResult sameFile(const std::string& got, const std::string& want) {
  return holdsBytes(got, readAll(want));
}

// Bytes of a file: text lines, or data from a seeded generator.
inline std::string makeContents(size_t size, unsigned seed, bool text) {
  std::mt19937 random(seed);
  std::string data(size, '\0');
  for (size_t i = 0; i < size; ++i) {
    data[i] = text ? static_cast<char>(i % 64 == 63 ? '\n' : 'a' + random() % 26)
                   : static_cast<char>(random());
  }
  return data;
}

inline constexpr size_t kLargeFile = size_t{WUB_LARGE_FILE_MB} * 1024 * 1024;

// The largest file in folder: the receiver's temporary file while it
// writes, the target once it is renamed.
inline size_t largestFile(const std::string& folder) {
  size_t most = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::error_code error;
    const auto size = std::filesystem::file_size(entry.path(), error);
    if (!error && size > most) most = size;
  }
  return most;
}

// The receiver's temporary files in folder ('.wub_<TID>_<n>.part').
inline std::vector<std::string> temporaries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(".wub_", 0) == 0 && name.size() > 5 &&
        name.compare(name.size() - 5, 5, ".part") == 0)
      names.push_back(name);
  }
  return names;
}

class TransferConnectors : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/ft-process-XXXXXX";
    folder_ = mkdtemp(pattern);
    for (const char* sub : {"send", "receive", "logs", "etc"})
      std::filesystem::create_directories(folder_ + "/" + sub);
    qmgr_ = "QF" + std::to_string(getpid());
    std::string directory = vela_test::fileContents(VELA_SAMPLE_DIR "/fixture_directory.txt");
    replaceAll(directory, "@QMT@", "@" + qmgr_ + "@");
    std::string ldif = vela_test::fileContents(VELA_SAMPLE_DIR "/filetransfer_connectors.ldif");
    replaceAll(
        ldif, "entry: PluginMode=Transfer\nentry: BusinessServiceName=FTReceiveService",
        "entry: PluginMode=" + receiverMode_ + "\nentry: BusinessServiceName=FTReceiveService");
    // Entries that set OverwriteFiles take the sample's place.
    if (!receiverEntries_.empty())
      replaceAll(ldif, "entry: OverwriteFiles=No",
                 receiverEntries_.find("OverwriteFiles=") != std::string::npos
                     ? receiverEntries_
                     : "entry: OverwriteFiles=No\n" + receiverEntries_);
    replaceAll(ldif, "@SENDPATH@", sendPath());
    replaceAll(ldif, "@RECEIVEPATH@", receivePath());
    replaceAll(ldif, "@MESSAGELIBRARY@", WUB_MESSAGE_LIBRARY);
    if (!receiverOpMode_.empty()) {
      const size_t entry = ldif.find("dn: cn=FTRD,");
      const size_t line = ldif.find("entry: OpMode=Synchronous", entry);
      if (entry != std::string::npos && line != std::string::npos)
        ldif.replace(line, std::strlen("entry: OpMode=Synchronous"),
                     "entry: OpMode=" + receiverOpMode_);
    }
    replaceAll(ldif, "OpMode=Synchronous", "OpMode=" + opMode_);
    if (!workQueueCount_.empty())
      replaceAll(ldif, "WorkQueueCount=1", "WorkQueueCount=" + workQueueCount_);
    if (overBroker_) {
      // The broker exit cannot browse: each dispatcher keeps its work queue
      // on an element of the connector's own queue manager.
      replaceAll(directory, "|pylmqs5", "|pylmqsc5");
      directory += "server|FTSENDWQELEM|QFTSENDWQ@QW" + qmgr_ + "@NETQ@MQSeries|0|0|0|pylmqs5\n";
      directory += "server|FTRECVWQELEM|QFTRECVWQ@QW" + qmgr_ + "@NETQ@MQSeries|0|0|0|pylmqs5\n";
      for (const char* queue : {"FTSENDWQ", "FTRECVWQ"})
        replaceAll(
            ldif, std::string("StorageQ=") + queue,
            std::string("StorageQ=") + queue + "\nentry: WorkQueueElement=" + queue + "ELEM");
      rabbitmq_test::exportSettings(ownBroker_ ? *ownBroker_
                                               : rabbitmq_test::BrokerServer::shared());
      setenv("PYLMQSC_QMGR", qmgr_.c_str(), 1);
    }
    setenv("PYLMQS_QMGRDIR", folder_.c_str(), 1);
    std::ofstream(folder_ + "/etc/directory.txt") << directory;
    std::ofstream(folder_ + "/etc/connectors.ldif") << ldif;
    setenv("PYLDIREXITS", "pyltestfixdir", 1);
    setenv("PYL_FIXTURE_DIRECTORY", (folder_ + "/etc/directory.txt").c_str(), 1);
    setenv("PYLNODENAME", "QMNODE", 1);
    setenv("NLS1_LOCALEDIR", "/usr/share/locale", 1);
    setenv("ORVANE_QUVO_HOME", folder_.c_str(), 1);
    yix_test::ConfigurationSettings settings;
    settings.keyPrompt = yix_test::promptFolder() + "/write_nothing.sh";
    settings.ldifFile = folder_ + "/etc/connectors.ldif";
    directory_ = yix_test::makeConnectorDirectory(yix_test::Backend::Slapd, settings);
    // A large file's transfer under the sanitizers may run for minutes;
    // below the suites' 900 and 1800-second test times.
    peers_.emplace(folder_, std::chrono::minutes(14));
  }
  void TearDown() override {
    // A connector the test left running stops in order and ends cleanly
    // (a failed test's are only asked to, the rest killed).
    for (const char* name : {"FTSend", "FTReceive"}) {
      if (running_[name == std::string("FTSend") ? 0 : 1] == 0) continue;
      if (HasFailure())
        tool("yixstop", {"-n", name, "-w", "5000"});
      else
        stopConnector(name);
    }
    peers_.reset();
    // A failed test's folder stays for a look: the connectors' outputs,
    // their transfer logs and the queue manager's files.
    if (HasFailure())
      std::fprintf(stderr, "Kept the test's folder %s\n", folder_.c_str());
    else
      std::filesystem::remove_all(folder_);
  }

  // Both dispatchers' operation mode; the sample's unless a test sets it
  // before SetUp.
  std::string opMode_ = "Synchronous";
  // The receiving dispatcher's own mode, when it differs; set like opMode_.
  std::string receiverOpMode_;
  // Whether the connectors and wubxfer talk through the broker; set like
  // opMode_.
  bool overBroker_ = false;
  // Over a broker of the test's own instead of the run's.
  const rabbitmq_test::BrokerSettings* ownBroker_ = nullptr;
  // Both dispatchers' WorkQueueCount ("0": the work queue in memory), the
  // sample's when empty; set like opMode_.
  std::string workQueueCount_;
  // The receiving plug-in's run mode and configuration lines added to
  // its own; set like opMode_.
  std::string receiverMode_ = "Transfer";
  std::string receiverEntries_;

  std::string sendPath() const { return folder_ + "/send"; }
  std::string receivePath() const { return folder_ + "/receive"; }

  yix_test::ToolRun tool(const std::string& name, std::vector<std::string> args) {
    args.insert(args.begin(), toolPath(name));
    return runTool(folder_, std::move(args));
  }
  // Starts the connector's yix and waits until its control service answers.
  pid_t startConnector(const std::string& name) {
    // The output of an earlier start of the connector (one a test killed)
    // stays beside the new one, as <name>.out.<start>.
    const std::string earlier = folder_ + "/" + name + ".out";
    std::error_code error;
    if (std::filesystem::exists(earlier, error))
      std::filesystem::rename(earlier, earlier + "." + std::to_string(++starts_), error);
    const pid_t pid = peers_->start(name, {toolPath("yix"), name});
    running_[name == "FTSend" ? 0 : 1] = pid;
    EXPECT_TRUE(within(kPatience, [&] {
      return tool("yixstats", {"-n", name, "-w", "2000"}).status == 0;
    })) << peers_->output(name);
    return pid;
  }
  void killConnector(const std::string& name) {
    pid_t& pid = running_[name == "FTSend" ? 0 : 1];
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    EXPECT_TRUE(vela_test::killedBy(peers_->finish(pid), SIGKILL)) << connectorOutput(name);
    pid = 0;
  }
  // Stops the connector in order with yixstop and waits for its end.
  void stopConnector(const std::string& name) {
    EXPECT_EQ(tool("yixstop", {"-n", name, "-w", "30000"}).status, 0) << connectorOutput(name);
    connectorEnded(name);
  }
  // Waits for the end of a connector told to stop, a clean one.
  void connectorEnded(const std::string& name, std::chrono::seconds patience = kPatience) {
    pid_t& pid = running_[name == "FTSend" ? 0 : 1];
    int status = 0;
    if (peers_->finishWithin(pid, patience, status))
      EXPECT_TRUE(vela_test::exitedWith(status, 0)) << connectorOutput(name);
    else
      ADD_FAILURE() << name << " did not end\n" << connectorOutput(name);
    pid = 0;
  }
  void startBoth() {
    startConnector("FTReceive");
    startConnector("FTSend");
  }
  void putFile(const std::string& name, const std::string& contents) {
    std::ofstream(sendPath() + "/" + name, std::ios::binary) << contents;
  }
  // wubxfer's command line moving the pattern of send/ (the sender's
  // SendPath, which a request's names are relative to) to FTReceiveService.
  static std::vector<std::string> transferCommand(const std::string& pattern, int waitSeconds) {
    return {toolPath("wubxfer"),
            "-f",
            pattern,
            "-s",
            "FTSendService",
            "-r",
            "FTReceiveService",
            "-w",
            std::to_string(waitSeconds)};
  }
  // The same request as a prebuilt document, with the elements of its
  // Options and Debug sections (as XML text).
  std::vector<std::string> documentCommand(const std::string& pattern, int waitSeconds,
                                           const std::string& options,
                                           const std::string& debug = "") {
    const std::string document = folder_ + "/etc/request.xml";
    std::ofstream(document)
        << "<?xml version=\"1.0\" ?>\n<VelaFileTransfer>\n"
        << "<Source><BusinessService>FTSendService</BusinessService><Filename>" << pattern
        << "</Filename></Source>\n"
        << "<Destination><BusinessService>FTReceiveService</BusinessService></Destination>\n"
        << "<Options>" << options << "</Options>\n<Debug>" << debug
        << "</Debug>\n</VelaFileTransfer>\n";
    return {toolPath("wubxfer"), "@" + document, "-s",
            "FTSendService",     "-w",           std::to_string(waitSeconds)};
  }
  // wubxfer putting a prebuilt request whose Source and Destination hold the
  // elements given (as XML text) beside their services.
  std::vector<std::string> prebuiltCommand(const std::string& source,
                                           const std::string& destination, int waitSeconds) {
    const std::string document = folder_ + "/etc/prebuilt.xml";
    std::ofstream(document) << "<?xml version=\"1.0\" ?>\n<VelaFileTransfer>\n"
                            << "<Source><BusinessService>FTSendService</BusinessService>" << source
                            << "</Source>\n"
                            << "<Destination><BusinessService>FTReceiveService</BusinessService>"
                            << destination << "</Destination>\n</VelaFileTransfer>\n";
    return {toolPath("wubxfer"), "@" + document, "-s",
            "FTSendService",     "-w",           std::to_string(waitSeconds)};
  }
  // A prebuilt request appending the file of send/ to the target in
  // receive/, in a set of its own ("Yes") or not ("No").
  std::vector<std::string> appendCommand(const std::string& file, const std::string& target,
                                         const std::string& transactional, int waitSeconds) {
    const std::string document = folder_ + "/etc/append.xml";
    std::ofstream(document) << "<?xml version=\"1.0\" ?>\n<VelaFileTransfer>\n"
                            << "<Source><BusinessService>FTSendService</BusinessService><Filename>"
                            << file << "</Filename></Source>\n"
                            << "<Destination><BusinessService>FTReceiveService</BusinessService>"
                            << "<Filename>" << target << "</Filename></Destination>\n"
                            << "<Options><Append>Yes</Append><Transactional>" << transactional
                            << "</Transactional></Options>\n</VelaFileTransfer>\n";
    return {toolPath("wubxfer"), "@" + document, "-s",
            "FTSendService",     "-w",           std::to_string(waitSeconds)};
  }
  yix_test::ToolRun transfer(const std::string& pattern, int waitSeconds = 300) {
    return runTool(folder_, transferCommand(pattern, waitSeconds));
  }
  std::string connectorOutput(const std::string& name) { return peers_->output(name); }
  // How often a connector's transfer log holds this text.
  int logged(const std::string& service, const std::string& text) {
    return timesIn(readAll(folder_ + "/logs/" + service + ".log"), text);
  }
  // The files of this name the receiving connector completed without error.
  int completedFiles(const std::string& name) {
    return logged("FTReceiveService",
                  "Transfer Received: Status=WUB_Success Filename=" + name + " ");
  }
  // The completions of files of this name the sending connector took.
  int takenCompletions(const std::string& name) {
    return logged("FTSendService", "Transfer Completed: Status=WUB_Success Filename=" + name + " ");
  }

  std::string folder_;
  // The queue manager of every queue name: "QF" and the process id.
  std::string qmgr_;
  std::unique_ptr<yix_test::ConnectorDirectory> directory_;
  std::optional<vela_test::PeerProcesses> peers_;
  pid_t running_[2] = {0, 0};
  int starts_ = 0;
};

// The connectors and wubxfer over a broker of the test's own, which a test
// may stop, kill or run short of memory.
class OwnBrokerConnectors : public TransferConnectors {
 protected:
  OwnBrokerConnectors() { overBroker_ = true; }
  void SetUp() override {
    TransferConnectors::SetUp();
    rabbitmq_test::exportSettings(broker_.settings());
  }
  rabbitmq_test::BrokerServer broker_;
};

}  // namespace ft_process
