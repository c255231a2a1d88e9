// A subnet utilities entry: the transformation service, the exception
// management service and the error profile of a subnet.
#pragma once

#include "pylldci/typed_entries/pyl_typed_entry.h"

class PYLLDCI_EXPORT pylSubnetUtilsImpl : public pylTypedEntryImpl {
 public:
  pylSubnetUtilsImpl();

  const char* transformationService() const { return text(m_sciTransformationBC); }
  bool setTransformationService(const char* s) { return setText(m_sciTransformationBC, s); }
  const char* exceptionMgtService() const { return text(m_sciExceptionMgtService); }
  bool setExceptionMgtService(const char* s) { return setText(m_sciExceptionMgtService, s); }
  const char* errorProfile() const { return text(m_sciErrorProfile); }
  bool setErrorProfile(const char* s) { return setText(m_sciErrorProfile, s); }

 private:
  static constexpr uint32_t m_sciTransformationBC = 0, m_sciExceptionMgtService = 1,
                            m_sciErrorProfile = 2, m_sciNumAttrs = 3;
};
