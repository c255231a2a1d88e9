// Function libraries: functions with their argument counts, result types
// and arguments.
#include "rdf_build.h"
#include "vobcore/impl/object_impl.h"
#include "vobcore/stanza/stanza.h"
#include "vobmf/func_lib_def.h"
#include "vobmf/mf_xlat_tables.h"
#include "vobtool/mf_rdf_writer.h"

using namespace mfwriter;

// Writes a function library as a tree of functions, each with its argument count, result types and
// arguments. makeStanza wraps the form first, fills every nested resource completely before moving
// it into its parent, and renders the finished tree at the end. Result and argument types both go
// through addValueType, which repeats one property per type.
void VobMfRdfWriter::addValueType(RdfResource& resource, const VobTypeHolder<int32_t>& mask,
                                  int32_t code) const {
  if (!mask.hasValue()) return;
  const uint32_t bits = static_cast<uint32_t>(mask.value());
  // -1 has all 32 bits set, so it must be caught before the loop, which would otherwise add 32
  // properties instead of one.
  if (mask.value() == -1) {
    add(resource, code, tableText(VobMfXlatTables::valueType(), -1));
    return;
  }
  // The shift is unsigned, so the bit drops to 0 after the highest one and ends the loop. A mask
  // of 5 adds two properties, for 1 and then 4; a mask set to 0 adds none.
  for (uint32_t bit = 1; bit != 0; bit <<= 1)
    if (bits & bit)
      add(resource, code, tableText(VobMfXlatTables::valueType(), static_cast<int32_t>(bit)));
}

std::unique_ptr<VobStanza> VobMfRdfWriter::makeStanza(const VobFuncLibDef* def,
                                                      VobFreeForm* fform) const {
  std::unique_ptr<VobStanza> stanza = def->impl().getStanza(std::unique_ptr<VobFreeForm>(fform));
  RdfResource library;
  addType(library, VobMfFactory::T_FUNCTION_LIBRARY);
  for (const VobFunctionDefImpl& function : def->funcList()) {
    auto fr = std::make_unique<RdfResource>();
    add(*fr, VobMfFactory::P_NAME, literal(function.name()));
    if (function.description().hasValue())
      add(*fr, VobMfFactory::P_DESCRIPTION, literal(function.description().value()));
    if (function.numArgs().hasValue())
      add(*fr, VobMfFactory::P_ARG_COUNT, makeRange(function.numArgs().value()));
    addValueType(*fr, function.resultType(), VobMfFactory::P_RESULT_TYPE);
    for (const VobFuncArgDefImpl& arg : function.argList()) {
      auto ar = std::make_unique<RdfResource>();
      add(*ar, VobMfFactory::P_NAME, literal(arg.name()));
      if (arg.description().hasValue())
        add(*ar, VobMfFactory::P_DESCRIPTION, literal(arg.description().value()));
      addValueType(*ar, arg.valueType(), VobMfFactory::P_TYPE);
      add(*fr, VobMfFactory::P_ARG, std::move(ar));
    }
    add(library, VobMfFactory::P_FUNCTION, std::move(fr));
  }
  stanza->setAttrValue("mdrtype", renderDefinition(library, *stanza->getFreeForm()));
  return stanza;
}
