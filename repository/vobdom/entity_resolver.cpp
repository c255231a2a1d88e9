#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/internal/ReaderMgr.hpp>
#include <xercesc/internal/XMLScanner.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLURL.hpp>

#include <memory>

#include "empty_source.h"
#include "local_file.h"
#include "vobdom/encoding_recognizer.h"
#include "vobdom/uni_texts.h"
#include "vobdom/xml_parser.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBDOM");

xercesc::InputSource* vobResolveEntity(xercesc::XMLScanner* scanner, const XMLCh*,
                                       const XMLCh* systemId, bool tolerateMissing) {
  VOB_TRACE_ENTRY(<< "systemId(" << vobTraceStr(systemId) << ") tolerateMissing(" << tolerateMissing
                  << ") ");
  xercesc::ReaderMgr::LastExtEntityInfo last;
  scanner->getReaderMgr()->getLastExtEntityInfo(last);
  const XMLCh* base = last.systemId;

  std::unique_ptr<xercesc::InputSource> source;
  xercesc::XMLURL url;
  const bool isUrl = url.setURL(base, systemId, url) && !url.isRelative();
  if (isUrl && url.getProtocol() != xercesc::XMLURL::File) {
    if (trc.on(VOB_TRACE_ERROR))
      trc.os(__LINE__) << "!!! Error - URL not fetched: " << vobTraceStr(systemId) << std::flush;
    return vobEmptyEntitySource(systemId).release();
  }
  if (isUrl)
    source = std::make_unique<xercesc::LocalFileInputSource>(url.getPath());
  else
    source = std::make_unique<xercesc::LocalFileInputSource>(base, systemId);
  if (tolerateMissing && !vobCanOpenLocalFile(source->getSystemId()))
    return vobEmptyEntitySource(systemId).release();
  vobRecognizeEncoding(*source, nullptr);
  return source.release();
}
