// pylErrorProfile: the public ErrorProfile entry; every operation is its
// implementation object's.
#pragma once

#include "pylldc/pyl_typed_entry.h"
#include "pylldc_export.h"

class pylErrorProfileImpl;

class PYLLDC_EXPORT pylErrorProfile : public pylTypedEntry {
 public:
  pylErrorProfile();
  ~pylErrorProfile() override;
  pylErrorProfile(const pylErrorProfile& other);
  pylErrorProfile& operator=(const pylErrorProfile& other);

  const char* actions() const;
  bool setActions(const char* s);
  const char* velaConfig() const;
  bool setVelaConfig(const char* s);
  const char* time() const;
  bool setTime(const char* s);
  const char* systemConfig() const;
  bool setSystemConfig(const char* s);
  const char* message() const;
  bool setMessage(const char* s);
  const char* error() const;
  bool setError(const char* s);
  const char* emsService() const;
  bool setEmsService(const char* s);
  const char* emsApiProfile() const;
  bool setEmsApiProfile(const char* s);
  const char* notifyApiProfile() const;
  bool setNotifyApiProfile(const char* s);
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
  int32_t maxMsg() const;
  bool setMaxMsg(int32_t limit);

 private:
  pylErrorProfileImpl& impl() const;
};
