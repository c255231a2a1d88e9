/*
 * Checks a definition on its own, through the visitor dispatch of the definition classes. validate
 * opens the encoding scope, confirms that the code page converter is usable, and calls accept,
 * which leads to the visit method for the definition's kind. That method wraps the definition in
 * its raw item and lets the item validate itself against this actor. Path scopes and the raw
 * context keep two stacks meanwhile: names for messages and open definitions for finding cycles.
 */
#include "zemfmt/validator.h"

#include <string>

#include "vobmf/group_def.h"
#include "vobmf/primitive_def.h"
#include "vobutil/return_codes.h"
#include "zemfmt/def_text.h"
#include "zemfmt/encoding_raw_helper.h"
#include "zemfmt/raw_binary.h"
#include "zemfmt/raw_datetime.h"
#include "zemfmt/raw_error.h"
#include "zemfmt/raw_number.h"
#include "zemfmt/raw_record_group.h"
#include "zemfmt/raw_string.h"

// Scopes must nest strictly, because the destructor removes whatever name is last, not the one it
// pushed.
ZemValidatorPathScope::ZemValidatorPathScope(ZemValidator& validator, std::string name)
    : path_(validator.getPathList()) {
  path_.push_back(std::move(name));
}

ZemValidatorPathScope::~ZemValidatorPathScope() { path_.pop_back(); }

ZemValidator::ZemValidator(const VobFastHeapRef& heap)
    : ZemActor(VALIDATOR, nullptr, VobFastHeapRef(), heap) {}

ZemValidator::~ZemValidator() = default;

bool ZemRawValidateContext::isCircular(const VobDataDef& def) const {
  // Identity is tested first so that a definition with a relative id can still be found open.
  // Equal relative ids alone are not taken as a cycle.
  for (const VobDataDef* held : defObjects_)
    if (held == &def) return true;
  if (def.id().isRelative()) return false;
  for (const VobId& held : defIds_)
    if (held == def.id()) return true;
  return false;
}

// Both stacks grow together, so each enter needs exactly one leave.
void ZemRawValidateContext::enter(const VobDataDef& def) {
  defIds_.push_back(def.id());
  defObjects_.push_back(&def);
}

void ZemRawValidateContext::leave() {
  defIds_.pop_back();
  defObjects_.pop_back();
}

ZemRawContext* ZemValidator::createRawContext() { return new (getHeap()) ZemRawValidateContext(); }

std::string ZemValidator::getPath() const {
  std::string path;
  for (const std::string& name : path_) {
    if (!path.empty()) path += '.';
    path += name;
  }
  return path;
}

void ZemValidator::validate(const VobDataDef& def) {
  // The scope has to live until accept returns. The converter is read after it is opened, since
  // the scope may install the definition's own.
  ZemEncodingRawHelper encodingScope(*this, def, nullptr);
  const ZemNls& nls = getRawContext().getNls();
  if (nls.isError())
    zemThrowRawError(VOBRC_INVALID_OBJECT, "(21000+2)", 0, nullptr, nls.getError().getString(),
                     *this, zemDefText(def));
  nameFormatBy(def);
  def.accept(*this);
}

void ZemValidator::visitGroup(const VobGroupDef* def) {
  ZemRawGroup item(*def);
  item.validate(*this);
}

void ZemValidator::visitNumber(const VobNumberDef* def) {
  ZemRawNumber item(*def);
  item.validate(*this);
}

void ZemValidator::visitDateTime(const VobDateTimeDef* def) {
  ZemRawDateTime item(*def);
  item.validate(*this);
}

void ZemValidator::visitBinary(const VobBinaryDef* def) {
  ZemRawBinary item(*def);
  item.validate(*this);
}

void ZemValidator::visitString(const VobStringDef* def) {
  ZemRawString item(*def);
  item.validate(*this);
}
