// ZemDataDefHelper: two questions about an item definition that a record
// group asks when it is validated: can the record engine read it at all,
// and does it always take the same width.
#pragma once
#include "vobmf/data_def.h"
#include "zemmdr_export.h"

class ZEMMDR_EXPORT ZemDataDefHelper : public VobVisitor {
 public:
  static bool isFixedWidth(const VobDataDef& def);
  static bool isSupportedDef(const VobDataDef& def);

  void visitDef(const VobDataDef* def) override;
  void visitGroup(const VobGroupDef* def) override;
  void visitNumber(const VobNumberDef* def) override;
  void visitDateTime(const VobDateTimeDef* def) override;
  void visitBinary(const VobBinaryDef* def) override;
  void visitString(const VobStringDef* def) override;

 private:
  void primitive(const VobPrimitiveDef* def);

  bool fixedWidth_ = false;
  bool supported_ = false;
};
