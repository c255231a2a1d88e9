/*
 * Keeps an entry's attributes in two maps: known ones, whose names come from the constructor's
 * map, and unknown ones. Known names are looked up case-folded, so CN and cn reach the same
 * values. Setting a known attribute replaces its values and normalises their line ends; any other
 * name is refused with false, and the caller can keep it through setUnknownAttrValues instead,
 * which stores name and values as given.
 */
#include "vobcore/stanza/free_form.h"

namespace {

// ASCII capitals to small letters; other bytes (UTF-8 included) unchanged.
std::string foldName(const std::string& name) {
  std::string folded = name;
  for (char& byte : folded)
    if (byte >= 'A' && byte <= 'Z') byte = static_cast<char>(byte - 'A' + 'a');
  return folded;
}

// The same as replacing "\r\n" by "\n" until none is left: every run of
// carriage returns before a line feed goes.
std::string normaliseLineEnds(const std::string& value) {
  std::string out;
  out.reserve(value.size());
  for (const char byte : value) {
    // Looking back over the text already written removes the whole run in one pass: "a\r\r\nb"
    // becomes "a\nb", while a carriage return with no line feed behind it stays.
    if (byte == '\n')
      while (!out.empty() && out.back() == '\r') out.pop_back();
    out.push_back(byte);
  }
  return out;
}

}  // namespace

bool VobFreeForm::setAttrValue(const std::string& name, const std::string& value) {
  return setAttrValues(name, VobAttrValueList{value});
}

VobFreeFormAdapter::VobFreeFormAdapter(const VobAttrMap& attributes) {
  for (const auto& [name, values] : attributes) m_knownAttrs[foldName(name)] = values;
}

const VobAttrValueList* VobFreeFormAdapter::getAttrValues(const std::string& name) const {
  const auto found = m_knownAttrs.find(foldName(name));
  // The pointer leads into the map, so a later setAttrValues on that name changes what it shows.
  // Null means an unknown name, not an empty attribute.
  return found == m_knownAttrs.end() ? nullptr : &found->second;
}

bool VobFreeFormAdapter::setAttrValues(const std::string& name, const VobAttrValueList& values) {
  const auto found = m_knownAttrs.find(foldName(name));
  if (found == m_knownAttrs.end()) return false;
  VobAttrValueList normalised;
  normalised.reserve(values.size());
  for (const std::string& value : values) normalised.push_back(normaliseLineEnds(value));
  found->second = std::move(normalised);
  return true;
}

int VobFreeFormAdapter::getAttrCount(const std::string& name) const {
  const VobAttrValueList* values = getAttrValues(name);
  return values ? static_cast<int>(values->size()) : 0;
}

bool VobFreeFormAdapter::isKnownAttr(const std::string& name) const {
  return m_knownAttrs.count(foldName(name)) != 0;
}

void VobFreeFormAdapter::setUnknownAttrValues(const std::string& name,
                                              const VobAttrValueList& values) {
  m_unknownAttrs[name] = values;
}
