// The transfer records the calling thread stored through the shell so far,
// one at a time and together; the receiver's test program is linked with
// --wrap on yixShell::setUserData and yixShell::setUserDataTogether.
#pragma once

namespace wub_test {

int transferRecordStores();

struct TogetherStores {
  int calls = 0;
  int transferRecords = 0;
};
TogetherStores transferRecordsStoredTogether();

}  // namespace wub_test
