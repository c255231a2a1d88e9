#include "vobtool/import_text.h"

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/util/BinFileInputStream.hpp>

#include "vobdom/encoding_recognizer.h"
#include "vobtool/importer.h"
#include "vobutil/code_page.h"
#include "vobutil/error.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBCMDUT");

namespace {

std::u16string unicode(const std::string& text) {
  return vobToUnicode(text.c_str(), static_cast<uint32_t>(text.size()), true);
}

bool startsWithUtf16Mark(const std::string& bytes) {
  if (bytes.size() < 2) return false;
  const auto first = static_cast<unsigned char>(bytes[0]);
  const auto second = static_cast<unsigned char>(bytes[1]);
  return (first == 0xFE && second == 0xFF) || (first == 0xFF && second == 0xFE);
}

}  // namespace

VobImportText vobReadImportFile(const std::string& fileName) {
  VOB_TRACE_ENTRY(<< "fname(" << fileName << ") ");
  const std::u16string wideName = unicode(fileName);
  xercesc::BinFileInputStream stream(wideName.c_str());
  if (!stream.getIsOpen())
    VobImpError::error(VOBIMP_ERR_FILE_NOT_FOUND, VobImpError::Error, wideName, u"");
  const XMLFilePos size = stream.getSize();
  if (size > kVobImportMaxFileSize)
    vobRaise(
        VOB_RC(VOBRC_INVALID_VALUE), 1, VobError::ERROR,
        {"vobReadImportFile", __LINE__, __FILE__, "1.0"},
        "File " + fileName + " is larger than " + std::to_string(kVobImportMaxFileSize) + " bytes");
  VobImportText result;
  // One byte more than the size: a file that grew meanwhile is cut there.
  result.bytes.resize(static_cast<size_t>(size) + 1);
  size_t read = 0;
  while (read < result.bytes.size()) {
    const XMLSize_t got = stream.readBytes(reinterpret_cast<XMLByte*>(result.bytes.data()) + read,
                                           result.bytes.size() - read);
    if (got == 0) break;
    read += got;
  }
  result.bytes.resize(read);
  if (trc.on(VOB_TRACE_FLOW))
    trc.os(__LINE__) << "Flow - bytesRead(" << read << ") fileSize(" << size << ") " << std::flush;
  if (result.bytes.empty()) return result;

  xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(result.bytes.data()),
                                    result.bytes.size(), wideName.c_str(), false);
  result.encoding = vobRecognizeEncoding(source, nullptr).toUString();
  if (trc.on(VOB_TRACE_FLOW))
    trc.os(__LINE__) << "Flow - enc("
                     << vobToMbcs(result.encoding.c_str(),
                                  static_cast<uint32_t>(result.encoding.size()), false)
                     << ") " << std::flush;
  const VobNls nls(result.encoding.c_str());
  size_t skip = 0;
  if (nls.isUtf16() && startsWithUtf16Mark(result.bytes)) {
    if (trc.on(VOB_TRACE_FLOW))
      trc.os(__LINE__) << "Flow - Unicode marker detected. Shift buffer position by 2"
                       << std::flush;
    skip = 2;
  }
  const VobAutoBuffer<char16_t> converted =
      nls.toUnicode(result.bytes.data() + skip, static_cast<int32_t>(result.bytes.size() - skip));
  result.text = converted.str();
  // Kept up to its NUL, the text would be stored cut without a word.
  const size_t nul = result.text.find(u'\0');
  if (nul != std::u16string::npos)
    vobRaise(VOB_RC(VOBRC_INVALID_VALUE), 1, VobError::ERROR,
             {"vobReadImportFile", __LINE__, __FILE__, "1.0"},
             "File " + fileName + " holds a NUL character at character " + std::to_string(nul) +
                 " of its text; its text is not read cut there");
  return result;
}
