#include "kept_count.h"

#include "oslayer/clock.h"

namespace pylldap {

int KeptModCount::read(PYLXCTL* ctl, pylDirInterface& dir) {
  const int64_t keptFor = dir.getCSize() > 0 ? int64_t{dir.getCTime()} * 1000 : 0;
  // Without a cache time nothing is kept for long: the clock is not read.
  if (value_ && keptFor > 0) {
    const int64_t age = osl::wallClockMillis() - readAtMillis_;
    // A clock set back makes the kept count old.
    if (age >= 0 && age < keptFor) return *value_;
  }
  return readNow(ctl, dir);
}

int KeptModCount::readNow(PYLXCTL* ctl, pylDirInterface& dir) {
  const int value = dir.getModCount(ctl);
  if (value < 0) {
    value_.reset();
    return value;
  }
  // A moved count means the directory changed: the interface's routes and
  // bridges are read anew, or the core would take the old ones again.
  if (value_ && *value_ != value) dir.refreshCaches(ctl);
  value_ = value;
  readAtMillis_ = osl::wallClockMillis();
  return value;
}

}  // namespace pylldap
