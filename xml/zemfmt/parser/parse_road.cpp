// The parser's walk: the encoding scope around the top definition and the
// visits that read the kinds of field the engine handles.
#include "vobutil/return_codes.h"
#include "zemfmt/def_text.h"
#include "zemfmt/encoding_raw_helper.h"
#include "zemfmt/parser.h"
#include "zemfmt/raw_binary.h"
#include "zemfmt/raw_datetime.h"
#include "zemfmt/raw_error.h"
#include "zemfmt/raw_io.h"
#include "zemfmt/raw_number.h"
#include "zemfmt/raw_record_group.h"
#include "zemfmt/raw_string.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

namespace {

constexpr const char* kFile = "zemfmt/zemprsr";

}  // namespace

// Reads the whole record under the given root. The order matters: the root is checked before its
// definition is taken, and the encoding scope is set up before the converter is asked for, since
// that comes from the raw context.
void ZemParser::parse(const ZemDcRef<ZemDcRawField>& root, const ZemEncoding* encoding) {
  ZEM_CHECK(root.get() != nullptr, kFile);
  const VobDataDef& def = root->getDataDef();
  // Both scopes are locals, so they hold during the walk below and end in reverse order, also when
  // a field throws.
  ZemFieldScope field(currentField(), ZemDcRef<ZemDcField>(root.get()));
  ZemEncodingRawHelper encodingScope(*this, def, encoding);
  const ZemNls& nls = getRawContext().getNls();
  // A converter in error is reported here as a parse error, before any field is read.
  if (nls.isError())
    zemThrowRawError(ZEMRC_PARSE_ERROR, "(20000+5)", 0, nullptr, nls.getError().getString(), *this,
                     zemDefText(def));
  nameFormatBy(def);
  // The definition calls back the visit method for its own kind, which does the reading.
  def.accept(*this);
}

// The definition passed in is not used: the item finds its field through the parser's current one,
// so that must be set before the visit.
void ZemParser::visitString(const VobStringDef*) {
  ZemRawString item(zemCurrentPrimitive(*this));
  item.parse(*this);
}

void ZemParser::visitNumber(const VobNumberDef*) {
  ZemRawNumber item(zemCurrentPrimitive(*this));
  item.parse(*this);
}

void ZemParser::visitBinary(const VobBinaryDef*) {
  ZemRawBinary item(zemCurrentPrimitive(*this));
  item.parse(*this);
}

// A group goes through the current group instead of the current primitive.
void ZemParser::visitGroup(const VobGroupDef*) {
  ZemRawGroup item(zemCurrentGroup(*this));
  item.parse(*this);
}

void ZemParser::visitDateTime(const VobDateTimeDef*) {
  ZemRawDateTime item(zemCurrentPrimitive(*this));
  item.parse(*this);
}
