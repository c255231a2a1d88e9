// Run locks across real processes: a killed run's file is removed by the
// next run that takes a lock in the folder, a held one stays, and a run
// taking its lock while another sweeps is never refused.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "run_lock.h"

namespace {

namespace fs = std::filesystem;

class RunLock : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = fs::temp_directory_path().string() + "/yix-runlock-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string lockPath(const char* id) const { return yixitfce::runLockPath(folder_, id); }

  // How a holder ends once it has said it holds the lock.
  enum class End { Killed, Normal, Quick };

  // A child that takes the lock, says so on a pipe and waits until killed
  // or ends at once, by exit or quick_exit. Returns its id once it holds it.
  pid_t holder(const std::string& path, End end = End::Killed) {
    int ready[2];
    EXPECT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
      close(ready[0]);
      const char word = yixitfce::takeRunLock(path).taken ? 'y' : 'n';
      if (write(ready[1], &word, 1) != 1) _exit(3);
      if (end == End::Normal) exit(word == 'y' ? 0 : 1);
      if (end == End::Quick) std::quick_exit(word == 'y' ? 0 : 1);
      for (;;) pause();
    }
    close(ready[1]);
    char word = 0;
    EXPECT_EQ(read(ready[0], &word, 1), 1);
    close(ready[0]);
    EXPECT_EQ(word, 'y');
    return child;
  }
  static int reap(pid_t child) {
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    return status;
  }
  std::set<std::string> names() const {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(folder_)) out.insert(e.path().filename().string());
    return out;
  }
  static std::string nameOf(const std::string& path) { return fs::path(path).filename().string(); }

  std::string folder_;
};

TEST_F(RunLock, AKilledRunsFileIsRemovedByTheNextRunInTheFolder) {
  const std::string killed = lockPath("Killed");
  const std::string held = lockPath("Held");
  const std::string next = lockPath("Next");
  const pid_t dead = holder(killed);
  ASSERT_EQ(kill(dead, SIGKILL), 0);
  reap(dead);
  ASSERT_TRUE(fs::exists(killed));
  const pid_t live = holder(held);
  // Files that only look alike are not the runs' own.
  for (const char* other : {"yix-run-.lock", "yix-run-notes.txt", "other.lock"})
    std::ofstream(folder_ + "/" + other) << "x";
  const std::set<std::string> others{"yix-run-.lock", "yix-run-notes.txt", "other.lock"};

  const pid_t after = holder(next, End::Normal);
  EXPECT_EQ(reap(after), 0);
  std::set<std::string> expected = others;
  expected.insert(nameOf(held));
  EXPECT_EQ(names(), expected);

  // The one still held is refused to a second run and kept.
  EXPECT_FALSE(yixitfce::takeRunLock(held).taken);
  EXPECT_EQ(yixitfce::takeRunLock(held).holder, live);
  ASSERT_EQ(kill(live, SIGKILL), 0);
  reap(live);
}

// A run that ends by itself, normally or quickly around threads it cannot
// join, takes its file away with it.
TEST_F(RunLock, ARunThatEndsByItselfRemovesItsFile) {
  for (const End end : {End::Normal, End::Quick}) {
    const std::string path = lockPath(end == End::Normal ? "Normal" : "Quick");
    const int status = reap(holder(path, end));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << nameOf(path);
    EXPECT_FALSE(fs::exists(path)) << nameOf(path);
  }
}

// A lock whose file names no process that holds it (the run named ended
// and left it to a process it made, or its id went to an unrelated
// process) is refused naming none.
TEST_F(RunLock, ALockTheNamedProcessDoesNotHoldIsRefusedNamingNone) {
  const std::string path = lockPath("Inherited");
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t run = fork();
  if (run == 0) {
    close(ready[0]);
    if (!yixitfce::takeRunLock(path).taken) _exit(2);
    // The child keeps the descriptor, and with it the lock.
    const pid_t kept = fork();
    if (kept == 0) {
      for (;;) pause();
    }
    _exit(write(ready[1], &kept, sizeof kept) == ssize_t(sizeof kept) ? 0 : 3);
  }
  close(ready[1]);
  pid_t kept = 0;
  EXPECT_EQ(read(ready[0], &kept, sizeof kept), ssize_t(sizeof kept));
  close(ready[0]);
  EXPECT_EQ(reap(run), 0);
  ASSERT_GT(kept, 0);
  const pid_t unrelated = fork();
  if (unrelated == 0) {
    for (;;) pause();
  }
  for (const pid_t named : {run, unrelated}) {
    std::ofstream(path, std::ios::trunc) << named << "\n";
    const yixitfce::RunLockResult result = yixitfce::takeRunLock(path);
    EXPECT_FALSE(result.taken) << named;
    EXPECT_EQ(result.problem, "") << named;
    EXPECT_EQ(result.holder, 0) << named;
  }
  EXPECT_EQ(kill(unrelated, SIGKILL), 0);
  reap(unrelated);
  EXPECT_EQ(kill(kept, SIGKILL), 0);
}

// Users run apart: the same configuration of the same directory has a lock
// of each user, and a file another user made at this user's name is
// refused, naming its maker, whether its lock is held or not.
TEST_F(RunLock, EachUserHasALockOfItsOwnAndAnotherUsersFileIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  constexpr uid_t kOther = 47601;
  const std::string mine = lockPath("Shared");
  int names[2];
  ASSERT_EQ(pipe(names), 0);
  const pid_t other = fork();
  if (other == 0) {
    close(names[0]);
    if (setresgid(kOther, kOther, kOther) != 0 || setresuid(kOther, kOther, kOther) != 0) _exit(2);
    const std::string theirs = yixitfce::runLockPath(folder_, "Shared");
    _exit(write(names[1], theirs.data(), theirs.size()) == ssize_t(theirs.size()) ? 0 : 3);
  }
  close(names[1]);
  char text[512] = {};
  const ssize_t got = read(names[0], text, sizeof text - 1);
  close(names[0]);
  EXPECT_EQ(reap(other), 0);
  ASSERT_GT(got, 0);
  EXPECT_NE(std::string(text, static_cast<size_t>(got)), mine);

  std::ofstream(mine) << "1\n";
  ASSERT_EQ(chown(mine.c_str(), kOther, kOther), 0);
  for (const bool held : {false, true}) {
    const int fd = open(mine.c_str(), O_RDONLY);
    if (held) {
      ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0) << "taken by the try before";
    }
    const yixitfce::RunLockResult result = yixitfce::takeRunLock(mine);
    EXPECT_FALSE(result.taken) << held;
    EXPECT_EQ(result.problem, mine + ": made by user 47601, not by this user") << held;
    close(fd);
  }
}

TEST_F(RunLock, ARunTakingItsLockWhileAnotherSweepsIsNeverRefused) {
  const std::string path = lockPath("Busy");
  std::vector<pid_t> sweepers;
  for (int i = 0; i < 2; ++i) {
    const pid_t sweeper = fork();
    if (sweeper == 0) {
      for (;;) yixitfce::removeStaleRunLocks(folder_, "");
    }
    sweepers.push_back(sweeper);
  }
  for (int i = 0; i < 300 && !HasFailure(); ++i) {
    const pid_t run = holder(path, End::Normal);
    EXPECT_EQ(reap(run), 0) << "run " << i;
  }
  for (const pid_t sweeper : sweepers) {
    ASSERT_EQ(kill(sweeper, SIGKILL), 0);
    reap(sweeper);
  }
}

// One environment as a run sees it: PYLDIR unset (nullopt), empty or a
// value, in a home of its own, with or without a settings file.
struct Environment {
  std::optional<std::string> pyldir;
  std::string home;
  std::string settings = {};
};

class EnvironmentOfARun {
 public:
  explicit EnvironmentOfARun(const Environment& wanted) {
    for (const char* name : kNames) {
      const char* now = getenv(name);
      saved_.push_back(now ? std::optional<std::string>(now) : std::nullopt);
    }
    if (wanted.settings.empty())
      unsetenv("ORVANE_QUVO_SETTINGS");
    else
      setenv("ORVANE_QUVO_SETTINGS", wanted.settings.c_str(), 1);
    setenv("ORVANE_QUVO_HOME", wanted.home.c_str(), 1);
    if (wanted.pyldir)
      setenv("PYLDIR", wanted.pyldir->c_str(), 1);
    else
      unsetenv("PYLDIR");
  }
  ~EnvironmentOfARun() {
    for (size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i])
        setenv(kNames[i], saved_[i]->c_str(), 1);
      else
        unsetenv(kNames[i]);
    }
  }
  EnvironmentOfARun(const EnvironmentOfARun&) = delete;
  EnvironmentOfARun& operator=(const EnvironmentOfARun&) = delete;

 private:
  static constexpr const char* kNames[] = {"PYLDIR", "ORVANE_QUVO_SETTINGS", "ORVANE_QUVO_HOME"};
  std::vector<std::optional<std::string>> saved_;
};

// The directory layer takes a PYLDIR that is set, even empty, over the
// settings file of the home: two runs share a lock exactly when they read
// the same directory.
TEST_F(RunLock, TheLockFollowsTheDirectoryTheRunReads) {
  struct Case {
    const char* what;
    Environment first;
    Environment second;
    bool sameLock;
  };
  // One store file named as it is, with a doubled slash and through a
  // link, and another file.
  const std::string store = folder_ + "/d.ldif";
  const std::string other = folder_ + "/e.ldif";
  std::ofstream(store) << "dn: cn=ctx\n";
  std::ofstream(other) << "dn: cn=ctx\n";
  fs::create_symlink(store, folder_ + "/link.ldif");
  const std::string url = "file://" + store + "/cn=ctx,dc=x";
  const std::string doubled = "file://" + folder_ + "//d.ldif/cn=ctx,dc=x";
  const std::string linked = "file://" + folder_ + "/link.ldif/cn=ctx,dc=x";
  // A home and a settings file, each named two ways, and another of each.
  const std::string home = folder_ + "/home";
  fs::create_directory(home);
  fs::create_directory(folder_ + "/other-home");
  fs::create_directory_symlink(home, folder_ + "/home-link");
  const std::string settings = folder_ + "/quvo.ini";
  std::ofstream(settings) << "\n";
  std::ofstream(folder_ + "/other.ini") << "\n";
  const Case cases[] = {
      {"one home through a link",
       {std::nullopt, home},
       {std::nullopt, folder_ + "/home-link"},
       true},
      {"two homes", {std::nullopt, home}, {std::nullopt, folder_ + "/other-home"}, false},
      {"one settings file with a dot step",
       {std::nullopt, "/home-a", settings},
       {std::nullopt, "/home-b", folder_ + "/./quvo.ini"},
       true},
      {"two settings files",
       {std::nullopt, "/home-a", settings},
       {std::nullopt, "/home-a", folder_ + "/other.ini"},
       false},
      {"one store file with a doubled slash", {url, "/home-a"}, {doubled, "/home-a"}, true},
      {"one store file through a link", {url, "/home-a"}, {linked, "/home-a"}, true},
      {"two contexts of one store file",
       {url, "/home-a"},
       {"file://" + store + "/cn=other,dc=x", "/home-a"},
       false},
      {"two store files", {url, "/home-a"}, {"file://" + other + "/cn=ctx,dc=x", "/home-a"}, false},
      {"an empty PYLDIR in two homes", {"", "/home-a"}, {"", "/home-b"}, true},
      {"one PYLDIR in two homes",
       {"file:///d.ldif", "/home-a"},
       {"file:///d.ldif", "/home-b"},
       true},
      {"no PYLDIR in two homes", {std::nullopt, "/home-a"}, {std::nullopt, "/home-b"}, false},
      {"an empty PYLDIR and none in one home", {"", "/home-a"}, {std::nullopt, "/home-a"}, false},
  };
  for (const Case& c : cases) {
    std::string first;
    std::string second;
    {
      const EnvironmentOfARun run(c.first);
      first = lockPath("Same");
    }
    {
      const EnvironmentOfARun run(c.second);
      second = lockPath("Same");
    }
    EXPECT_EQ(first == second, c.sameLock) << c.what << ": " << first << " / " << second;
  }
}

}  // namespace
