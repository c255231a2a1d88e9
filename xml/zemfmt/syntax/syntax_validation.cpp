// The checks of a syntax object's definition for its role.
#include "vobmf/primitive_def.h"
#include "vobutil/insert.h"
#include "vobutil/return_codes.h"
#include "zemfmt/actor.h"
#include "zemfmt/def_text.h"
#include "zemfmt/raw_error.h"
#include "zemfmt/raw_primitive_item.h"
#include "zemfmt/syntax_object.h"

namespace {

using Type = VobSyntaxObjectScope::Type;
using PrimitiveType = VobPrimitiveDefScope::Type;

const char* primitiveTypeName(PrimitiveType type) {
  switch (type) {
    case VobPrimitiveDefScope::TYPE_NUMBER:
      return "TYPE_NUMBER";
    case VobPrimitiveDefScope::TYPE_DATETIME:
      return "TYPE_DATETIME";
    case VobPrimitiveDefScope::TYPE_STRING:
      return "TYPE_STRING";
    case VobPrimitiveDefScope::TYPE_BINARY:
      return "TYPE_BINARY";
  }
  return "UNKNOWN";
}

bool hasDefaultAndList(const VobPrimitiveDef& def) {
  return def.defaultValue().hasValue() && !def.restriction().list().empty();
}

}  // namespace

void ZemRawSyntaxObject::refuse(ZemActor& actor, const std::string& message) const {
  zemThrowRawError(VOBRC_INVALID_OBJECT, "VOBRC_INVALID_OBJECT", 0, nullptr, message, actor,
                   zemDefText(ownerDef_) + "." + roleName(role_));
}

void ZemRawSyntaxObject::validate(ZemActor& actor) {
  checkDefinition(actor);
  createActionObj(actor);
  actionObj_->validate(actor);
  if (role_ == SR_PRIMITIVE_PAD && getOutLength(actor, ZemDcObjectRef()) != 1)
    refuse(actor, "Pad symbol can not be more than one symbol or byte.");
  if (soDef_.type() == VobSyntaxObjectScope::PRIMITIVE_REF && soDef_.value().hasValue()) {
    ZemRawPrimitive& referred = primitive();
    if (!referred.checkRestrictions(actor, referred.getContainer()->getValue()))
      refuse(actor, "SyntaxOject value does not meet primitive's restriction.");
  }
}

void ZemRawSyntaxObject::checkDefinition(ZemActor& actor) {
  const Type type = soDef_.type();
  const std::string printedType = vobPrint(type);
  const VobTextInsert typeName(printedType);
  if (type == VobSyntaxObjectScope::ITEM_REF)
    refuse(actor, VobInsert::subst("Unsupported feature: %s.",
                                   VobTextInsert("SyntaxObject type: Item reference.")));
  if (role_ == SR_PRIMITIVE_PAD && type == VobSyntaxObjectScope::PRIMITIVE_REF)
    refuse(actor, VobInsert::subst("Pad symbol can not be specified by PrimitiveRef or ItemRef "
                                   "SyntaxObject type. SyntaxObject type is: '%s'.",
                                   typeName));
  if ((type == VobSyntaxObjectScope::CHARACTER || type == VobSyntaxObjectScope::BINARY) &&
      !soDef_.value().hasValue())
    refuse(actor, VobInsert::subst("Value is not specified for a Character or Binary SyntaxObject "
                                   "type. SyntaxObject type is: '%s'.",
                                   typeName));
  if (role_ == SR_PRIMITIVE_LENGTH && type != VobSyntaxObjectScope::PRIMITIVE_REF)
    refuse(actor, VobInsert::subst("Length type is not ItemRef or PrimitiveRef. Type is: '%s'.",
                                   typeName));
  if (type != VobSyntaxObjectScope::PRIMITIVE_REF) return;

  const VobPrimitiveDefRef& ref = soDef_.primitiveRef();
  VobObject* referred = ref.isInline() ? ref.inlineObj() : ref.getPtr();
  const VobPrimitiveDef* def = referred ? vobPtrCast<VobPrimitiveDef>(referred) : nullptr;
  if (!def)
    refuse(actor,
           VobInsert::subst("SyntaxObject with type primitiveRef refers to not-primitive "
                            "datatype. Datatype: '%s'.",
                            VobTextInsert(referred ? referred->id().print() : std::string())));
  const PrimitiveType primitiveType = def->type();
  const VobTextInsert primitiveName(primitiveTypeName(primitiveType));
  if (isStopperSO() && primitiveType != VobPrimitiveDefScope::TYPE_STRING &&
      primitiveType != VobPrimitiveDefScope::TYPE_BINARY)
    refuse(actor, VobInsert::subst("SyntaxObject used as delimiter or suffix may not refer to a "
                                   "primitive other than a String or Binary. Referred primitive "
                                   "type: '%s'.",
                                   primitiveName));
  const bool ownValue = soDef_.value().hasValue();
  if (role_ == SR_PRIMITIVE_LENGTH) {
    if (primitiveType != VobPrimitiveDefScope::TYPE_NUMBER)
      refuse(actor, VobInsert::subst("Length refers to not-number primitive. Primitive type: '%s'.",
                                     primitiveName));
  } else if (!ownValue && !hasDefaultAndList(*def)) {
    refuse(actor,
           "SyntaxObject value or default value and restriction list must be provided for "
           "PrimitiveRef SyntaxObject.");
  }
  const bool fixedWidth = def->width().value().isOrdinary();
  if (!fixedWidth && !ownValue && !hasDefaultAndList(*def))
    refuse(actor,
           "Syntax Object refers to the wrong primitive. Primitive must be fixed-width or "
           "have a restriction list.");
  if (primitiveType == VobPrimitiveDefScope::TYPE_NUMBER && !fixedWidth)
    refuse(actor,
           "Syntax Object refers to an invalid Number definition. Number must be "
           "fixed-width.");
  const bool prefixed =
      def->prefixType().hasValue() && def->prefixType().value() != VobPrimitiveDefScope::NONE;
  if (def->suffix().hasValue() || prefixed)
    refuse(actor,
           "SyntaxObject with PrimitiveRef type refers to primitive with syntax object "
           "defined.");
}
