// This server's own objects in this process hand their inner object-API
// object to each other directly (IID_IPylxOwnState, never in the type
// library): a state then goes by pylxCopyState, which gives what the DISPID
// 99 array would, without making one. Foreign objects keep the array.
#pragma once

#include <typeinfo>

#include "com/ptr.h"

namespace pylx {

struct IPylxOwnState : IUnknown {
  // The inner object when it is of type, else null.
  virtual void* ownInner(const std::type_info& type) = 0;
};

inline constexpr IID IID_IPylxOwnState = com::guid("0C5A7437-4643-4AC6-BCA8-B61FAF9A3BE5");

// The inner Inner of object when it is one of this server's, else null.
template <class Inner>
Inner* ownInner(IUnknown* object) {
  com::Ptr<IPylxOwnState> own;
  if (!object || FAILED(object->QueryInterface(IID_IPylxOwnState, own.putVoid())) || !own)
    return nullptr;
  return static_cast<Inner*>(own->ownInner(typeid(Inner)));
}

// Whether a state of Inner may be copied directly.
template <class Inner>
inline constexpr bool kCopiesState = requires(const Inner& source, Inner& target) {
  pylxCopyState(source, 0u, target);
};

}  // namespace pylx
