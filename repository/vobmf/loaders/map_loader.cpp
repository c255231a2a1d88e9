/*
 * Loads a message map: its actions, the optional mark of a user map, and the source and target
 * formats. The two formats are taken as identifiers in text form, so inline definitions are not
 * accepted here.
 */
#include "loader_support.h"
#include "mf_raise.h"
#include "vobcore/rdf/model.h"
#include "vobmf/def_domains.h"
#include "vobmf/map_def.h"
#include "vobmf/mf_error_msg.h"
#include "vobmf/mf_factory.h"

using namespace vobmf_loader;

bool VobMfFactory::getFormatRef(VobTypeHolder<VobDataDefRef>& holder, RdfHelper& helper,
                                int32_t code) {
  const std::u16string* text = getLiteral(helper, code, kRequired);
  // False means that the text is missing or is no valid identifier; the holder is then unchanged.
  return text && setFormatId(holder, *text, code);
}

VobCountRef<VobObjectImpl> VobMfFactory::loadMap(const RdfResource& resource) {
  RdfHelper helper(resource, *this);
  const RdfId type = helper.getType();
  if (getCode(type) != T_MAP)
    VOBMF_RAISE(VOBRC_RDFLOADER_ERROR, VobMfErrorMsg::rdfUnknownMapType(type));
  VobCountRef<VobMapDefImpl> map = new VobMapDefImpl;
  if (const RdfResource* actions = getResource(helper, P_ACTIONS, kOptional)) {
    RdfHelper list(*actions, *this);
    while (const std::u16string* action = getLiteral(list, P_ACTION, kEach))
      map->addAction(*action);
  }
  if (const std::u16string* kind = getLiteral(helper, P_TYPE, kOptional)) {
    // "user" is the one accepted text; without the property the flag keeps its initial value.
    if (*kind == u"user")
      map->userMap() = true;
    else
      propertySyntaxError(getId(P_TYPE), *kind);
  }
  getFormatRef(map->source(), helper, P_SOURCE);
  getFormatRef(map->target(), helper, P_TARGET);
  helper.checkUnexpected();
  return map.get();
}
