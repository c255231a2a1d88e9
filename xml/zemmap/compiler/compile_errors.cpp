// The validation messages of the compiler: map or expression, line and
// column of the fault (or of the node's span) and the marked excerpt.
#include "compiler/compiler.h"
#include "machine/debug_info.h"
#include "scanner/text_position.h"
#include "vobmf/map_def.h"
#include "vobutil/insert.h"
#include "vobutil/rc.h"
#include "zemutil/return_codes.h"

// Reports the whole span of the node as the place of the fault.
void ZemMpCompiler::fail(const ZemMpStNode& at, const std::string& message) {
  fail(at.getStart(), at.getEnd(), message);
}

// Text offsets are known here; the two -1 values tell `raise` to work out line and column from
// them.
void ZemMpCompiler::fail(int32_t start, int32_t end, const std::string& message) {
  raise(Failure{-1, -1, start, end, message});
}

// The reverse case: the position is a line and column, and the offsets stay -1.
void ZemMpCompiler::failSyntax(int32_t line, int32_t column, const std::string& message) {
  raise(
      Failure{line, column, -1, -1, VobInsert::subst("Syntax error. %s", VobTextInsert(message))});
}

// Builds the message from whatever position is known and throws it as a VobRc. It does not return,
// so code after a `fail` call may rely on the condition just tested.
void ZemMpCompiler::raise(const Failure& failure) {
  const bool isMap = map_ != nullptr;
  const std::string name = isMap ? map_->def.id().print() : std::string();
  const VobTextInsert mapName(name), message(failure.message);
  // Actions are counted from 0 inside the compiler and from 1 in messages.
  const VobIntInsert action(action_ + 1);
  int32_t line = failure.line;
  int32_t column = failure.column;
  std::string text;
  // With neither a line nor an offset there is no place in the text to show, so the message has no
  // excerpt.
  if (line == -1 && failure.start == -1) {
    text = isMap ? VobInsert::subst("Map validation failed. Map '%s', implicit assignment.\n%s",
                                    mapName, message)
                 : VobInsert::subst("Invalid expression. %s", message);
  } else {
    std::string marked;
    // Offsets take precedence: when they are present, line and column are derived from the start
    // offset.
    if (failure.start != -1) {
      marked = ZemMpStDebugInfo(failure.start, failure.end, action_)
                   .getErrExpr(text_.c_str())
                   .toString();
      const ZemMpLineCol from = zemPosToLineCol(text_.c_str(), failure.start);
      line = from.line;
      column = from.column;
    } else {
      marked = ZemMpStDebugInfo::getErrExpr(text_.c_str(), line, column).toString();
    }
    const VobIntInsert l(line), c(column);
    const VobTextInsert excerpt(marked);
    // The line alone is known, so the message leaves out the column.
    if (column == -1) {
      text = isMap ? VobInsert::subst("Map validation failed. Map '%s' action %s L:%s.\n%s\n%s",
                                      mapName, action, l, message, excerpt)
                   : VobInsert::subst("Invalid expression L:%s.\n%s\n%s", l, message, excerpt);
    } else if (failure.start == failure.end) {
      // A single point: either an empty span, or a position given as line and column, where both
      // offsets are -1 and therefore equal.
      text =
          isMap ? VobInsert::subst("Map validation failed. Map '%s' action %s L:%s C:%s.\n%s\n%s",
                                   mapName, action, l, c, message, excerpt)
                : VobInsert::subst("Invalid expression L:%s C:%s.\n%s\n%s", l, c, message, excerpt);
    } else {
      // A real span also needs its end as line and column; the start was converted above.
      const ZemMpLineCol to = zemPosToLineCol(text_.c_str(), failure.end);
      const VobIntInsert l2(to.line), c2(to.column);
      text = isMap ? VobInsert::subst(
                         "Map validation failed. Map '%s' action %s L:%s C:%s - L:%s C:%s.\n%s\n%s",
                         mapName, action, l, c, l2, c2, message, excerpt)
                   : VobInsert::subst("Invalid expression L:%s C:%s - L:%s C:%s.\n%s\n%s", l, c, l2,
                                      c2, message, excerpt);
    }
  }
  // The return code tells a caller whether a map or a standalone expression was at fault.
  VobRc rc;
  rc.setRc(isMap ? ZEMRC_INVALID_MAP : ZEMRC_INVALID_EXPR, text);
  throw rc;
}
