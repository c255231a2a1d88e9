// An error profile: which error actions run when a call fails, which items
// go into exception messages, where exception messages go and the message
// limit. The item and action sets are flag-word members, passed as bit sets.
#pragma once

#include "pylldci/typed_entries/pyl_typed_entry.h"

class PYLLDCI_EXPORT pylErrorProfileImpl : public pylTypedEntryImpl {
 public:
  pylErrorProfileImpl();

  // Texts as stored (the empty text when unset); setters refuse null and
  // store any text.
  const char* actions() const { return text(m_sciActions); }
  bool setActions(const char* s) { return setText(m_sciActions, s); }
  const char* velaConfig() const { return text(m_sciVelaConfig); }
  bool setVelaConfig(const char* s) { return setText(m_sciVelaConfig, s); }
  const char* time() const { return text(m_sciTime); }
  bool setTime(const char* s) { return setText(m_sciTime, s); }
  const char* systemConfig() const { return text(m_sciSystemConfig); }
  bool setSystemConfig(const char* s) { return setText(m_sciSystemConfig, s); }
  const char* message() const { return text(m_sciMessage); }
  bool setMessage(const char* s) { return setText(m_sciMessage, s); }
  const char* error() const { return text(m_sciError); }
  bool setError(const char* s) { return setText(m_sciError, s); }
  const char* emsService() const { return text(m_sciEmsService); }
  bool setEmsService(const char* s) { return setText(m_sciEmsService, s); }
  const char* emsApiProfile() const { return text(m_sciEmsApiProfile); }
  bool setEmsApiProfile(const char* s) { return setText(m_sciEmsApiProfile, s); }
  const char* notifyApiProfile() const { return text(m_sciNotifyApiProfile); }
  bool setNotifyApiProfile(const char* s) { return setText(m_sciNotifyApiProfile, s); }

  // Bit sets: -1 for an unset or empty member; the setters refuse a
  // negative set and write "default" (actions) or "none" for the empty one.
  int32_t actionFlags() const;
  bool setActions(int32_t set);
  int32_t velaConfigFlags() const;
  bool setVelaConfig(int32_t set);
  int32_t timeFlags() const;
  bool setTime(int32_t set);
  int32_t systemConfigFlags() const;
  bool setSystemConfig(int32_t set);
  int32_t messageFlags() const;
  bool setMessage(int32_t set);
  int32_t errorFlags() const;
  bool setError(int32_t set);

  // 100 when unset; stored zero-padded to five characters.
  int32_t maxMsg() const { return number(m_sciMaxMsg, m_sclDefMaxMsg); }
  bool setMaxMsg(int32_t limit);

 private:
  static constexpr int32_t m_sclDefMaxMsg = 100;
  static constexpr uint32_t m_sciActions = 0, m_sciVelaConfig = 1, m_sciTime = 2,
                            m_sciSystemConfig = 3, m_sciMessage = 4, m_sciError = 5,
                            m_sciEmsService = 6, m_sciEmsApiProfile = 7, m_sciNotifyApiProfile = 8,
                            m_sciMaxMsg = 9, m_sciNumAttrs = 10;
};
