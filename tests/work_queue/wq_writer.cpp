// Writes user-data records into a persistent work queue of eight partitions
// in units of ten, run as its own process by the kill test:
//   wq_writer <round> <count>
// Records are named "R<round>-<number>"; after each commit it prints
// "committed <records so far>". Once all are written it waits to be killed,
// so the test's kill finds it running however quick the last units were.
//   wq_writer alone <count> <wait|later>
// Creates the transactions "A<number>" one at a time outside a unit of
// work, each write waiting for the log's flush or leaving it to a later
// durable commit; prints "written <records so far>" after each write, then
// waits to be killed. With a count of 0 it opens the work queue and ends.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "pyl/pyl.h"
#include "yixfw320/yix_messages.h"
#include "yixfw320/yix_storage.h"
#include "yixfw320/yix_transaction.h"

namespace {

bool fail(const char* step, int rc) {
  std::fprintf(stderr, "%s failed: %d\n", step, rc);
  return false;
}

HPYL connect() {
  PYLAPPDEF def{};
  def.Signature = PYLAPPDEF_SIGNATURE;
  def.Version = 3;
  std::snprintf(def.Name, sizeof def.Name, "YIXWQCLIENT");
  HPYL hpyl = 0;
  return pylClientInitialize(&def, &hpyl) ? hpyl : 0;
}

bool runAlone(int count, yixFlush flush) {
  HPYL hpyl = connect();
  if (!hpyl) return fail("connect", 0);
  yixStorageDescriptor descriptor("ALONEQ", true, 4, 0);
  yixStorage storage(&descriptor);
  if (int rc = storage.open(hpyl); rc != 0) return fail("open", rc);
  if (count == 0) {
    storage.close(hpyl);
    pylTerminate(&hpyl);
    return true;
  }
  for (int written = 0; written < count;) {
    yixTransaction transaction(yixInbound, "Alone", true);
    uint8_t tid[kYixIdLength] = {};
    std::snprintf(reinterpret_cast<char*>(tid), sizeof tid, "A%d", written);
    transaction.setTID(tid);
    transaction.setStatus(yixXactRequest);
    if (int rc = storage.createTID(hpyl, &transaction, nullptr, flush); rc != 0)
      return fail("createTID", rc);
    std::printf("written %d\n", ++written);
    std::fflush(stdout);
  }
  for (;;) pause();
}

bool run(int round, int count) {
  HPYL hpyl = connect();
  if (!hpyl) return fail("connect", 0);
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
  if (argc == 4 && std::string(argv[1]) == "alone") {
    const std::string flush = argv[3];
    if (flush != "wait" && flush != "later") return 2;
    return runAlone(std::atoi(argv[2]), flush == "later" ? yixFlush::Later : yixFlush::Wait) ? 0
                                                                                             : 1;
  }
  if (argc != 3) return 2;
  return run(std::atoi(argv[1]), std::atoi(argv[2])) ? 0 : 1;
}
