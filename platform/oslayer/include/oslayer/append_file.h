// Opening a log or trace file for appending, where its name is a setting
// and may lie in a folder other users can write in.
#pragma once

#include <sys/types.h>

#include "oslayer_export.h"

namespace osl {

// Opens path for appending, creating it with mode (narrowed by the umask)
// when missing. What another user may have left at the name is refused,
// so that nothing is written through it: a link (ELOOP), anything but a
// plain file with one name (EINVAL), a file of another user (EPERM). The
// descriptor (close-on-exec), or -1 with errno set.
OSLAYER_EXPORT int openOwnAppendFile(const char* path, mode_t mode);

}  // namespace osl
