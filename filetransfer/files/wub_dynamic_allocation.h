// The OS/390 data-set allocation interface. Here every allocation succeeds
// without doing anything, so that the sender, the receiver and the
// message-to-file server call it alike on every platform; only the length
// checks of the names are real.
#pragma once

#include "wub_logon.h"
#include "wub_records.h"

class WUB_DynamicAllocation : public WUB_Logon {
 public:
  WUB_DynamicAllocation() = default;
  ~WUB_DynamicAllocation() override { deallocateFile(); }

  WUB_Status allocateFileCreate(const char*, const char*, const WUB_OS390AllocParms*, char**) {
    return WUB_Success;
  }
  WUB_Status allocateFileShare(const char*, const char*, const char*, char**) {
    return WUB_Success;
  }
  WUB_Status allocateFileMod(const char*, const char*, const char*, char**) { return WUB_Success; }
  WUB_Status allocateFileDelete(const char*, const char*) { return WUB_Success; }
  WUB_Status allocateVolumeShare(const char*, char**) { return WUB_Success; }
  WUB_Status deallocateFile() { return WUB_Success; }
  WUB_Status validateOS390AllocParms(const WUB_OS390AllocParms*) { return WUB_Success; }

  // 149 for a member over 8 with a name; else 148 for a name or member over
  // 44, 150 for a volume over 6 (these two recorded).
  WUB_Status validateParameters(const char* name, const char* member, const char* volume);
};

// What a request says of one file; nothing here reads it yet.
class WUB_FileSpecifications : public virtual WUB_Base {};
