#include "fields/older_messages.h"

namespace zemxhf {

#define ZEMXHF_OLDER(Signature, Call)                                     \
  template <class Base, class Copy>                                       \
  HRESULT OlderMessage<Base, Copy>::Signature {                           \
    return this->forward([&](CZemMessage& owner) { return owner.Call; }); \
  }
ZEMXHF_OLDER(get_FormatName(BSTR* name), get_FormatName(name))
ZEMXHF_OLDER(get_XmlDocName(BSTR* name), get_XmlDocName(name))
ZEMXHF_OLDER(get_LastEncoding(IZemEncoding** encoding), get_LastEncoding(encoding))
ZEMXHF_OLDER(Create(BSTR formatName, int32_t type), Create(formatName, com::Variant::ofI4(type)))
// Type -1 is the current Parse without options.
ZEMXHF_OLDER(Parse(VARIANT data, BSTR formatName, int32_t type, VARIANT encoding),
             Parse(data, formatName, type == -1 ? com::Variant() : com::Variant::ofI4(type),
                   encoding))
// The encoding argument is the current Write's options argument.
ZEMXHF_OLDER(Write(VARIANT encoding, VARIANT* data), Write(encoding, data))
ZEMXHF_OLDER(WriteToString(BSTR* data), WriteToString(0, data))
#undef ZEMXHF_OLDER

template <class Base, class Copy>
HRESULT OlderMessage<Base, Copy>::Convert(BSTR formatName, int32_t options, Copy** converted) {
  return this->template handOut<IZemMessage>(
      Copy::typeInfo().iid, converted, [&](CZemMessage& owner, IZemMessage** made) {
        return owner.Convert(formatName, com::Variant::ofI4(options), made);
      });
}

template <class Base, class Copy>
HRESULT OlderMessage<Base, Copy>::Clone(Copy** copy) {
  return this->template handOut<IZemMessage>(
      Copy::typeInfo().iid, copy,
      [&](CZemMessage& owner, IZemMessage** made) { return owner.Clone(made); });
}

template class OlderMessage<OlderFields<IZemMessage1, CZemMessage, IZemField>, IZemMessage>;
template class OlderMessage<OlderFields2<IZemMessage2, CZemMessage>, IZemMessage2>;

}  // namespace zemxhf
