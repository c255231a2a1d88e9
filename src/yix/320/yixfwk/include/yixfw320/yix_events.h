// The framework's events: small heap objects one worker queues for another.
// Every class is destroyed through yixTriggerEvent; creators fill the fields
// after construction.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "yixfw320_export.h"
#include "yixshr/kstring.h"

class yixComponent;
class yixMessage;
class yixSyncConfig;
struct yixConnectRecord;

enum yix_event_type : int32_t {
  YIX_SERVER_REQUEST = 1,
  YIX_SERVER_DATAGRAM = 2,
  YIX_CLIENT_RESPONSE = 3,
  YIX_USER_DATA = 15,
  YIX_DELIVER_MESSAGES = 18,
  YIX_TRANSACTION_MOVED = 19,
  YIX_ROLLBACK = 21,
  YIX_TRANSACTION_FAILURE = 25,
  YIX_TRANSACTION_COMPLETE = 26,
  YIX_START_EVENT = 44,
};

class YIXFW320_EXPORT yixTriggerEvent {
 public:
  virtual ~yixTriggerEvent();
  int32_t type = 0;
};

class YIXFW320_EXPORT yixNameEvent : public yixTriggerEvent {
 public:
  KString name;
};

class YIXFW320_EXPORT yixComponentEvent : public yixTriggerEvent {
 public:
  yixComponent* component;  // left for the creator
};

class YIXFW320_EXPORT yixMiscellEvent : public yixTriggerEvent {
 public:
  int32_t value = 0;      // 61: the purge time's seconds
  int32_t millisecs = 0;  // 61: its milliseconds
};

class YIXFW320_EXPORT yixTransactionEvent : public yixTriggerEvent {
 public:
  uint32_t origin = 0;
  uint32_t target = 0;
  uint8_t tid[24] = {};
  int32_t code = 0;
};

class YIXFW320_EXPORT yixMessageEvent : public yixTransactionEvent {
 public:
  yixMessage* message = nullptr;  // not owned
  // When set, the message lives as long as this event or any copy of it:
  // the role or synchronizer that made it may be gone before a reader of
  // the event is done with it.
  std::shared_ptr<yixMessage> keeper;
  // A plug-in's response whose commit it made with yixFlush::Later: its put
  // too waits for no flush, as the owner's unit that the commit ends.
  bool flushLater = false;
};

class YIXFW320_EXPORT yixJettisonEvent : public yixMessageEvent {
 public:
  uint32_t reason = 0;
  // The texts the owner's report is built with; after keepTexts they point
  // into copies that every copy of the event shares.
  const char* texts[4] = {};
  yixSyncConfig* config = nullptr;  // not owned

  // Copies the four texts (a null one stays null): the report is built on
  // the owner's thread after the event was copied and the original
  // destroyed, possibly after the sender stopped waiting.
  void keepTexts(const char* const given[4]);

 private:
  std::shared_ptr<const std::array<std::string, 4>> kept_;
};

class YIXFW320_EXPORT yixRollbackEvent : public yixTransactionEvent {
 public:
  yixRollbackEvent() { type = YIX_ROLLBACK; }
  uint32_t reason = 0;
};

// A new inbound transaction moved from the previous TID to the event's (the
// plug-in's own): the owner that holds its request in memory goes on under
// the new one.
class YIXFW320_EXPORT yixMovedEvent : public yixTransactionEvent {
 public:
  yixMovedEvent() { type = YIX_TRANSACTION_MOVED; }
  uint8_t previous[24] = {};
};

class YIXFW320_EXPORT yixUserDataEvent : public yixTransactionEvent {
 public:
  yixUserDataEvent() = default;
  yixUserDataEvent(const yixUserDataEvent&) = delete;
  yixUserDataEvent& operator=(const yixUserDataEvent&) = delete;
  ~yixUserDataEvent() override;
  uint32_t tag = 0;
  uint32_t length = 0;
  uint8_t* data = nullptr;  // owned: new[]
};

// A commit (20) that carries user data of other transactions than its own,
// which the owner writes in the unit it commits: each item replaces its
// transaction's stored item of that id.
class YIXFW320_EXPORT yixCommitEvent : public yixTransactionEvent {
 public:
  struct Item {
    uint8_t tid[24];
    uint32_t tag;
    std::vector<uint8_t> bytes;
  };
  std::vector<Item> others;
  // The plug-in's word that nothing depending on this commit leaves the
  // process before a later durable commit on the work queue: the owner's
  // unit may then leave its flush to that commit (yixFlush::Later).
  bool flushLater = false;
  // The plug-in completes the transaction right after this commit: an
  // owner whose unit leaves the transaction with nothing to come may
  // remove its record in that unit instead of writing it back.
  bool completes = false;
  // A plug-in's responses to several inbound transactions of one server,
  // or the first messages of several outbound ones to one service
  // (Synchronous mode), this event's own first: the owner puts them all
  // and commits them in one unit of work, or, refusing, puts none.
  struct Answer {
    uint8_t tid[24];
    yixMessage* message = nullptr;  // not owned
    std::shared_ptr<yixMessage> keeper;
    bool flushLater = false;
    // An outbound transaction the plug-in completes right after the unit:
    // its record leaves with the unit, or the unit is refused.
    bool completes = false;
  };
  std::vector<Answer> answers;
};

// The start of a component's work. The transactions the dispatcher's opening
// scan kept stay the dispatcher's, alive until it is destroyed.
class YIXFW320_EXPORT yixStartEvent : public yixTriggerEvent {
 public:
  yixStartEvent() { type = YIX_START_EVENT; }
  const yixConnectRecord* transactions = nullptr;
  uint32_t count = 0;
};

// A new event of the class the type is carried in, with the fields that
// class carries copied from the source (those the source lacks stay zero).
YIXFW320_EXPORT yixTriggerEvent* yixCopyEventByType(const yixTriggerEvent& source);
