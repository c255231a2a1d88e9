#include "wub_dynamic_allocation.h"

#include <cstring>

WUB_Status WUB_DynamicAllocation::validateParameters(const char* name, const char* member,
                                                     const char* volume) {
  size_t nameLength = name != nullptr ? std::strlen(name) : 0;
  size_t memberLength = member != nullptr ? std::strlen(member) : 0;
  size_t volumeLength = volume != nullptr ? std::strlen(volume) : 0;
  if (nameLength != 0 && memberLength != 0) {
    return memberLength > 8 ? WUB_PDSMemberNameLengthError : WUB_Success;
  }
  if (nameLength > 44) {
    return setError(WUB_MVSDatasetNameLengthError, __FILE__, "validateParameters", __LINE__, 0, 0,
                    name);
  }
  if (memberLength > 44) {
    return setError(WUB_MVSDatasetNameLengthError, __FILE__, "validateParameters", __LINE__, 0, 0,
                    member);
  }
  if (volumeLength > 6) {
    return setError(WUB_MVSVolserLengthError, __FILE__, "validateParameters", __LINE__, 0, 0,
                    volume);
  }
  return WUB_Success;
}
