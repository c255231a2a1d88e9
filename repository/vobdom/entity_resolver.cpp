/*
 * Chooses what the parser reads for an external entity. URLs that are not files yield empty text,
 * names that point out of the folder raise a parse exception, and the rest become local files
 * whose encoding is recognized beforehand. The caller owns the source returned.
 */
#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/internal/ReaderMgr.hpp>
#include <xercesc/internal/XMLScanner.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLURL.hpp>

#include <memory>
#include <string>
#include <string_view>

#include "empty_source.h"
#include "local_file.h"
#include "vobdom/encoding_recognizer.h"
#include "vobdom/uni_texts.h"
#include "vobdom/xml_parser.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBDOM");

// Judges the text alone, without touching the file system.
bool vobSystemIdLeavesFolder(std::u16string_view systemId) {
  if (systemId.empty()) return false;
  if (systemId[0] == u'/' || systemId[0] == u'\\') return true;
  // Any scheme ("file:", "http:") or a drive letter.
  const size_t colon = systemId.find(u':');
  // A colon counts only ahead of the first separator: "C:x" leaves the folder, "a/b:c" does not.
  const size_t separator = systemId.find_first_of(u"/\\");
  if (colon != std::u16string_view::npos &&
      (separator == std::u16string_view::npos || colon < separator))
    return true;
  size_t begin = 0;
  while (begin <= systemId.size()) {
    size_t end = systemId.find_first_of(u"/\\", begin);
    if (end == std::u16string_view::npos) end = systemId.size();
    // Whole segments are compared, so "a/../b" is refused while "a..b" passes.
    if (systemId.substr(begin, end - begin) == u"..") return true;
    begin = end + 1;
  }
  return false;
}

xercesc::InputSource* vobResolveEntity(xercesc::XMLScanner* scanner, const XMLCh*,
                                       const XMLCh* systemId, bool tolerateMissing) {
  VOB_TRACE_ENTRY(<< "systemId(" << vobTraceStr(systemId) << ") tolerateMissing(" << tolerateMissing
                  << ") ");
  // The system id of the entity being read serves as the base for relative names.
  xercesc::ReaderMgr::LastExtEntityInfo last;
  scanner->getReaderMgr()->getLastExtEntityInfo(last);
  const XMLCh* base = last.systemId;
  xercesc::XMLURL url;
  const bool isUrl = url.setURL(base, systemId, url) && !url.isRelative();
  // File URLs go on to the folder check, which refuses them for their scheme.
  if (isUrl && url.getProtocol() != xercesc::XMLURL::File) {
    if (trc.on(VOB_TRACE_ERROR))
      trc.os(__LINE__) << "!!! Error - URL not fetched: " << vobTraceStr(systemId) << std::flush;
    return vobEmptyEntitySource(systemId).release();
  }
  // Only what lies beside the file may be read into it.
  const std::u16string_view named = systemId ? std::u16string_view(systemId) : u"";
  if (vobSystemIdLeavesFolder(named)) {
    if (trc.on(VOB_TRACE_ERROR))
      trc.os(__LINE__) << "!!! Error - entity outside the folder: " << vobTraceStr(systemId)
                       << std::flush;
    const std::u16string text =
        u"External entity \"" + std::u16string(named) + u"\" points outside the folder of the file";
    throw xercesc::SAXParseException(text.c_str(), nullptr, base ? base : u"", 0, 0);
  }
  auto source = std::make_unique<xercesc::LocalFileInputSource>(base, systemId);
  // Tests the path already joined with the base, not the name as written.
  if (tolerateMissing && !vobCanOpenLocalFile(source->getSystemId()))
    return vobEmptyEntitySource(systemId).release();
  // No name is supplied, so the file's own bytes and declaration decide.
  vobRecognizeEncoding(*source, nullptr);
  return source.release();
}
