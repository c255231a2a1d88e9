// ZemMessage::convert: the conversion operation of the object API's
// message class. The target gets its new implementation only after the
// conversion produced its result, so a failure leaves it as it was.
#include <new>
#include <string>

#include <xercesc/dom/DOMException.hpp>

#include "message_conv.h"
#include "vobdom/dom_error_text.h"
#include "vobutil/error.h"
#include "vobutil/trace_stream.h"
#include "zemphf/zem_message.h"
#include "zemphf/zem_mh_convert_opt_impl.h"
#include "zemphf/zem_mh_msg_impl.h"
#include "zemutil/error_raise.h"
#include "zemutil/rc_names.h"

RAS1_DEFINE_UNIT("ZEM");

namespace {

// The line is passed in by the caller, so the error points to the place that found the failure and
// not to this helper.
[[noreturn]] void raise(uint32_t code, const std::string& text, VobError::ErrorType type,
                        int line) {
  zemThrow(code, zemGetRcName(code), ZEMOP_HFAPI, "ZEMOP_HFAPI", text.c_str(), 0, line,
           "ZemMessage::convert", "1.0", __FILE__, zemBuildDate(), nullptr, type, 0, nullptr);
}

VobUniString uniOf(const ZemStr& text) {
  return VobUniString(text.getUtf16(), static_cast<uint32_t>(text.getUtf16Len()));
}

// Validity is checked before the root object is fetched. The format name of the result depends on
// the branch: empty for XML, the name as given for a format, and the one reported by the map for a
// conversion by map. The caller owns the returned object.
ZemMhMsgImpl* convertedImpl(ZemMhFieldIface& source, const VobUniString& name,
                            const ZemMhConvertOptImpl& options) {
  if (source.isInvalid())
    raise(ZEMRC_INVALID_MESSAGE, "Message is invalid.", VobError::API, __LINE__);
  ZemDcObjectRef root = source.getRootObject();
  // Has to come before the switch, whose default branch would run every type other than 1 and 2 as
  // a map.
  options.check();
  VobUniString formatName;
  ZemDcObjectRef converted;
  switch (options.getType()) {
    case 1:
      converted = ZemMessageConv::convertToXml(root, name, options);
      break;
    case 2:
      converted = ZemMessageConv::convertToFormat(root, name, options);
      formatName = name;
      break;
    default:
      converted = ZemMessageConv::convertByMap(root, name, options, formatName);
      break;
  }
  return new ZemMhMsgImpl(converted, formatName, nullptr, options.getOptions());
}

}  // namespace

void ZemMessage::convert(const ZemStr& name, Conversion kind, ZemMessage* target) {
  const ZemMsgConvertOptions options(kind);
  convert(name, options, target);
}

void ZemMessage::convert(const ZemStr& name, const ZemMsgConvertOptions& options,
                         ZemMessage* target) {
  VOB_TRACE_ENTRY(<< "this(" << static_cast<const void*>(this) << ") name("
                  << (name.getNative() ? name.getNative() : "") << ") ");
  ZemMhMsgImpl* converted = nullptr;
  try {
    converted = convertedImpl(*m_impl, uniOf(name), options.getImpl());
  } catch (const xercesc::DOMException& e) {
    // Only DOM and memory exceptions are translated; errors raised by the conversion itself pass
    // through unchanged.
    raise(VOBRC_DOM_API_ERROR, "Unexpected DOM exception. " + vobGetErrorMsg(e), VobError::ERROR,
          __LINE__);
  } catch (const std::bad_alloc&) {
    VobErrorFull::throwBadAlloc();
  }
  ZemMessage& into = target ? *target : *this;
  // The release must wait until the conversion is over: when a message is converted in place, this
  // is the very implementation that was read as the source.
  into.m_impl->release();
  into.m_impl = converted;
}
