/*
 * Converts dictionary entries to and from a line of the form name=version;flag;rest. The base
 * class handles the name, version, flag and user, then hands the same tokenizer or output string
 * to the derived class for the body. Each readBody() must therefore take its fields in the order
 * its writeBody() puts them. Constructors derive the entry names from a VobQelName, except that a
 * row filter takes its name from the variant entry it belongs to.
 */
#include "dict_entries.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "oslayer/ascii_text.h"
#include "qel_name.h"
#include "vobcore/id.h"
#include "vobmf/def_domains.h"
#include "vobutil/text_conversion.h"

namespace {

// Compares the common prefix first; when that is equal the shorter string sorts first, so "ab"
// comes before "abc".
int compareBytes(const std::string& a, const std::string& b) {
  const int byPrefix = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
  if (byPrefix != 0) return byPrefix;
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(osl::asciiLower(static_cast<unsigned char>(c)));
  return text;
}

const std::string& field(VobStringTokenizer& tokenizer, const char* delims = ";") {
  return tokenizer.nextTokenOrThrow(delims).token();
}

// Takes two fields off the tokenizer, so the caller goes on with the one after "data". Case is
// ignored on reading, while the writers use lower case.
void readKindWords(VobStringTokenizer& tokenizer, const char* kind) {
  if (osl::asciiCaseCompare(field(tokenizer).c_str(), kind) != 0) throw BadHdrError{};
  if (osl::asciiCaseCompare(field(tokenizer).c_str(), "data") != 0) throw BadHdrError{};
}

}  // namespace

int VobQelDictEntry::compare(const VobQelDictEntry& other) const {
  return compareBytes(entryName, other.entryName);
}

std::string VobQelDictEntry::toText() const {
  std::string out = entryName + "=" + entryVersion + ";" + (isDetailed ? "y" : "n") + ";";
  // An entry that is not detailed gives back its tail as it was read: name A, version 1 and tail
  // "x;y" become "A=1;n;x;y".
  if (!isDetailed) return out + rawTail;
  out += entryUser + ";";
  writeBody(out);
  return out;
}

void VobQelDictEntry::fromText(const std::string& text) {
  VobStringTokenizer tokenizer(text);
  entryName = field(tokenizer, "=");
  entryVersion = field(tokenizer);
  // A flag other than y or Y counts as not detailed and is written back as n.
  isDetailed = osl::asciiCaseCompare(field(tokenizer).c_str(), "y") == 0;
  if (!isDetailed) {
    // The test keeps substr() from throwing when the position lies past the end; the tail is then
    // empty.
    rawTail = tokenizer.pos() < text.size() ? text.substr(tokenizer.pos()) : std::string();
    return;
  }
  entryUser = field(tokenizer);
  readBody(tokenizer);
}

VobQelVariantEntry::VobQelVariantEntry(const VobQelName& name, const std::string& user,
                                       const VobId& nameSpace)
    : VobQelDictEntry(user) {
  // The entry name and the row entry name use the message name unescaped, while both format ids
  // are built from escaped names.
  entryName = name.messageName();
  baseFormatId = vobQelFullFormatIdText(vobQelEscapeName(name.name), nameSpace);
  variantFormatId = vobQelFullFormatIdText(vobQelEscapeName(name.messageName()), nameSpace);
  rowEntryName = name.messageName() + "_row";
}

// The cast is unchecked, so the other entry must also be a variant. Ordering by base format first
// keeps the variants of one base together. Case is folded on both sides and the entry name plays
// no part, so entries whose two ids differ only in case compare as 0.
int VobQelVariantEntry::compare(const VobQelDictEntry& other) const {
  const auto& variant = static_cast<const VobQelVariantEntry&>(other);
  const int byBase = compareBytes(lower(baseFormatId), lower(variant.baseFormatId));
  if (byBase != 0) return byBase;
  return compareBytes(lower(variantFormatId), lower(variant.variantFormatId));
}

void VobQelVariantEntry::readBody(VobStringTokenizer& tokenizer) {
  baseFormatId = field(tokenizer);
  rowEntryName = field(tokenizer);
  variantFormatId = field(tokenizer);
}

void VobQelVariantEntry::writeBody(std::string& out) const {
  out += baseFormatId + ";" + rowEntryName + ";" + variantFormatId;
}

VobQelRowFilterEntry::VobQelRowFilterEntry(const VobQelVariantEntry& variant,
                                           const std::string& condition)
    : VobQelDictEntry(variant.entryUser) {
  // This shared name is what ties the filter to its variant: a message name M gives "M_row" in
  // both entries.
  entryName = variant.rowEntryName;
  baseFormatId = variant.baseFormatId;
  rowCondition = condition;
}

void VobQelRowFilterEntry::readBody(VobStringTokenizer& tokenizer) {
  readKindWords(tokenizer, "row");
  baseFormatId = field(tokenizer);
  rowCondition = field(tokenizer);
}

void VobQelRowFilterEntry::writeBody(std::string& out) const {
  out += "row;data;" + baseFormatId + ";" + rowCondition;
}

VobQelColumnFilterEntry::VobQelColumnFilterEntry(const VobQelName& name,
                                                 const std::vector<std::string>& paths,
                                                 const std::string& user, const VobId& nameSpace)
    : VobQelDictEntry(user) {
  // Message-based names use msgName and the others name, so a plain name N gives "N_column".
  entryName = (name.m_isMsgBased ? name.msgName : name.name) + "_column";
  formatId = vobQelFullFormatIdText(name.formatName(), nameSpace);
  columnPaths = paths;
}

void VobQelColumnFilterEntry::readBody(VobStringTokenizer& tokenizer) {
  readKindWords(tokenizer, "column");
  formatId = field(tokenizer);
  while (!tokenizer.skipDelims(" ")) columnPaths.push_back(field(tokenizer, ","));
}

void VobQelColumnFilterEntry::writeBody(std::string& out) const {
  out += "column;data;" + formatId + ";";
  // The comma goes before each path but the first: format F with paths a and b gives
  // "column;data;F;a,b".
  for (size_t i = 0; i < columnPaths.size(); ++i) out += (i ? "," : "") + columnPaths[i];
}

// Builds the id in the data definition domain from name and namespace, then converts its text back
// to multibyte. The name is used as given, so escaping is up to the caller, as in the variant
// constructor.
std::string vobQelFullFormatIdText(const std::string& name, const VobId& nameSpace) {
  VobId id = VobDataDefDomain::getInstance().newId();
  id.set(vobToUnicode(name.data(), static_cast<uint32_t>(name.size()), false), nameSpace, true);
  const std::u16string text = id.toString();
  return vobToMbcs(text.c_str(), static_cast<uint32_t>(text.size()), false);
}
