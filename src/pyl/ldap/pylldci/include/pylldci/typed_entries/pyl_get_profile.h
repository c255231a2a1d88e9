// A get profile: the get options the messaging core applies to get calls.
#pragma once

#include "pylldci/typed_entries/pyl_profile_entry.h"

class PYLLDCI_EXPORT pylGetProfileImpl : public pylProfileEntryImpl {
 public:
  pylGetProfileImpl();

  const char* responseOptions() const { return text(m_sciRespOpts); }
  bool setResponseOptions(const char* s) { return setText(m_sciRespOpts, s); }
  const char* responseMask() const { return text(m_sciMask); }
  bool setResponseMask(const char* s) { return setText(m_sciMask, s); }
  const char* errorProfile() const { return text(m_sciErrorProfile); }
  bool setErrorProfile(const char* s) { return setText(m_sciErrorProfile, s); }
  // Response option sets; -1 when unset or empty; "none" for the empty set.
  int32_t responseOptionsFlags() const { return optionsFlags(m_sciRespOpts); }
  bool setResponseOptions(int32_t set) { return setOptions(set, m_sciRespOpts); }
  int32_t responseMaskFlags() const { return optionsFlags(m_sciMask); }
  bool setResponseMask(int32_t set) { return setOptions(set, m_sciMask); }
  // -1 when unset or empty.
  int32_t waitLength() const { return number(m_sciWait, m_sclDefWaitLength, true); }
  bool setWaitLength(int32_t v) { return setNumber(m_sciWait, v); }
  pylTransType transactionType() const { return transTypeOf(m_sciTransType); }
  bool setTransactionType(pylTransType type) { return setTransTypeOf(m_sciTransType, type); }
  pylProfType profileType() const { return profileTypeOf(m_sciProfileType); }
  bool setProfileType(pylProfType type) { return setProfileTypeOf(m_sciProfileType, type); }
  int32_t pubSubStyle() const { return pubSubStyleOf(m_sciPubSubStyle); }
  bool setPubSubStyle(int32_t style) { return setPubSubStyleOf(m_sciPubSubStyle, style); }
  // 0x1 response options, 0x2 wait length, 0x4 transaction type, 0x8 error
  // profile: those set to a non-empty text.
  int32_t overrides() const;

 private:
  static constexpr int32_t m_sclDefWaitLength = -1;
  static constexpr uint32_t m_sciRespOpts = 0, m_sciWait = 1, m_sciTransType = 2,
                            m_sciErrorProfile = 3, m_sciProfileType = 4, m_sciMask = 5,
                            m_sciPubSubStyle = 6, m_sciNumAttrs = 7;

  int32_t optionsFlags(uint32_t member) const;
  bool setOptions(int32_t set, uint32_t member);
};
