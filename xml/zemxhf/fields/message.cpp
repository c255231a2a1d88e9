#include "fields/message.h"

#include <vector>

#include "fields/older_messages.h"
#include "frame/helper.h"
#include "frame/member_trace.h"
#include "frame/results.h"
#include "frame/text.h"
#include "frame/variant_bytes.h"
#include "values/encoding.h"
#include "values/option_codecs.h"
#include "zemutil/data_buffer.h"

RAS1_DEFINE_UNIT("ZEMXHF");

namespace zemxhf {

namespace {

// A null BSTR for an empty name.
HRESULT giveName(const ZemStr& name, BSTR* out) {
  return name.getUtf16Len() == 0 ? S_OK : giveText(name, out);
}

}  // namespace

CZemMessage::CZemMessage() : FieldMembers<IZemMessage>(IID_IZemMessage, CLSID_ZemMessage) {
  setHolder(new ZemAxLastError);
  liveField(true);
}

CZemMessage::~CZemMessage() { liveField(false); }

IUnknown* CZemMessage::findInterface(REFIID iid) {
  if (iid == IID_IZemMessage || iid == IID_IZemField || iid == IID_IDispatch)
    return static_cast<IZemMessage*>(this);
  if (iid == IID_ISupportErrorInfo) return static_cast<ISupportErrorInfo*>(this);
  if (iid == IID_IZemMessage1 || iid == IID_IZemField1) return newTearOff<CZemMessage1>(this);
  if (iid == IID_IZemMessage2 || iid == IID_IZemField2) return newTearOff<CZemMessage2>(this);
  return nullptr;
}

void CZemMessage::setMessage(const ZemMessage& message) { message_ = message; }

HRESULT CZemMessage::get_FormatName(BSTR* name) {
  ZEMXHF_TRACE("CZemMsgImpl::get_FormatName");
  if (!name) return trc.nullPointer();
  *name = nullptr;
  return trc.result(run([&] {
    const ZemStr text = message_.getFormatName();
    trc.flow("Return value: ", vobTraceStr(text.getUtf16()));
    return giveName(text, name);
  }));
}

HRESULT CZemMessage::get_XmlDocName(BSTR* name) {
  ZEMXHF_TRACE("CZemMsgImpl::get_XmlDocName");
  if (!name) return trc.nullPointer();
  *name = nullptr;
  return trc.result(run([&] {
    const ZemStr text = message_.getXmlDocName();
    trc.flow("Return value: ", vobTraceStr(text.getUtf16()));
    return giveName(text, name);
  }));
}

HRESULT CZemMessage::get_LastEncoding(IZemEncoding** encoding) {
  ZEMXHF_TRACE("CZemMsgImpl::get_LastEncoding");
  if (!encoding) return trc.nullPointer();
  *encoding = nullptr;
  return trc.result(run([&] {
    const ZemEncoding& last = message_.getLastEncoding();
    return ZemAxHelper::create<CZemEncoding>(IID_IZemEncoding, encoding,
                                             [&](CZemEncoding& made) { made.setValue(last); });
  }));
}

HRESULT CZemMessage::Create(BSTR formatName, VARIANT options) {
  ZEMXHF_TRACE("CZemMsgImpl::Create");
  return trc.result(run([&]() -> HRESULT {
    ZemMsgCreateOptions create;
    const HRESULT taken = extractOptions<CreateOptState>(options, ZemMsgCreateOptions::MDR, create);
    if (FAILED(taken)) {
      trc.error("Failed to extract create options: ", taken);
      return E_INVALIDARG;
    }
    message_ = ZemMessage(zemStrOf(formatName), create);
    return S_OK;
  }));
}

HRESULT CZemMessage::Parse(VARIANT data, BSTR formatName, VARIANT options, VARIANT encoding) {
  ZEMXHF_TRACE("CZemMsgImpl::Parse");
  return trc.result(run([&]() -> HRESULT {
    const ZemStr name = zemStrOf(formatName);
    if (name.getUtf16Len() == 0) trc.flow("Format name is empty.");
    const unsigned int defaults =
        name.getUtf16Len() == 0 ? ZemMsgCreateOptions::STANDALONE : ZemMsgCreateOptions::MDR;
    ZemMsgCreateOptions create;
    const HRESULT extracted = extractOptions<CreateOptState>(options, defaults, create);
    if (FAILED(extracted)) {
      trc.error("Failed to extract create options: ", extracted);
      return E_INVALIDARG;
    }
    const VARIANT& source = dereferenced(data);
    if (source.vt == VT_BSTR || source.vt == (VT_BYREF | VT_BSTR)) {
      trc.flow("Handle BSTR");
      // Text is UTF-16 in this machine's byte order whatever the options say.
      const BSTR text =
          source.vt == VT_BSTR ? source.bstrVal : (source.pbstrVal ? *source.pbstrVal : nullptr);
      create.getEncoding().setCodePage("UTF-16");
      create.getEncoding().setByteOrder(ZemEncoding::BYTEORDER_NATIVE);
      message_ = ZemMessage(text, SysStringLen(text) * 2, name, create);
      return S_OK;
    }
    trc.flow("Handle byte array");
    ZemxVariantByteIn in(data);
    const HRESULT hr = in.extractData();
    if (FAILED(hr)) return hr;
    ZemEncoding taken;
    if (FAILED(extractEncoding(encoding, taken))) return E_INVALIDARG;
    create.setEncoding(taken);
    const std::vector<uint8_t>& bytes = in.data();
    message_ = ZemMessage(bytes.data(), static_cast<unsigned int>(bytes.size()), name, create);
    return S_OK;
  }));
}

HRESULT CZemMessage::Write(VARIANT options, VARIANT* data) {
  ZEMXHF_TRACE("CZemMsgImpl::Write");
  if (!data) return trc.nullPointer();
  VariantClear(data);
  return trc.result(run([&]() -> HRESULT {
    ZemMsgWriteOptions write;
    if (FAILED(extractOptions<WriteOptState>(options, 0, write))) {
      trc.flow("The options are no write options; trying an encoding.");
      ZemEncoding encoding;
      if (FAILED(extractEncoding(options, encoding))) return E_INVALIDARG;
      write = ZemMsgWriteOptions();
      write.setEncoding(encoding);
    }
    ZemDataBuffer out;
    message_.write(out, write);
    return ZemxVariantByteOut::extractData(reinterpret_cast<const uint8_t*>(out.getBuffer()),
                                           out.getDataLen(), data);
  }));
}

HRESULT CZemMessage::Convert(BSTR formatName, VARIANT options, IZemMessage** converted) {
  ZEMXHF_TRACE("CZemMsgImpl::Convert");
  if (!converted) return trc.nullPointer();
  *converted = nullptr;
  return trc.result(run([&]() -> HRESULT {
    if (!conversion_) conversion_ = std::make_unique<ZemAxConvModule>();
    ZemMsgConvertOptions convert;
    if (FAILED(extractOptions<ConvertOptState>(options, ZemMsgConvertOptions::TO_FORMAT, convert)))
      return E_INVALIDARG;
    ZemMessage target;
    conversion_->call(message_, zemStrOf(formatName), convert, &target);
    return giveMessage(target, converted);
  }));
}

HRESULT CZemMessage::WriteToString(int32_t options, BSTR* data) {
  ZEMXHF_TRACE("CZemMsgImpl::WriteToString");
  if (!data) return trc.nullPointer();
  *data = nullptr;
  return trc.result(run([&]() -> HRESULT {
    ZemMsgWriteOptions write(static_cast<unsigned int>(options));
    write.getEncoding().setCodePage("UTF-16");
    write.getEncoding().setByteOrder(ZemEncoding::BYTEORDER_NATIVE);
    ZemDataBuffer out;
    message_.write(out, write);
    const auto* units = reinterpret_cast<const OLECHAR*>(out.getBuffer());
    UINT count = out.getDataLen() / 2;
    // The byte-order mark is dropped only when the output has one.
    if (count > 0 && units[0] == 0xFEFF) {
      ++units;
      --count;
    }
    *data = SysAllocStringLen(count ? units : u"", count);
    return *data ? S_OK : E_OUTOFMEMORY;
  }));
}

HRESULT CZemMessage::Clone(IZemMessage** copy) {
  ZEMXHF_TRACE("CZemMsgImpl::Clone");
  if (!copy) return trc.nullPointer();
  *copy = nullptr;
  return trc.result(run([&] { return giveMessage(message_, copy); }));
}

HRESULT CZemMessage::giveMessage(const ZemMessage& message, IZemMessage** out) {
  return ZemAxHelper::create<CZemMessage>(IID_IZemMessage, out,
                                          [&](CZemMessage& made) { made.setMessage(message); });
}

}  // namespace zemxhf
