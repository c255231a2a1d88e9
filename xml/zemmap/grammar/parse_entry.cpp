// The parse entry: one scanner and one parser per text, the grammar chosen
// by the map's version.
#include <memory>

#include "grammar/parse_context.h"
#include "vobutil/rc.h"
#include "zemutil/return_codes.h"

bool ZemMpStTree::parse(VobRc& rc, int32_t& line, int32_t& column, const char16_t* text,
                        int32_t version) {
  const bool current = version >= kZemMpVersion320;
  // The scanner is held through its base type so that one error path below serves both grammars.
  std::unique_ptr<ZemMpScanner> owned;
  if (current) {
    owned = std::make_unique<expr_scan>(text);
  } else {
    owned = std::make_unique<expr31_scan>(text);
  }
  ZemMpScanner& scanner = *owned;
  ZemMpParseContext ctx{scanner, *this};
  const int result = current ? exprparse(&ctx) : expr31parse(&ctx);
  if (result == 0 && ctx.root != nullptr) {
    // A parse the grammar accepts still fails when the tree has noted a node as too deep; the
    // error position then comes from that node's start.
    if (tooDeep_ == nullptr) {
      // Only success assigns root_, so a failed parse of a new tree leaves its root null.
      root_ = ctx.root;
      return true;
    }
    scanner.reportErrorAt("Parser stack overflow", tooDeep_->getStart());
  }
  rc.setRc(ZEMRC_INVALID_MAP, scanner.errorMessage());
  line = scanner.errorLine();
  column = scanner.errorColumn();
  return false;
}
