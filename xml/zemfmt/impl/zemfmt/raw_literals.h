// The fixed values of syntax objects: a text literal (backslash escapes
// resolved) and a binary literal (hex digits; a byte list in definitions
// older than version 320). The record must hold exactly the literal where
// the syntax object applies.
#pragma once
#include <string>

#include "vobmf/data_def.h"
#include "vobutil/uni_string.h"
#include "zemfmt/raw_item.h"
#include "zemmdr_export.h"

class ZEMMDR_EXPORT ZemRawTextLiteral : public ZemRawItem {
 public:
  // An invalid escape raises 21002 with the scanner's message.
  ZemRawTextLiteral(ZemActor& actor, const VobDataDef& owner, const std::u16string& value);

  void parse(ZemActor& actor) override;
  bool format(ZemActor& actor) override;
  void validate(ZemActor&) override {}
  int32_t getOutLength(ZemActor&, const ZemDcObjectRef&) override;
  const VobUniString& getText() const { return text_; }

 private:
  VobUniString text_;
  const VobDataDef& owner_;
};

class ZEMMDR_EXPORT ZemRawBinLiteral : public ZemRawItem {
 public:
  // Text that does not decode raises 21002 with the converter's message.
  ZemRawBinLiteral(ZemActor& actor, const VobDataDef& owner, const std::u16string& value);

  void parse(ZemActor& actor) override;
  bool format(ZemActor& actor) override;
  void validate(ZemActor&) override {}
  int32_t getOutLength(ZemActor&, const ZemDcObjectRef&) override;
  const std::string& getBytes() const { return bytes_; }

 private:
  std::string bytes_;
  const VobDataDef& owner_;
};

// The owner's printed identifier, ".", and the actor's action name.
ZEMMDR_EXPORT std::string zemLiteralOwnerText(ZemActor& actor, const VobDataDef& owner);
// Upper-case hex of the bytes; past 30 digits the first 10, "..." and the
// last 11.
ZEMMDR_EXPORT std::string zemShortHex(const std::string& bytes);
