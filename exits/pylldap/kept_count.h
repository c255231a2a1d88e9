// The directory's modification count as the exit hands it to the core. The
// core reads it on every put to know whether its kept look-up answers still
// hold; asking the server each time would cost a monitor search per call.
// A count read from the server is kept for the directory's client-cache time
// (PYLCTIME), the time the directory's answers may be served from a cache;
// a cache time or size of 0 has the server asked on every call. A change made
// through this exit instance drops the kept count, so its own changes are
// seen at once.
#pragma once

#include <cstdint>
#include <optional>

#include "pyl/pyl_exit.h"
#include "pylldc/pyl_dir_interface.h"

namespace pylldap {

class KeptModCount {
 public:
  // The count: the kept one while it is young enough, else read from the
  // directory (negative when it cannot be read; nothing is kept then).
  int read(PYLXCTL* ctl, pylDirInterface& dir);
  // Reads the count from the directory now and keeps it.
  int readNow(PYLXCTL* ctl, pylDirInterface& dir);
  // The next read asks the directory.
  void forget() { value_.reset(); }

 private:
  std::optional<int> value_;
  int64_t readAtMillis_ = 0;
};

}  // namespace pylldap
