/*
 * Keeps two views of one message: the field part works on the root field, while root_ holds the
 * top object that writing, cloning and the document name need. For a record both are the same
 * object; for XML the constructor moves the field part down to the root element. The last encoding
 * is set by a parse, replaced by each successful write, and absent after creation or cloning.
 */
#include "zemphf/zem_mh_msg_impl.h"

#include <mutex>

#include "core/raise.h"
#include "core/trace.h"
#include "options/opt_impls.h"
#include "vobutil/shared_lib.h"
#include "zemdata/interfaces.h"
#include "zemdata/xml_doc.h"
#include "zemdata/xml_elem.h"
#include "zemutil/data_buffer.h"
#include "zemutil/return_codes.h"

RAS1_DEFINE_UNIT("ZEM");

namespace {

constexpr uint32_t kShlibError = 21030;
constexpr const char* kCompatLibrary = "zemphf31";

// Decided once per process: MH_API from the first message on, and the 3.1
// data formats when the marker library can be loaded.
void decideCompatibility() {
  static std::once_flag once;
  // An exception leaving the lambda does not use up the once_flag, so the next message
  // construction decides again.
  std::call_once(once, [] {
    ZEMPHF_TRACE("ZemMhMsgImpl::decideCompatibility", );
    ZemMhFieldImpl::ms_dcFlags = ZemDcOptions::MH_API;
    try {
      VobSharedLib marker(kCompatLibrary, true, true);
    } catch (const VobError& error) {
      // Only this code means that the marker is absent, which leaves the flags at MH_API; other
      // load errors reach the caller.
      if (error.getReturnCode() != kShlibError) throw;
      return;
    }
    ZemMhFieldImpl::ms_dcFlags |= ZemDcOptions::COMPAT_FORMATS;
    if (trc.on(VOB_TRACE_FLOW))
      trc.os(__LINE__) << "Wyn 3.1 data formats compatibility enabled." << std::flush;
  });
}

}  // namespace

ZemMhMsgImpl::ZemMhMsgImpl(const ZemDcObjectRef& root, const VobUniString& formatName,
                           const ZemEncoding* encoding, unsigned options)
    : ZemMhFieldImpl(root, false, options),
      lastEncoding_(encoding ? std::make_unique<ZemEncoding>(*encoding) : nullptr),
      formatName_(formatName) {
  ZEMPHF_TRACE("ZemMhMsgImpl::ZemMhMsgImpl", << "options(" << options << ") ");
  decideCompatibility();
  VobRc rc;
  // rc is deliberately not checked: a failed cast just means a record, and the empty reference
  // picks the branch below.
  ZemDcRef<ZemDcXmlDoc> doc(rc, root, 0);
  if (doc) {
    setObject(ZemDcObjectRef(doc->getRoot()));
    root_ = doc;
    if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "The message is an XML one." << std::flush;
  } else {
    root_ = root;
  }
}

// The source is not const because it gives up its encoding; its getLastEnc then raises 20702 until
// it writes again.
ZemMhMsgImpl::ZemMhMsgImpl(ZemMhMsgImpl& other)
    : ZemMhFieldImpl(other),
      lastEncoding_(std::move(other.lastEncoding_)),
      formatName_(other.formatName_),
      root_(other.root_) {}

ZemMhMsgImpl& ZemMhMsgImpl::operator=(ZemMhMsgImpl& other) {
  if (this == &other) return *this;
  ZemMhFieldImpl::operator=(other);
  lastEncoding_ = std::move(other.lastEncoding_);
  formatName_ = other.formatName_;
  root_ = other.root_;
  return *this;
}

ZemMhMsgImpl::~ZemMhMsgImpl() = default;

ZemMhFieldIface* ZemMhMsgImpl::clone() const {
  // Cloning the top object rather than the root element lets the constructor find the XML document
  // again in the copy.
  const ZemDcObjectRef copy = root_->clone(VobFastHeapRef(), 0);
  return new ZemMhMsgImpl(copy, formatName_, nullptr, getCreateOptions());
}

VobUniString ZemMhMsgImpl::getXmlDocName() {
  VobRc rc;
  ZemDcRef<ZemDcXmlDoc> doc(rc, root_, ms_dcFlags);
  if (!doc || doc->getRoot() == nullptr) return VobUniString();
  return doc->getRoot()->getName();
}

void ZemMhMsgImpl::write(ZemDataBuffer& out, const ZemMsgWriteOptions& options) {
  const ZemMhWriteOptImpl& write = ZemOptAccess::impl(options);
  write.check();
  VobRc rc;
  ZemDcRef<ZemDcField> field(rc, root_, 0);
  checkRc(rc);
  field->write(rc, out, write.encoding, write.noMargins() ? 1 : 0);
  checkRc(rc);
  // Reached only after a successful write, so a failed one keeps the earlier encoding. It is read
  // from the buffer, not from the options, because the two can differ: a request for "UTF-16BE" is
  // reported as code page "UTF-16" with big-endian order.
  lastEncoding_ = std::make_unique<ZemEncoding>(out.getEncoding());
}

const ZemEncoding& ZemMhMsgImpl::getLastEnc() const {
  if (!lastEncoding_)
    zemphf::raise(ZEMRC_NO_WRITE, "No write was performed.", "ZemMhMsgImpl::getLastEnc",
                  zemphf::UNIT_MSG_IMPL, VobError::API, __LINE__);
  // The reference lasts only until the next write, which replaces the object behind it.
  return *lastEncoding_;
}
