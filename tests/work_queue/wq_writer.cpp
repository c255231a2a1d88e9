// Writes user-data records into a persistent work queue of eight partitions
// in units of ten, run as its own process by the kill test:
//   wq_writer <round> <count>
// Records are named "R<round>-<number>"; after each commit it prints
// "committed <records so far>". Once all are written it waits to be killed,
// so the test's kill finds it running however quick the last units were.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "pyl/pyl.h"
#include "yixfw320/yix_messages.h"
#include "yixfw320/yix_storage.h"

namespace {

bool fail(const char* step, int rc) {
  std::fprintf(stderr, "%s failed: %d\n", step, rc);
  return false;
}

bool run(int round, int count) {
  PYLAPPDEF def{};
  def.Signature = PYLAPPDEF_SIGNATURE;
  def.Version = 3;
  std::snprintf(def.Name, sizeof def.Name, "YIXWQCLIENT");
  HPYL hpyl = 0;
  if (!pylClientInitialize(&def, &hpyl)) return fail("connect", 0);
  yixStorageDescriptor descriptor("KILLQ", true, 8, 0);
  yixStorage storage(&descriptor);
  if (int rc = storage.open(hpyl); rc != 0) return fail("open", rc);
  for (int written = 0; written < count;) {
    PYLSYNC sync{PYLSYNC_SIGNATURE, 1, nullptr, PYLSYNC_LOCAL};
    for (int i = 0; i < 10 && written < count; ++i, ++written) {
      uint8_t tid[kYixIdLength] = {};
      std::snprintf(reinterpret_cast<char*>(tid), sizeof tid, "R%d-%d", round, written);
      yixPlugInData record(tid, 30);
      std::string data(1024, static_cast<char>('a' + written % 26));
      record.setUserData(static_cast<uint32_t>(data.size()), data.data());
      if (int rc = storage.write(hpyl, &record, &sync); rc != 0) return fail("write", rc);
    }
    if (int rc = storage.commit(hpyl, &sync); rc != 0) return fail("commit", rc);
    std::printf("committed %d\n", written);
    std::fflush(stdout);
  }
  for (;;) pause();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  return run(std::atoi(argv[1]), std::atoi(argv[2])) ? 0 : 1;
}
