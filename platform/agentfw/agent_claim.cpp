#include "agent_claim.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>

#include "agentfw/agent_places.h"
#include "oslayer/c_locale.h"

namespace agentfw {
namespace {

// A holder that removed its lock file between our open and our lock leaves
// us a file nobody else can find; a few turns always end it.
constexpr int kTurns = 8;
constexpr size_t kPidBytes = 32;

// The agent's folder, made 0700 when missing. It holds the command token,
// so it must be the agent's user's and writable by nobody else.
bool prepareAgentFolder(const std::string& folder, std::string& error) {
  struct stat status {};
  // One that cannot be made (its parent missing, say) is no question of
  // whose it is.
  if (stat(folder.c_str(), &status) != 0 && mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    error = "agent folder " + folder + " cannot be made: " + osl::cStrerror(errno);
    return false;
  }
  if (stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
      status.st_uid != geteuid() || (status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    error = "agent folder " + folder +
            " must be a folder of the agent's user that no one else may write";
    return false;
  }
  return true;
}

bool sameFile(int fd, const std::string& path) {
  struct stat held {};
  struct stat named {};
  return fstat(fd, &held) == 0 && stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

// Digits alone, as the holder wrote them, else empty.
std::string digitsOf(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (text.empty() || text.size() > kPidBytes) return {};
  for (const char c : text)
    if (c < '0' || c > '9') return {};
  return text;
}

std::string pidOf(int fd) {
  char buffer[kPidBytes + 2] = {};
  const ssize_t got = pread(fd, buffer, sizeof buffer - 1, 0);
  return got > 0 ? digitsOf(std::string(buffer, static_cast<size_t>(got))) : std::string();
}

std::string portOf(const std::string& folder, const std::string& agent) {
  std::ifstream file(folder + "/" + agent + ".port");
  std::string line;
  std::getline(file, line);
  return digitsOf(line);
}

// " (process 12, port 34)", with what the holder has written so far.
std::string holderOf(int fd, const std::string& folder, const std::string& agent) {
  std::string said;
  if (const std::string pid = pidOf(fd); !pid.empty()) said = "process " + pid;
  if (const std::string port = portOf(folder, agent); !port.empty())
    said += (said.empty() ? "" : ", ") + std::string("port ") + port;
  return said.empty() ? said : " (" + said + ")";
}

// The pid only names the holder in a refusal; the lock is what counts, so
// a failed write is no failure.
void writePid(int fd) {
  const std::string pid = std::to_string(getpid()) + "\n";
  if (ftruncate(fd, 0) != 0) return;
  if (pwrite(fd, pid.data(), pid.size(), 0) < 0) return;
}

}  // namespace

std::unique_ptr<AgentClaim> AgentClaim::take(const std::string& agent, std::string& error,
                                             bool* heldByOther) {
  const std::string folder = agentFolder();
  if (!prepareAgentFolder(folder, error)) return nullptr;
  const std::string path = folder + "/" + agent + ".lock";
  for (int turn = 0; turn < kTurns; ++turn) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      error = "cannot make " + path + ": " + osl::cStrerror(errno);
      return nullptr;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int why = errno;
      if (why == EWOULDBLOCK && heldByOther) *heldByOther = true;
      if (why == EWOULDBLOCK)
        error = agent + " already runs with the folder " + folder + holderOf(fd, folder, agent) +
                "; this one does not start";
      else
        error = "cannot lock " + path + ": " + osl::cStrerror(why);
      close(fd);
      return nullptr;
    }
    if (sameFile(fd, path)) {
      writePid(fd);
      return std::unique_ptr<AgentClaim>(new AgentClaim(path, fd));
    }
    close(fd);
  }
  error = "cannot lock " + path + ": it keeps being replaced";
  return nullptr;
}

AgentClaim::~AgentClaim() {
  // Removed while still held: a start that opened it meanwhile finds its
  // file gone once it holds the lock, and makes a new one.
  unlink(path_.c_str());
  close(fd_);
}

}  // namespace agentfw
