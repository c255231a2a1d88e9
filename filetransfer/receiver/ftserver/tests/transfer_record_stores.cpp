#include "transfer_record_stores.h"

#include "wub_plugin_base.h"
#include "wub_transfer_record.h"
#include "yixfw320/yix_shell.h"

namespace {
thread_local int stored = 0;
}  // namespace

int wub_test::transferRecordStores() { return stored; }

// yixShell::setUserData(unsigned char*, unsigned int, void*, bool, unsigned
// long) by its linker name, as a function of the shell and the arguments.
extern "C" int __real__ZN8yixShell11setUserDataEPhjPvbm(yixShell*, unsigned char*, unsigned int,
                                                        void*, bool, unsigned long);

extern "C" int __wrap__ZN8yixShell11setUserDataEPhjPvbm(yixShell* shell, unsigned char* tid,
                                                        unsigned int length, void* data,
                                                        bool inMemory, unsigned long id) {
  if (id == WUB_USERDATA_KEY_BASE && length == WUB_TRANSFER_RECORD_SIZE && !inMemory) ++stored;
  return __real__ZN8yixShell11setUserDataEPhjPvbm(shell, tid, length, data, inMemory, id);
}
