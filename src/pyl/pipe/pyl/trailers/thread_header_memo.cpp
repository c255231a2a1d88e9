#include "trailers/thread_header_memo.h"

#include <atomic>
#include <new>
#include <utility>

namespace pyl {
namespace memo_detail {

constinit ServiceHeaderMemo noMemo;
PYL_STATIC_TLS __thread ServiceHeaderMemo* threadMemo = &noMemo;

}  // namespace memo_detail

namespace {

std::atomic<size_t> memosHeld{0};

// Set once the thread's memo has been freed at its end: a header kept later
// in the thread's ending (by another thread-local's destructor) is not kept,
// as a memo made then would never be freed.
PYL_STATIC_TLS __thread bool memoEnded = false;

// Frees the thread's memo as the thread ends. Touched only when a memo is
// made, so a thread that never keeps a header registers nothing.
struct MemoOwner {
  void arm() {}
  ~MemoOwner() {
    memoEnded = true;
    delete std::exchange(memo_detail::threadMemo, &memo_detail::noMemo);
    memosHeld.fetch_sub(1, std::memory_order_relaxed);
  }
};

thread_local MemoOwner owner;

}  // namespace

ServiceHeaderMemo* memo_detail::makeThreadMemo() {
  if (memoEnded) return nullptr;
  auto* memo = new (std::nothrow) ServiceHeaderMemo;
  if (!memo) return nullptr;
  owner.arm();
  memosHeld.fetch_add(1, std::memory_order_relaxed);
  threadMemo = memo;
  return memo;
}

size_t threadHeaderMemosHeld() { return memosHeld.load(std::memory_order_relaxed); }

}  // namespace pyl
