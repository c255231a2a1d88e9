// The conversion add-on the helper-function COM server loads by name on a
// message's first Convert: one entry, found by the g++ name of its
// signature, which hands the work to the object API's conversion.
#include "zemphf/zem_message.h"
#include "zemphf/zem_msg_options.h"
#include "zemphf/zem_str.h"
#include "zemxhfc_export.h"

ZEMXHFC_EXPORT void zemAxConvFunc(ZemMessage& source, const ZemStr& name,
                                  const ZemMsgConvertOptions& options, ZemMessage* target) {
  source.convert(name, options, target);
}
