// pylPutProfile: the public PutProfile entry; every operation is its
// implementation object's.
#pragma once

#include "pylldc/pyl_typed_entry.h"
#include "pylldc_export.h"

class pylPutProfileImpl;

class PYLLDC_EXPORT pylPutProfile : public pylTypedEntry {
 public:
  pylPutProfile();
  ~pylPutProfile() override;
  pylPutProfile(const pylPutProfile& other);
  pylPutProfile& operator=(const pylPutProfile& other);

  const char* requestOptions() const;
  bool setRequestOptions(const char* s);
  const char* requestMask() const;
  bool setRequestMask(const char* s);
  const char* formatName() const;
  bool setFormatName(const char* s);
  const char* errorProfile() const;
  bool setErrorProfile(const char* s);
  const char* pubSubSubject() const;
  bool setPubSubSubject(const char* s);
  int32_t requestOptionsFlags() const;
  bool setRequestOptions(int32_t set);
  int32_t requestMaskFlags() const;
  bool setRequestMask(int32_t set);
  int32_t priority() const;
  bool setPriority(int32_t v);
  int32_t format() const;
  bool setFormat(int32_t v);
  int32_t feedback() const;
  bool setFeedback(int32_t v);
  int32_t expiry() const;
  bool setExpiry(int32_t v);
  int32_t codePage() const;
  bool setCodePage(int32_t v);
  int32_t encoding() const;
  bool setEncoding(int32_t v);
  pylMsgPersistType persistence() const;
  bool setPersistence(pylMsgPersistType type);
  pylTransType transactionType() const;
  bool setTransactionType(pylTransType type);
  pylProfType profileType() const;
  bool setProfileType(pylProfType type);
  int32_t pubSubStyle() const;
  bool setPubSubStyle(int32_t style);
  int32_t pubSubOpts() const;
  bool setPubSubOpts(int32_t option);
  int32_t overrides() const;

 private:
  pylPutProfileImpl& impl() const;
};
