// The buffer input source and its stream, which delivers the buffer with
// the definition's document type declaration spliced in.
#include "xmlinput/buf_input_source.h"

#include <xercesc/util/BinInputStream.hpp>

#include <algorithm>
#include <cstring>

#include "vobdom/encoding_recognizer.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"
#include "xmlscan/prolog_offsets.h"
#include "xmlscan/root_scanner.h"
#include "zemfmt/def_property.h"
#include "zemfmt/xml_mdr_io.h"
#include "zemutil/error_raise.h"
#include "zemutil/rc_names.h"

RAS1_DEFINE_UNIT("ZEMMDR");

namespace {

using Opt = ZemMdrParseOptions;

std::string utf8(const std::u16string& text) {
  std::string out;
  vobUtf16ToUtf8(text.data(), static_cast<uint32_t>(text.size()), out);
  return out;
}

[[noreturn]] void raiseMismatch(const std::string& message) {
  zemThrow(ZEMRC_DOC_TYPE_MISMATCH, zemGetRcName(ZEMRC_DOC_TYPE_MISMATCH), ZEMOP_CORE, "ZEMOP_CORE",
           message.c_str(), 0, __LINE__, "ZemBufInputSource::preParseBuffer", "$Revision: 1.1 $",
           "zemdom/zembufis", zemBuildDate(), nullptr, VobError::ERROR, 0, nullptr);
}

// Delivers the buffer up to the end of the XML declaration, the prolog up
// to the document's own declaration, the inserted declaration, and the
// rest after the dropped declaration. Without an insertion the buffer goes
// through unchanged: nothing of the document is dropped.
class ZemBufInputStream : public xercesc::BinInputStream {
 public:
  // `total` is the length after the splice, `length` that of the source buffer. The insertion is
  // copied but the buffer is not, so the buffer must outlive the stream.
  ZemBufInputStream(const XMLByte* buffer, uint32_t length, uint32_t total, const ZemXmlInfo& info,
                    const std::string& insert)
      : info_(info), total_(total), insert_(insert), buffer_(buffer), length_(length) {
    // With these two cleared, the first three phases copy nothing and the last one delivers the
    // buffer from offset 0.
    if (insert_.empty()) {
      info_.hasDocType = false;
      info_.xmlDeclEnd = 0;
    }
  }

  XMLFilePos curPos() const override { return outPos_; }
  const XMLCh* getContentType() const override { return nullptr; }

  XMLSize_t readBytes(XMLByte* const toFill, const XMLSize_t maxToRead) override {
    // At the end of the output nothing is wanted, so the call returns 0, which the reader takes as
    // end of input.
    XMLSize_t wanted = std::min<XMLSize_t>(maxToRead, total_ - outPos_);
    XMLSize_t copied = 0;
    const auto copy = [&](const XMLByte* from, XMLSize_t available) {
      const XMLSize_t n = std::min(wanted, available);
      std::memcpy(toFill + copied, from, n);
      copied += n;
      wanted -= n;
      outPos_ += static_cast<uint32_t>(n);
      return n;
    };
    // The phase and positions are members, so a small read can stop anywhere and the next call
    // resumes there. Take 100 bytes with the XML declaration ending at 20, a document type from 25
    // to 45 and 30 bytes to insert: out go bytes 0 to 20, 20 to 25, the insertion, then 45 to 100,
    // 110 in all.
    while (wanted > 0) {
      if (phase_ == 0) {
        // Until the insertion starts, output and source positions are equal, so outPos_ can index
        // the buffer.
        if (outPos_ < info_.xmlDeclEnd) copy(buffer_ + outPos_, info_.xmlDeclEnd - outPos_);
        if (outPos_ >= info_.xmlDeclEnd) {
          srcPos_ = info_.xmlDeclEnd;
          phase_ = 1;
        }
      } else if (phase_ == 1) {
        if (info_.hasDocType && outPos_ < info_.insertPos)
          copy(buffer_ + outPos_, info_.insertPos - outPos_);
        if (!info_.hasDocType || outPos_ >= info_.insertPos) {
          // Skips the document's own declaration. Without one, srcPos_ stays at the end of the XML
          // declaration.
          if (info_.hasDocType) srcPos_ = info_.docTypeEnd;
          phase_ = 2;
        }
      } else if (phase_ == 2) {
        insertRead_ += static_cast<uint32_t>(
            copy(reinterpret_cast<const XMLByte*>(insert_.data()) + insertRead_,
                 insert_.size() - insertRead_));
        if (insertRead_ == insert_.size()) phase_ = 3;
      } else {
        const uint32_t copiedNow =
            static_cast<uint32_t>(copy(buffer_ + srcPos_, length_ - srcPos_));
        srcPos_ += copiedNow;
        // Ends the loop if the source runs out while bytes are still wanted; otherwise it would
        // spin.
        if (copiedNow == 0) break;
      }
    }
    return copied;
  }

 private:
  ZemXmlInfo info_;
  uint32_t total_;
  std::string insert_;
  uint32_t insertRead_ = 0;
  const XMLByte* buffer_;
  uint32_t length_;
  uint32_t srcPos_ = 0;
  uint32_t outPos_ = 0;
  uint32_t phase_ = 0;
};

}  // namespace

// length_ keeps the size of the caller's buffer, while count_ becomes the size after the splice.
// defHold_ holds a counted reference to the definition for as long as def_ is used.
ZemBufInputSource::ZemBufInputSource(const XMLByte* buffer, uint32_t count, const VobXmlDocDef& def,
                                     const char* encodingHint, uint32_t options)
    : MemBufInputSource(buffer, count, u"ZemBufInputSource", false),
      buffer_(buffer),
      length_(count),
      count_(count),
      defHold_(const_cast<VobXmlDocDef*>(&def)),
      def_(def),
      options_(options) {
  preParseBuffer(encodingHint);
}

ZemBufInputSource::~ZemBufInputSource() = default;

// A definition with an XML Schema gets its DTD inserted only when the options ask for it.
bool ZemBufInputSource::insertsDocType() const {
  if (def_.xmlSchema().hasValue() && !(options_ & Opt::DOCTYPE_WITH_SCHEMA)) return false;
  return def_.hasDtdRef();
}

// The encoding comes first because the prolog scan needs it to read the bytes.
void ZemBufInputSource::preParseBuffer(const char* encodingHint) {
  VOB_TRACE_ENTRY(<< "");
  xercesc::MemBufInputSource scanSource(buffer_, count_, u"XmlInfo", false);
  const VobUniString encoding =
      vobRecognizeEncoding(scanSource, encodingHint && *encodingHint ? encodingHint : nullptr);
  // The parser decodes the whole stream by this encoding, and the inserted declaration is later
  // written in it too.
  setEncoding(encoding.toUString().c_str());
  if (trc.on(VOB_TRACE_STATE))
    trc.os(__LINE__) << "State - Recognized encoding=(" << encoding.toString() << ")" << std::flush;

  ZemRootScanner scanner((options_ & Opt::NAMESPACES) != 0, true);
  scanner.scan(scanSource, {reinterpret_cast<const char*>(buffer_), count_});
  const ZemRootInfo& root = scanner.info();
  const ZemPrologOffsets offsets =
      zemScanPrologOffsets(buffer_, count_, encoding.toUString().c_str());
  info_.encoding = root.encoding;
  info_.rootName = root.localName;
  info_.rootUri = root.uri;
  info_.hasDocType = offsets.hasDocType;
  info_.hasIntSubset = root.hasIntSubset;
  info_.xmlDeclEnd = offsets.xmlDeclEnd;
  // A declaration of the document is replaced where it stands; otherwise the new one goes right
  // after the XML declaration, or at 0 if there is none.
  info_.insertPos = offsets.hasDocType ? offsets.docTypeStart : offsets.xmlDeclEnd;
  info_.docTypeEnd = offsets.docTypeEnd;

  const bool namespaces = zemFlagOn(def_.handleNamespaces());
  const std::u16string defUri = zemTextOf(def_.namespaceUri());
  if (namespaces && info_.rootUri != defUri)
    raiseMismatch("The URI of the root element '" + utf8(info_.rootUri) +
                  "' does not match the URI specified by the data definition: '" + utf8(defUri) +
                  "'.");
  if (info_.rootName != def_.getDocName())
    raiseMismatch("The root XML element '" + utf8(info_.rootName) +
                  "' does not match the name specified by the data definition: '" +
                  utf8(def_.getDocName()) + "'.");
  // The splice needs the prolog's offsets; without them the document is
  // read as it is and its parse reports what is wrong with it.
  if (!offsets.complete || !insertsDocType()) return;
  // Leaves inserted_ false, so the public preParseBuffer can still insert the declaration later.
  if (options_ & Opt::REUSE_GRAMMAR) {
    if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - Grammar is reusing" << std::flush;
    return;
  }
  preParseBuffer();
}

void ZemBufInputSource::preParseBuffer() {
  VOB_TRACE_ENTRY(<< "");
  // The guard matters because a second run would change count_ again.
  if (inserted_ || !insertsDocType()) return;
  inserted_ = true;
  const std::string encoding = vobToMbcs(getEncoding(), VOB_NUL_TERMINATED, false);
  zemGetDocTypeString(dtdDecl_, def_, encoding.c_str());
  // With 100 bytes, 30 inserted and a declaration from 25 to 45 dropped, count_ becomes 110. The
  // stream relies on this exact total.
  count_ += static_cast<uint32_t>(dtdDecl_.size());
  if (info_.hasDocType) count_ -= info_.docTypeEnd - info_.insertPos;
  if (trc.on(VOB_TRACE_STATE))
    trc.os(__LINE__) << "State - m_dtdDecl(" << dtdDecl_ << ") m_count(" << count_ << ")"
                     << std::flush;
}

// Each call starts a new stream at the beginning, with its own copy of the offsets and the
// declaration. The caller owns it.
xercesc::BinInputStream* ZemBufInputSource::makeStream() const {
  return new ZemBufInputStream(buffer_, length_, count_, info_, dtdDecl_);
}
