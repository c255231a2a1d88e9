// The XML declaration both writers put first: the version, and the
// encoding unless it is UTF-8.
#pragma once

#include <string>

class VobNls;

std::u16string vobXmlDecl(const VobNls& converter);
// The declaration of a UTF-8 document.
const std::u16string& vobXmlDeclUtf8();
