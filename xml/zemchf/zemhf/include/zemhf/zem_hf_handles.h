// The objects behind the handle API's handles and buffers, for the
// library's own C++ callers. The conversion engine hands a user function
// its message as a message handle made here:
//
//   auto* handle = new ZemCFieldContainer(new ZemMessage(msg));
//   userFunction(handle->handle(), ...);
//   ZEMHANDLE h = handle->handle(); zemCloseHandle(&h, nullptr, nullptr);
//
// Every container enters the process-wide registry of live handles when it
// is built and leaves it when it is destroyed; the C functions accept only
// handles found there. Not safe for concurrent use of one handle tree.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "zemhf/zem_records.h"
#include "zemhf_export.h"
#include "zemphf/zem_field.h"
#include "zemphf/zem_message.h"
#include "zemutil/data_buffer.h"

// A data buffer whose own storage is made of data blocks: the word EMCB
// followed by the data. The address handed out is that of the first data
// byte; every block is registered while it lives, so an address the
// library did not hand out is refused ("Invalid pointer value.", 20404)
// without being read.
class ZEMHF_EXPORT ZemCDataBuffer : public ZemDataBuffer {
 public:
  static constexpr uint32_t BLOCK_SIGNATURE = 0x454D4342u;  // EMCB

  ZemCDataBuffer() = default;
  // Over caller storage of size bytes, all of them data (not copied).
  ZemCDataBuffer(char* storage, uint32_t size);
  ZemCDataBuffer(const ZemCDataBuffer& other);
  ZemCDataBuffer& operator=(const ZemCDataBuffer& other);
  ~ZemCDataBuffer() override;

  // Whether the address is a live data block of this library.
  static bool isBlock(const void* storage);
  // Whether it is one handed to a caller in a ZEMBUFFER (Owner 1), which
  // the caller frees or gives back; blocks a handle keeps are not.
  static bool isCallersBlock(const void* storage);

 protected:
  char* allocate(uint32_t& size) override;
  void deallocate(char* storage, uint32_t size) override;
  char* reallocate(char* storage, uint32_t oldSize, uint32_t& newSize) override;
};

// Frees one data block by the address of its first data byte; null frees
// nothing. Raises 20404 "Invalid pointer value." for any other address.
ZEMHF_EXPORT void zemFreeZemPointer(void* storage);

// Moves storage between a data buffer and a ZEMBUFFER record.
class ZEMHF_EXPORT ZemCBuffIntegration {
 public:
  // The record's storage goes to the buffer (owned by it when Owner is 1);
  // the record is left empty (Buffer null, lengths 0, Owner 1).
  void capture(ZemDataBuffer& buffer, ZEMBUFFER& record) const;
  // Frees library storage the record still holds, then hands the buffer's
  // storage to the record (Owner 1 when the buffer allocated it).
  void release(ZemDataBuffer& buffer, ZEMBUFFER& record) const;
};

// One handle: a message handle (owns its ZemMessage, is its own root) or a
// field handle (owns its ZemField, points to its root message handle).
// Everything handed out through a handle (field handles, texts, byte
// blocks) is kept by it until it is destroyed; field handles are
// destroyed with the message handle at their root.
class ZEMHF_EXPORT ZemCFieldContainer {
 public:
  static constexpr uint32_t MESSAGE_SIGNATURE = 0x454D434Du;  // EMCM
  static constexpr uint32_t FIELD_SIGNATURE = 0x454D4346u;    // EMCF

  // A message handle; takes the message.
  explicit ZemCFieldContainer(ZemMessage* message);
  // A field handle under the root message handle; takes the field.
  ZemCFieldContainer(ZemField* field, ZemCFieldContainer* root);
  ZemCFieldContainer(const ZemCFieldContainer&) = delete;
  ZemCFieldContainer& operator=(const ZemCFieldContainer&) = delete;
  ~ZemCFieldContainer();

  // The live container behind a handle, or null (null, closed or never
  // made). The address is compared, never read.
  static ZemCFieldContainer* lookup(ZEMHANDLE handle);
  ZEMHANDLE handle() { return reinterpret_cast<ZEMHANDLE>(this); }

  bool isMsg() const { return signature_ == MESSAGE_SIGNATURE; }
  bool isField() const { return signature_ == FIELD_SIGNATURE; }
  uint32_t getSignature() const { return signature_; }
  // The message of a message handle (null for a field handle).
  ZemMessage* msg() const { return message_.get(); }
  // The field: the message itself for a message handle.
  ZemField* field() const;
  ZemCFieldContainer* getRoot() const { return root_; }

  // Keeps a field handle made from this one; returns it.
  ZemCFieldContainer* addNestedField(ZemCFieldContainer* nested);
  // Keeps a byte block; returns its storage address.
  const char* addBuffer(std::unique_ptr<ZemCDataBuffer> buffer);
  // Keeps the byte blocks one array read handed out (null entries for
  // empty elements).
  void addBinaryArray(std::vector<std::unique_ptr<ZemCDataBuffer>> buffers);
  // Keeps a copy of the text (with its NUL); the copy's address stays
  // valid until this container is destroyed.
  const std::string& addString(const std::string& text);
  const std::u16string& addUnicode(const std::u16string& text);

  // The field a name (null or empty: this handle's field) and an option
  // record reach: EXACT unless the record's mode is search or unique.
  ZemField getField(const char* name, const ZEMFLDOPT* opt) const;
  // As getField, then the record's Format view (version 2 on).
  ZemField getFormattedField(const char* name, const ZEMFLDOPT* opt) const;

 private:
  struct Kept;

  uint32_t signature_;
  std::unique_ptr<ZemMessage> message_;
  std::unique_ptr<ZemField> field_;
  ZemCFieldContainer* root_;
  std::unique_ptr<Kept> kept_;
};
