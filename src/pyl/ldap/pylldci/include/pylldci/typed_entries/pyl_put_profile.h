// A put profile: the put options the messaging core applies to put calls.
// Message and tag data with their types and sizes have no accessors of
// their own; the free-form operations reach them by name.
#pragma once

#include "pylldci/typed_entries/pyl_profile_entry.h"

class PYLLDCI_EXPORT pylPutProfileImpl : public pylProfileEntryImpl {
 public:
  pylPutProfileImpl();

  const char* requestOptions() const { return text(m_sciReqOpts); }
  bool setRequestOptions(const char* s) { return setText(m_sciReqOpts, s); }
  const char* requestMask() const { return text(m_sciMask); }
  bool setRequestMask(const char* s) { return setText(m_sciMask, s); }
  const char* formatName() const { return text(m_sciFormatName); }
  bool setFormatName(const char* s) { return setText(m_sciFormatName, s); }
  const char* errorProfile() const { return text(m_sciErrorProfile); }
  bool setErrorProfile(const char* s) { return setText(m_sciErrorProfile, s); }
  const char* pubSubSubject() const { return text(m_sciPubSubSubject); }
  bool setPubSubSubject(const char* s) { return setText(m_sciPubSubSubject, s); }

  // Request option sets; -1 when unset or empty; "none" for the empty set.
  int32_t requestOptionsFlags() const { return optionsFlags(m_sciReqOpts); }
  bool setRequestOptions(int32_t set) { return setOptions(set, m_sciReqOpts); }
  int32_t requestMaskFlags() const { return optionsFlags(m_sciMask); }
  bool setRequestMask(int32_t set) { return setOptions(set, m_sciMask); }

  // Numbers: the value shown when unset or empty.
  int32_t priority() const { return number(m_sciPriority, -1, true); }
  bool setPriority(int32_t v) { return setNumber(m_sciPriority, v); }
  int32_t format() const { return number(m_sciFormat, -2, true); }
  bool setFormat(int32_t v) { return setNumber(m_sciFormat, v); }
  int32_t feedback() const { return number(m_sciFeedback, -1, true); }
  bool setFeedback(int32_t v) { return setNumber(m_sciFeedback, v); }
  int32_t expiry() const { return number(m_sciExpiry, -1, true); }
  bool setExpiry(int32_t v) { return setNumber(m_sciExpiry, v); }
  int32_t codePage() const { return number(m_sciCodePage, -1, true); }
  bool setCodePage(int32_t v) { return setNumber(m_sciCodePage, v); }
  int32_t encoding() const { return number(m_sciEncoding, -1, true); }
  bool setEncoding(int32_t v) { return setNumber(m_sciEncoding, v); }

  // "no", "yes" as prefixes; -1 when unset or other; other values store the
  // empty text.
  pylMsgPersistType persistence() const;
  bool setPersistence(pylMsgPersistType type);
  pylTransType transactionType() const { return transTypeOf(m_sciTransType); }
  bool setTransactionType(pylTransType type) { return setTransTypeOf(m_sciTransType, type); }
  pylProfType profileType() const { return profileTypeOf(m_sciProfileType); }
  bool setProfileType(pylProfType type) { return setProfileTypeOf(m_sciProfileType, type); }
  int32_t pubSubStyle() const { return pubSubStyleOf(m_sciPubSubStyle); }
  bool setPubSubStyle(int32_t style) { return setPubSubStyleOf(m_sciPubSubStyle, style); }
  // 1 "publish", 2 "subscribe", 4 "unsubscribe" as whole words, the later
  // winning; 0 when unset or empty. Other values store "none".
  int32_t pubSubOpts() const;
  bool setPubSubOpts(int32_t option);

  // The override bits of the first eleven options, the message data
  // (0x800) and the tag data (0x1000) that hold a non-empty text.
  int32_t overrides() const;

 private:
  static constexpr uint32_t m_sciReqOpts = 0, m_sciPriority = 1, m_sciPersistence = 2,
                            m_sciFormat = 3, m_sciFormatName = 4, m_sciFeedback = 5,
                            m_sciExpiry = 6, m_sciCodePage = 7, m_sciEncoding = 8,
                            m_sciTransType = 9, m_sciErrorProfile = 10, m_sciMsgData = 11,
                            m_sciMsgType = 12, m_sciMsgSize = 13, m_sciTagData = 14,
                            m_sciTagType = 15, m_sciTagSize = 16, m_sciProfileType = 17,
                            m_sciMask = 18, m_sciPubSubStyle = 19, m_sciPubSubSubject = 20,
                            m_sciPubSubOpts = 21, m_sciNumAttrs = 22;

  // The message and tag members are reached only by name: unset leaves
  // them to the base.
  bool unsetHandles(uint32_t index) const override {
    return index < m_sciMsgData || index > m_sciTagSize;
  }
  int32_t optionsFlags(uint32_t member) const;
  bool setOptions(int32_t set, uint32_t member);
};
