// A queue-manager file read by the embedded queue manager: opened (or
// refused), every queue browsed and the first message of each taken. A
// file that fails the checks gives an error, never a crash or an over-read.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "file_store/sql.h"
#include "qmgr/queue_manager.h"

namespace {

// One folder of this process, its file rewritten for every input.
struct Folder {
  Folder() {
    path = std::string(P_tmpdir) + "/pylmqs5_fuzz_XXXXXX";
    if (!mkdtemp(path.data())) std::abort();
  }
  ~Folder() { std::filesystem::remove_all(path); }
  std::string path;
};

const std::string& folder() {
  static const Folder made;
  return made.path;
}

std::vector<std::string> queueNames(const std::string& file) {
  std::vector<std::string> names;
  mqs::Database db(file, SQLITE_OPEN_READONLY);
  mqs::Statement rows(db, "SELECT name FROM queues LIMIT 8");
  while (rows.step()) names.push_back(rows.text(0));
  return names;
}

// A small buffer (a large message is refused and stays) and one that takes
// a message of 64 KB or more, which is copied straight from its row.
void readEveryQueue(const std::string& file) {
  mqs::QueueManager qm(folder(), "QM");
  static std::vector<char> buffer(96 * 1024);
  for (const uint32_t size : {uint32_t{4096}, static_cast<uint32_t>(buffer.size())}) {
    for (const std::string& queue : queueNames(file)) {
      mqs::BrowseCursor cursor;
      for (mqs::GetMode mode :
           {mqs::GetMode::PeekFirst, mqs::GetMode::PeekNext, mqs::GetMode::Take}) {
        mqs::GetRequest request;
        request.queue = queue;
        request.mode = mode;
        request.buffer = buffer.data();
        request.bufferSize = size;
        request.cursor = &cursor;
        mqs::MessageRecord found;
        try {
          qm.get(request, found);
        } catch (const mqs::QmgrError&) {
        }
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::filesystem::remove_all(folder());
  std::filesystem::create_directories(folder());
  const std::string file = folder() + "/QM.qmgr";
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  try {
    readEveryQueue(file);
  } catch (const mqs::QmgrError&) {
  }
  return 0;
}
