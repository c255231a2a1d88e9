// Tells a process at once when named objects of its own are resized or
// written by a call (not through a mapping): another process of the group
// that cuts one short would otherwise be found only at the next periodic
// look.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "oslayer_export.h"

namespace osl {

class OSLAYER_EXPORT NamedObjectWatch {
 public:
  // Calls `changed` with the object's name, on a thread of the watch's own,
  // for each change of an object whose name begins with `prefix`. Nothing
  // is called when the watch cannot be set up (watching() is false then).
  // When the kernel drops records (its queue full), every object of the
  // prefix is told once and watched, so that none made meanwhile is missed.
  NamedObjectWatch(std::string prefix, std::function<void(const std::string&)> changed);
  // Stops the thread; no call is under way once it returns.
  ~NamedObjectWatch();
  NamedObjectWatch(const NamedObjectWatch&) = delete;
  NamedObjectWatch& operator=(const NamedObjectWatch&) = delete;

  bool watching() const;
  // The kernel's records of writes the watch has read so far: those into
  // its own objects, none of others' writes. (It reads every name that
  // appears in the folder, whoever makes it; those are not counted here.)
  uint64_t writeRecordsRead() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace osl
