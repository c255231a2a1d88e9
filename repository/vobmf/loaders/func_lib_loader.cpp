/*
 * Loads a function library with nested helpers: one walks the functions, a second reads a single
 * function and a third a single argument. Functions and arguments are built as local values and
 * moved into their lists after their helper has been checked. Value types are bit masks gathered
 * from repeated properties.
 */
#include "loader_support.h"
#include "mf_raise.h"
#include "vobcore/rdf/model.h"
#include "vobmf/func_lib_def.h"
#include "vobmf/mf_factory.h"
#include "vobmf/mf_xlat_tables.h"
#include "vobutil/text_conversion.h"

using namespace vobmf_loader;

bool VobMfFactory::getValueType(VobTypeHolder<int32_t>& holder, RdfHelper& helper, int32_t code) {
  uint32_t mask = 0;
  for (;;) {
    VobTypeHolder<int32_t> value;
    if (!getEnum(value, VobMfXlatTables::valueType(), helper, code, kEach) || !value.hasValue())
      break;
    // Each occurrence adds its bits: values 1 and 4, for instance, give the mask 5.
    mask |= static_cast<uint32_t>(value.value());
  }
  // Without any bits the holder keeps its former state, and the caller learns it from the result.
  if (mask == 0) return false;
  holder = static_cast<int32_t>(mask);
  return true;
}

VobCountRef<VobObjectImpl> VobMfFactory::loadFuncLib(const RdfResource& resource) {
  RdfHelper helper(resource, *this);
  const RdfId type = helper.getType();
  if (getCode(type) != T_FUNCTION_LIBRARY) {
    const std::u16string& name = type.name();
    VOBMF_RAISE(VOBRC_RDFLOADER_ERROR,
                "Unknown function library type: " +
                    vobToMbcs(name.data(), static_cast<uint32_t>(name.size()), false));
  }
  VobCountRef<VobFuncLibDefImpl> library = new VobFuncLibDefImpl;
  // Below version code 320 no function is read, and the library comes back empty.
  if (version().code() >= 320) {
    while (const RdfResource* function = nextResource(helper, P_FUNCTION)) {
      RdfHelper inner(*function, *this);
      VobFunctionDefImpl def;
      if (const std::u16string* name = getLiteral(inner, P_NAME, kRequired)) def.name() = *name;
      getValueType(def.resultType(), inner, P_RESULT_TYPE);
      while (const RdfResource* arg = nextResource(inner, P_ARG)) {
        RdfHelper argHelper(*arg, *this);
        VobFuncArgDefImpl argDef;
        if (const std::u16string* name = getLiteral(argHelper, P_NAME, kRequired))
          argDef.name() = *name;
        getLiteral(argDef.description(), argHelper, P_DESCRIPTION, kOptional);
        getValueType(argDef.valueType(), argHelper, P_TYPE);
        argHelper.checkUnexpected();
        def.argList().push_back(std::move(argDef));
      }
      getRange(def.numArgs(), inner, P_ARG_COUNT);
      getLiteral(def.description(), inner, P_DESCRIPTION, kOptional);
      inner.checkUnexpected();
      library->funcList().push_back(std::move(def));
    }
  }
  helper.checkUnexpected();
  // The returned reference is built before the local one is released, so the library stays alive.
  return library.get();
}
