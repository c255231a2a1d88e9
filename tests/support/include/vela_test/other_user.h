// Running this build's programs as another user. A checkout may sit under a
// folder only its owner may enter; that user then cannot reach the build's
// programs at all. So the programs a test runs that way are mirrored, with
// the libraries beside them, in a fresh folder every user may enter, and a
// probe as that user says whether the mirror is reachable before the test
// relies on it.
#pragma once

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace vela_test {

// Why the user cannot reach every one of `paths` with `mode` (access(2)
// bits), naming the first folder or file that stops them; "" when they can.
// A child takes the identity (no extra groups) and asks the kernel, so every
// folder above counts, as it does for the loader.
inline std::string unreachableBy(uid_t uid, gid_t gid, const std::vector<std::string>& paths,
                                 int mode = R_OK | X_OK) {
  std::vector<std::string> steps;  // each folder down to a file, then the file
  std::vector<bool> last;
  for (const std::string& path : paths) {
    const std::filesystem::path full = std::filesystem::absolute(path);
    std::filesystem::path at;
    for (const auto& part : full) {
      at /= part;
      if (at == full.root_path()) continue;
      steps.push_back(at.string());
      last.push_back(at == full);
    }
  }
  int said[2];
  if (pipe(said) != 0) return "cannot make a pipe to probe the files";
  const pid_t child = fork();
  if (child == 0) {
    close(said[0]);
    if (setgroups(0, nullptr) != 0 || setresgid(gid, gid, gid) != 0 ||
        setresuid(uid, uid, uid) != 0)
      _exit(2);
    for (size_t i = 0; i < steps.size(); ++i)
      if (access(steps[i].c_str(), last[i] ? mode : X_OK) != 0) {
        const std::string stop = (last[i] ? " may not use " : " may not enter ") + steps[i];
        _exit(write(said[1], stop.data(), stop.size()) > 0 ? 1 : 3);
      }
    _exit(0);
  }
  close(said[1]);
  std::string stop;
  char buffer[512];
  for (ssize_t got; child > 0 && (got = read(said[0], buffer, sizeof buffer)) > 0;)
    stop.append(buffer, static_cast<size_t>(got));
  close(said[0]);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
    return "the probe as another user did not finish";
  const std::string who = "user " + std::to_string(uid);
  switch (WEXITSTATUS(status)) {
    case 0:
      return "";
    case 1:
      return who + stop;
    case 2:
      return "this process cannot act as " + who;
    default:
      return "the probe as " + who + " could not answer";
  }
}

// Files of the build (absolute paths inside it, or paths relative to it)
// mirrored in the build's layout under a fresh folder every user may enter,
// with the whole lib/ folder: the programs and plug-ins find their libraries
// relative to themselves, so the mirror runs as the build does. Files others
// may already read and run are hard links, the rest copies opened to them.
class ReachableBuild {
 public:
  explicit ReachableBuild(const std::vector<std::string>& files,
                          std::string build = VELA_BINARY_DIR)
      : build_(std::move(build)) {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/reachable-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return;
    root_ = pattern;
    chmod(root_.c_str(), 0755);
    mirror(build_ + "/lib");
    for (const std::string& file : files) {
      const std::filesystem::path given(file);
      mirror(given.is_absolute() ? file : build_ + "/" + file);
    }
  }
  ReachableBuild(const ReachableBuild&) = delete;
  ReachableBuild& operator=(const ReachableBuild&) = delete;
  ~ReachableBuild() {
    std::error_code ignored;
    if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
  }

  // Where the mirror holds a file of the build (given as above).
  std::string path(const std::string& file) const {
    const std::filesystem::path given(file);
    // Lexically: a link keeps its own name in the mirror, not its target's.
    return root_ + "/" +
           (given.is_absolute() ? given.lexically_normal().lexically_relative(build_).string()
                                : file);
  }
  const std::string& root() const { return root_; }

  // Why the user cannot run the mirrored files, or "".
  std::string unreachableBy(uid_t uid, gid_t gid) const {
    if (root_.empty()) return "no folder for the mirror of the build";
    if (!failed_.empty()) return "could not mirror " + failed_;
    return vela_test::unreachableBy(uid, gid, mirrored_);
  }

 private:
  void mirror(const std::string& from) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::is_directory(from, error)) {
      for (const auto& entry : fs::recursive_directory_iterator(from, error))
        if (!entry.is_directory(error)) mirror(entry.path().string());
      return;
    }
    // Only the build's own files: a path outside it would land outside the mirror.
    const fs::path inside = fs::absolute(from).lexically_normal().lexically_relative(build_);
    if (error || inside.empty() || *inside.begin() == "..") {
      if (failed_.empty()) failed_ = from + ": not a file of the build " + build_;
      return;
    }
    const std::string to = path(from);
    fs::create_directories(fs::path(to).parent_path(), error);
    for (fs::path folder = fs::path(to).parent_path(); folder.string().size() > root_.size();
         folder = folder.parent_path())
      chmod(folder.c_str(), 0755);
    if (fs::is_symlink(from, error)) {
      fs::copy_symlink(from, to, error);
    } else {
      struct stat status {};
      const bool open = ::stat(from.c_str(), &status) == 0 && (status.st_mode & 05) == 05;
      if (!open || ::link(from.c_str(), to.c_str()) != 0) {
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
        chmod(to.c_str(), 0755);
      }
      mirrored_.push_back(to);
    }
    if (error && failed_.empty()) failed_ = from + ": " + error.message();
  }

  std::string build_;
  std::string root_;
  std::vector<std::string> mirrored_;
  std::string failed_;
};

}  // namespace vela_test
