// The record of one transaction a dispatcher carries between the messaging
// core and a plug-in, stored as "YIXXACT0320": status, direction, owning
// agent, creation time, the ids of its messaging-core message, its theme
// and the ids of its persistent user-data records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pyl/pyl.h"
#include "yixfw320/yix_common_data.h"
#include "yixfw320/yix_storable.h"
#include "yixfw320_export.h"

class yixETEArray;

enum yix_transaction_status : uint32_t {
  yixXactInit = 0,
  yixXactRequest = 1,
  yixXactResponse = 3,
  yixXactReqResp = 4,
  yixXactCommit = 6,
  yixXactError = 7,
  yixXactComplete = 8
};

enum yix_message_direction : uint32_t { yixDirectionNone = 0, yixInbound = 1, yixOutbound = 2 };

// The label recovery traces print for a status ("UNKNOWN" for others).
YIXFW320_EXPORT const char* yixTransactionStatusLabel(uint32_t status);

class YIXFW320_EXPORT yixTransaction : public yixStorable {
 public:
  // A new transaction: status INIT, created now; the caller sets the TID.
  yixTransaction(yix_message_direction direction, const char* agent, bool themeAction);
  // A handle for reading the stored transaction of tid.
  explicit yixTransaction(const uint8_t tid[kYixIdLength]);
  yixTransaction(const yixTransaction&) = delete;
  yixTransaction& operator=(const yixTransaction&) = delete;

  const uint8_t* getTID() const { return mid(); }
  void setTID(const uint8_t tid[kYixIdLength]) { setMID(tid); }
  uint32_t getStatus() const { return status_; }
  void setStatus(uint32_t status) { status_ = status; }
  uint32_t getDirection() const { return direction_; }
  // The agent, or null when there is none.
  const char* getAgent() const { return hasAgent_ ? agent_.c_str() : nullptr; }
  int setAgent(const char* agent);
  const PYLTIMESTAMP* getCreationTime() const { return &created_; }
  void setCreationTime(const PYLTIMESTAMP& time) { created_ = time; }
  const uint8_t* getVelaMID() const { return velaMid_; }
  const uint8_t* getVelaCID() const { return velaCid_; }
  // Takes the message and correlation ids of a messaging-core message.
  void decodeVelaData(uint32_t unused, const PYLMSG_3* message);
  PYLBUFFER* getVelaTheme() { return theme_.getBuffer(); }
  yixVelaCommonData& commonData() { return theme_; }
  bool getVelaBS(char* text) const { return theme_.getVelaBusiness(true, text); }
  bool getVelaBC(char* text) const { return theme_.getVelaBusiness(false, text); }
  int decodeVelaTheme(HPYL connection, HTHEME theme, bool responseSide) {
    return theme_.decodeVelaTheme(connection, theme, responseSide);
  }
  int encodeVelaTheme(HPYL connection, HTHEME* theme, bool responseSide,
                      const yixETEArray* ete) const {
    return theme_.encodeVelaTheme(connection, theme, responseSide, ete);
  }
  // Replaces the user-data ids with a copy of count values.
  int setUserData(uint32_t count, const uint32_t* ids);
  // The ids' address (null when none) and their count.
  uint32_t getUserData(const uint32_t** ids) const;
  bool getThemeAction() const { return themeAction_; }

  // The "YIXXACT0320" record. decode gives -1 (no agent, no ids) when the
  // eye-catcher differs, a length or count points past the record, or
  // bytes are left over.
  int encode() override;
  int decode() override;

 private:
  int decodeFields(const std::vector<uint8_t>& record);
  void clearLists();

  uint32_t status_ = yixXactInit;
  uint32_t direction_ = yixDirectionNone;
  std::string agent_;
  bool hasAgent_ = false;
  PYLTIMESTAMP created_{};
  uint8_t velaMid_[kYixIdLength] = {};
  uint8_t velaCid_[kYixIdLength] = {};
  yixVelaCommonData theme_;
  std::vector<uint32_t> userDataIds_;
  bool themeAction_ = true;
};
