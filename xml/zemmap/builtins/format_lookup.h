// The prepared message format that a literal format name of a bound call
// names: looked up in the namespace of the compiled or running map and
// its parents, through the bind's map cache.
#pragma once
#include "functions/function.h"
#include "zemfmt/cached_fmt.h"

// The format of argument `index`; null with the repository's code and
// message in rc when the name is no format identifier, names nothing, or
// names an object that is no message-format definition.
ZemCachedFmtPtr zemMpLookUpFormat(VobRc& rc, const ZemMpCallInfo& info, int32_t index);

// Parsed and converted messages that are XML documents keep the
// repository's namespace prefix from being declared again.
void zemMpLockMdrPrefix(const ZemDcObjectRef& message);
