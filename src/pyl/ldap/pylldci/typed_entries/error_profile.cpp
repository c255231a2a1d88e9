// Error profile entries.
#include "pylldci/typed_entries/pyl_error_profile.h"

#include <cstdio>

namespace {

constexpr pylOptionWord kActionWords[] = {{0x01, "notify"}, {0x02, "ems"},     {0x40, "emsraw"},
                                          {0x04, "alert"},  {0x08, "log"},     {0x80, "syslog"},
                                          {0x10, "reset"},  {0x20, "noaction"}};
constexpr pylOptionWord kVelaConfigWords[] = {{0x01, "name"},    {0x02, "type"},
                                              {0x04, "queue"},   {0x08, "component"},
                                              {0x10, "service"}, {0x20, "node"}};
constexpr pylOptionWord kTimeWords[] = {{0x01, "time"}};
constexpr pylOptionWord kSysConfigWords[] = {{0x01, "environment"}, {0x02, "domain"},
                                             {0x04, "userid"},      {0x08, "programname"},
                                             {0x10, "pid"},         {0x20, "tid"}};
constexpr pylOptionWord kMessageWords[] = {{0x01, "data"}, {0x02, "workflow"}};
constexpr pylOptionWord kErrorWords[] = {{0x01, "error"}, {0x02, "calltype"}, {0x04, "queue"}};
constexpr const char* kActionDefault = "default";
constexpr const char* kNone = "none";

}  // namespace

pylErrorProfileImpl::pylErrorProfileImpl()
    : pylTypedEntryImpl(pylETErrorProfile, m_sciNumAttrs, {20049, 20050}) {}

int32_t pylErrorProfileImpl::actionFlags() const { return optionWords(m_sciActions, kActionWords); }
bool pylErrorProfileImpl::setActions(int32_t set) {
  return setOptionWords(m_sciActions, set, kActionWords, kActionDefault);
}

int32_t pylErrorProfileImpl::velaConfigFlags() const {
  return optionWords(m_sciVelaConfig, kVelaConfigWords);
}
bool pylErrorProfileImpl::setVelaConfig(int32_t set) {
  return setOptionWords(m_sciVelaConfig, set, kVelaConfigWords, kNone);
}

int32_t pylErrorProfileImpl::timeFlags() const { return optionWords(m_sciTime, kTimeWords); }
bool pylErrorProfileImpl::setTime(int32_t set) {
  return setOptionWords(m_sciTime, set, kTimeWords, kNone);
}

int32_t pylErrorProfileImpl::systemConfigFlags() const {
  return optionWords(m_sciSystemConfig, kSysConfigWords);
}
bool pylErrorProfileImpl::setSystemConfig(int32_t set) {
  return setOptionWords(m_sciSystemConfig, set, kSysConfigWords, kNone);
}

int32_t pylErrorProfileImpl::messageFlags() const {
  return optionWords(m_sciMessage, kMessageWords);
}
bool pylErrorProfileImpl::setMessage(int32_t set) {
  return setOptionWords(m_sciMessage, set, kMessageWords, kNone);
}

int32_t pylErrorProfileImpl::errorFlags() const { return optionWords(m_sciError, kErrorWords); }
bool pylErrorProfileImpl::setError(int32_t set) {
  return setOptionWords(m_sciError, set, kErrorWords, kNone);
}

bool pylErrorProfileImpl::setMaxMsg(int32_t limit) {
  char text[16];
  std::snprintf(text, sizeof text, "%05d", limit);
  return store(m_sciMaxMsg, text);
}
