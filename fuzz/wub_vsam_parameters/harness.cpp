// The VSAM allocation parameters of a peer's request.
#include "wub_record_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return wub_fuzz::run<WUB_VSAMAllocParms, WUB_VSAM_PARMS_SIZE>(
      data, size, &WUB_Translate::translateInputVSAMParametersMsg,
      &WUB_Translate::translateOutputVSAMParametersMsg);
}
