/*
 * Turns the namespace and object switches into a list of filters, and matches names against their
 * masks. A namespace switch opens a new filter, and the object switches after it add masks per
 * kind to that last filter, so their order on the command line matters. check() completes the list
 * at the end: filters without any kind receive the default kinds with "*". The matching itself
 * works the same for narrow and UTF-16 text.
 */
#include "vobtool/filters.h"

#include "vobtool_check.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBCMDUT");

namespace {

// The text before the first star must begin the name, and without a star the two must be equal.
// For "MSG*" the star is at 3, so "MSG_IN" matches by its first three characters and "MS" is too
// short.
template <typename Text>
bool matchText(const Text& name, const Text& mask) {
  if (mask.size() == 1 && mask[0] == '*') return true;
  const size_t star = mask.find('*');
  if (star != Text::npos) return name.size() >= star && name.compare(0, star, mask, 0, star) == 0;
  return name == mask;
}

// Kinds that a selection without kind switches, or "-all", takes.
constexpr VobDomainType kAllKinds[] = {VOB_DOMAIN_MESSAGE_FORMAT, VOB_DOMAIN_MESSAGE_MAP,
                                       VOB_TOOL_OBJECT_INTERFACE, VOB_DOMAIN_XML_ENTITY,
                                       VOB_DOMAIN_XML_SCHEMA,     VOB_DOMAIN_FUNCTION_LIBRARY};
constexpr VobDomainType kAllSwitchKinds[] = {VOB_DOMAIN_MESSAGE_FORMAT, VOB_DOMAIN_MESSAGE_MAP,
                                             VOB_DOMAIN_XML_ENTITY, VOB_DOMAIN_XML_SCHEMA,
                                             VOB_DOMAIN_FUNCTION_LIBRARY};

}  // namespace

bool VobMask::match(const std::string& name, const std::string& mask) {
  return matchText(name, mask);
}

bool VobMask::match(const std::u16string& name, const std::u16string& mask) {
  return matchText(name, mask);
}

void VobMask::addMask(const std::string& mask) {
  if (m_matchAll) return;
  if (mask == "*") {
    // "*" covers every other mask, so the earlier ones are dropped, and later ones are ignored by
    // the test above.
    m_masks.clear();
    m_matchAll = true;
  }
  m_masks.push_back(mask);
}

// One matching mask is enough; with no masks added, nothing matches.
bool VobMask::test(const std::string& name) const {
  for (const std::string& mask : m_masks)
    if (match(name, mask)) return true;
  return false;
}

// Splits the text into levels and takes a last level with a star as a mask, not as a level. "a.b*"
// leaves the level "a" and the mask "b*"; "a.b" leaves two levels and no mask. An empty text
// leaves the filter without levels.
VobNamespaceFilter::VobNamespaceFilter(const std::string& text) {
  if (text.empty()) return;
  makeNamespaceId(text);
  const std::u16string& last = m_rdns.back();
  if (!last.empty() && last.find(u'*') != std::u16string::npos) {
    m_mask.addMask(vobToLdapString(last));
    m_rdns.pop_back();
    m_hasMask = true;
  }
}

void VobNamespaceFilter::makeNamespaceId(const std::string& text) {
  VOBTOOL_CHECK(!text.empty(), "Internal error: arg.size() > 0");
  // A leading ":" is skipped and makes no level of its own.
  size_t start = text[0] == ':' ? 1 : 0;
  // At least one level; a final "." makes none.
  do {
    const size_t dot = text.find('.', start);
    // Without a further dot the length is npos, which takes the rest of the text.
    const std::string level = text.substr(start, dot == std::string::npos ? dot : dot - start);
    m_rdns.push_back(vobToUnicode(level.c_str(), static_cast<uint32_t>(level.size()), true));
    // Moving to the end of the text ends the loop. For "a." the start becomes 2, the size of the
    // text, so only "a" is stored.
    start = dot == std::string::npos ? text.size() : dot + 1;
  } while (start < text.size());
}

// Null means that no name needs testing: either there is no mask or it lets everything through.
const VobMask* VobNamespaceFilter::getMask() const {
  return m_hasMask && !m_mask.doesMatchAll() ? &m_mask : nullptr;
}

void VobDataFilter::add(VobDomainType kind, const std::string& mask) {
  m_kindMasks[kind].addMask(mask);
}

// Null means that the kind was not selected at all, unlike a mask that happens to match nothing.
const VobMask* VobDataFilter::getMask(VobDomainType kind) const {
  const auto found = m_kindMasks.find(kind);
  return found == m_kindMasks.end() ? nullptr : &found->second;
}

bool VobDataFilter::doesMatchAll() const {
  if (m_kindMasks.size() < 5) return false;
  for (const auto& [kind, mask] : m_kindMasks)
    if (!mask.doesMatchAll()) return false;
  return true;
}

bool VobCmdFilterInterpreter::interpret(VobCmdLine& line) {
  VOB_TRACE_ENTRY();
  std::string value;
  if (m_ns.read(line, value)) {
    if (trc.on(VOB_TRACE_FLOW))
      trc.os(__LINE__) << "Flow - Read the 'Namespace' switch" << std::flush;
    // From here on, object switches belong to this namespace, until the next one is read.
    m_filterList.emplace_back(value);
    return true;
  }
  if (m_filterList.empty()) {
    if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - All Namespaces match" << std::flush;
    // Object switches given before any namespace need a filter to go to, so one without a
    // namespace is made.
    m_filterList.emplace_back();
  }
  // Fetched only after the list has grown, because adding an element may move the ones already
  // there.
  VobDataFilter& data = m_filterList.back().dataFilter;
  const std::pair<VobCmdArg*, VobDomainType> kinds[] = {
      {&m_mf, VOB_DOMAIN_MESSAGE_FORMAT}, {&m_mm, VOB_DOMAIN_MESSAGE_MAP},
      {&m_oi, VOB_TOOL_OBJECT_INTERFACE}, {&m_xe, VOB_DOMAIN_XML_ENTITY},
      {&m_xs, VOB_DOMAIN_XML_SCHEMA},     {&m_fl, VOB_DOMAIN_FUNCTION_LIBRARY}};
  for (const auto& [arg, kind] : kinds) {
    if (arg->read(line, value)) {
      data.add(kind, value);
      return true;
    }
  }
  if (m_all.read(line, value)) {
    for (VobDomainType kind : kAllSwitchKinds) data.add(kind, value);
    return true;
  }
  if (m_s0.read(line)) {
    // Applies to the current filter only, like the masks.
    data.withSubNamespaces(false);
    return true;
  }
  return false;
}

void VobCmdFilterInterpreter::check() {
  // An empty command line still yields one filter, which then gets the default kinds in the loop
  // below.
  if (m_filterList.empty()) m_filterList.emplace_back();
  for (VobFilter& filter : m_filterList)
    if (filter.dataFilter.isEmpty())
      for (VobDomainType kind : kAllKinds) filter.dataFilter.add(kind, "*");
}
