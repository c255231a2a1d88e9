// ZemDtdModel::format: the model written as DTD text in UTF-8.
#include <xercesc/framework/XMLAttDef.hpp>

#include <map>
#include <string>
#include <vector>

#include "dtd/dtd_model_impl.h"
#include "vobutil/text_conversion.h"
#include "zemfmt/dtd_model.h"
#include "zemutil/buffer_streams.h"
#include "zemutil/data_buffer.h"
#include "zemutil/error_raise.h"

namespace {

using Att = xercesc::XMLAttDef;

// Writes each element's declaration followed by its attribute list into one buffer. Content trees
// are written recursively, with two stacks that tell when a group needs parentheses.
class DtdWriter {
 public:
  explicit DtdWriter(const ZemElementList& elements) : elements_(elements), out_(buffer_) {
    // The map points at names inside the element list, so the list must outlive the writer and
    // stay unchanged.
    for (const ZemElement& element : elements) names_.emplace(element.id, &element.name);
  }

  std::string run() {
    for (const ZemElement& element : elements_) {
      writeElement(element);
      writeAttList(element);
    }
    // The buffer can be null, as when there are no elements, and a string cannot be built from a
    // null pointer.
    return std::string(buffer_.getBuffer() ? buffer_.getBuffer() : "", buffer_.getDataLen());
  }

 private:
  void write(const std::string& text) {
    out_.write(text.data(), static_cast<uint32_t>(text.size()));
  }
  void write(const ZemXmlString& text) {
    std::string utf8;
    vobUtf16ToUtf8(text.data(), static_cast<uint32_t>(text.size()), utf8);
    write(utf8);
  }
  void writeName(uint32_t id) {
    const auto found = names_.find(id);
    if (found != names_.end()) write(*found->second);
  }

  void writeElement(const ZemElement& element) {
    write("<!ELEMENT ");
    write(element.name);
    write(" ");
    switch (element.modelType) {
      case ZemDtdModelType::EMPTY:
        write("EMPTY");
        break;
      case ZemDtdModelType::MIXED:
        write("(#PCDATA");
        // Names come from the set of child ids, not the content tree, so they appear in ascending
        // id order. Children 2 and 5 named b and e give (#PCDATA|b|e)*; without children the star
        // is left out.
        for (uint32_t id : element.childIds) {
          write("|");
          writeName(id);
        }
        write(element.childIds.empty() ? ")" : ")*");
        break;
      case ZemDtdModelType::CHILDREN:
        // Both stacks start afresh for each element, with a bottom frame that counts as a sequence
        // not yet opened.
        counters_.assign(1, 0);
        enclosing_.assign(1, ZemCnodeType::SEQUENCE);
        writeContent(*element.content);
        break;
      // An element that was named but not declared is written as ANY too.
      default:
        write("ANY");
    }
    write(">\n");
  }

  // A sequence opens a group only at the start of one, so nested sequence
  // nodes come out as one list; a choice is always a group of its own.
  void writeContent(const ZemContentNode& node) {
    switch (node.type) {
      case ZemCnodeType::LEAF: {
        // Content that is one name still needs parentheses in a DTD: a comes out as (a) and a? as
        // (a)?. Inside an open sequence the counter is above 0, and inside a choice the group is
        // already there, so the name stays bare.
        const bool grouped = counters_.back() == 0 && counters_.size() <= 2 &&
                             enclosing_.back() != ZemCnodeType::CHOICE;
        if (grouped) write("(");
        writeName(node.id);
        if (grouped) write(")");
        return;
      }
      case ZemCnodeType::ZERO_OR_ONE:
      case ZemCnodeType::ZERO_OR_MORE:
      case ZemCnodeType::ONE_OR_MORE: {
        push(node.type);
        // A repetition of a repetition needs a group between the two marks.
        const bool nested = isRepetition(node.first->type);
        if (nested) write("(");
        writeContent(*node.first);
        if (nested) write(")");
        write(node.type == ZemCnodeType::ZERO_OR_ONE    ? "?"
              : node.type == ZemCnodeType::ZERO_OR_MORE ? "*"
                                                        : "+");
        pop();
        return;
      }
      case ZemCnodeType::CHOICE:
        // The new frame starts at 0, so a sequence inside the choice opens its own group:
        // (a|(b,c)).
        push(node.type);
        write("(");
        writeContent(*node.first);
        write("|");
        writeContent(*node.second);
        write(")");
        pop();
        return;
      case ZemCnodeType::SEQUENCE:
        // For a,(b,c) the counter goes 0, 1, 2 and back; only the steps from and to 0 write a
        // parenthesis, which gives (a,b,c).
        if (counters_.back()++ == 0) write("(");
        writeContent(*node.first);
        write(",");
        writeContent(*node.second);
        if (--counters_.back() == 0) write(")");
        return;
      default:
        return;
    }
  }

  static bool isRepetition(int32_t type) {
    return type == ZemCnodeType::ZERO_OR_ONE || type == ZemCnodeType::ZERO_OR_MORE ||
           type == ZemCnodeType::ONE_OR_MORE;
  }
  // The two stacks grow and shrink together, so each push needs its pop before the node is
  // finished.
  void push(int32_t type) {
    counters_.push_back(0);
    enclosing_.push_back(type);
  }
  void pop() {
    counters_.pop_back();
    enclosing_.pop_back();
  }

  void writeAttList(const ZemElement& element) {
    if (element.attributes.empty()) return;
    // A single attribute stays on the declaration's line; several get an indented line each.
    const bool several = element.attributes.size() > 1;
    write("<!ATTLIST ");
    write(element.name);
    write(several ? "\n" : " ");
    for (const ZemElementAttr& attr : element.attributes) {
      if (several) write("  ");
      write(attr.name);
      write(" ");
      writeType(attr);
      write(" ");
      writeDefault(attr);
      if (several) write("\n");
    }
    write(">\n");
  }

  void writeType(const ZemElementAttr& attr) {
    switch (attr.type) {
      case Att::ID:
        write("ID");
        return;
      case Att::NmToken:
        write("NMTOKEN");
        return;
      case Att::Enumeration:
        write("(");
        for (size_t i = 0; i < attr.enumeration.size(); ++i) {
          if (i > 0) write("|");
          write(attr.enumeration[i]);
        }
        write(")");
        return;
      default:
        write("CDATA");
    }
  }

  void writeDefault(const ZemElementAttr& attr) {
    switch (attr.defaultType) {
      case Att::Default:
        writeLiteral(attr.value);
        return;
      case Att::Fixed:
        write("#FIXED ");
        writeLiteral(attr.value);
        return;
      case Att::Required:
        write("#REQUIRED");
        return;
      case Att::Implied:
        write("#IMPLIED");
        return;
      // A default kind that has no DTD keyword here fails the check instead of being written as
      // something else.
      default:
        zemThrowCheck("0", __LINE__, "zemdom/zemdtdfm");
    }
  }

  // An attribute value literal that reads back as the value: quoted with
  // the quote it does not hold, markup characters as references.
  void writeLiteral(const ZemXmlString& value) {
    // Apostrophes are used only when the value has a double quote and no apostrophe. A value with
    // both, such as it's "x", becomes "it's &quot;x&quot;".
    const bool apostrophes =
        value.find(u'"') != ZemXmlString::npos && value.find(u'\'') == ZemXmlString::npos;
    // When this is an apostrophe the value holds none, so the replacement for the quote character
    // below is only ever needed for double quotes.
    const char16_t quote = apostrophes ? u'\'' : u'"';
    ZemXmlString text(1, quote);
    for (char16_t unit : value) {
      if (unit == u'&')
        text += u"&amp;";
      else if (unit == u'<')
        text += u"&lt;";
      else if (unit == quote)
        text += u"&quot;";
      else
        text += unit;
    }
    write(text + quote);
  }

  const ZemElementList& elements_;
  std::map<uint32_t, const ZemXmlString*> names_;
  // Declared before the stream, which is constructed over it; members are initialised in this
  // order.
  ZemDataBuffer buffer_;
  ZemDataBufferOutputStream out_;
  // One entry per open frame: how many nested sequence nodes are being written in it.
  std::vector<uint32_t> counters_;
  // The operator that opened each frame, parallel to the counters.
  std::vector<int32_t> enclosing_;
};

}  // namespace

std::string ZemDtdModel::format() const { return DtdWriter(m_impl->elements).run(); }
