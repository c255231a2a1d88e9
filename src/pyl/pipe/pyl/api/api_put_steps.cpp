#include "api_put_steps.h"

#include "api_checks.h"
#include "handle_table.h"
#include "theme_block.h"

namespace pyl {

void keepFormatsInStep(PYLMSG& caller, PYLPUTCTL& control) {
  keepFormatInStep(*control.pMessage);
  if (&caller != control.pMessage) keepFormatInStep(caller);
}

bool newTheme(HPYL handle, HTHEME& theme, PylTheme** block) {
  PylTheme* created = nullptr;
  if (!pylThemeAccess(handle, PYLTHEME_ALLOCATE, 0, &created)) return false;
  theme = handleOf(created);
  if (block) *block = created;
  return pylThemeIdCreate(handle, theme) != 0;
}

int32_t putThemeSetUp(ApiCall& call, PYLPUTCTL& control) {
  const uint32_t options = control.pPutOptions->Options;
  PylTheme* theme = nullptr;
  if (options & PYLPOPT_USETHEME) {
    control.hTheme = control.phTheme ? *control.phTheme : 0;
    if (!pylThemeAccess(call.handle, 0, control.hTheme, &theme)) return 0;
  } else {
    control.Flags |= PYLPUTCTL_NEW_THEME;
    if (!newTheme(call.handle, control.hTheme, &theme)) return 0;
  }
  if (options & PYLPOPT_CLOSETHEME) control.Flags |= PYLPUTCTL_CLOSE_THEME;
  theme->confirmOnArrival = (options & PYLPOPT_COA) ? 1 : 0;
  theme->confirmOnDelivery = (options & PYLPOPT_COD) ? 1 : 0;
  return 1;
}

}  // namespace pyl
