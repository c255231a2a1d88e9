// The library's doors for its binding and conversion callers, kept out of
// the handle classes' public surface:
// - the handle API sets and reads a field's value as number text;
// - the conversion engine presents a data object as a message (a plain
//   field implementation: field operations work, the message operations
//   raise 21020);
// - tracing callers ask which fields and names hold secrets.
#pragma once

#include <string_view>

#include "zemphf/zem_field.h"
#include "zemphf/zem_message.h"
#include "zemphf_export.h"

class ZemDcObjectRef;

class ZEMPHF_EXPORT ZemFieldAccess {
 public:
  // The data core parses the text as a number (20202 when it is none) and
  // stores it converted to the field's type.
  static void setNumber(const ZemField& field, const ZemStr& digits);
  // The field's own text form, when its value is a number.
  static ZemStr getNumber(const ZemField& field);
  // Whether the field's name marks a secret ("Password", "TargetPassword",
  // any case), whose value a trace shows masked. Never raises.
  static bool holdsSecret(const ZemField& field) noexcept;
  // The same rule for a name or path as text ("a.b.Password",
  // "ns:PASSWORD", "list.Password[2]"), for callers that trace texts of
  // their own.
  static bool namesSecret(std::string_view name) noexcept;
  // What a trace shows in place of a secret value.
  static constexpr const char* SECRET_MASK = "********";
  // The data object under the handle; an invalid handle raises 20300.
  static const ZemDcObjectRef& getObject(const ZemField& field);
};

class ZEMPHF_EXPORT ZemMessageAccess {
 public:
  static ZemMessage fromObject(const ZemDcObjectRef& object);
};
