#include "http/bearer_token.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include "oslayer/ascii_text.h"

namespace agentfw {
namespace {

constexpr size_t kMaxToken = 4096;
constexpr size_t kRandomBytes = 32;

bool writeAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
    if (wrote <= 0) return false;
    done += static_cast<size_t>(wrote);
  }
  return true;
}

}  // namespace

std::optional<std::string> readBearerToken(std::string& error) {
  const char* path = std::getenv("AGENTFW_TOKEN_FILE");
  if (path == nullptr || *path == '\0') return std::nullopt;
  const int fd = open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  struct stat status {};
  // Another user's file could hold a token that user knows.
  if (fd < 0 || fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
      (status.st_mode & 07777) != 0600 || status.st_uid != geteuid()) {
    if (fd >= 0) close(fd);
    error = std::string("token file ") + path +
            " must be a regular file of mode 0600 owned by the agent's user";
    return std::string();
  }
  std::string token;
  char buffer[512];
  ssize_t got = 0;
  while (token.size() <= kMaxToken && (got = read(fd, buffer, sizeof buffer)) > 0)
    token.append(buffer, static_cast<size_t>(got));
  close(fd);
  while (!token.empty() && (token.back() == '\n' || token.back() == '\r' || token.back() == ' '))
    token.pop_back();
  if (got < 0 || token.empty() || token.size() > kMaxToken) {
    error = std::string("token file ") + path + " holds no usable token";
    return std::string();
  }
  return token;
}

std::string makeCommandToken(std::string& error) {
  unsigned char random[kRandomBytes];
  if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
    error = "no random bytes for the command token";
    return {};
  }
  std::string token;
  for (const unsigned char byte : random) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", byte);
    token += hex;
  }
  return token;
}

bool writeCommandToken(const std::string& path, const std::string& token, std::string& error) {
  const std::string temporary = path + ".tmp";
  unlink(temporary.c_str());
  const int fd =
      open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  bool written = fd >= 0 && fchmod(fd, 0600) == 0 && writeAll(fd, token + "\n");
  if (fd >= 0) written = close(fd) == 0 && written;
  if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    error = "cannot write " + path;
    return false;
  }
  return true;
}

bool bearerMatches(std::string_view header, const std::string& token) {
  constexpr std::string_view scheme = "Bearer";
  if (header.size() <= scheme.size() ||
      osl::asciiCaseCompareN(header.data(), scheme.data(), scheme.size()) != 0 ||
      header[scheme.size()] != ' ')
    return false;
  header.remove_prefix(scheme.size());
  while (!header.empty() && header.front() == ' ') header.remove_prefix(1);
  if (header.size() != token.size()) return false;
  unsigned char difference = 0;
  for (size_t i = 0; i < token.size(); ++i)
    difference |= static_cast<unsigned char>(header[i] ^ token[i]);
  return difference == 0;
}

}  // namespace agentfw
