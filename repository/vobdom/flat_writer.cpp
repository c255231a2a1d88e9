#include "vobdom/flat_writer.h"

#include "char_escape.h"
#include "vobdom/cnv_writer.h"
#include "vobdom/dom_writer.h"
#include "xml_decl.h"

namespace {

// The element and text cases of VobDomWriter, over the list.
class FlatWriter {
 public:
  FlatWriter(const std::vector<VobFlatElement>& elements, VobOutputStream& stream, uint32_t options,
             const char* encoding)
      : elements_(elements),
        options_(options),
        writer_(stream, encoding, true),
        refs_(has(VOB_WRITE_ASCII), writer_.getConverter()) {
    pending_.reserve(VobCnvWriter::kCommitThreshold);
  }

  void writeDocument(uint32_t root) {
    if (has(VOB_WRITE_XML_DECL) && !has(VOB_WRITE_CHILDREN_ONLY)) {
      put(vobXmlDecl(writer_.getConverter()));
      writeEndl();
    }
    writeElement(root, 0, 0);
    writer_.write(pending_);
    writer_.commit();
  }

 private:
  void writeElement(uint32_t index, int32_t level, size_t depth) {
    const VobFlatElement& element = elements_[index];
    if (has(VOB_WRITE_WIDE_MARGINS) && level == 2) writeEndl();
    writeOffset(level);
    put(u"<");
    put(element.name);
    const bool children = element.firstChild != VobFlatElement::kNone && depth < elements_.size();
    if (!children && element.text.empty()) {
      if (has(VOB_WRITE_CANONICAL)) {
        put(u"></");
        put(element.name);
        put(u">");
      } else {
        put(u"/>");
      }
      writeEndl();
      return;
    }
    put(u">");
    if (children) {
      writeEndl();
      for (uint32_t child = element.firstChild; child != VobFlatElement::kNone;
           child = elements_[child].nextSibling)
        writeElement(child, level + 2, depth + 1);
      if (has(VOB_WRITE_WIDE_MARGINS) && level == 0) writeEndl();
      writeOffset(level);
    } else {
      // The only child is the text: written inline.
      appendEscaped(pending_, element.text, vobReplaceTable(false, options_), refs_);
      passFull();
    }
    put(u"</");
    put(element.name);
    put(u">");
    writeEndl();
  }

  // The text goes to the writer in the pieces VobDomWriter writes, so the
  // converter gets the same blocks: the writer converts its buffer after
  // the piece that fills it to the threshold.
  void put(std::u16string_view piece) {
    pending_.append(piece);
    passFull();
  }
  void passFull() {
    if (pending_.size() >= VobCnvWriter::kCommitThreshold) {
      writer_.write(pending_);
      pending_.clear();
    }
  }
  bool has(uint32_t option) const { return (options_ & option) != 0; }
  void writeEndl() {
    if ((has(VOB_WRITE_MARGINS) || has(VOB_WRITE_WIDE_MARGINS)) && !has(VOB_WRITE_CANONICAL))
      put(u"\n");
  }
  void writeOffset(int32_t level) {
    if ((has(VOB_WRITE_MARGINS) || has(VOB_WRITE_WIDE_MARGINS)) && level > 0) {
      pending_.append(static_cast<size_t>(level), u' ');
      passFull();
    }
  }

  const std::vector<VobFlatElement>& elements_;
  uint32_t options_;
  VobCnvWriter writer_;
  VobRefPolicy refs_;
  std::u16string pending_;
};

}  // namespace

std::u16string vobWriteFlatDocument(const std::vector<VobFlatElement>& elements, uint32_t root,
                                    VobOutputStream& stream, uint32_t options,
                                    const char* encoding) {
  std::u16string used = vobResolveEncodingName(encoding);
  FlatWriter(elements, stream, options, encoding).writeDocument(root);
  return used;
}
