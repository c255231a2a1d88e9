// A request's file list built file by file, as a request's list is read
// and as a restart reads a stored list back: the time per file for lists
// of 4,096 and of 32,767 files (the most a list of pieces holds in the
// tests), its counter us_per_file. The peer is the short list: equal times
// per file are linear. The list's own time excludes freeing it.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "comparison.h"
#include "wub_file_list.h"

namespace {

constexpr int kMostFiles = 32767;

// A folder of empty files f0.dat, f1.dat, ... that goes with the process.
struct FileFolder {
  FileFolder() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/ft-list-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return;
    path = pattern;
    for (int i = 0; i < kMostFiles; ++i) std::ofstream(path + "/f" + std::to_string(i) + ".dat");
  }
  ~FileFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
  std::string path;
};

const std::string& fileFolder() {
  static const FileFolder folder;
  return folder.path;
}

void buildList(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string& folder = fileFolder();
  if (folder.empty()) {
    state.SkipWithError("no folder for the files");
    return;
  }
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back("f" + std::to_string(i) + ".dat");
  std::chrono::duration<double, std::micro> took{0};
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    auto list = std::make_unique<WUB_FileList>(nullptr);
    for (int i = 0; i < count; ++i) {
      const char* name = names[static_cast<size_t>(i)].c_str();
      if (list->addSendFile(name, folder.c_str(), "", name, "into", static_cast<uint32_t>(i + 1),
                            nullptr, 0, 0, 0, WUB_InitTransfer, false, 0, true,
                            nullptr) != WUB_Success) {
        state.SkipWithError("addSendFile failed");
        return;
      }
    }
    benchmark::DoNotOptimize(list.get());
    took += std::chrono::steady_clock::now() - start;
    list.reset();
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["us_per_file"] = took.count() / static_cast<double>(state.iterations() * count);
}

const bool registered = [] {
  for (const int count : {4096, kMostFiles})
    benchmark::RegisterBenchmark(("filetransfer/file-list/add/" + std::to_string(count)).c_str(),
                                 buildList)
        ->Arg(count)
        ->Unit(benchmark::kMillisecond);
  bench::addCounter(
      "File transfer: a list of 32,767 files built, time per file (peer: 4,096 files; 1.0 is "
      "linear)",
      "filetransfer/file-list/add/32767", "filetransfer/file-list/add/4096", "us_per_file");
  return true;
}();

}  // namespace
