#include "security/key_prompt.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <vector>

extern char** environ;

namespace {

constexpr size_t kMaxKey = 256;

std::vector<std::string> splitAtBlanks(const char* command) {
  std::vector<std::string> words;
  std::istringstream in(command);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

class Pipe {
 public:
  bool open() { return ::pipe2(fds_, O_CLOEXEC) == 0; }
  ~Pipe() {
    closeEnd(0);
    closeEnd(1);
  }
  int end(int which) const { return fds_[which]; }
  void closeEnd(int which) {
    if (fds_[which] >= 0) ::close(fds_[which]);
    fds_[which] = -1;
  }

 private:
  int fds_[2] = {-1, -1};
};

}  // namespace

bool yixRunKeyPrompt(const char* command, std::string& key) {
  key.clear();
  std::vector<std::string> words = splitAtBlanks(command ? command : "");
  if (words.empty() || words.front().front() != '/') return false;
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  Pipe pipe;
  if (!pipe.open()) return false;
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  // Only the child's standard error is the pipe; the child leads a process
  // group of its own, as the operator's console dialogue expects.
  posix_spawn_file_actions_adddup2(&actions, pipe.end(1), STDERR_FILENO);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t child = -1;
  const int spawned = posix_spawn(&child, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  pipe.closeEnd(1);
  if (spawned != 0) return false;

  char buffer[kMaxKey];
  ssize_t got;
  do {
    got = ::read(pipe.end(0), buffer, sizeof buffer);
  } while (got < 0 && errno == EINTR);
  if (got > 0) key.assign(buffer, static_cast<size_t>(got));
  explicit_bzero(buffer, sizeof buffer);
  // A prompt that writes on past the key must not wait on a full pipe while
  // this waits for it to end: with the pipe closed its next write fails.
  pipe.closeEnd(0);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return true;
}
