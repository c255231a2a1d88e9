// Rows run on a set number of CPUs: the benchmark's own (so the processes
// it starts inherit it) and every thread of a peer process already running
// (the broker), for as long as a Pinning lives. The CPUs are the first of
// those the benchmark was allowed (taskset names which).
#pragma once

#include <sched.h>

#include <string>

namespace bench {

class Pinning {
 public:
  // `cpus` 0: nothing pinned. `process` empty: only this one.
  Pinning(int cpus, const std::string& process);
  ~Pinning();
  Pinning(const Pinning&) = delete;
  Pinning& operator=(const Pinning&) = delete;
  // false when fewer CPUs are allowed than asked for, or one could not be
  // pinned.
  bool pinned() const { return ok_; }
  // The pinned CPUs as taskset writes them ("4-6"), or "all".
  const std::string& cpuList() const { return list_; }

 private:
  cpu_set_t allowed_;
  std::string process_;
  std::string list_ = "all";
  bool ok_ = true;
  bool changed_ = false;
};

}  // namespace bench
