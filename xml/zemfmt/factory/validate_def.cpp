#include "zemfmt/validate_def.h"

#include <memory>

#include "vobmf/data_def.h"
#include "vobmf/def_domains.h"
#include "zemfmt/cached_fmt.h"
#include "zemfmt/collect_errors.h"
#include "zemfmt/dc_mdr.h"

void zemValidateDef(VobRepInterface*, const VobObject* object, std::list<std::string>* messages) {
  if (!object || !messages) return;
  zemCollectErrors(*messages, [&] {
    if (&object->domain() != &VobDataDefDomain::getInstance()) return;
    const auto& def = vobRefCast<VobDataDef>(const_cast<VobObject&>(*object));
    VobRc rc;
    std::unique_ptr<ZemCachedFmtData> prepared(ZemDcMdr::get().validate(rc, def));
    if (rc.isError()) messages->push_back(rc.getMsg() ? rc.getMsg() : "");
  });
}

std::list<std::string> zemValidate(VobRepInterface& repository, const VobObject& object) {
  std::list<std::string> messages;
  zemValidateDef(&repository, &object, &messages);
  return messages;
}
