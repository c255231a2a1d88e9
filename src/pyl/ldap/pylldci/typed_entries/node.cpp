// Node entries.
#include "pylldci/typed_entries/pyl_node.h"

#include <algorithm>

namespace {

constexpr pylOptionWord kLogWords[] = {{2, "error"}, {4, "trans"}, {8, "api"}};
constexpr pylOptionWord kTraceCondWords[] = {{4, "trans"}, {8, "api"}};
constexpr pylKeyword kMqOptionWords[] = {{0, "none"}, {128, "nodisc"}};
constexpr int32_t kNoDisc = 128;
constexpr pylKeyword kPersistWords[] = {{1, "yes"}, {0, "no"}};

}  // namespace

pylNodeImpl::pylNodeImpl() : pylTypedEntryImpl(pylETNode, m_sciNumAttrs, {20083, 20084}) {}

int32_t pylNodeImpl::flagsOf(uint32_t index, std::span<const pylOptionWord> words) const {
  return std::max(0, optionWords(index, words));
}

bool pylNodeImpl::setFlagsOf(uint32_t index, int32_t flags, std::span<const pylOptionWord> words) {
  if (flags < 1) return refuse();
  return store(index, pylOptionWordsText(static_cast<uint32_t>(flags), words, "").c_str());
}

int32_t pylNodeImpl::logFlags() const { return flagsOf(m_sciLog, kLogWords); }
bool pylNodeImpl::setLog(int32_t flags) { return setFlagsOf(m_sciLog, flags, kLogWords); }

int32_t pylNodeImpl::failureTraceCondFlags() const {
  return flagsOf(m_sciFailuretracecond, kTraceCondWords);
}
bool pylNodeImpl::setFailureTraceCond(int32_t flags) {
  return setFlagsOf(m_sciFailuretracecond, flags, kTraceCondWords);
}

int32_t pylNodeImpl::mqOptionsFlags() const { return keyword(m_sciMqoptions, kMqOptionWords, 0); }

bool pylNodeImpl::setMqOptions(int32_t options) {
  if (options < 0) return refuse(kRefusal);
  if (options != 0 && (options & kNoDisc)) options = kNoDisc;
  return setKeyword(m_sciMqoptions, options, kMqOptionWords, nullptr);
}

int32_t pylNodeImpl::persist() const { return keyword(m_sciPersist, kPersistWords, 1); }

bool pylNodeImpl::setPersist(int32_t on) { return store(m_sciPersist, on ? "yes" : "no"); }
