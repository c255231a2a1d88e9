/*
 * Turns raw bytes or a format name into a new message implementation. Both steps check the options
 * first, hand the data-core facade a local copy of the name, raise a failed result code, and only
 * then construct the implementation over the returned root and that name. Parsing also passes on
 * the encoding the facade reports, while creation passes none, so a created message has no last
 * encoding until it is written.
 */
#include "messages/message_steps.h"

#include "core/raise.h"
#include "options/opt_impls.h"
#include "zemdata/conversion.h"
#include "zemdata/data_core.h"
#include "zemphf/zem_mh_msg_impl.h"
#include "zemutil/data_buffer.h"
#include "zemutil/return_codes.h"

namespace zemphf {

namespace {

// Only two pairings are refused: FORMAT_NAME without a name and STANDALONE with one. MDR and ANY
// pass either way.
void checkNameForType(const VobUniString& formatName, uint32_t type) {
  const char* refused = nullptr;
  if (formatName.empty() && type == ZemMsgCreateOptions::FORMAT_NAME) refused = "FORMAT_NAME";
  if (!formatName.empty() && type == ZemMsgCreateOptions::STANDALONE) refused = "STANDALONE";
  if (refused)
    raise(ZEMRC_INVALID_OPTIONS,
          std::string("ZemMessage message type is invalid: ") + refused + " .", "zemParseMessage",
          UNIT_MESSAGE, VobError::API, __LINE__);
}

}  // namespace

ZemMhMsgImpl* parseMessage(const void* data, uint32_t length, const VobUniString& formatName,
                           const ZemMsgCreateOptions& options) {
  const ZemMhCreateOptImpl& create = ZemOptAccess::impl(options);
  // This runs before the name check, so an invalid option word is reported ahead of a name that
  // does not fit the type.
  create.check();
  checkNameForType(formatName, create.getType());
  ZemEncoding found;
  VobUniString name = formatName;
  // The buffer lends the caller's bytes to the parser; nothing writes them.
  const ZemDataBuffer buffer(static_cast<char*>(const_cast<void*>(data)), data ? length : 0);
  VobRc rc;
  ZemDcObjectRef root = ZemDataCore::get().parse(
      rc, VobFastHeapRef(), name, buffer, create.encoding, nullptr, create.getDcFlags(), &found);
  if (rc.isError()) zemThrowRcHf(rc);
  return new ZemMhMsgImpl(root, name, &found, create.options);
}

ZemMhMsgImpl* createMessage(const VobUniString& formatName, const ZemMsgCreateOptions& options) {
  const ZemMhCreateOptImpl& create = ZemOptAccess::impl(options);
  create.check();
  VobUniString name = formatName;
  VobRc rc;
  ZemDcObjectRef root = ZemDataCore::get().createObject(rc, VobFastHeapRef(), name, create.nsUri,
                                                        create.getDcFlags());
  if (rc.isError()) zemThrowRcHf(rc);
  return new ZemMhMsgImpl(root, name, nullptr, create.options);
}

}  // namespace zemphf
