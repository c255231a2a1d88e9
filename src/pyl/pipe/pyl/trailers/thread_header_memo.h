// The calling thread's header memo: a message's headers are written,
// normalised, parsed and walked on the threads that send and receive it.
// The memo (over a kilobyte) is made on the heap when the thread first keeps a
// header and freed when the thread ends; only its address is a thread-local
// word, as the core's thread-local block must stay small (core/static_tls.h).
#pragma once

#include <cstddef>

#include "core/static_tls.h"
#include "trailers/service_header_memo.h"

namespace pyl {
namespace memo_detail {

// An empty memo that is never written: a thread without one of its own
// reads this, so that looking a header up needs no test.
extern ServiceHeaderMemo noMemo;

// The thread's memo, or noMemo.
extern PYL_STATIC_TLS __thread ServiceHeaderMemo* threadMemo;

// Makes the calling thread's memo; null when none can be made.
ServiceHeaderMemo* makeThreadMemo();

}  // namespace memo_detail

// The memo to look headers up in.
inline const ServiceHeaderMemo& threadHeaderMemo() { return *memo_detail::threadMemo; }

// The memo to keep headers in, made at the first; null when the thread has
// none and none can be made (no memory, or the thread is ending): the header
// is then read afresh the next time.
inline ServiceHeaderMemo* threadHeaderMemoToFill() {
  ServiceHeaderMemo* memo = memo_detail::threadMemo;
  if (memo == &memo_detail::noMemo) [[unlikely]]
    memo = memo_detail::makeThreadMemo();
  return memo;
}

// Memos made and not yet freed, over all threads.
size_t threadHeaderMemosHeld();

}  // namespace pyl
