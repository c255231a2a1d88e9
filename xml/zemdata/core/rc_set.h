// Setting a code on a VobRc the data core's way: a return code of the null
// kind gets the code alone, one of the normal kind the message too.
#pragma once
#include <cstdint>
#include <string>

#include "vobutil/rc.h"
#include "vobutil/uni_string.h"

// A static message, borrowed.
inline void zemDcSetRc(VobRc& rc, uint32_t code, const char* message) {
  if (rc.type() == VobRc::NULL_RC)
    rc.setRc(static_cast<int32_t>(code));
  else
    rc.setRc(static_cast<int32_t>(code), VobStaticString{message});
}

// A built message, copied; `build` runs only for a return code that keeps
// messages.
template <typename Build>
void zemDcSetRcBuilt(VobRc& rc, uint32_t code, Build build) {
  if (rc.type() == VobRc::NULL_RC)
    rc.setRc(static_cast<int32_t>(code));
  else
    rc.setRc(static_cast<int32_t>(code), std::string(build()));
}

// A text as a message shows it: a NUL would end the message early and
// shows as '?'.
inline std::u16string zemDcShownText(const VobUniString& text) {
  std::u16string shown = text.toUString();
  for (char16_t& unit : shown)
    if (unit == 0) unit = u'?';
  return shown;
}
