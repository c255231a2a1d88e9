// ZemMhMsgImpl: the implementation of a valid message. A field
// implementation whose field is the message's root field (for an XML
// message the document's root element), plus the message's format name,
// its top object (the XML document, or the record root) and the encoding of
// its last parse or write. Built by the parse and create steps and by
// clone; owned by one message handle.
#pragma once

#include <memory>

#include "zemphf/zem_mh_field_impl.h"
#include "zemutil/encoding.h"

class ZEMPHF_EXPORT ZemMhMsgImpl : public ZemMhFieldImpl {
 public:
  // encoding may be null (no last encoding). The first construction in a
  // process decides the 3.1 compatibility mode (ms_dcFlags).
  ZemMhMsgImpl(const ZemDcObjectRef& root, const VobUniString& formatName,
               const ZemEncoding* encoding, unsigned options);
  // The last encoding moves to the new object.
  ZemMhMsgImpl(ZemMhMsgImpl& other);
  ZemMhMsgImpl& operator=(ZemMhMsgImpl& other);

  // A new, independent message over a deep copy of the top object.
  ZemMhFieldIface* clone() const override;
  VobUniString getFormatName() override { return formatName_; }
  // The root element's name of an XML message, else empty.
  VobUniString getXmlDocName() override;
  // Writes the top object (for XML the document, not the root element).
  void write(ZemDataBuffer& out, const ZemMsgWriteOptions& options) override;
  // 20702 "No write was performed." when there is none.
  const ZemEncoding& getLastEnc() const override;
  ZemDcObjectRef getRootObject() override { return root_; }

 protected:
  ~ZemMhMsgImpl() override;

 private:
  std::unique_ptr<ZemEncoding> lastEncoding_;
  VobUniString formatName_;
  ZemDcObjectRef root_;
};
