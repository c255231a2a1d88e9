// A test's look at the work queue around each commit the shell makes on a
// plug-in's thread: the receiver's test program is linked with --wrap on
// yixShell::commit, and the hook sees the transaction's TID before the
// commit and again after it, where a kill would leave what it finds stored.
#pragma once

#include <functional>

namespace wub_test {

using CommitHook = std::function<void(const unsigned char* tid, bool committed)>;

// The hook from its making until reset or its end, whichever comes first.
class ScopedCommitHook {
 public:
  explicit ScopedCommitHook(CommitHook hook);
  ~ScopedCommitHook() { reset(); }
  ScopedCommitHook(const ScopedCommitHook&) = delete;
  ScopedCommitHook& operator=(const ScopedCommitHook&) = delete;
  void reset();
};

}  // namespace wub_test
