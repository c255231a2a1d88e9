#include "entry/forward_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "oslayer/file_replace.h"
#include "settings/install_dir.h"
#include "settings/ranged_setting.h"

namespace juq {
namespace {

// The next line without its LF (or CR LF); false at the end of the text.
bool nextLine(std::string_view* rest, std::string_view* line) {
  if (rest->empty()) return false;
  const size_t end = rest->find('\n');
  if (end == std::string_view::npos) {
    *line = *rest;
    *rest = {};
  } else {
    *line = rest->substr(0, end);
    rest->remove_prefix(end + 1);
  }
  if (!line->empty() && line->back() == '\r') line->remove_suffix(1);
  return true;
}

FileIdentity identityOf(const struct stat& info) {
  return FileIdentity{static_cast<uint64_t>(info.st_ino), static_cast<int64_t>(info.st_ctim.tv_sec),
                      static_cast<int64_t>(info.st_ctim.tv_nsec)};
}

bool ownerOnly(const struct stat& info, unsigned mode) {
  return info.st_uid == ::geteuid() && (info.st_mode & 0777) == mode;
}

}  // namespace

bool FormatForwardText(int argc, char** argv, std::string* text, std::string* why) {
  if (argc < 1 || argc > kMaxForwardedArgs) {
    *why = "too many arguments to forward";
    return false;
  }
  std::string out = std::to_string(argc) + "\n";
  for (int i = 0; i < argc; ++i) {
    const char* arg = argv[i] ? argv[i] : "";
    // The program may run from a folder deeper than a word may be long:
    // the agent needs only which program it is.
    if (const char* slash = std::strrchr(arg, '/');
        i == 0 && slash && std::strlen(arg) > kArgumentChars)
      arg = slash + 1;
    if (std::strlen(arg) > kArgumentChars || std::strpbrk(arg, "\r\n")) {
      *why = "argument " + std::to_string(i) + " has a line break or more than " +
             std::to_string(kArgumentChars) + " characters";
      return false;
    }
    out += arg;
    out += '\n';
  }
  *text = std::move(out);
  return true;
}

bool ParseForwardText(std::string_view text, std::vector<std::string>* args, std::string* why) {
  args->clear();
  if (text.size() > kMaxForwardBytes || text.find('\0') != std::string_view::npos) {
    *why = "forwarding file too large or not text";
    return false;
  }
  std::string_view line;
  if (!nextLine(&text, &line) || line.empty() || line.size() > kCountLineChars) {
    *why = "forwarding file has no count line";
    return false;
  }
  int32_t count = 0;
  const std::string countText(line);
  if (countText.find_first_not_of("0123456789") != std::string::npos ||
      !CheckedAtoi(countText.c_str(), &count) || count < 1 || count > kMaxForwardedArgs) {
    *why = "forwarding file count out of range";
    return false;
  }
  for (int32_t i = 0; i < count; ++i) {
    if (!nextLine(&text, &line)) {
      *why = "forwarding file holds fewer lines than its count";
      args->clear();
      return false;
    }
    if (line.size() > kArgumentChars) {
      *why = "forwarding file line too long";
      args->clear();
      return false;
    }
    args->emplace_back(line);
  }
  if (!text.empty()) {
    *why = "forwarding file holds more lines than its count";
    args->clear();
    return false;
  }
  return true;
}

bool WriteForwardFile(const std::string& path, const std::string& text, std::string* why) {
  if (!MakeOwnFolder(FolderOf(path), why)) return false;
  const osl::ReplaceFailure failure = osl::replaceFile(
      path,
      [&](std::FILE* file) {
        return std::fwrite(text.data(), 1, text.size(), file) == text.size();
      },
      {}, 0600);
  if (failure != osl::ReplaceFailure::kNone) {
    *why = "cannot write " + path;
    return false;
  }
  // A replaced file keeps the old file's mode: make sure it is owner-only.
  if (::chmod(path.c_str(), 0600) != 0) {
    *why = "cannot restrict " + path;
    return false;
  }
  return true;
}

bool IdentityOf(const std::string& path, FileIdentity* identity) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return false;
  *identity = identityOf(info);
  return true;
}

bool ReadOwnFile(const std::string& path, long notBefore, size_t maxBytes, std::string* text,
                 FileIdentity* identity, std::string* why) {
  const std::string folder = FolderOf(path);
  struct stat folderInfo {};
  if (::stat(folder.c_str(), &folderInfo) != 0 || !S_ISDIR(folderInfo.st_mode) ||
      !ownerOnly(folderInfo, 0700)) {
    *why = folder + " is not the agent's own folder of mode 0700";
    return false;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    *why = "cannot open " + path;
    return false;
  }
  struct stat info {};
  bool ok = false;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !ownerOnly(info, 0600)) {
    *why = path + " is not the agent's own file of mode 0600";
  } else if (info.st_mtime < notBefore) {
    *why = path + " was written before the agent started";
  } else if (static_cast<size_t>(info.st_size) > maxBytes) {
    *why = path + " is too large";
  } else {
    text->resize(static_cast<size_t>(info.st_size));
    ok = ::read(fd, text->data(), text->size()) == static_cast<ssize_t>(text->size());
    if (!ok) *why = "cannot read " + path;
    if (identity) *identity = identityOf(info);
  }
  ::close(fd);
  return ok;
}

bool ReadForwardFile(const std::string& path, long notBefore, std::vector<std::string>* args,
                     std::string* why, FileIdentity* identity) {
  std::string text;
  return ReadOwnFile(path, notBefore, kMaxForwardBytes, &text, identity, why) &&
         ParseForwardText(text, args, why);
}

}  // namespace juq
