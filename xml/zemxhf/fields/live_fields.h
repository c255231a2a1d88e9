// The native fields of this process's field and message objects, by
// address and the thread that made them. A source vector names a field
// by address; the address is used only when it is found here for the
// calling thread, so a forged or stale one is refused, never dereferenced.
#pragma once

#include "fields/native_field.h"

namespace zemxhf {

void registerLiveField(const ZemField* field);
void unregisterLiveField(const ZemField* field);
// The live field at the address made on the calling thread, or null.
const ZemField* liveFieldOfThisThread(int64_t address);

}  // namespace zemxhf
