// A test's look at the work queue around each commit and each completion
// the shell makes on a plug-in's thread: the receiver's test program is
// linked with --wrap on yixShell::commit, yixShell::commitCompleting (a
// commit that may complete too), yixShell::commitTogether (a commit of each
// of its TIDs), yixShell::complete and yixShell::completeTogether (a
// completion of each of its TIDs), and the
// hook sees the transaction's TID before the call and again after it,
// where a kill would leave what it finds stored.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace wub_test {

// done: false before the call, true after it succeeded.
using CommitHook = std::function<void(const unsigned char* tid, bool done)>;

enum class ShellCall { commit, complete };

// The hook on one call from its making until reset or its end, whichever
// comes first.
class ScopedShellHook {
 public:
  ScopedShellHook(ShellCall call, CommitHook hook);
  ~ScopedShellHook() { reset(); }
  ScopedShellHook(const ScopedShellHook&) = delete;
  ScopedShellHook& operator=(const ScopedShellHook&) = delete;
  void reset();

 private:
  ShellCall call_;
};

// The commits made so far, on any thread, that left the flush of the unit
// taking their message to a later durable commit (yixFlush::Later).
int commitsLeavingTheirFlush();

// The shell refuses the next count requests the plug-in puts
// (yixShell::sendRequest, wrapped as well), as a full or failing work
// queue does; reset when the object ends.
class ScopedRequestRefusal {
 public:
  explicit ScopedRequestRefusal(int count);
  ~ScopedRequestRefusal();
  ScopedRequestRefusal(const ScopedRequestRefusal&) = delete;
  ScopedRequestRefusal& operator=(const ScopedRequestRefusal&) = delete;
  // The requests refused so far, and their TIDs.
  int refused() const;
  std::vector<std::vector<unsigned char>> refusedTIDs() const;
};

class ScopedCommitHook : public ScopedShellHook {
 public:
  explicit ScopedCommitHook(CommitHook hook)
      : ScopedShellHook(ShellCall::commit, std::move(hook)) {}
};

}  // namespace wub_test
