// Recognition: two scans to the root element, with namespaces and then
// without, and the look-ups of the root's name among the stored formats.
#include "zemfmt/msg_recognizer.h"

#include <xercesc/framework/MemBufInputSource.hpp>

#include "vobdom/dom_helpers.h"
#include "vobdom/encoding_recognizer.h"
#include "vobmf/msg_format_manager.h"
#include "vobutil/error.h"
#include "vobutil/return_codes.h"
#include "vobutil/trace_stream.h"
#include "xmlscan/root_scanner.h"
#include "zemfmt/fmt_cache.h"

RAS1_DEFINE_UNIT("ZEMMDR");

namespace {

constexpr XMLCh kSystemId[] = u"ZemMsgPreParser";

void detail(VobFunctionTrace& trc, int line, const std::string& text) {
  if (trc.on(VOB_TRACE_DETAIL)) trc.os(line) << "XML_FMT_REC: " << text << std::flush;
}

std::string utf8(const std::u16string& text) { return vobTraceStr(text.c_str()); }

// The raw format of a root name; a name that is no identifier text names
// none (hostile messages must not raise here).
VobId findRawFormat(VobMsgFormatManager& manager, VobRepository& repository,
                    const std::u16string& name) {
  try {
    return manager.findFormat(name, repository.defaultNamespace());
  } catch (const VobError& error) {
    // A null identifier lets updateState end in REC_NO_DEFINITION as for an unknown name; other
    // errors still reach the caller.
    if (error.getReturnCode() == VOBRC_INVALID_IDSTR) return VobId();
    throw;
  }
}

}  // namespace

ZemMsgRecognizer::RecState ZemMsgRecognizer::recognize(const void* message, uint32_t length) {
  VOB_TRACE_ENTRY(<< "length(" << length << ") ");
  detail(trc, __LINE__, "Doing XML Auto-Recognize.");
  zemDomInit();
  // Comes first because the paths for input that is not XML return state_ without setting it, so
  // they report what this call leaves there.
  cleanup();
  // The last argument keeps ownership with the caller: the source reads the message in place, so
  // the bytes must stay valid until both scans are done.
  xercesc::MemBufInputSource source(static_cast<const XMLByte*>(message), length, kSystemId, false);
  try {
    vobRecognizeEncoding(source, nullptr);
  } catch (const VobError&) {
    // No encoding can be settled: not XML.
    detail(trc, __LINE__, "The message is not an XML document.");
    return state_;
  }
  // Check-only mode makes one scan without namespaces; otherwise a root
  // that the namespace scan cannot read is read by its raw name.
  for (const bool namespaces : {true, false}) {
    if (namespaces && checkOnly_) continue;
    ZemRootScanner scanner(namespaces, false);
    const bool rooted = scanner.scan(source);
    const bool declared = scanner.info().xmlDeclSeen || scanner.info().docTypeSeen;
    // A root settles the matter in either scan. A declaration or DOCTYPE alone counts only in the
    // last scan to be made, so that a root the namespace scan failed on gets its second chance:
    // "<z:order/>" with z unbound is then read by its raw name.
    if (rooted || (declared && (checkOnly_ || !namespaces))) {
      updateState(scanner, namespaces);
      return state_;
    }
  }
  detail(trc, __LINE__, "The message is not an XML document.");
  return state_;
}

void ZemMsgRecognizer::updateState(const ZemRootScanner& scanner, bool handleNamespaces) {
  VOB_TRACE_ENTRY(<< "handleNamespaces(" << handleNamespaces << ") ");
  const ZemRootInfo& info = scanner.info();
  // In this mode REC_FOUND only means that the message is XML; no definition is looked up and
  // defId_ is not set here.
  if (checkOnly_) {
    state_ = REC_FOUND;
    return;
  }
  if (!info.rootSeen) {
    state_ = REC_NO_ROOT;
    detail(trc, __LINE__, "No root element found, may be corrupted XML.");
    return;
  }
  VobRepository& repository = zemGetFmtCache().getRep();
  VobMsgFormatManager& manager = VobMsgFormatManager::get(repository);
  bool unprefixed = false;
  if (handleNamespaces) {
    detail(trc, __LINE__,
           "Looking for XmlDocument with DocName '" + utf8(info.localName) +
               "' and NamespaceURI '" + utf8(info.uri) + "'.");
    // Matches on local name and URI, so the prefix chosen by the sender plays no part.
    defId_ = manager.findXmlNamespaceDoc(info.localName, info.uri, VobId(), true);
    unprefixed = info.prefix.empty();
  } else {
    detail(trc, __LINE__, "Looking for XmlDocument with DocName '" + utf8(info.rawName) + "'.");
    defId_ = manager.findXmlDoc(info.rawName, VobId());
    // This scan resolves no prefixes, so a colon in the raw name is what tells a prefixed root.
    unprefixed = info.rawName.find(u':') == std::u16string::npos;
  }
  if (!defId_.isNull()) {
    state_ = REC_FOUND;
    detail(trc, __LINE__, "Found XmlDocument definition '" + defId_.print() + "'.");
    return;
  }
  detail(trc, __LINE__, "No matching XmlDocument definitions were found.");
  // Record formats have no namespace to compare, so only an unprefixed root may name one:
  // "<ROOTREC/>" can find the format ROOTREC, while "<q:ROOTREC>" goes straight to
  // REC_NO_DEFINITION.
  if (unprefixed) {
    detail(trc, __LINE__,
           "Looking for raw format definition with Name '" + utf8(info.rawName) + "'.");
    defId_ = findRawFormat(manager, repository, info.rawName);
    if (!defId_.isNull()) {
      state_ = REC_FOUND;
      detail(trc, __LINE__, "Found raw format '" + defId_.print() + "'.");
      return;
    }
    detail(trc, __LINE__, "The raw format was not found.");
  }
  state_ = REC_NO_DEFINITION;
}

// Uses a recogniser of its own, so no state is left behind. A declaration or DOCTYPE without a
// root is enough for true, as in "<!DOCTYPE a>".
bool ZemMsgRecognizer::isXmlDocument(const void* message, uint32_t length) {
  VOB_TRACE_ENTRY(<< "length(" << length << ") ");
  ZemMsgRecognizer recognizer;
  recognizer.doXmlCheckOnly();
  recognizer.recognize(message, length);
  if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Return - " << recognizer.isXml() << std::flush;
  return recognizer.isXml();
}
