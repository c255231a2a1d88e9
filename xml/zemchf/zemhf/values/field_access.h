// The common road of the value functions: the checks every one of them
// makes, then the field the handle, the name and the option record reach.
#pragma once

#include <cstdint>

#include "zemhf/zem_hf_handles.h"

namespace zemhf {

// Checks the handle (message or field), then locates the field with the
// name, the search mode and the Format view of the record.
ZemField locateField(ZEMHANDLE handle, const char* name, const ZEMFLDOPT* opt);

// Whether a version-3 record asks for a property (checked before).
inline bool asksProperty(const ZEMFLDOPT* opt) {
  return opt && opt->Version >= 3 && opt->Property != 0;
}

// Whether a setter's value goes into a field that holds a secret, decided
// before the field is located (its argument record comes first): a name
// by the library's rule for names, else the handle's own field. Never
// raises.
bool writesSecret(ZEMHANDLE handle, const char* name) noexcept;

// "Value is NULL." (20403) unless value is given.
void checkValue(const void* value, const char* function);

}  // namespace zemhf
