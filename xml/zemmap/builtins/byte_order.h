// The byte-order names of "formatBinary" and "parseBinary".
#pragma once
#include "zemdata/object.h"
#include "zemutil/encoding.h"

// The byte order a name gives; an unknown name sets 20002 "Wrong byteorder
// parameter: %s." and gives the default order.
ZemEncoding::ByteOrder zemMpParseByteOrder(VobRc& rc, const ZemDcObjectRef& name);
