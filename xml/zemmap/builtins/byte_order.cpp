/*
 * Turns the text of an argument into a byte order by comparing it with a small table of names, in
 * order, and sets an error when the end is reached without a match.
 */
#include "builtins/byte_order.h"

#include <string>

#include "vobutil/insert.h"
#include "zemdata/string_value.h"
#include "zemutil/return_codes.h"

ZemEncoding::ByteOrder zemMpParseByteOrder(VobRc& rc, const ZemDcObjectRef& name) {
  static const struct {
    const char16_t* name;
    ZemEncoding::ByteOrder order;
  } kNames[] = {{u"BYTEORDER_NATIVE", ZemEncoding::BYTEORDER_NATIVE},
                {u"BYTEORDER_LE", ZemEncoding::BYTEORDER_LE},
                {u"BYTEORDER_BE", ZemEncoding::BYTEORDER_BE},
                {u"BYTEORDER_DEFAULT", ZemEncoding::BYTEORDER_DEFAULT}};
  const ZemDcRef<ZemDcString> text(rc, name);
  // The default order is returned both here and for the name BYTEORDER_DEFAULT, so a caller must
  // look at rc to tell failure from success.
  if (rc.isError()) return ZemEncoding::BYTEORDER_DEFAULT;
  const VobUniString& value = text ? text->getString() : VobUniString::emptyString();
  for (const auto& entry : kNames) {
    if (value == entry.name) return entry.order;
  }
  rc.setRc(ZEMRC_MAP_ERROR,
           VobInsert::subst("Wrong byteorder parameter: %s.", VobUniInsert(value.toUString())));
  return ZemEncoding::BYTEORDER_DEFAULT;
}
