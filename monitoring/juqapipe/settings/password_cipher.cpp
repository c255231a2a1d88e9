#include "settings/password_cipher.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "saq/bss1.h"
#include "value_cipher.h"

namespace juq {
namespace {

constexpr size_t kMaxKeyFileBytes = 4096;

}  // namespace

std::optional<std::string> ReadKeyFile(std::string* why) {
  const char* path = BSS1_GetEnv("HOZKEYFILE", nullptr);
  if (path == nullptr || *path == '\0') {
    *why = "HOZKEYFILE is not set";
    return std::nullopt;
  }
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    *why = std::string("cannot open key file ") + path;
    return std::nullopt;
  }
  struct stat info {};
  std::string text;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
      (info.st_mode & 0777) != 0600) {
    *why = std::string("key file ") + path + " is not the agent's own of mode 0600";
  } else {
    char buffer[kMaxKeyFileBytes + 1];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got <= 0 || static_cast<size_t>(got) > kMaxKeyFileBytes) {
      *why = std::string("key file ") + path + " is empty or too long";
    } else {
      text.assign(buffer, static_cast<size_t>(got));
      while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
      if (text.empty()) *why = std::string("key file ") + path + " is empty or too long";
    }
  }
  ::close(fd);
  if (text.empty()) return std::nullopt;
  return text;
}

std::optional<std::string> hozScramble(std::string_view plain, std::string_view keyText) {
  return yixsec::encipher(yixsec::deriveKey(keyText), plain);
}

std::optional<std::string> hozUnscramble(std::string_view stored, std::string_view keyText) {
  return yixsec::decipher(yixsec::deriveKey(keyText), stored);
}

}  // namespace juq
