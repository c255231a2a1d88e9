// ZemAxConvModule: the conversion add-on, loaded by bare name on a
// message's first Convert and never unloaded; its one entry is found by
// the g++ name of its signature.
#pragma once

#include <string>

#include "fields/native_field.h"
#include "zemphf/zem_msg_options.h"

namespace zemxhf {

using ConversionEntry = void (*)(ZemMessage&, const ZemStr&, const ZemMsgConvertOptions&,
                                 ZemMessage*);

class ZemAxConvModule {
 public:
  // Raises 20701 "The Conversion Engine is not installed." when the library
  // does not load, the internal error 21020 when it has no entry.
  ZemAxConvModule();
  void call(ZemMessage& source, const ZemStr& name, const ZemMsgConvertOptions& options,
            ZemMessage* target) const;

 private:
  ConversionEntry entry_ = nullptr;
};

// The add-on's bare library name ("zemxhfc"); tests point it elsewhere.
void setConversionLibraryName(const std::string& name);

}  // namespace zemxhf
