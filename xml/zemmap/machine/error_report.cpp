// The evaluation error of a failed run: map name, action, line and column
// range and the marked excerpt around the old message.
#include <string>

#include "machine/vm.h"
#include "vobutil/insert.h"
#include "vobutil/rc.h"
#include "zemutil/return_codes.h"

// Wraps the message already in `rc` in one that names the place, and replaces the code as well.
// When runs are nested, each report encloses the one from the run inside it.
void ZemMpVm::reportError(VobRc& rc, const ZemMpStDebugInfo& info, const char16_t* text) const {
  const ZemMpMapContext* map = getMap();
  // Copied before setRc replaces the message; a null message counts as empty.
  const std::string old = rc.getMsg() ? rc.getMsg() : "";
  const int32_t code = map != nullptr ? ZEMRC_MAP_ERROR : ZEMRC_EVAL_ERROR;
  VobUniString actionText;
  int32_t actionNumber = 0;
  // Positions of an action count within that action's own text, so it replaces the caller's
  // `text`. `actionText` is declared outside the block because `text` points into it until the
  // excerpt is made. Actions count from 0 but are printed from 1: index 2 reads "action 3".
  if (map != nullptr && info.getAction() != -1) {
    actionText = map->getActionText(info.getAction());
    actionNumber = info.getAction() + 1;
    text = actionText.c_str();
  }
  const std::string name = map != nullptr ? map->getMapName() : std::string();
  // Without a start there is no position to convert, so this form has neither line and column nor
  // excerpt.
  if (info.getStart() == -1) {
    rc.setRc(code,
             map != nullptr
                 ? VobInsert::subst("Map evaluation failed. Map '%s', implicit assignment.\n%s",
                                    VobTextInsert(name), VobTextInsert(old))
                 : VobInsert::subst("Expression evaluation failed. %s", VobTextInsert(old)));
    return;
  }
  const ZemMpLineCol from = zemPosToLineCol(text, info.getStart());
  const std::string excerpt = info.getErrExpr(text).toString();
  const VobIntInsert line(from.line), column(from.column), action(actionNumber);
  const VobTextInsert mapName(name), message(old), marked(excerpt);
  std::string result;
  // The end is inclusive, so equal ends mean one character and one position: 5 to 5 gives "L:1
  // C:6", while 0 to 4 gives "L:1 C:1 - L:1 C:5".
  if (info.getStart() == info.getEnd()) {
    result = map != nullptr
                 ? VobInsert::subst("Map evaluation failed. Map '%s' action %s L:%s C:%s.\n%s\n%s",
                                    mapName, action, line, column, message, marked)
                 : VobInsert::subst("Expression evaluation failed L:%s C:%s.\n%s\n%s", line, column,
                                    message, marked);
  } else {
    const ZemMpLineCol to = zemPosToLineCol(text, info.getEnd());
    const VobIntInsert line2(to.line), column2(to.column);
    result = map != nullptr
                 ? VobInsert::subst(
                       "Map evaluation failed. Map '%s' action %s L:%s C:%s - L:%s C:%s.\n%s\n%s",
                       mapName, action, line, column, line2, column2, message, marked)
                 : VobInsert::subst("Expression evaluation failed L:%s C:%s - L:%s C:%s.\n%s\n%s",
                                    line, column, line2, column2, message, marked);
  }
  rc.setRc(code, result);
}
