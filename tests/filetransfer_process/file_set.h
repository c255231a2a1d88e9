// A set of many files moved in one request while one connector or the
// other is taken down mid-set and started again, and what every such run
// must end with: every file under its final name with its bytes, no
// temporary left, and the requester's one answer naming each file once as
// sent.
#pragma once

#include "transfer_connectors.h"

namespace ft_process {

inline constexpr int kSetFiles = 50;

inline std::string setFileName(int i) { return "f" + std::to_string(100 + i) + ".dat"; }

// Small files and a few of some hundred kilobytes, so that a stop falls
// between files as well as inside one.
inline size_t setFileSize(int i) { return i % 10 == 7 ? 300 * 1024 + i : 1 + (i * 997) % 9000; }

// All bytes in the folder: the targets and the receiver's temporaries.
inline size_t bytesIn(const std::string& folder) {
  size_t all = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::error_code error;
    const auto size = std::filesystem::file_size(entry.path(), error);
    if (!error) all += size;
  }
  return all;
}

struct SetRoad {
  const char* name;
  bool transactional;
};

inline void PrintTo(const SetRoad& road, std::ostream* os) { *os << road.name; }

class FileSetConnectors : public TransferConnectors {
 protected:
  // The size of each file of the set, by its number, and how many files.
  explicit FileSetConnectors(size_t (*sizeOf)(int) = setFileSize, int files = kSetFiles)
      : sizeOf_(sizeOf), files_(files) {}

  void SetUp() override {
    TransferConnectors::SetUp();
    for (int i = 0; i < files_; ++i) {
      contents_.push_back(makeContents(sizeOf_(i), 300 + i, i % 3 == 0));
      putFile(setFileName(i), contents_.back());
      total_ += contents_.back().size();
    }
    startBoth();
  }

  // wubxfer asking for the whole set, in a set or file by file.
  pid_t requestSet(const std::string& tag, int waitSeconds, bool transactional,
                   const std::string& options = "") {
    return peers_->start(
        tag, documentCommand("*", waitSeconds,
                             std::string("<Transactional>") + (transactional ? "Yes" : "No") +
                                 "</Transactional>" + options));
  }
  // Waits until the receive folder holds `point` bytes; true, with the
  // requester's wait status, when the request ended first.
  bool endedBefore(pid_t client, size_t point, int* status) {
    bool ended = false;
    within(kPatience, [&] {
      ended = peers_->finishWithin(client, std::chrono::milliseconds(0), *status);
      return ended || bytesIn(receivePath()) >= point;
    });
    return ended;
  }

  // An empty receive folder and the counts of the logs before a run.
  struct Counts {
    std::vector<int> received, taken;
  };
  Counts startRun() {
    for (const auto& entry : std::filesystem::directory_iterator(receivePath()))
      std::filesystem::remove(entry.path());
    Counts before;
    for (int i = 0; i < files_; ++i) {
      before.received.push_back(completedFiles(setFileName(i)));
      before.taken.push_back(takenCompletions(setFileName(i)));
    }
    return before;
  }

  // The requester answered once with every file as sent, each file whole,
  // logged received and completed once; the connector taken down may say
  // once more what it did again after its restart (a log line goes before
  // the unit that takes its message), once for each of its restarts.
  void expectWholeSet(int status, const std::string& shown, const Counts& before,
                      const std::string& restarted, int restarts = 1) {
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << shown << connectorOutput("FTSend") << connectorOutput("FTReceive");
    EXPECT_EQ(shown.find("Response:"), shown.rfind("Response:")) << shown;
    for (int i = 0; i < files_; ++i) {
      const std::string name = setFileName(i);
      EXPECT_TRUE(holdsBytes(receivePath() + "/" + name, contents_[i]));
      EXPECT_TRUE(listedOnce(shown, name)) << name << "\n" << shown;
      EXPECT_EQ(listedStatus(shown, name), "WUB_Success") << name;
      const int receivedNow = completedFiles(name) - before.received[i];
      const int takenNow = takenCompletions(name) - before.taken[i];
      EXPECT_TRUE(receivedNow == 1 ||
                  (restarted == "FTReceive" && receivedNow > 1 && receivedNow <= 1 + restarts))
          << name << " received " << receivedNow << " times";
      EXPECT_TRUE(takenNow == 1 ||
                  (restarted == "FTSend" && takenNow > 1 && takenNow <= 1 + restarts))
          << name << " completed " << takenNow << " times";
    }
    EXPECT_EQ(temporaries(receivePath()), std::vector<std::string>{});
  }

  size_t (*sizeOf_)(int);
  const int files_;
  std::vector<std::string> contents_;
  size_t total_ = 0;
};

}  // namespace ft_process
