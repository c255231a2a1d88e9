// The storage-queue gets and puts the calling thread made through the
// messaging core; the test programs are linked with
// --wrap=pylGetFromStorageQueue and --wrap=pylPutToStorageQueue.
#pragma once

namespace yix_test {

struct StorageCalls {
  int gets = 0;
  int puts = 0;
};

// This thread's calls so far.
StorageCalls storageCalls();

}  // namespace yix_test
