// The library's allocation function, over the family's allocation relay.
#include "zemutil/allocation.h"

#include "vobutil/allocation.h"

void* zemOperatorNew(size_t size) { return VobNewRelay::newOper(size); }

void zemOperatorDelete(void* block) { vobFree(block); }
