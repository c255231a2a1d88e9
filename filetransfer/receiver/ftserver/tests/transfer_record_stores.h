// The transfer records the calling thread stored through the shell so far,
// one at a time and together; the receiver's test program is linked with
// --wrap on yixShell::setUserData and yixShell::setUserDataTogether.
#pragma once

#include "wrap_hook.h"

namespace wub_test {

int transferRecordStores();

struct TogetherStores {
  int calls = 0;
  int transferRecords = 0;
};
TogetherStores transferRecordsStoredTogether();

// Sees every record stored one at a time, before it is stored: the shell's
// id (the plug-in's key plus its base) and the bytes.
using StoreSignature = void(unsigned long id, const void* data, unsigned int length);
WrapHook<StoreSignature>& storeHook();

}  // namespace wub_test
