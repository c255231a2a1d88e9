#include "buffers/buffer_checks.h"

#include "core/raise.h"
#include "zemhf/zem_hf_handles.h"
#include "zemutil/return_codes.h"

namespace zemhf {

void chkBuffer(const ZEMBUFFER* buffer) {
  static constexpr const char* function = "chkBuffer";
  if (!buffer) ZEMHF_RAISE(ZEMRC_INVALID_BUFFER, "Pointer is NULL.", function);
  if (buffer->Signature != ZEMBUFFER_SIGNATURE || buffer->Version < 1 || buffer->Version > 2)
    ZEMHF_RAISE(ZEMRC_INVALID_BUFFER, "The ZEMBUFFER structure has an invalid signature.",
                function);
  if (buffer->Owner != ZEMBUFFER_OWNER_USER && buffer->Owner != ZEMBUFFER_OWNER_LIBRARY)
    ZEMHF_RAISE(ZEMRC_INVALID_BUFFER, "The ZEMBUFFER structure has an invalid Owner value.",
                function);
  if (!buffer->Buffer && buffer->BufferLength != 0)
    ZEMHF_RAISE(ZEMRC_INVALID_BUFFER,
                "The ZEMBUFFER structure has a BufferLength value without a Buffer.", function);
  if (buffer->DataLength > buffer->BufferLength)
    ZEMHF_RAISE(ZEMRC_INVALID_BUFFER, "The ZEMBUFFER structure has an invalid DataLength value.",
                function);
  if (buffer->Owner == ZEMBUFFER_OWNER_LIBRARY && buffer->Buffer &&
      !ZemCDataBuffer::isCallersBlock(buffer->Buffer))
    ZEMHF_RAISE(ZEMRC_INVALID_BUFFER, "Invalid pointer value.", function);
}

}  // namespace zemhf
