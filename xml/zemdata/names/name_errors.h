// The raise point of the names unit: errors of the core layer.
#pragma once
#include <cstdint>
#include <string>

class VobRc;
class VobUniString;

[[noreturn]] void zemDcRaiseNameError(uint32_t code, const std::string& detail, int line,
                                      const char* function);

// Checks a text as an XML name (or QName); a bad one sets 20303 with the
// checker's reason and gives false.
bool zemDcCheckXmlName(VobRc& rc, const VobUniString& text, bool qualified);
