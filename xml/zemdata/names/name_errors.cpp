#include "names/name_errors.h"

#include "core/rc_set.h"
#include "vobdom/xml_checks.h"
#include "vobutil/insert.h"
#include "vobutil/uni_string.h"
#include "zemutil/error_raise.h"
#include "zemutil/rc_names.h"
#include "zemutil/return_codes.h"

void zemDcRaiseNameError(uint32_t code, const std::string& detail, int line, const char* function) {
  zemThrow(code, zemGetRcName(code), ZEMOP_CORE, "ZEMOP_CORE", detail.c_str(), 0, line, function,
           "$Revision: 1.3 $", "zemdata/zemdcnm", zemBuildDate(), nullptr, VobError::ERROR, 0,
           nullptr);
}

bool zemDcCheckXmlName(VobRc& rc, const VobUniString& text, bool qualified) {
  char reason[128] = {};
  if (qualified ? vobCheckXmlQName(text.c_str(), reason) : vobCheckXmlName(text.c_str(), reason))
    return true;
  zemDcSetRcBuilt(rc, ZEMRC_INVALID_FIELD_NAME, [&] {
    return VobInsert::subst(qualified ? "Invalid XML QName: %s." : "Invalid XML Name: %s.",
                            VobTextInsert(reason));
  });
  return false;
}
