// The message object: a message of the object API, which is also its own
// root field (the field members act on it).
#pragma once

#include <memory>

#include "fields/conversion_module.h"
#include "fields/field_members.h"

namespace zemxhf {

class CZemMessage : public FieldMembers<IZemMessage> {
 public:
  CZemMessage();
  ~CZemMessage() override;
  IUnknown* findInterface(REFIID iid);
  void setMessage(const ZemMessage& message);

  HRESULT get_FormatName(BSTR* name) override;
  HRESULT get_XmlDocName(BSTR* name) override;
  HRESULT get_LastEncoding(IZemEncoding** encoding) override;
  HRESULT Create(BSTR formatName, VARIANT options) override;
  HRESULT Parse(VARIANT data, BSTR formatName, VARIANT options, VARIANT encoding) override;
  HRESULT Write(VARIANT options, VARIANT* data) override;
  HRESULT Convert(BSTR formatName, VARIANT options, IZemMessage** converted) override;
  HRESULT WriteToString(int32_t options, BSTR* data) override;
  HRESULT Clone(IZemMessage** copy) override;

 protected:
  ZemField& field() override { return message_; }

 private:
  HRESULT giveMessage(const ZemMessage& message, IZemMessage** out);

  ZemMessage message_;
  std::unique_ptr<ZemAxConvModule> conversion_;
};

}  // namespace zemxhf
