/*
 * Moves records between storables and one storage queue, with an in-memory buffer beside it. A
 * browse holds the read lock and asks the buffer first, going to the queue on a miss; a take holds
 * the write lock and asks the queue first, then drops the buffered copy of what it got. Gets share
 * the receive area, so a received message is good until the next get. A take with update set keeps
 * the write lock, and a later put without a unit, a commit or a rollback on the same connection
 * releases it. The queue must be opened before the other operations.
 */
#include "workqueue/storage_element.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "common/default_message.h"
#include "pyl/pyl_own_options.h"
#include "workqueue/storage_errors.h"
#include "yixerf/yixerf.h"
#include "yixfw320/yix_fwk_report.h"

using namespace yixfwk;

namespace {

constexpr uint32_t kNullName = 0x8000001A;
constexpr uint32_t kNullConnection = 0x8000001B;
constexpr uint32_t kReopen = 0x8000001C;
constexpr uint32_t kNotOpen = 0x8000001D;
// Together with the WaitLen of 0 set in getOptions, a get on an empty queue returns at once
// instead of blocking.
constexpr uint32_t kGetBase = PYLOPT_FROM_PROFILE | PYLGOPT_WAIT;
// Both ids are taken from the put options, so a record can later be selected by the TID and CID it
// was stored with.
constexpr uint32_t kPutOptions = PYLOPT_FROM_PROFILE | PYLPOPT_MSGID | PYLPOPT_CORRELID;

PYLSTORQUEUEDEF definitionOf(const std::string& name, uint32_t options) {
  PYLSTORQUEUEDEF definition{};
  definition.Signature = PYLSTORQUEUEDEF_SIGNATURE;
  definition.Version = 2;
  definition.Options = options;
  // The definition starts zeroed and at most size - 1 bytes are copied, so the name stays
  // terminated; a longer name is cut.
  std::memcpy(definition.QueueName, name.data(),
              std::min(name.size(), sizeof definition.QueueName - 1));
  return definition;
}

PYLMSG freshMessage() {
  PYLMSG message = defaultMessage();
  message.Format = PYLFMT_BINARY;
  return message;
}

// A null id leaves zeros in its field. Filling an id does not select by it: that takes
// PYLGOPT_MSGID or PYLGOPT_CORRELID in options, so a storable's ids can be passed along whatever
// the selection.
PYLGETOPT getOptions(uint32_t options, const uint8_t* msgId, const uint8_t* correlId) {
  PYLGETOPT get{};
  get.Signature = PYLGETOPT_SIGNATURE;
  get.Version = 3;
  get.ReceiveOptions = kGetBase | options;
  get.WaitLen = 0;
  if (msgId) std::memcpy(get.MsgId, msgId, PYL_ID_SIZE);
  if (correlId) std::memcpy(get.CorrelId, correlId, PYL_ID_SIZE);
  return get;
}

PYLGETOPT getOptions(uint32_t options, const yixStorable* selector) {
  return selector ? getOptions(options, selector->mid(), selector->cid())
                  : getOptions(options, nullptr, nullptr);
}

// A get by both ids may answer with a record that matches just one of them, so the answer has to
// be compared with what was asked for.
bool carriesBoth(const PYLMSG& message, const yixStorable& storable) {
  return std::memcmp(message.MsgId, storable.mid(), kYixIdLength) == 0 &&
         std::memcmp(message.CorrelId, storable.cid(), kYixIdLength) == 0;
}

// A call without the caller's unit of work stands alone; left to the
// profile it would join the connection's default unit. The transport keeps
// every consuming get in the connection's unit, so a standalone get is
// committed at once, and a standalone put does not join the unit.
struct CallSync {
  // For a null argument sync points at this object's own record. It must therefore stay alive for
  // the whole call and not be copied, as a copy would point into the original.
  explicit CallSync(PYLSYNC* given)
      : record{PYLSYNC_SIGNATURE, 1, nullptr, PYLSYNC_NONE}, sync(given) {
    if (!sync) sync = &record;
  }
  PYLSYNC record;
  PYLSYNC* sync;
};

// With kMatchCid alone the result is PYLGOPT_CORRELID; with neither flag it is 0 and no id
// restricts the get.
uint32_t selectorsOf(int flags) {
  return ((flags & yixCache::kMatchTid) ? PYLGOPT_MSGID : 0u) |
         ((flags & yixCache::kMatchCid) ? PYLGOPT_CORRELID : 0u);
}

// The get operations take a transient failure as nothing found.
int mapGetFailure(HPYL hpyl, const char* operation) {
  // So -5 becomes 257, while -1 and -3 reach the caller unchanged.
  int rc = reportStorageCall(hpyl, operation);
  return rc == kStorageTransient ? kStorageNothing : rc;
}

// A connection with an error-action exit sees the core's code as the
// connector event it maps to, with the core's code kept as the reason.
bool bufferTooSmall(const PYLSUBERRINFO_1& main) {
  if (main.LastReturnCode == PYLRC_BUFFER_TOO_SMALL) return true;
  // Both fields must agree here, since the mapped return code on its own might stand for another
  // error.
  return main.LastReason == PYLRC_BUFFER_TOO_SMALL &&
         main.LastReturnCode == yixMapErrorCode(PYLRC_BUFFER_TOO_SMALL);
}

// Settling calls keep -3 and turn anything else into -1.
int mapSettleFailure(HPYL hpyl, const char* operation) {
  // A 0 or -5 from the error path becomes -1 too, so a failed settling call is not mistaken for a
  // finished one.
  return failureAfterReport(reportStorageCall(hpyl, operation));
}

}  // namespace

// The lock, cache and room pointers are not owned and must outlive the element. hasName_ keeps a
// null name apart from an empty one, which name_ alone could not do.
yixStorageElement::yixStorageElement(const char* name, bool persistent, yixStorageLock* lock,
                                     yixCache* cache, RoomWait* room)
    : name_(name ? name : ""),
      hasName_(name != nullptr),
      persistent_(persistent),
      lock_(lock),
      room_(room),
      buffer_(cache, true),
      receive_(kReceiveStep) {}

// The connection is tested before the queue, so with both missing the null connection is what gets
// reported.
int yixStorageElement::refused(HPYL hpyl) const {
  if (!hpyl) return reportStorageError(kNullConnection, nullptr);
  if (!queue_) return reportStorageError(kNotOpen, nullptr);
  return kStorageDone;
}

RoomOutcome yixStorageElement::withRoom(HPYL hpyl, const char* operation,
                                        const std::function<bool()>& call) {
  return callWithRoom(room_, hpyl, name_, operation, call);
}

// With mustExist unset a failed open gives a plain -1 without a report. With it set, a missing
// queue also gives -1, while a recorded error goes through the error path and may return another
// code such as -3.
int yixStorageElement::open(HPYL hpyl, bool mustExist) {
  if (!hasName_) return reportStorageError(kNullName, nullptr);
  if (!hpyl) return reportStorageError(kNullConnection, nullptr);
  if (queue_) return reportStorageError(kReopen, nullptr);
  PYLSTORQUEUEDEF definition = definitionOf(name_, mustExist ? PYLSQOPT_MUST_EXIST : 0);
  // What an earlier open taught about selection is dropped, so the first take by both ids tests
  // the transport again.
  selection_ = Selection::Unknown;
  if (pylOpenStorageQueue(hpyl, &definition, &queue_)) return kStorageDone;
  // Whatever the failed call left in the handle, isOpen and refused must see the queue as closed,
  // and a further open must be possible.
  queue_ = 0;
  if (!mustExist) return kStorageFailed;
  PYLERROR error{};
  pylGetLastError(&error);
  // The open of a missing queue records no error.
  if (!(error.Status & PYLERRSTAT_MAIN) || error.Main.ReturnCode == PYLRC_OK) return kStorageFailed;
  return reportStorageCall(hpyl, "StgOpen");
}

// Build a new record before each get: an earlier get fills in ids and length, and growing or
// handing over receive_ leaves older records pointing at a stale address.
PYLMSG yixStorageElement::receiveRecord() {
  PYLMSG message = freshMessage();
  message.MsgBuffer = PYLBUFFER{0, receiveSize(), receive_.data()};
  return message;
}

// Handles the one failure get can cure itself. It must directly follow the failed get, because it
// reads the last error. The result is 0 when there is nothing to cure or the second get fails as
// well.
int yixStorageElement::reRead(HPYL hpyl, PYLMSG& message, PYLGETOPT& options, PYLSYNC* sync) {
  PYLERRINFO_1 error{};
  error.Signature = PYLERRINFO_SIGNATURE;
  error.Version = 1;
  error.Main.Signature = error.Sub.Signature = PYLSUBERRINFO_SIGNATURE;
  error.Main.Version = error.Sub.Version = 1;
  if (!pylGetError(&error) || !bufferTooSmall(error.Main)) return 0;
  // The second get makes sense only if the failed one told a length beyond the buffer it was
  // given; otherwise the original failure stands.
  if (message.MsgLen <= 0 || static_cast<uint32_t>(message.MsgLen) <= message.MsgBuffer.BufLen)
    return 0;
  const uint64_t needed = static_cast<uint64_t>(message.MsgLen);
  // Rounds up to whole steps: 8001 bytes give 16000 / 8000 = 2 steps, so 16000, and a record of
  // exactly 16000 also stays at 16000.
  const uint64_t size = (needed + kReceiveStep - 1) / kReceiveStep * kReceiveStep;
  try {
    receive_.assign(static_cast<size_t>(size), 0);
  } catch (const std::bad_alloc&) {
    endOnMemoryExhaustion();
  }
  // A buffer the library allocated has to go back to it before the pointer is overwritten, or it
  // would be lost.
  if (message.MsgBuffer.Status & PYLBUFFER_LIBRARY) pylFreeBuffer(hpyl, &message.MsgBuffer);
  message.MsgBuffer = PYLBUFFER{0, receiveSize(), receive_.data()};
  return pylGetFromStorageQueue(hpyl, queue_, &message, &options, sync, nullptr);
}

// Callers see one yes or no. On false they turn to mapGetFailure for the reason, so no other
// messaging call should come between.
bool yixStorageElement::get(HPYL hpyl, PYLMSG& message, PYLGETOPT& options, PYLSYNC* sync) {
  CallSync call(sync);
  // reRead runs only when the first get failed, and with the same options and unit of work.
  bool received = pylGetFromStorageQueue(hpyl, queue_, &message, &options, call.sync, nullptr) ||
                  reRead(hpyl, message, options, call.sync) != 0;
  // Peeks leave the message on the queue and need no commit. PYLGOPT_GETPEEKED is not among these
  // bits, so taking a browsed record counts as consuming.
  const bool consumed = !(options.ReceiveOptions & (PYLGOPT_PEEKFIRST | PYLGOPT_PEEKNEXT));
  if (received && consumed && !sync) {
    // If this commit fails or the wait for room is stopped, the take is answered as not received,
    // even though the message is already in the receive area.
    PYLSYNC local{PYLSYNC_SIGNATURE, 1, nullptr, PYLSYNC_LOCAL};
    // The take is in the connection's unit until this commit: only the
    // commit is tried again.
    if (withRoom(hpyl, "StgCommit", [&] { return pylCommit(hpyl, &local) != 0; }) !=
        RoomOutcome::Done)
      received = false;
  }
  return received;
}

// Neither the connection nor the queue is checked here, so the queue must be open. On failure tid
// is left untouched.
int yixStorageElement::peek(HPYL hpyl, bool first, uint8_t tid[kYixIdLength]) {
  PYLMSG message = receiveRecord();
  PYLGETOPT options = getOptions(first ? PYLGOPT_PEEKFIRST : PYLGOPT_PEEKNEXT, nullptr);
  if (!get(hpyl, message, options, nullptr)) return mapGetFailure(hpyl, "PeekInit");
  std::memcpy(tid, message.MsgId, kYixIdLength);
  return kStorageDone;
}

// The message returned points into the element's receive area, so it must be used, for instance
// passed to write, before the next get on this element.
int yixStorageElement::readI(HPYL hpyl, PYLMSG* message, uint8_t tid[kYixIdLength], PYLSYNC* sync) {
  *message = receiveRecord();
  PYLGETOPT options = getOptions(0, nullptr);
  if (!get(hpyl, *message, options, sync)) return mapGetFailure(hpyl, "ReadInit");
  std::memcpy(tid, message->MsgId, kYixIdLength);
  return kStorageDone;
}

// Takes no lock and leaves the buffer alone, unlike the put of a storable. A stopped wait gives -3
// without a report; otherwise the error path's code is returned, with 0 turned into -1 so that a
// failed put does not look done.
int yixStorageElement::write(HPYL hpyl, PYLMSG* message, PYLSYNC* sync) {
  PYLPUTOPT options{};
  options.Signature = PYLPUTOPT_SIGNATURE;
  options.Version = 3;
  options.Options = kPutOptions | (sync ? 0u : PYLPOPT_NOSYNC);
  std::memcpy(options.MsgId, message->MsgId, PYL_ID_SIZE);
  std::memcpy(options.CorrelId, message->CorrelId, PYL_ID_SIZE);
  CallSync call(sync);
  const RoomOutcome put = withRoom(hpyl, "WriteInit", [&] {
    return pylPutToStorageQueue(hpyl, queue_, message, &options, call.sync, nullptr) != 0;
  });
  if (put == RoomOutcome::Done) return kStorageDone;
  if (put == RoomOutcome::Stopped) return kStorageUnusable;
  int rc = reportStorageCall(hpyl, "WriteInit");
  return rc == 0 ? kStorageFailed : rc;
}

// Encodes the storable, puts it, and mirrors it in the buffer. With a unit of work the write lock
// is left for commit or rollback to release; without one this call ends the sequence, such as a
// take with update followed by the replacing put.
int yixStorageElement::write(HPYL hpyl, yixStorable* storable, PYLSYNC* sync, yixFlush flush) {
  if (!storable) return reportStorageError(kInternalError, "Unexpected NULL data to be encoded");
  if (refused(hpyl) != kStorageDone) return kStorageFailed;
  if (storable->encode() != 0) return kStorageFailed;
  const std::vector<uint8_t>& record = storable->msg();
  // The message's length is a signed 32-bit word: a larger record is
  // refused, never wrapped.
  if (record.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    return reportStorageError(kInternalError, "Record too large for the storage queue");
  PYLMSG message = freshMessage();
  message.Persistence = persistent_ ? 1 : 0;
  message.MsgLen = static_cast<int32_t>(record.size());
  message.MsgBuffer =
      PYLBUFFER{0, static_cast<uint32_t>(record.size()), const_cast<uint8_t*>(record.data())};
  PYLPUTOPT options{};
  options.Signature = PYLPUTOPT_SIGNATURE;
  options.Version = 3;
  // Without a unit the put must carry PYLPOPT_NOSYNC, or it would wait for a commit that nobody
  // makes.
  options.Options = kPutOptions | (sync ? 0u : PYLPOPT_NOSYNC) |
                    (flush == yixFlush::Later ? PYLPOPT_FLUSHLATER : 0u);
  std::memcpy(options.MsgId, storable->mid(), PYL_ID_SIZE);
  std::memcpy(options.CorrelId, storable->cid(), PYL_ID_SIZE);
  int rc = kStorageDone;
  CallSync call(sync);
  const RoomOutcome put = withRoom(hpyl, "PutToStorage", [&] {
    return pylPutToStorageQueue(hpyl, queue_, &message, &options, call.sync, nullptr) != 0;
  });
  if (put == RoomOutcome::Done) {
    // Buffered only once the queue has accepted it, so a failed put leaves no record in the buffer
    // that the queue lacks.
    buffer_.write(*storable, sync, false);
  } else if (put == RoomOutcome::Stopped) {
    rc = kStorageUnusable;
  } else {
    rc = reportStorageCall(hpyl, "PutToStorage");
    // A failed put is never success, whatever the error path decided.
    if (rc == kStorageTransient || rc == 0) rc = kStorageFailed;
  }
  // This runs after a failed put too. A connection that does not hold the lock may call it, since
  // writeunlock then changes nothing and returns 0. A failing unlock outranks the put's own
  // result.
  if (!sync && lock_->writeunlock(hpyl) != 0) return kStorageUnusable;
  return rc;
}

// Ids are set before decode, so the storable carries them even when decoding fails and -1 is
// returned.
int yixStorageElement::fill(PYLMSG& message, yixStorable& storable) {
  // An empty record counts as success: the storable's bytes are cleared, and its ids stay as they
  // were.
  if (message.MsgLen <= 0) {
    storable.setMsg(nullptr, 0);
    return kStorageDone;
  }
  const auto length = static_cast<size_t>(message.MsgLen);
  // A record of 300000 bytes grew the area to 304000, past the 262144 kept, and is handed over.
  // One of 200000 leaves the area at 200000 and is copied. The pointer test makes sure the bytes
  // really are in receive_.
  if (receive_.size() > kReceiveKept && message.MsgBuffer.pBuffer == receive_.data() &&
      length <= receive_.size()) {
    // The area grown for this one large record becomes the record: it is
    // not copied, and the element keeps only an area of the first size.
    std::vector<uint8_t> bytes(kReceiveStep);
    // After the swap receive_ is the fresh 8000-byte area and bytes owns the large one, cut to the
    // record's length next.
    bytes.swap(receive_);
    bytes.resize(length);
    storable.setMsg(std::move(bytes));
  } else {
    storable.setMsg(static_cast<const uint8_t*>(message.MsgBuffer.pBuffer), length);
  }
  storable.setMID(message.MsgId);
  storable.setCIDBytes(message.CorrelId);
  return storable.decode() == 0 ? kStorageDone : kStorageFailed;
}

// True only if the record received carries both ids; a get that succeeded with some other record
// counts as false.
bool yixStorageElement::peekBoth(HPYL hpyl, PYLMSG& message, const yixStorable& storable) {
  message = receiveRecord();
  PYLGETOPT options = getOptions(PYLGOPT_PEEKFIRST | PYLGOPT_MSGID | PYLGOPT_CORRELID, &storable);
  return get(hpyl, message, options, nullptr) && carriesBoth(message, storable);
}

bool yixStorageElement::browseToBoth(HPYL hpyl, PYLMSG& message, const yixStorable& storable,
                                     bool first) {
  // A transport that selects by both ids at once answers in one get; after
  // one that honours a single id, the records are browsed from the first
  // until the CID matches.
  if (first && peekBoth(hpyl, message, storable)) return true;
  // With first set the browse starts at the head, and each later pass goes on from the record
  // before. It ends at the matching CID or when a get fails, which covers running out of records.
  for (;; first = false) {
    message = receiveRecord();
    PYLGETOPT options =
        getOptions((first ? PYLGOPT_PEEKFIRST : PYLGOPT_PEEKNEXT) | PYLGOPT_MSGID, &storable);
    if (!get(hpyl, message, options, nullptr)) return false;
    if (std::memcmp(message.CorrelId, storable.cid(), kYixIdLength) == 0) return true;
  }
}

// Selection by one id or by none takes a single get. Only selection by both may need the longer
// browse.
bool yixStorageElement::browseQueue(HPYL hpyl, PYLMSG& message, const yixStorable& storable,
                                    int flags, bool first) {
  const uint32_t selectors = selectorsOf(flags);
  if (selectors == (PYLGOPT_MSGID | PYLGOPT_CORRELID))
    return browseToBoth(hpyl, message, storable, first);
  message = receiveRecord();
  PYLGETOPT options =
      getOptions((first ? PYLGOPT_PEEKFIRST : PYLGOPT_PEEKNEXT) | selectors, &storable);
  return get(hpyl, message, options, nullptr);
}

// The storable is both question and answer: its ids select the record, then fill overwrites it
// with what was found. The buffer is asked under the same read lock as the queue, so no writer
// gets in between the two.
template <typename Peek>
int yixStorageElement::browse(HPYL hpyl, yixStorable* storable, int flags, bool first,
                              Peek peekInBuffer, const char* operation) {
  if (!storable) return reportStorageError(kInternalError, "Unexpected NULL data to be encoded");
  if (refused(hpyl) != kStorageDone) return kStorageFailed;
  if (lock_->readlock() != 0) return kStorageUnusable;
  int rc = peekInBuffer(*storable);
  if (rc != kStorageDone) {
    PYLMSG message{};
    if (browseQueue(hpyl, message, *storable, flags, first)) {
      rc = fill(message, *storable);
      // A record read from the queue is kept for later browses, except an empty one or one that
      // failed to decode.
      if (rc == kStorageDone && message.MsgLen > 0) buffer_.write(*storable, nullptr, true);
    } else {
      rc = mapGetFailure(hpyl, operation);
    }
  }
  // Reached on a hit, a miss and a failure alike, so the read lock is given back whatever the
  // browse found.
  if (lock_->readunlock() != 0) return kStorageUnusable;
  return rc;
}

bool yixStorageElement::answersWithOneIdMissing(HPYL hpyl, const yixStorable& storable) {
  // No record carries these: a TID is text and a CID a kind in its last
  // word.
  uint8_t none[kYixIdLength];
  std::memset(none, 0xFF, sizeof none);
  constexpr uint32_t kPeekBoth = PYLGOPT_PEEKFIRST | PYLGOPT_MSGID | PYLGOPT_CORRELID;
  // The first probe pairs the real TID with the impossible CID, the second the impossible TID with
  // the real CID. An answer to either shows that one id alone was enough. No answer proves nothing
  // unless the record is known to be stored, which the caller checks.
  for (int probe = 0; probe < 2; ++probe) {
    PYLMSG message = receiveRecord();
    PYLGETOPT options = probe == 0 ? getOptions(kPeekBoth, storable.mid(), none)
                                   : getOptions(kPeekBoth, none, storable.cid());
    if (get(hpyl, message, options, nullptr)) return true;
  }
  return false;
}

bool yixStorageElement::takeKnowingSelection(HPYL hpyl, PYLMSG& message,
                                             const yixStorable& storable, PYLSYNC* sync) {
  // The probes must come before the browse: they are peeks themselves and would move the browse
  // position that the final get relies on.
  const bool oneIdMissing = answersWithOneIdMissing(hpyl, storable);
  // The record is browsed to and then taken where the browse stands.
  if (peekBoth(hpyl, message, storable)) {
    // A stored record with both ids: the probes' answers are conclusive.
    selection_ = oneIdMissing ? Selection::OneId : Selection::BothIds;
  } else {
    // Not stored (nothing learnt), or answered by one id only.
    if (!browseToBoth(hpyl, message, storable, true)) return false;
    // Getting here means the get by both ids missed a record that browsing by TID then found, so
    // the transport does not select by both.
    selection_ = Selection::OneId;
  }
  message = receiveRecord();
  // No ids are given, since the browse position alone names the record to take.
  PYLGETOPT options = getOptions(PYLGOPT_GETPEEKED, nullptr);
  return get(hpyl, message, options, sync);
}

// Three ways to take: find out how the transport selects, browse and take for one that honours a
// single id, or one direct get for everything else. The caller must hold the write lock.
bool yixStorageElement::takeQueue(HPYL hpyl, PYLMSG& message, const yixStorable& storable,
                                  uint32_t selectors, PYLSYNC* sync) {
  const bool both = selectors == (PYLGOPT_MSGID | PYLGOPT_CORRELID);
  if (both && selection_ == Selection::Unknown)
    return takeKnowingSelection(hpyl, message, storable, sync);
  if (both && selection_ == Selection::OneId) {
    if (!browseToBoth(hpyl, message, storable, true)) return false;
    // The record has been found, so the get below takes it at the browse position instead of
    // selecting again.
    selectors = PYLGOPT_GETPEEKED;
  }
  message = receiveRecord();
  PYLGETOPT options = getOptions(selectors, &storable);
  return get(hpyl, message, options, sync);
}

// The buffer and the queue get the same flags, so a miss in one is looked up in the other by the
// same ids.
int yixStorageElement::peek_first(HPYL hpyl, yixStorable* storable, int flags) {
  return browse(
      hpyl, storable, flags, true, [&](yixStorable& s) { return buffer_.peek_first(s, flags); },
      "PeekGet");
}

int yixStorageElement::peek_next(HPYL hpyl, yixStorable* storable, int flags) {
  return browse(
      hpyl, storable, flags, false, [&](yixStorable& s) { return buffer_.peek_next(s, flags); },
      "PeekNextGetOther");
}

// With update set the write lock stays held even when nothing was received, so the caller still
// has to end the sequence. If the record arrives but cannot be decoded, the result is -1 although
// it has left the queue; inside a unit a rollback can return it.
template <typename Take>
int yixStorageElement::take(bool update, HPYL hpyl, yixStorable* storable, uint32_t selectors,
                            PYLSYNC* sync, Take takeFromBuffer, const char* operation) {
  if (!storable) return reportStorageError(kInternalError, "Unexpected NULL data to be encoded");
  if (refused(hpyl) != kStorageDone) return kStorageFailed;
  // The lock belongs to the connection, so a second take on the same one passes while the first
  // still holds it.
  if (lock_->writelock(hpyl) != 0) return kStorageUnusable;
  PYLMSG message{};
  const bool received = takeQueue(hpyl, message, *storable, selectors, sync);
  if (received) {
    // The cached copy of the very record the queue gave.
    storable->setMID(message.MsgId);
    storable->setCIDBytes(message.CorrelId);
    takeFromBuffer(*storable);
  }
  // The failure is read before the unlock, and kept so that the unlock happens on both outcomes.
  const int failure = received ? kStorageDone : mapGetFailure(hpyl, operation);
  if (!update && lock_->writeunlock(hpyl) != 0) return kStorageUnusable;
  return received ? fill(message, *storable) : failure;
}

// Selects by both ids, so the record taken is the one a previous browse left in the storable and
// not merely the next.
int yixStorageElement::read_peeked(bool update, HPYL hpyl, yixStorable* storable, PYLSYNC* sync) {
  return take(
      update, hpyl, storable, PYLGOPT_MSGID | PYLGOPT_CORRELID, sync,
      [&](yixStorable& s) { buffer_.read_peeked(s, sync); }, "ReadPeekedGetOther");
}

// The flags steer only the queue. The buffer is matched by both ids, which take has by then set
// from the record received: a read by CID alone may find several, but just the one taken leaves
// the buffer.
int yixStorageElement::read(bool update, HPYL hpyl, yixStorable* storable, int flags,
                            PYLSYNC* sync) {
  return take(
      update, hpyl, storable, selectorsOf(flags), sync,
      [&](yixStorable& s) { buffer_.read(s, yixCache::kMatchTid | yixCache::kMatchCid, sync); },
      "ReadGetOther");
}

int yixStorageElement::commit(HPYL hpyl, PYLSYNC* sync) {
  if (refused(hpyl) != kStorageDone) return kStorageFailed;
  // A commit the transport had no room for wrote nothing and left the unit
  // open: it is tried whole again once there is room.
  const int rc =
      settleWithRoom(hpyl, "StgCommit", "StgCommit", [&] { return pylCommit(hpyl, sync) != 0; });
  // The lock is released even when the commit failed, so other connections are not held up; rc
  // still tells the caller.
  if (lock_->writeunlock(hpyl) != 0) return kStorageUnusable;
  return rc;
}

int yixStorageElement::rollback(HPYL hpyl, PYLSYNC* sync) {
  if (refused(hpyl) != kStorageDone) return kStorageFailed;
  // So does a backout: one without room returned nothing and kept its unit,
  // whose messages stay held until it goes through (or, after a stop, until
  // the recovery of the ended process's holds returns them).
  const int rc =
      settleWithRoom(hpyl, "StgRollback", "StgClose", [&] { return pylRollback(hpyl, sync) != 0; });
  if (lock_->writeunlock(hpyl) != 0) return kStorageUnusable;
  return rc;
}

int yixStorageElement::settleWithRoom(HPYL hpyl, const char* operation, const char* reported,
                                      const std::function<bool()>& call) {
  switch (withRoom(hpyl, operation, call)) {
    case RoomOutcome::Done:
      return kStorageDone;
    case RoomOutcome::Stopped:
      return kStorageUnusable;
    case RoomOutcome::Failed:
      break;
  }
  return mapSettleFailure(hpyl, reported);
}

// The queue is closed before it is deleted, and the delete finds it by name, as the handle is gone
// by then.
int yixStorageElement::close(HPYL hpyl, bool remove) {
  if (refused(hpyl) != kStorageDone) return kStorageFailed;
  if (!pylCloseStorageQueue(hpyl, &queue_)) return mapSettleFailure(hpyl, "StgDelete");
  // Cleared before the delete, so if that fails the element is still closed and can be opened
  // again.
  queue_ = 0;
  if (!remove) return kStorageDone;
  PYLSTORQUEUEDEF definition = definitionOf(name_, 0);
  if (!pylDeleteStorageQueue(hpyl, &definition)) return mapSettleFailure(hpyl, "StgDelete");
  return kStorageDone;
}
