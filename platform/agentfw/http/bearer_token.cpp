#include "http/bearer_token.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace agentfw {

std::optional<std::string> readBearerToken(std::string& error) {
  const char* path = std::getenv("AGENTFW_TOKEN_FILE");
  if (path == nullptr || *path == '\0') return std::nullopt;
  const int fd = open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  struct stat status {};
  if (fd < 0 || fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
      (status.st_mode & 07777) != 0600) {
    if (fd >= 0) close(fd);
    error = std::string("token file ") + path + " must be a regular file of mode 0600";
    return std::string();
  }
  std::string token;
  char buffer[512];
  ssize_t got = 0;
  while (token.size() <= 4096 && (got = read(fd, buffer, sizeof buffer)) > 0)
    token.append(buffer, static_cast<size_t>(got));
  close(fd);
  while (!token.empty() && (token.back() == '\n' || token.back() == '\r' || token.back() == ' '))
    token.pop_back();
  if (got < 0 || token.empty() || token.size() > 4096) {
    error = std::string("token file ") + path + " holds no usable token";
    return std::string();
  }
  return token;
}

bool bearerMatches(std::string_view header, const std::string& token) {
  constexpr std::string_view scheme = "Bearer ";
  if (header.size() != scheme.size() + token.size() || header.substr(0, scheme.size()) != scheme)
    return false;
  unsigned char difference = 0;
  for (size_t i = 0; i < token.size(); ++i)
    difference |= static_cast<unsigned char>(header[scheme.size() + i] ^ token[i]);
  return difference == 0;
}

}  // namespace agentfw
