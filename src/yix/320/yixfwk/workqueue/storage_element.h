// One partition of a work queue: one storage queue of the messaging core on
// one component's connection. Records are put with their TID as message id
// and their CID as correlation id; browses take the work queue's read lock,
// consuming gets its write lock in the connection's name. The receive area
// grows in steps of 8000 bytes when a record does not fit and never shrinks.
// With a wait for room, a commit or a put outside a unit that the transport
// had no room for waits and is tried again (workqueue/room_wait.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pyl/pyl.h"
#include "workqueue/room_wait.h"
#include "workqueue/storage_buffer.h"
#include "yixfw320/yix_storage.h"
#include "yixfw320/yix_storage_lock.h"

class yixStorageElement {
 public:
  static constexpr uint32_t kReceiveStep = 8000;
  // A receive area grown past this for one large record is given back once
  // the record is read, so it is not held for the connector's life.
  static constexpr uint32_t kReceiveKept = 256 * 1024;

  // A null name is kept as none (open refuses it). Without a wait for
  // room (null) a write that found no room fails at once.
  yixStorageElement(const char* name, bool persistent, yixStorageLock* lock, yixCache* cache,
                    yixfwk::RoomWait* room = nullptr);
  yixStorageElement(const yixStorageElement&) = delete;
  yixStorageElement& operator=(const yixStorageElement&) = delete;

  int open(HPYL hpyl, bool mustExist);
  // Browse for the opening scan (no lock).
  int peek(HPYL hpyl, bool first, uint8_t tid[kYixIdLength]);
  // Destructive get of the next message into message, for a legacy move.
  int readI(HPYL hpyl, PYLMSG* message, uint8_t tid[kYixIdLength], PYLSYNC* sync);
  // Put of a message record keeping its own ids, for a legacy move.
  int write(HPYL hpyl, PYLMSG* message, PYLSYNC* sync);
  int write(HPYL hpyl, yixStorable* storable, PYLSYNC* sync, yixFlush flush = yixFlush::Wait);
  int peek_first(HPYL hpyl, yixStorable* storable, int flags);
  int peek_next(HPYL hpyl, yixStorable* storable, int flags);
  int read_peeked(bool update, HPYL hpyl, yixStorable* storable, PYLSYNC* sync);
  int read(bool update, HPYL hpyl, yixStorable* storable, int flags, PYLSYNC* sync);
  int commit(HPYL hpyl, PYLSYNC* sync);
  int rollback(HPYL hpyl, PYLSYNC* sync);
  int close(HPYL hpyl, bool remove);

  yixStorageBuffer& buffer() { return buffer_; }
  bool isOpen() const { return queue_ != 0; }
  uint32_t receiveSize() const { return static_cast<uint32_t>(receive_.size()); }
  const std::string& name() const { return name_; }

 private:
  // The get into the receive area, once more after growing it when the
  // record did not fit; true when a message was received.
  bool get(HPYL hpyl, PYLMSG& message, PYLGETOPT& options, PYLSYNC* sync);
  int reRead(HPYL hpyl, PYLMSG& message, PYLGETOPT& options, PYLSYNC* sync);
  PYLMSG receiveRecord();
  // Browses to the first record with both the storable's TID and CID in
  // one get; false when the transport gave none or another record.
  bool peekBoth(HPYL hpyl, PYLMSG& message, const yixStorable& storable);
  // Browses to the record with both the storable's TID and CID.
  bool browseToBoth(HPYL hpyl, PYLMSG& message, const yixStorable& storable, bool first);
  bool browseQueue(HPYL hpyl, PYLMSG& message, const yixStorable& storable, int flags, bool first);
  bool takeQueue(HPYL hpyl, PYLMSG& message, const yixStorable& storable, uint32_t selectors,
                 PYLSYNC* sync);
  // Whether a peek by both ids answers with a record that lacks one of
  // them: a transport that honours only one id does so for a stored record.
  bool answersWithOneIdMissing(HPYL hpyl, const yixStorable& storable);
  // The first take by both ids finds out whether the transport selects by
  // both at once; from then on such a take is one get.
  bool takeKnowingSelection(HPYL hpyl, PYLMSG& message, const yixStorable& storable, PYLSYNC* sync);
  // -1 after reporting a null connection or a closed queue.
  int refused(HPYL hpyl) const;
  // The messaging call `call`, tried again while the transport has no room.
  yixfwk::RoomOutcome withRoom(HPYL hpyl, const char* operation, const std::function<bool()>& call);
  // A commit or backout through withRoom: -3 after a stop, the failure
  // reported under `reported` otherwise.
  int settleWithRoom(HPYL hpyl, const char* operation, const char* reported,
                     const std::function<bool()>& call);
  // The record received into storable; a receive area grown past
  // kReceiveKept goes with it and the element starts a small one again.
  int fill(PYLMSG& message, yixStorable& storable);
  template <typename Peek>
  int browse(HPYL hpyl, yixStorable* storable, int flags, bool first, Peek peekInBuffer,
             const char* operation);
  template <typename Take>
  int take(bool update, HPYL hpyl, yixStorable* storable, uint32_t selectors, PYLSYNC* sync,
           Take takeFromBuffer, const char* operation);

  std::string name_;
  bool hasName_;
  HSTOREQ queue_ = 0;
  bool persistent_;
  yixStorageLock* lock_;
  yixfwk::RoomWait* room_;
  yixStorageBuffer buffer_;
  std::vector<uint8_t> receive_;
  enum class Selection { Unknown, BothIds, OneId };
  // Changed and read only under the write lock.
  Selection selection_ = Selection::Unknown;
};
