// ZemMessage: a message and the handle of its root field. It creates an
// empty message of a format, or parses raw data into one; every ZemField
// operation applies and starts at the root field. Copying or assigning a
// message clones it whole: later changes to one do not show in the other.
// A default message is invalid: its message operations raise 20301
// "Message is invalid.", its field operations 20300.
#pragma once

#include <cstdint>

#include "zemphf/zem_field.h"
#include "zemphf/zem_msg_options.h"
#include "zemphf_export.h"

class ZemDataBuffer;
class ZemEncoding;

class ZEMPHF_EXPORT ZemMessage : public ZemField {
 public:
  // The older message types; the same values as the create options' types.
  enum Type : unsigned int { STANDALONE = 1, MDR = 2, ANY = 8, FORMAT_NAME = 16 };
  // Conversion kinds of convert (implemented by the conversion library).
  enum Conversion : unsigned int { TO_XML = 1, TO_FORMAT = 2, BY_MAP = 4 };

  ZemMessage();
  // An empty message of the format.
  ZemMessage(const ZemStr& formatName, const ZemMsgCreateOptions& options);
  ZemMessage(const ZemStr& formatName, Type type);
  // Parses length bytes of data (not copied, not kept).
  ZemMessage(const void* data, unsigned int length, const ZemStr& formatName,
             const ZemMsgCreateOptions& options);
  ZemMessage(const void* data, unsigned int length, const ZemStr& formatName, Type type,
             const ZemEncoding& encoding);
  // Parses the buffer's data in the buffer's encoding.
  ZemMessage(const ZemStr& formatName, const ZemDataBuffer& data, Type type);
  ZemMessage(const ZemDataBuffer& data, Type type);
  ZemMessage(const ZemMessage& other);
  ZemMessage& operator=(const ZemMessage& other);
  ~ZemMessage() = default;

  // The format's name as the data core left it (for a recognised message
  // the identifier of its format).
  ZemStr getFormatName() const;
  // The root element's name of an XML message; empty otherwise.
  ZemStr getXmlDocName() const;
  void write(ZemDataBuffer& out) const;
  void write(ZemDataBuffer& out, const ZemEncoding& encoding) const;
  void write(ZemDataBuffer& out, const ZemMsgWriteOptions& options) const;
  // The encoding of the last parse or write: valid until the next write,
  // an assignment or destruction. 20702 "No write was performed." after a
  // create or a copy.
  const ZemEncoding& getLastEncoding() const;

  // Converts this message: name is the root element's name (TO_XML), the
  // target format (TO_FORMAT) or the map (BY_MAP). The result replaces
  // the target's contents, or this message's when target is null; on
  // failure (raised) the target keeps its contents. Defined by the
  // conversion add-on library zemphfc: a program that calls these links it
  // beside this one.
  void convert(const ZemStr& name, Conversion kind, ZemMessage* target = nullptr);
  void convert(const ZemStr& name, const ZemMsgConvertOptions& options,
               ZemMessage* target = nullptr);

 private:
  friend class ZemMessageAccess;
  // A plain field implementation over a data object (the conversion
  // engine's view of its objects as messages).
  explicit ZemMessage(const ZemDcObjectRef& ref);
};
