/*
 * Limits the calling thread, and the threads of a named process if there is one, to the first few
 * CPUs the caller may use. The constructor reads the caller's mask, chooses from it and applies
 * the choice; the destructor gives that first mask to both, but only if the constructor got as far
 * as changing anything.
 */
#include "cpu_pinning.h"

#include <sys/types.h>

#include <cstdlib>
#include <filesystem>

namespace bench {
namespace {

// Every thread of the process (its task folder), to `cpus`.
bool pinThreads(const std::string& process, const cpu_set_t& cpus) {
  std::error_code error;
  bool all = true;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + process + "/task", error))
    all = sched_setaffinity(static_cast<pid_t>(std::atol(task.path().filename().c_str())),
                            sizeof cpus, &cpus) == 0 &&
          all;
  return all && !error;
}

std::string listOf(const cpu_set_t& cpus) {
  std::string list;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    // Only a CPU whose lower neighbour is not set opens a run: 0, 1, 2 and 5 give "0-2,5".
    if (!CPU_ISSET(cpu, &cpus) || (cpu > 0 && CPU_ISSET(cpu - 1, &cpus))) continue;
    int last = cpu;
    while (last + 1 < CPU_SETSIZE && CPU_ISSET(last + 1, &cpus)) ++last;
    if (!list.empty()) list += ",";
    list += std::to_string(cpu) + (last > cpu ? "-" + std::to_string(last) : "");
  }
  return list;
}

}  // namespace

Pinning::Pinning(int cpus, const std::string& process) : process_(process) {
  CPU_ZERO(&allowed_);
  if (cpus <= 0) return;
  if (sched_getaffinity(0, sizeof allowed_, &allowed_) != 0) {
    ok_ = false;
    return;
  }
  cpu_set_t chosen;
  CPU_ZERO(&chosen);
  for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < cpus; ++cpu)
    if (CPU_ISSET(cpu, &allowed_)) {
      CPU_SET(cpu, &chosen);
      ++taken;
    }
  if (CPU_COUNT(&chosen) < cpus) {
    ok_ = false;
    return;
  }
  // Set before the calls, so the destructor also undoes a pinning that failed halfway.
  changed_ = true;
  list_ = listOf(chosen);
  ok_ = sched_setaffinity(0, sizeof chosen, &chosen) == 0 &&
        (process_.empty() || pinThreads(process_, chosen));
}

Pinning::~Pinning() {
  if (!changed_) return;
  sched_setaffinity(0, sizeof allowed_, &allowed_);
  if (!process_.empty()) pinThreads(process_, allowed_);
}

}  // namespace bench
