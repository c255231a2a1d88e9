// The older message interfaces IZemMessage1 and IZemMessage2 on tear-offs
// of a message object: their field members are those of the older field
// interfaces; the message members take a long where the current ones take
// options, and Convert and Clone hand out Copy.
#pragma once

#include "fields/message.h"
#include "fields/older_fields.h"

namespace zemxhf {

template <class Base, class Copy>
class OlderMessage : public Base {
 public:
  using MemberTracer = RaisingMemberTrace;
  HRESULT get_FormatName(BSTR* name) override;
  HRESULT get_XmlDocName(BSTR* name) override;
  HRESULT get_LastEncoding(IZemEncoding** encoding) override;
  HRESULT Create(BSTR formatName, int32_t type) override;
  HRESULT Parse(VARIANT data, BSTR formatName, int32_t type, VARIANT encoding) override;
  HRESULT Write(VARIANT encoding, VARIANT* data) override;
  HRESULT Convert(BSTR formatName, int32_t options, Copy** converted) override;
  HRESULT WriteToString(BSTR* data) override;
  HRESULT Clone(Copy** copy) override;
};

using CZemMessage1 = OlderMessage<OlderFields<IZemMessage1, CZemMessage, IZemField>, IZemMessage>;
using CZemMessage2 = OlderMessage<OlderFields2<IZemMessage2, CZemMessage>, IZemMessage2>;

}  // namespace zemxhf
