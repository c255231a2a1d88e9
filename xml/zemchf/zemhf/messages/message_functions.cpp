// Whole messages for C callers: create, parse, write out, close, free the
// written-out storage, and the emptiness test.
#include <cstring>
#include <memory>
#include <string>

#include "buffers/buffer_checks.h"
#include "core/raise.h"
#include "core/text_cut.h"
#include "frame/arg_checks.h"
#include "frame/call_frame.h"
#include "frame/lifecycle.h"
#include "handles/handle_checks.h"
#include "records/opt_checks.h"
#include "zemhf/zemhf.h"
#include "zemphf/zem_msg_options.h"
#include "zemutil/return_codes.h"

RAS1_DEFINE_UNIT("ZEM");

namespace {

using zemhf::checkReserved;

constexpr const char* kPointerNull = "Pointer is NULL.";

// The option word in effect: the caller's, or the thread's default type.
uint32_t messageOptions(const ZEMMSGOPT* opt, bool forCreate) {
  const uint32_t options = zemhf::getGOptVal(opt, forCreate);
  if (options != 0xFFFFFFFFu) return options;
  const zemhf::ZemCResources* resources = zemhf::getResources();
  return resources && resources->standalone ? ZEMMSGOPT_STANDALONE : ZEMMSGOPT_MDR;
}

// Hands a new message to the caller as a message handle.
void handOut(std::unique_ptr<ZemMessage> message, ZEMHANDLE* out) {
  auto* container = new ZemCFieldContainer(message.get());
  message.release();
  *out = container->handle();
}

}  // namespace

int zemCreateMessage(const char* formatName, const ZEMMSGOPT* opt, void* reserved,
                     ZEMHANDLE* message) {
  ZEMHF_FRAME;
  const zemhf::ObjName name(formatName);
  return frame.run([&] {
    frame.args().text("formatName", name.get()).record("opt", opt).value("message", message);
    checkReserved(reserved, "zemCreateMessage");
    if (!zemhf::doAutoInitializing(opt)) return false;
    if (!message) ZEMHF_RAISE(ZEMRC_INVALID_MESSAGE, kPointerNull, "zemCreateMessage");
    *message = nullptr;
    if (!name.get()) ZEMHF_RAISE(ZEMRC_INVALID_FORMAT_NAME, kPointerNull, "zemCreateMessage");
    ZemMsgCreateOptions options(messageOptions(opt, true));
    if (opt && opt->Version >= 3 && opt->NsUri && opt->NsUriLen != 0)
      options.setNsUri(
          ZemStr(opt->NsUri, static_cast<unsigned int>(opt->NsUriLen), ZemStr::NATIVE));
    handOut(std::make_unique<ZemMessage>(ZemStr(name.get(), ZemStr::NATIVE), options), message);
    frame.results().value("*message", *message);
    return true;
  });
}

int zemParseMessage(const char* formatName, const void* data, int32_t dataLength,
                    const ZEMMSGOPT* opt, void* reserved, ZEMHANDLE* message) {
  ZEMHF_FRAME;
  const zemhf::ObjName name(formatName);
  return frame.run([&] {
    frame.args()
        .text("formatName", name.get())
        .value("dataLength", dataLength)
        .value("data", data)
        .record("opt", opt)
        .value("message", message);
    static constexpr const char* function = "zemParseMessage";
    checkReserved(reserved, function);
    if (!data && dataLength != 0)
      ZEMHF_RAISE(ZEMRC_INVALID_POINTER, "Pointer is NULL. (data==NULL)", function);
    if (dataLength < -1)
      ZEMHF_RAISE(ZEMRC_INVALID_PARAM, "Invalid data length of " + std::to_string(dataLength),
                  function);
    const size_t length = dataLength == -1 ? std::strlen(static_cast<const char*>(data))
                                           : static_cast<size_t>(dataLength);
    if (!zemhf::doAutoInitializing(opt)) return false;
    if (!message) ZEMHF_RAISE(ZEMRC_INVALID_MESSAGE, kPointerNull, function);
    *message = nullptr;
    const uint32_t options = messageOptions(opt, false);
    const uint32_t type = options & 0x1B;
    if (name.get() && type == ZEMMSGOPT_STANDALONE)
      ZEMHF_RAISE(ZEMRC_INVALID_FORMAT_NAME,
                  "Format name is unacceptable because the library was initialized with the "
                  "standalone option.",
                  function);
    if (!name.get() && type == ZEMMSGOPT_FORMAT_NAME)
      ZEMHF_RAISE(ZEMRC_INVALID_FORMAT_NAME, kPointerNull, function);
    ZemMsgCreateOptions create(options);
    if (opt && opt->Version >= 2) zemhf::extractEncoding(create.getEncoding(), opt->Encoding);
    const ZemStr format = name.get() ? ZemStr(name.get(), ZemStr::NATIVE) : ZemStr();
    handOut(std::make_unique<ZemMessage>(data, static_cast<unsigned int>(length), format, create),
            message);
    frame.results().value("*message", *message);
    return true;
  });
}

int zemExtractMessageData(ZEMHANDLE message, const ZEMEXTOPT* opt, ZEMBUFFER* buffer,
                          void* reserved) {
  ZEMHF_FRAME;
  return frame.run([&] {
    frame.args().value("message", message).record("opt", opt).record("buffer", buffer);
    static constexpr const char* function = "zemExtractMessageData";
    checkReserved(reserved, function);
    const uint32_t extOptions = zemhf::getExOptVal(opt);
    ZemCFieldContainer& handle = zemhf::chkMessage(message);
    zemhf::chkBuffer(buffer);
    ZemCDataBuffer data;
    const ZemCBuffIntegration integration;
    integration.capture(data, *buffer);
    try {
      data.setAutoAlloc((extOptions & ZEMEXTOPT_AUTO_ALLOC) != 0);
      ZemMsgWriteOptions write(extOptions & ZEMEXTOPT_NO_MARGINS);
      if (opt && opt->Version >= 2) zemhf::extractEncoding(write.getEncoding(), opt->Encoding);
      handle.msg()->write(data, write);
      if (buffer->Version >= 2) {
        // All 64 bytes may hold the name; no NUL is needed then.
        char(&codePage)[sizeof buffer->Encoding.CodePage] = buffer->Encoding.CodePage;
        const std::string_view used = data.getEncoding().getCodePage();
        const size_t length = zemhf::cutLength(used, sizeof codePage);
        std::memset(codePage, 0, sizeof codePage);
        std::memcpy(codePage, used.data(), length);
      }
    } catch (...) {
      // The caller keeps, or can free, the storage.
      integration.release(data, *buffer);
      throw;
    }
    integration.release(data, *buffer);
    frame.results().record("buffer", buffer);
  });
}

int zemCloseHandle(ZEMHANDLE* handle, void* reserved1, void* reserved2) {
  ZEMHF_FRAME;
  return frame.run([&] {
    frame.args().value("message", handle);
    static constexpr const char* function = "zemCloseHandle";
    checkReserved(reserved1, function);
    checkReserved(reserved2, function);
    if (!handle) ZEMHF_RAISE(ZEMRC_INVALID_HANDLE, kPointerNull, function);
    ZemCFieldContainer& container = zemhf::chkField(*handle);
    // A field handle lives until its root message handle is closed.
    if (!container.isMsg()) return;
    delete &container;
    *handle = nullptr;
  });
}

int zemFreeBuffer(ZEMBUFFER* buffer, void* reserved1, void* reserved2) {
  ZEMHF_FRAME;
  return frame.run([&] {
    frame.args().record("buffer", buffer);
    static constexpr const char* function = "zemFreeBuffer";
    checkReserved(reserved1, function);
    checkReserved(reserved2, function);
    zemhf::chkBuffer(buffer);
    if (buffer->Owner != ZEMBUFFER_OWNER_LIBRARY)
      ZEMHF_RAISE(ZEMRC_INVALID_BUFFER, "Buffer is not allocated by the library.", function);
    zemFreeZemPointer(buffer->Buffer);
    buffer->Buffer = nullptr;
    buffer->DataLength = 0;
    buffer->BufferLength = 0;
  });
}

int zemIsEmpty(ZEMHANDLE field, const char* fieldName, int32_t* isEmpty, const ZEMFLDOPT* opt,
               void* reserved) {
  ZEMHF_FRAME;
  const zemhf::ObjName name(fieldName);
  return frame.run([&] {
    frame.args().value("message", field).text("fieldName", name.get()).record("opt", opt);
    static constexpr const char* function = "zemIsEmpty";
    checkReserved(reserved, function);
    if (!isEmpty) ZEMHF_RAISE(ZEMRC_INVALID_POINTER, "Parameter isEmpty is NULL.", function);
    zemhf::zemMhCheckOpt(opt, 0, 0);
    const ZemCFieldContainer& handle = zemhf::chkField(field);
    *isEmpty = handle.getFormattedField(name.get(), opt).isEmpty() ? 1 : 0;
    frame.results().value("*isEmpty", *isEmpty);
  });
}
