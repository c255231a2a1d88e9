// ZemEncoding: the code page name (at most 64 characters; empty is the
// default code page, "native" in any case the platform's) and byte order
// of a run of bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "zem_export.h"

struct ZemEncodingImpl;

class ZEM_EXPORT ZemEncoding {
 public:
  enum ByteOrder : int32_t {
    BYTEORDER_DEFAULT = 0,
    BYTEORDER_NATIVE = 1,
    BYTEORDER_LE = 2,
    BYTEORDER_BE = 3
  };
  static constexpr size_t kCodePageLength = 64;

  // A null name is the default code page.
  ZemEncoding(const char* codePage = nullptr);  // NOLINT: a name converts to its encoding
  ZemEncoding(const char* codePage, ByteOrder byteOrder);
  ZemEncoding(const ZemEncoding& other);
  ZemEncoding& operator=(const ZemEncoding& other);
  ~ZemEncoding();

  // Never null.
  const char* getCodePage() const;
  // Null stores the empty name; longer names are cut to 64 characters.
  void setCodePage(const char* codePage);
  // A client's name goes in whole or not at all (a cut name, or one ended
  // at a NUL inside, would name another code page): false, the encoding
  // unchanged, for one longer than kCodePageLength bytes or with a NUL.
  bool setCodePageWhole(std::string_view codePage);
  // The detail a name setCodePageWhole refuses is reported with.
  static constexpr const char* kCodePageRefused =
      "Code page name holds a NUL or is longer than 64 bytes";
  bool isNativeCodePage() const;
  bool isDefaultCodePage() const;
  ByteOrder getByteOrder() const;
  void setByteOrder(ByteOrder byteOrder);

 private:
  std::unique_ptr<ZemEncodingImpl> impl_;
};
