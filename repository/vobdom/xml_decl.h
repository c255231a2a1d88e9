// The XML declaration both writers put first: the version, the encoding
// unless it is UTF-8, and a line end under margins.
#pragma once

#include "vobdom/cnv_writer.h"

void vobWriteXmlDecl(VobCnvWriter& writer);
