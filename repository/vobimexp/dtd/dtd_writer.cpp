/*
 * Writes the collected elements as DTD declarations. For each element, write() puts a banner if
 * one of its records is a format root, has makeContentModel() merge the records into a list of
 * pieces, and prints these with line wrapping. The formatter chosen in the constructor expands the
 * children, while the separators and parentheses are added here.
 */
#include <algorithm>

#include "tool_support.h"

#include "vobdom/raw_names.h"
#include "vobtool/dtd_generator.h"
#include "vobutil/output_stream.h"
#include "vobutil/text_conversion.h"

namespace {

constexpr size_t kWrapColumn = 72;
constexpr const char* kIndent = "         ";

}  // namespace

using vobtool::mbcs;

VobDtdWriter::VobDtdWriter(const VobDtdGenerator& generator, VobOutputStream& out)
    : m_generator(generator), m_out(out), m_unordered(generator.unorderedStyle()) {
  if (m_unordered)
    m_formatter = std::make_unique<VobDtdUnorderedFormatter>();
  else
    m_formatter = std::make_unique<VobDtdOrderedFormatter>(generator.repetitionLimit());
}

void VobDtdWriter::put(const std::string& text) {
  m_out.write(text.data(), static_cast<uint32_t>(text.size()));
}

void VobDtdWriter::write() {
  m_firstBanner = true;
  for (const std::u16string& element : m_generator.elements()) {
    const std::vector<VobDtdElementDef>& records = m_generator.records(element);
    const auto root =
        std::find_if(records.begin(), records.end(),
                     [](const VobDtdElementDef& record) { return record.formatRoot; });
    if (root != records.end()) writeBanner(root->id.toString());
    const std::vector<std::u16string> pieces = makeContentModel(records);
    const VobUniString name = vobRawToXmlName(VobUniString(element));
    put("<!ELEMENT " + vobToMbcs(name.data(), name.length(), false));
    m_column = name.length() + 9;
    // A name of 63 characters gives column 72 and gets no space. The first piece then always
    // wraps, and the line break separates it from the name.
    if (m_column + 1 <= static_cast<int32_t>(kWrapColumn)) {
      put(" ");
      ++m_column;
    }
    for (const std::u16string& piece : pieces) {
      // Lines break only between pieces, so a name and its marks stay together.
      if (piece.size() + m_column > kWrapColumn) {
        put(std::string("\n") + kIndent);
        // Must equal the width of kIndent.
        m_column = 9;
      }
      put(mbcs(piece));
      m_column += static_cast<int32_t>(piece.size());
    }
    put("\n\n");
  }
}

void VobDtdWriter::writeBanner(const std::u16string& idText) {
  // Separates a banner from the declarations before it; the first one has none.
  if (!m_firstBanner) put("\n");
  m_firstBanner = false;
  put("<!-- ================================================ -->\n");
  put("<!-- DTD for Raw Vela Message Format " + mbcs(idText) + " -->\n");
  put("<!-- ================================================ -->\n\n");
}

// Merges all definitions of one element into a single model. An ordered group of a and b gives
// (a,b)>, the unordered style gives (a|b)*>. With a second group holding only c, the ordered
// result is ((a,b)|c)>.
std::vector<std::u16string> VobDtdWriter::makeContentModel(
    const std::vector<VobDtdElementDef>& records) const {
  const size_t k = records.size();
  bool p = false;
  bool z = false;
  for (const VobDtdElementDef& record : records) {
    p = p || record.primitive;
    z = z || (!record.primitive && record.children.empty());
  }
  if (p && k == 1) return {u"(#PCDATA)>"};
  if (z && k == 1) return {u"EMPTY>"};
  // Text mixed with elements allows only "|" in XML, so a primitive record overrides the ordered
  // style.
  const std::u16string separator = !m_unordered && !p ? u"," : u"|";
  std::vector<std::u16string> pieces;
  if (p) pieces.push_back(u"(#PCDATA");
  std::vector<std::u16string> seen;
  for (size_t i = 0; i < k; ++i) {
    const VobDtdElementDef& record = records[i];
    if (record.primitive || record.children.empty()) continue;
    std::vector<std::u16string> expanded;
    for (const VobDtdChild& child : record.children) m_formatter->expand(expanded, child);
    const size_t n = expanded.size();
    const std::u16string& between = record.choice ? std::u16string(u"|") : separator;
    if (k == 1 || p || n >= 2)
      for (size_t j = 0; j < n; ++j)
        expanded[j] = (j == 0 ? (p ? separator : std::u16string(u"(")) : between) + expanded[j];
    // Mixed content is one flat list: a primitive and a group of a and b become (#PCDATA|a|b)*>.
    if (p) {
      pieces.insert(pieces.end(), expanded.begin(), expanded.end());
      continue;
    }
    std::u16string joined;
    for (const std::u16string& piece : expanded) joined += piece;
    // Groups that expand to the same text count once, since repeating an alternative adds nothing.
    if (std::find(seen.begin(), seen.end(), joined) != seen.end()) continue;
    pieces.insert(pieces.end(), expanded.begin(), expanded.end());
    seen.push_back(joined);
    // A group whose children expand to nothing leaves no piece to close.
    if (pieces.empty()) continue;
    if (k == 1 || n >= 2) pieces.back() += u")";
    if (m_unordered) pieces.back() += u"*";
    if (k > 1 && i < k - 1) pieces.back() += u"|";
  }
  // Records skipped above can leave a "|" with no alternative after it, which is removed here.
  if (seen.size() < k && !pieces.empty() && pieces.back().ends_with(u'|')) pieces.back().pop_back();
  if (p) {
    pieces.back() += u")";
    // XML requires the star once element names stand beside #PCDATA.
    if (pieces.size() >= 2) pieces.back() += u"*";
  } else if (k >= 2 && !pieces.empty()) {
    // Two equal groups leave the one model (a,b), which already has its parentheses. A single bare
    // name still needs them and becomes (a).
    if (!(seen.size() == 1 && pieces.front().starts_with(u'('))) {
      pieces.front() = u"(" + pieces.front();
      pieces.back() += u")";
    }
  }
  if (z && !p) {
    if (seen.empty()) {
      pieces.push_back(u"EMPTY>");
      return pieces;
    }
    // One of the definitions is empty, so the content as a whole may be left out: a group of a
    // beside an empty one gives (a)?>.
    pieces.back() += u"?";
  }
  // Reached by a single group whose children all have the range 0..0 and so add no pieces.
  if (pieces.empty()) pieces.push_back(u"EMPTY");
  pieces.back() += u">";
  return pieces;
}
