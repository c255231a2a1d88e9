// ZemEncoding: the code page name (at most 64 characters; empty is the
// default code page, "native" in any case the platform's) and byte order
// of a run of bytes.
#pragma once

#include <cstdint>
#include <memory>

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
  bool isNativeCodePage() const;
  bool isDefaultCodePage() const;
  ByteOrder getByteOrder() const;
  void setByteOrder(ByteOrder byteOrder);

 private:
  std::unique_ptr<ZemEncodingImpl> impl_;
};
