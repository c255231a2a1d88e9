// Headers a receive walk has already read, keyed by their text.
#pragma once

#include <array>
#include <cstring>

#include "trailers/service_trailer_header.h"
#include "trailers/service_trailers.h"

namespace pyl {

// One receive reads each service trailer header several times (the
// persistent pass, each exit's search, the closing pass). Keyed by the
// header's 24 characters alone, an entry cannot go stale: a header
// rewritten or localised in place no longer matches and is read afresh.
// Only headers that read well are kept; a bad one always takes the path
// that reports it.
class ServiceHeaderMemo {
 public:
  static constexpr size_t kEntries = 4;

  // The header the 24 characters at tail were read as, when known.
  bool recall(const char* tail, ServiceTrailerHeader& header) const {
    for (const Entry& entry : entries_) {
      if (entry.used && std::memcmp(entry.text, tail, PYLST_V1_HEADER) == 0) {
        header = entry.header;
        return true;
      }
    }
    return false;
  }

  // Keeps a header that read well, in place of the oldest.
  void remember(const char* tail, const ServiceTrailerHeader& header) {
    Entry& entry = entries_[next_];
    next_ = (next_ + 1) % kEntries;
    std::memcpy(entry.text, tail, PYLST_V1_HEADER);
    entry.header = header;
    entry.used = true;
  }

 private:
  struct Entry {
    char text[PYLST_V1_HEADER];
    ServiceTrailerHeader header;
    bool used;
  };
  std::array<Entry, kEntries> entries_{};
  size_t next_ = 0;
};

// The calling thread's memo: a message's headers are written, normalised,
// parsed and walked on the threads that send and receive it.
inline ServiceHeaderMemo& threadHeaderMemo() {
  static thread_local ServiceHeaderMemo memo;
  return memo;
}

}  // namespace pyl
