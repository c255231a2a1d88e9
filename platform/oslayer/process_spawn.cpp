/*
 * Starts a program in a session of its own, and lists the process ids found in /proc.
 */
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>

#include <cerrno>
#include <cstdlib>

#include "oslayer/process.h"

extern char** environ;

namespace osl {

int spawnDetached(const std::vector<std::string>& argv, int64_t& pid) {
  pid = 0;
  if (argv.empty() || argv[0].empty()) return EINVAL;
  std::vector<char*> words;
  for (const std::string& word : argv) words.push_back(const_cast<char*>(word.c_str()));
  // posix_spawnp needs a null at the end of the array; the words point into argv, which outlives
  // the call.
  words.push_back(nullptr);
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_t actions;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // The child gets /dev/null as descriptor 0 and inherits 1 and 2; everything from 3 up is closed.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  pid_t child = 0;
  const int rc = posix_spawnp(&child, words[0], &actions, &attributes, words.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (rc == 0) pid = child;
  return rc;
}

std::vector<int64_t> runningProcesses() {
  std::vector<int64_t> ids;
  DIR* folder = opendir("/proc");
  if (!folder) return ids;
  while (const dirent* entry = readdir(folder)) {
    char* end = nullptr;
    const long long id = std::strtoll(entry->d_name, &end, 10);
    // The number must fill the whole name, so "self" and "1a" are both passed over.
    if (end != entry->d_name && *end == 0 && id > 0) ids.push_back(id);
  }
  closedir(folder);
  return ids;
}

}  // namespace osl
