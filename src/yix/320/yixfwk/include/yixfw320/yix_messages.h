// The framework's messages: a plain message (flags and data) and the
// message of the messaging core as plug-ins and the framework see it, with
// its stored record "YIXRMSG0320" and its mapping to PYLMSG_3.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pyl/pyl.h"
#include "yixfw320/yix_common_data.h"
#include "yixfw320/yix_side_arrays.h"
#include "yixfw320/yix_storable.h"
#include "yixfw320_export.h"

namespace yixfwk {
class ByteReader;
}

// Kind of a stored record; also the number in its content id.
enum yix_cid_type : uint32_t {
  yixCidNone = 0,
  yixServerRequest = 1,
  yixServerDatagram = 2,
  yixClientResponse = 3,
  yixPlugInRequest = 4,
  yixPlugInDatagram = 5,
  yixPlugInResponse = 6,
  yixTransactionRecord = 26
};

inline constexpr uint32_t kYixFormatNameSize = 132;
inline constexpr uint32_t kYixNotifyFlag = 0x1;

class YIXFW320_EXPORT yixMessage : public yixStorable {
 public:
  ~yixMessage() override;
  yixMessage& operator=(const yixMessage&) = delete;

  // The message's own data block (null when there is none).
  void* getData() const { return data_; }
  uint32_t getSize() const { return length_; }
  // Replaces the data with a copy (none for length 0); 0.
  int setData(const void* data, uint32_t length);
  // Takes a block allocated with malloc; the message frees it.
  void setData(void* data);
  // Takes a malloc block of capacity bytes whose first length bytes are the
  // data; the message frees it. The room past the data is offered to the
  // put, which lays its trailers there instead of copying the data.
  void adoptData(void* block, uint32_t length, uint32_t capacity);
  // The bytes the data block holds: its length, or more after adoptData.
  uint32_t getRoom() const { return room_ > length_ ? room_ : length_; }
  // Room worth leaving after a large message's data for a put's trailers.
  static constexpr uint32_t kPutRoom = 64 * 1024;

  const uint8_t* getTID() const { return mid(); }
  void setTID(const uint8_t tid[kYixIdLength]) { setMID(tid); }
  uint32_t getFlag() const { return flags_; }
  void setFlag(uint32_t flags) { flags_ = flags; }

  int decode() override;
  int encode() override;

 protected:
  yixMessage() = default;
  // Copies the CID, flags and data; the copy's MID is zero.
  yixMessage(const yixMessage& other);

  // Starts a record: the eye-catcher and its NUL (when given), flags, data
  // length and data, with room for extra bytes the caller appends.
  std::vector<uint8_t> encodeHead(size_t extra, const char* eyeCatcher) const;
  // Reads the head written by encodeHead; -1 (and no data) when the
  // eye-catcher differs or a length points past the record.
  int decodeHead(yixfwk::ByteReader& in, const char* eyeCatcher);
  // Takes a received block that the library allocated; it is given back
  // with pylFreeBuffer on connection.
  void adoptLibraryBuffer(HPYL connection, PYLBUFFER& buffer, uint32_t length);
  void releaseData();
  // Replaces the data with a copy; false (and no data) when memory ran out.
  bool tryCopyData(const void* data, uint32_t length);

 private:
  uint32_t flags_ = 0;
  uint32_t length_ = 0;
  uint32_t room_ = 0;
  uint8_t* data_ = nullptr;
  // Set when data_ is a block of the messaging library.
  HPYL libraryOwner_ = 0;
  bool fromLibrary_ = false;
  // The block's own size, which its release must name: the data may fill
  // only part of it.
  uint32_t libraryLength_ = 0;
};

class YIXFW320_EXPORT yixVelaMessage : public yixMessage {
 public:
  yixVelaMessage();
  // A full copy but for the stored theme and the MID.
  explicit yixVelaMessage(const yixVelaMessage* other);
  ~yixVelaMessage() override;

  int setVelaMsg(yix_cid_type kind, const void* data, uint32_t length, const char* service);
  void setVelaMsgFormat(const uint8_t format[kYixFormatNameSize]);
  const uint8_t* getVelaMsgFormat() const { return format_; }
  void setPriority(int32_t priority) { priority_ = priority; }
  int32_t getPriority() const { return priority_; }
  void setPersistence(int32_t persistence) { persistence_ = persistence; }
  int32_t getPersistence() const { return persistence_; }
  void setExpiry(int32_t expiry) { expiry_ = expiry; }
  int32_t getExpiry() const { return expiry_; }
  void setCodePage(int32_t codePage) { codePage_ = codePage; }
  int32_t getCodePage() const { return codePage_; }
  yix_cid_type getVelaMsgType() const { return kind_; }
  uint32_t getBackOutCount() const { return backOutCount_; }
  void setBackOutCount(uint32_t count) { backOutCount_ = count; }
  uint32_t getStatus() const { return status_; }
  void setStatus(uint32_t status) { status_ = status; }
  // The service name, or null when there is none.
  const char* getService() const { return service_.empty() ? nullptr : service_.c_str(); }
  const uint8_t* getVelaMID() const { return velaMid_; }
  const uint8_t* getVelaCID() const { return velaCid_; }
  void setVelaMID(const uint8_t id[kYixIdLength]);
  void setVelaCID(const uint8_t id[kYixIdLength]);
  void setNotify(bool notify);
  const PYLTIMESTAMP& getCreationTime() const { return created_; }
  const PYLTIMESTAMP& getMessageTime() const { return messageTime_; }

  int addETEInfo(const uint8_t* data, uint32_t length);
  int addILSData(uint32_t type, const uint8_t* data, uint32_t length);
  // -1 when the message has no such item.
  int getILSData(uint32_t type, const uint8_t** data, uint32_t* length) const;
  int getETEInfo(int index, const uint8_t** data, uint32_t* length) const;
  const yixETEArray* getETEArray() const { return ete_.get(); }
  int getETESize() const { return ete_ ? ete_->count() : 0; }
  int getILSSize() const { return ils_ ? ils_->count() : 0; }

  // Fills a PYLMSG_3 for a put; the message keeps its data.
  void encodeVelaData(HPYL connection, PYLMSG_3* message) const;
  // Fills the message from a received one. Without copy a library block
  // is taken over (and the received record's buffer cleared); a block the
  // caller owns is copied. -1 when the length does not fit the buffer.
  int decodeVelaData(HPYL connection, PYLMSG_3* message, bool copy);
  int encodeVelaTheme(HPYL connection, HTHEME* theme, bool responseSide,
                      const yixETEArray* ete) const {
    return theme_.encodeVelaTheme(connection, theme, responseSide, ete);
  }
  int decodeVelaTheme(HPYL connection, HTHEME theme) {
    return theme_.decodeVelaTheme(connection, theme, true);
  }
  const yixVelaCommonData& theme() const { return theme_; }
  yixVelaCommonData& theme() { return theme_; }

  // The "YIXRMSG0320" record. decode gives -1 when any length or count
  // points past the record or bytes are left over.
  int encode() override;
  int decode() override;

 private:
  int decodeFields(yixfwk::ByteReader& in);
  void clearSideData();

  uint8_t velaMid_[kYixIdLength] = {};
  uint8_t velaCid_[kYixIdLength] = {};
  std::string service_;
  yixVelaCommonData theme_;
  PYLTIMESTAMP created_{};
  PYLTIMESTAMP messageTime_{};
  uint32_t backOutCount_ = 0;
  yix_cid_type kind_ = yixCidNone;
  int32_t priority_ = 0;
  int32_t persistence_ = -2;
  uint32_t status_ = 0;
  uint8_t format_[kYixFormatNameSize] = {};
  int32_t expiry_ = -1;
  int32_t codePage_ = -2;
  std::unique_ptr<yixILSData> ils_;
  std::unique_ptr<yixETEArray> ete_;
};

// A piece of user data a plug-in keeps for a transaction: the record
// "YIXUDAT0320", the CID number being the plug-in's identifier.
class YIXFW320_EXPORT yixPlugInData : public yixStorable {
 public:
  yixPlugInData(const uint8_t tid[kYixIdLength], uint32_t identifier);
  yixPlugInData(const yixPlugInData&) = delete;
  yixPlugInData& operator=(const yixPlugInData&) = delete;

  // Replaces the user data with a copy (none for length 0), kept only as
  // the encoded record; -1 and no data when memory runs out.
  int setUserData(uint32_t length, const void* data);
  // Makes the bytes themselves the user data: the record's head goes in
  // front of them, in place when their vector has room for it (kHeadBytes
  // beyond its size), so a large piece is not copied. -1 as setUserData.
  int takeUserData(std::vector<uint8_t>&& bytes);
  static constexpr size_t kHeadBytes = 16;
  uint32_t getUserDataLength() const;
  // Points into the encoded record: valid until it changes.
  const uint8_t* getUserData() const;

  int encode() override;
  int decode() override;
  // A plug-in reads its data back only now and then (getUserData, a
  // restart), from the storage queue just as well: a copy kept for the
  // transaction's life would hold every record of a long request, a
  // kilobyte and more a file, in memory.
  bool cachedPastCommit() const override { return false; }

 private:
  uint32_t userDataLength_ = 0;
};
