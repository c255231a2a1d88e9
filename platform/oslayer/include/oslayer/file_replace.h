// Replacing a file whole: the new contents go to a temporary file in the
// same folder, are flushed to the disk and then renamed over the old file,
// so a failure never loses or cuts the old contents. Every writer of a file
// the system rewrites (the LDIF stores, the failure-trace dumps) goes
// through here.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "oslayer_export.h"

namespace osl {

enum class ReplaceFailure {
  kNone,    // path holds the new contents
  kCreate,  // no temporary file could be made beside path
  kWrite,   // write answered false, or flushing the contents failed
  kCommit   // the contents were written but could not be renamed over path
};

// The temporary file is path with six random characters after a '.', the
// name cut where it would pass the longest the folder takes.
// Calls write with the temporary file (opened for binary writing, with the
// permission bits, and where the writer may give them the owner and group,
// of the file it replaces; newFileMode for a new one, and in place of a
// link or of another user's file in a folder everyone may write in). On
// any failure path is left as it was, the temporary file is removed and
// errno keeps the cause.
// beforeCommit, when given, runs after the contents are on the disk and
// before the rename; its false result is a kCommit failure. The calling
// thread's stop signals (SIGINT, SIGTERM, SIGHUP, SIGQUIT) are held until
// the temporary file is renamed or removed. The temporary file names this
// process; the first rewrite of path in a process removes those that
// writers killed during their rewrite left beside it.
OSLAYER_EXPORT ReplaceFailure replaceFile(const std::string& path,
                                          const std::function<bool(std::FILE*)>& write,
                                          const std::function<bool()>& beforeCommit = {},
                                          unsigned newFileMode = 0644);

// mode less the process's umask, read without changing it (so no other
// thread's file is ever made under a cleared mask): the bits a file made
// by open(2) with mode would have. Where the mask cannot be read, mode
// less group and others' write.
OSLAYER_EXPORT unsigned narrowedByUmask(unsigned mode);

// Makes backup a copy of path, replacing an older backup: a hard link where
// the file system allows it, else a copy through replaceFile. A missing path
// is not an error (there is nothing to keep).
OSLAYER_EXPORT bool keepCopy(const std::string& path, const std::string& backup);

}  // namespace osl
