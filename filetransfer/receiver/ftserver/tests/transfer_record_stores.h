// The transfer records the calling thread stored through the shell so far,
// one at a time, together, and together with a commit; the receiver's test
// program is linked with --wrap on yixShell::setUserData,
// yixShell::setUserDataTogether and yixShell::setUserDataWithCommit.
#pragma once

#include "wrap_hook.h"

namespace wub_test {

int transferRecordStores();

struct TogetherStores {
  int calls = 0;
  int transferRecords = 0;
};
TogetherStores transferRecordsStoredTogether();
// Those kept for the commit that follows, to go in its unit.
TogetherStores transferRecordsKeptForCommit();

// Sees every record stored one at a time, before it is stored: the shell's
// id (the plug-in's key plus its base) and the bytes.
using StoreSignature = void(unsigned long id, const void* data, unsigned int length);
WrapHook<StoreSignature>& storeHook();

}  // namespace wub_test
