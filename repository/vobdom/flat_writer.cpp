#include "vobdom/flat_writer.h"

#include "char_escape.h"
#include "vobdom/cnv_writer.h"
#include "vobdom/dom_writer.h"
#include "xml_decl.h"

namespace {

// The element and text cases of VobDomWriter, over the list.
class FlatWriter {
 public:
  FlatWriter(const std::vector<VobFlatElement>& elements, VobOutputStream& stream,
             uint32_t options, const char* encoding)
      : elements_(elements),
        options_(options),
        writer_(stream, encoding, true),
        refs_(has(VOB_WRITE_ASCII), writer_.getConverter()) {}

  void writeDocument(uint32_t root) {
    if (has(VOB_WRITE_XML_DECL) && !has(VOB_WRITE_CHILDREN_ONLY)) {
      vobWriteXmlDecl(writer_);
      writeEndl();
    }
    writeElement(root, 0, 0);
    writer_.commit();
  }

 private:
  void writeElement(uint32_t index, int32_t level, size_t depth) {
    const VobFlatElement& element = elements_[index];
    if (has(VOB_WRITE_WIDE_MARGINS) && level == 2) writeEndl();
    writeOffset(level);
    writer_.write(u'<');
    writeName(element.name);
    const bool children = element.firstChild != VobFlatElement::kNone && depth < elements_.size();
    if (!children && element.text.empty()) {
      if (has(VOB_WRITE_CANONICAL)) {
        writer_.write(u"></", 0);
        writeName(element.name);
        writer_.write(u'>');
      } else {
        writer_.write(u"/>", 0);
      }
      writeEndl();
      return;
    }
    writer_.write(u'>');
    if (children) {
      writeEndl();
      for (uint32_t child = element.firstChild; child != VobFlatElement::kNone;
           child = elements_[child].nextSibling)
        writeElement(child, level + 2, depth + 1);
      if (has(VOB_WRITE_WIDE_MARGINS) && level == 0) writeEndl();
      writeOffset(level);
    } else {
      // The only child is the text: written inline.
      escaped_.clear();
      appendEscaped(escaped_, element.text, vobReplaceTable(false, options_), refs_);
      writer_.write(escaped_);
    }
    writer_.write(u"</", 0);
    writeName(element.name);
    writer_.write(u'>');
    writeEndl();
  }

  // Names are never empty, so the length is never the "up to 0" form.
  void writeName(std::u16string_view name) {
    writer_.write(name.data(), static_cast<int32_t>(name.size()));
  }
  bool has(uint32_t option) const { return (options_ & option) != 0; }
  void writeEndl() {
    if ((has(VOB_WRITE_MARGINS) || has(VOB_WRITE_WIDE_MARGINS)) && !has(VOB_WRITE_CANONICAL))
      writer_.write(u'\n');
  }
  void writeOffset(int32_t level) {
    if ((has(VOB_WRITE_MARGINS) || has(VOB_WRITE_WIDE_MARGINS)) && level > 0)
      writer_.write(std::u16string(static_cast<size_t>(level), u' '));
  }

  const std::vector<VobFlatElement>& elements_;
  uint32_t options_;
  VobCnvWriter writer_;
  VobRefPolicy refs_;
  std::u16string escaped_;
};

}  // namespace

std::u16string vobWriteFlatDocument(const std::vector<VobFlatElement>& elements, uint32_t root,
                                    VobOutputStream& stream, uint32_t options,
                                    const char* encoding) {
  std::u16string used = vobResolveEncodingName(encoding);
  FlatWriter(elements, stream, options, encoding).writeDocument(root);
  return used;
}
