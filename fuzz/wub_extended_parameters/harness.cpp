// The extended parameters (checkpoint interval) of a peer's request.
#include "wub_record_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return wub_fuzz::run<WUB_ExtendedParameters, WUB_EXTENDED_PARAMETERS_SIZE>(
      data, size, &WUB_Translate::translateInputExtendedParametersMsg,
      &WUB_Translate::translateOutputExtendedParametersMsg);
}
