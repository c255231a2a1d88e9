/*
 * Tells whether a definition is supported and whether its items have a fixed width, by sending a
 * fresh helper through it as a visitor. A primitive is fixed when its width is a single number, a
 * group when its type says so.
 */
#include "zemfmt/data_def_helper.h"

#include "vobmf/group_def.h"
#include "vobmf/number_def.h"
#include "vobmf/primitive_def.h"

bool ZemDataDefHelper::isFixedWidth(const VobDataDef& def) {
  ZemDataDefHelper helper;
  def.accept(helper);
  return helper.fixedWidth_;
}

bool ZemDataDefHelper::isSupportedDef(const VobDataDef& def) {
  ZemDataDefHelper helper;
  def.accept(helper);
  return helper.supported_;
}

// Variants, for example, end up here and count as unsupported.
void ZemDataDefHelper::visitDef(const VobDataDef*) { supported_ = false; }

void ZemDataDefHelper::visitGroup(const VobGroupDef* def) {
  supported_ = true;
  fixedWidth_ = def->type().value() == VobGroupDefScope::FIXED_WIDTH;
}

void ZemDataDefHelper::primitive(const VobPrimitiveDef* def) {
  supported_ = true;
  fixedWidth_ = def->width().value().isOrdinary();
}

void ZemDataDefHelper::visitNumber(const VobNumberDef* def) { primitive(def); }
void ZemDataDefHelper::visitDateTime(const VobDateTimeDef* def) { primitive(def); }
void ZemDataDefHelper::visitBinary(const VobBinaryDef* def) { primitive(def); }
void ZemDataDefHelper::visitString(const VobStringDef* def) { primitive(def); }
