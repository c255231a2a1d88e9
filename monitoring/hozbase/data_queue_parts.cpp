// The writer's road for a record handed over in pieces (a caller's record
// and the zeros behind it): straight into the ring's free room when it
// fits, else made whole and written as any other record.
//
// The straight road takes no lock. One writer fills a ring, and only the
// reader gives room back: the writer copies into the room it loaded
// (acquire: the reader has copied out what was there), moves the write
// index and then gives up the room in one atomic step, after which the
// reader may count the bytes. A reader about to sleep sets its waiting flag
// and looks at the room again; a writer looks at the flag after giving up
// the room. Both in one total order, one of the two sees the other. A
// reader that waits for a batch is raised by the write that fills half
// the ring.
#include <algorithm>
#include <cstring>

#include "hozbase/data_queue.h"

namespace hoz {

namespace {

// A part's bytes, or the zeros it stands for.
void fill(unsigned char* to, const RecordPart& part, uint32_t from, uint32_t length) {
  if (part.data)
    std::memcpy(to, static_cast<const unsigned char*>(part.data) + from, length);
  else
    std::memset(to, 0, length);
}

}  // namespace

uint32_t DataQueue::put_parts(uint32_t at, std::span<const RecordPart> parts) {
  unsigned char* bytes = ring();
  for (const RecordPart& part : parts) {
    uint32_t done = 0;
    while (done < part.length) {
      const uint32_t piece = std::min(part.length - done, max - at);
      fill(bytes + at, part, done, piece);
      done += piece;
      at = at + piece == max ? 0 : at + piece;
    }
  }
  return at;
}

// Inlined into write, whose usual road it is.
[[gnu::always_inline]] inline bool DataQueue::put_free(uint32_t typeWord,
                                                       std::span<const RecordPart> parts,
                                                       uint32_t total) {
  const uint32_t room = load(dqi_ptr->room, std::memory_order_acquire);
  const uint64_t needed = uint64_t{total} + kDqItemHeaderBytes;
  if (room < needed || !headerSound()) return false;
  const uint32_t at = load(dqi_ptr->w_index);
  const uint32_t words[2] = {total, typeWord};
  uint32_t end;
  if (at + needed < max) {
    // The usual case: the whole record lies before the ring's end.
    unsigned char* to = ring() + at;
    std::memcpy(to, words, sizeof words);
    to += sizeof words;
    for (const RecordPart& part : parts) {
      fill(to, part, 0, part.length);
      to += part.length;
    }
    end = static_cast<uint32_t>(at + needed);
  } else {
    const RecordPart header{words, sizeof words};
    end = put_parts(put_parts(at, {&header, 1}), parts);
  }
  word(dqi_ptr->w_index).store(end, std::memory_order_relaxed);
  word(dqi_ptr->room).fetch_sub(static_cast<uint32_t>(needed), std::memory_order_seq_cst);
  return true;
}

int DataQueue::wakeWaitingReader(ChannelReporter* context) {
  if (takeReaderWaiting() && !dq_reader->raise()) {
    HOZ_CHANNEL_REPORT(context, HOZRC_FAILED_DQ_RAISE, dq_reader->LastError);
    return 17;
  }
  return kDqOk;
}

int DataQueue::write(ChannelReporter* context, uint32_t typeWord, const void* data,
                     uint32_t length) {
  const RecordPart whole{data, length};
  return write(context, typeWord, std::span<const RecordPart>(&whole, 1));
}

int DataQueue::write(ChannelReporter* context, uint32_t typeWord,
                     std::span<const RecordPart> parts) {
  if (!valid) return 13;
  uint64_t total = 0;
  for (const RecordPart& part : parts) total += part.length;
  // Nothing waits at home and the record needs no segments: it may go
  // straight in. Most such writes find no reader waiting: one look at its
  // flag and no call.
  if (cache->Count() == 0 && total + kDqItemHeaderBytes <= max &&
      put_free(typeWord, parts, static_cast<uint32_t>(total))) {
    if (pShm->Lost()) return ringLost(context, true);
    return raiseDue(load(dqi_ptr->flags, std::memory_order_seq_cst)) ? wakeWaitingReader(context)
                                                                     : kDqOk;
  }
  if (parts.size() == 1 && parts[0].data) return writtenWhole(context, typeWord, parts[0]);
  // Full, queueing or unsound: the whole record takes the ordinary road,
  // which looks at the ring again under the lock.
  joined_.clear();
  for (const RecordPart& part : parts) {
    if (part.data) {
      const auto* from = static_cast<const unsigned char*>(part.data);
      joined_.insert(joined_.end(), from, from + part.length);
    } else {
      joined_.resize(joined_.size() + part.length, 0);
    }
  }
  return writtenWhole(context, typeWord,
                      RecordPart{joined_.data(), static_cast<uint32_t>(joined_.size())});
}

int DataQueue::writtenWhole(ChannelReporter* context, uint32_t typeWord, const RecordPart& whole) {
  const int result = writeWhole(context, typeWord, whole.data, whole.length);
  return pShm->Lost() ? ringLost(context, true) : result;
}

}  // namespace hoz
