/*
 * Fills text to a width and turns a definition's pad symbol into one UTF-16 unit. The pad is a
 * character, an escape or two hex digits; given a ZemNls, a hex pad is also read through that code
 * page.
 */
#include "vobmf/data_def.h"
#include "zemfmt/nls.h"
#include "zemfmt/text_helper.h"
#include "zemutil/error_raise.h"

namespace {

constexpr const char* kFile = "zemfmt/zemrtxt";

int hexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  zemThrowCheck("isxdigit(c)", __LINE__, kFile);
}

}  // namespace

void ZemTextHelper::justifyText(VobUniString& text, uint32_t width, int32_t justification,
                                char16_t pad) {
  ZEM_CHECK(justification >= LEFT && justification <= RIGHT, kFile);
  // Longer text is kept whole, and the subtraction below cannot wrap.
  if (text.length() >= width) return;
  const uint32_t missing = width - text.length();
  const uint32_t before = padsBefore(missing, justification);
  std::u16string padded(before, pad);
  padded.append(text.begin(), text.end());
  padded.append(missing - before, pad);
  text = VobUniString(padded);
}

uint32_t ZemTextHelper::padsBefore(uint32_t missing, int32_t justification) {
  // Centring puts the odd pad after the text: 5 missing gives 2 before and 3 after.
  return justification == LEFT ? 0 : justification == RIGHT ? missing : missing / 2;
}

char16_t ZemTextHelper::getPadChar(const VobTypeHolder<VobSyntaxObject>& pad) {
  ZEM_CHECK(pad.hasValue(), kFile);
  const VobSyntaxObject& so = pad.value();
  ZEM_CHECK(so.value().hasValue(), kFile);
  const std::u16string& text = so.value().value();
  switch (so.type()) {
    case VobSyntaxObjectScope::CHARACTER: {
      // A lone backslash stands for itself; only longer text is scanned for escapes.
      if (text.size() == 1) return text[0];
      VobRc rc;
      VobUniString scanned;
      VobDataDef::scanString(rc, text, scanned);
      ZEM_CHECK(rc.isOk(), kFile);
      ZEM_CHECK(scanned.length() == 1, kFile);
      return scanned[0];
    }
    case VobSyntaxObjectScope::BINARY:
      ZEM_CHECK(text.size() == 2, kFile);
      // 4a gives 4 * 16 + 10 = 74, the letter J.
      return static_cast<char16_t>(hexDigit(text[0]) * 16 + hexDigit(text[1]));
    default:
      zemThrowCheck("0", __LINE__, kFile);
  }
}

bool ZemTextHelper::isBytePad(const VobTypeHolder<VobSyntaxObject>& pad) {
  return pad.hasValue() && pad.value().type() == VobSyntaxObjectScope::BINARY;
}

char16_t ZemTextHelper::getPadChar(const VobTypeHolder<VobSyntaxObject>& pad, const ZemNls& nls) {
  const char16_t unit = getPadChar(pad);
  if (!isBytePad(pad)) return unit;
  const char byte = static_cast<char>(unit);
  std::u16string read;
  // A byte that does not read as exactly one unit keeps its numeric value.
  if (nls.toUnicode(read, &byte, 1).isError() || read.size() != 1) return unit;
  return read[0];
}
