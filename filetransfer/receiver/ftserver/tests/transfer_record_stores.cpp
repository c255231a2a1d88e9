/*
 * Counts the transfer records that pass through the shell's three store calls, then forwards each
 * call unchanged and returns the shell's own result. The counts are per thread: a test must read
 * them on the thread that did the storing, and as nothing sets them back, compare values from
 * before and after. The store hook, by contrast, is one slot for the whole process.
 */
#include "transfer_record_stores.h"

#include "wub_plugin_base.h"
#include "wub_transfer_record.h"
#include "yixfw320/yix_shell.h"

namespace {
thread_local int stored = 0;
thread_local wub_test::TogetherStores together;
thread_local wub_test::TogetherStores withCommit;

// Both must match: a record of another size under the base key, or one of this size under another
// key, is not counted.
bool isTransferRecord(unsigned long id, unsigned int length) {
  return id == WUB_USERDATA_KEY_BASE && length == WUB_TRANSFER_RECORD_SIZE;
}

void countRecords(wub_test::TogetherStores& counts, const yixShell::UserData* records,
                  size_t count) {
  // The call counts even when none of its records is a transfer record; a call with two transfer
  // records and one other adds 1 here and 2 below.
  ++counts.calls;
  for (size_t i = 0; i < count; ++i)
    if (isTransferRecord(records[i].id, records[i].length)) ++counts.transferRecords;
}
}  // namespace

int wub_test::transferRecordStores() { return stored; }

wub_test::TogetherStores wub_test::transferRecordsStoredTogether() { return together; }

wub_test::TogetherStores wub_test::transferRecordsKeptForCommit() { return withCommit; }

wub_test::WrapHook<wub_test::StoreSignature>& wub_test::storeHook() {
  // Never destroyed: a plug-in thread may store while the process ends.
  static auto* slot = new WrapHook<StoreSignature>;
  return *slot;
}

// yixShell::setUserData(unsigned char*, unsigned int, void*, bool, unsigned
// long) by its linker name, as a function of the shell and the arguments.
extern "C" int __real__ZN8yixShell11setUserDataEPhjPvbm(yixShell*, unsigned char*, unsigned int,
                                                        void*, bool, unsigned long);

extern "C" int __wrap__ZN8yixShell11setUserDataEPhjPvbm(yixShell* shell, unsigned char* tid,
                                                        unsigned int length, void* data,
                                                        bool inMemory, unsigned long id) {
  // A record kept only in memory is left out of the count, yet the hook below still sees it, as it
  // sees records of other ids and lengths.
  if (isTransferRecord(id, length) && !inMemory) ++stored;
  if (const auto look = wub_test::storeHook().current()) look(id, data, length);
  return __real__ZN8yixShell11setUserDataEPhjPvbm(shell, tid, length, data, inMemory, id);
}

// yixShell::setUserDataTogether(const yixShell::UserData*, unsigned long).
extern "C" int __real__ZN8yixShell19setUserDataTogetherEPKNS_8UserDataEm(yixShell*,
                                                                         const yixShell::UserData*,
                                                                         size_t);

extern "C" int __wrap__ZN8yixShell19setUserDataTogetherEPKNS_8UserDataEm(
    yixShell* shell, const yixShell::UserData* records, size_t count) {
  // Counted before the shell answers, so a store that fails is in the counts too.
  countRecords(together, records, count);
  return __real__ZN8yixShell19setUserDataTogetherEPKNS_8UserDataEm(shell, records, count);
}

// yixShell::setUserDataWithCommit(unsigned char*, const yixShell::UserData*,
// unsigned long).
extern "C" int __real__ZN8yixShell21setUserDataWithCommitEPhPKNS_8UserDataEm(
    yixShell*, unsigned char*, const yixShell::UserData*, size_t);

extern "C" int __wrap__ZN8yixShell21setUserDataWithCommitEPhPKNS_8UserDataEm(
    yixShell* shell, unsigned char* tid, const yixShell::UserData* records, size_t count) {
  countRecords(withCommit, records, count);
  return __real__ZN8yixShell21setUserDataWithCommitEPhPKNS_8UserDataEm(shell, tid, records, count);
}
