// Options of the message operations: creating and parsing
// (ZemMsgCreateOptions), writing out (ZemMsgWriteOptions) and converting
// (ZemMsgConvertOptions). Setting a word stores it unchecked; the options
// are checked when an operation uses them (20402 ZEMRC_INVALID_OPTIONS).
#pragma once

#include <cstdint>

#include "zemphf/zem_str.h"
#include "zemphf_export.h"
#include "zemutil/encoding.h"

class ZemMhCreateOptImpl;
class ZemMhWriteOptImpl;
class ZemMhConvertOptImpl;

class ZEMPHF_EXPORT ZemMsgCreateOptions {
 public:
  // The message type (exactly one of the first four) and the switches.
  enum : unsigned int {
    STANDALONE = 0x1,
    MDR = 0x2,
    ANY = 0x8,
    FORMAT_NAME = 0x10,
    HANDLE_NAMESPACES = 0x40,
    OLD_TEXT_FORMAT = 0x80,
    PRESERVE_XML_SPACES = 0x100,
    DISABLE_NAMESPACES = 0x200,
    HEX_XML_FORMAT = 0x400,
    SCALAR_AS_ARRAY = 0x800
  };

  explicit ZemMsgCreateOptions(unsigned int options = 0);
  ZemMsgCreateOptions(const ZemMsgCreateOptions& other);
  ZemMsgCreateOptions& operator=(const ZemMsgCreateOptions& other);
  virtual ~ZemMsgCreateOptions();

  void setOptions(unsigned int options);
  unsigned int getOptions() const;
  // The encoding of the raw data to parse.
  void setEncoding(const ZemEncoding& encoding);
  ZemEncoding& getEncoding();
  const ZemEncoding& getEncoding() const;
  // The default namespace URI of a new message.
  void setNsUri(const ZemStr& uri);
  ZemStr getNsUri() const;

 private:
  friend class ZemOptAccess;
  ZemMhCreateOptImpl* impl_;
};

class ZEMPHF_EXPORT ZemMsgWriteOptions {
 public:
  // Writes XML without formatting margins.
  enum : unsigned int { NO_MARGINS = 0x2 };

  explicit ZemMsgWriteOptions(unsigned int options = 0);
  ZemMsgWriteOptions(const ZemMsgWriteOptions& other);
  ZemMsgWriteOptions& operator=(const ZemMsgWriteOptions& other);
  virtual ~ZemMsgWriteOptions();

  void setOptions(unsigned int options);
  unsigned int getOptions() const;
  // The encoding to write in.
  void setEncoding(const ZemEncoding& encoding);
  ZemEncoding& getEncoding();
  const ZemEncoding& getEncoding() const;

 private:
  friend class ZemOptAccess;
  ZemMhWriteOptImpl* impl_;
};

class ZEMPHF_EXPORT ZemMsgConvertOptions {
 public:
  // The conversion kind (exactly one of the first three) and the switches.
  enum : unsigned int {
    TO_XML = 0x1,
    TO_FORMAT = 0x2,
    BY_MAP = 0x4,
    MAP_REQUIRED = 0x8,
    HANDLE_NAMESPACES = 0x40,
    OLD_TEXT_FORMAT = 0x80,
    DISABLE_NAMESPACES = 0x200,
    HEX_XML_FORMAT = 0x400,
    SCALAR_AS_ARRAY = 0x800
  };

  explicit ZemMsgConvertOptions(unsigned int options = 0);
  ZemMsgConvertOptions(const ZemMsgConvertOptions& other);
  ZemMsgConvertOptions& operator=(const ZemMsgConvertOptions& other);
  virtual ~ZemMsgConvertOptions();

  void setOptions(unsigned int options);
  unsigned int getOptions() const;
  void setNsUri(const ZemStr& uri);
  ZemStr getNsUri() const;

  // The record that the conversion library reads.
  const ZemMhConvertOptImpl& getImpl() const { return *impl_; }

 private:
  ZemMhConvertOptImpl* impl_;
};
