// The members that act on fields of a message: set, the document and
// processing instructions, character data, nil and namespace declarations.
#include "builtins/routine_args.h"
#include "values/value_members.h"
#include "vobutil/error.h"
#include "zemdata/bool_value.h"
#include "zemdata/field_path.h"
#include "zemdata/interfaces.h"
#include "zemdata/string_value.h"
#include "zemdata/xml_elem.h"
#include "zemdata/xml_elem_base.h"
#include "zemdata/xml_field.h"
#include "zemdata/xml_name.h"
#include "zemutil/auto_ptr.h"

namespace {
// Handed to the field layer with every namespace declaration of a map.
constexpr uint32_t kDeclareNsOptions = 32768;

// Members whose receiver may be an empty field also meet NOTHING there:
// they then do nothing.
bool hasReceiver(ZemDcObjectRef* args) { return static_cast<bool>(args[0]); }

// The reference points into the string value held by args, so it must not be kept beyond that
// argument.
const VobUniString& textArg(ZemDcObjectRef* args, int32_t index) {
  return zemMpArg<ZemDcString>(args, index).getString();
}
}  // namespace

namespace ZemMpValueMembers {

// Only the receiver is tested for NOTHING; args[1] goes on as it came, even when it is empty.
void set(ZemDcObjectRef&, VobRc& rc, int32_t, ZemDcObjectRef* args) {
  if (!hasReceiver(args)) return;
  zemMpArg<ZemDcSettable>(args, 0).set(rc, args[1], 0);
}

void doc(ZemDcObjectRef& result, VobRc&, int32_t, ZemDcObjectRef* args) {
  if (!hasReceiver(args)) return;
  result = zemMpArg<ZemDcXmlField>(args, 0).getDoc();
}

void pi(ZemDcObjectRef& result, VobRc& rc, int32_t, ZemDcObjectRef* args) {
  if (!hasReceiver(args)) return;
  // Building the name or reaching the field may throw, so the catch turns a VobError into the rc
  // the caller looks at.
  try {
    const ZemDcXmlName target(textArg(args, 1), false);
    // A target such as "1bad" is refused here through rc, before an id is built or the receiver is
    // touched.
    target.validate(rc);
    if (rc.isError()) return;
    // The owning pointer frees the id if an exception leaves this block.
    zemauto_ptr<ZemDcXmlId> id(new ZemDcXmlId(ZemDcXmlId::ID_PI, target, -1));
    result = zemMpArg<ZemDcXmlField>(args, 0).getXmlField(rc, id, 0);
  } catch (const VobError& error) {
    rc.setErrorObj(error);
  }
  // Drops whatever getXmlField returned together with an error, so a caller sees either a field or
  // an error.
  if (rc.isError()) result = ZemDcObjectRef();
}

// Reads without the receiver test, so args[0] must hold a value. The string is created only after
// a good read, which leaves result untouched on error.
void getCharacterData(ZemDcObjectRef& result, VobRc& rc, int32_t, ZemDcObjectRef* args) {
  const VobUniString text = zemMpArg<ZemDcCharData>(args, 0).getCharData(rc);
  if (rc.isOk()) result = zemDcCreate<ZemDcString>(VobFastHeapRef(), text);
}

void setCharacterData(ZemDcObjectRef&, VobRc& rc, int32_t, ZemDcObjectRef* args) {
  if (!hasReceiver(args)) return;
  zemMpArg<ZemDcCharData>(args, 0).setCharData(rc, textArg(args, 1));
}

void setNil(ZemDcObjectRef&, VobRc& rc, int32_t, ZemDcObjectRef* args) {
  if (!hasReceiver(args)) return;
  zemMpArg<ZemDcXmlElem>(args, 0).setNil(rc);
}

void isNil(ZemDcObjectRef& result, VobRc&, int32_t, ZemDcObjectRef* args) {
  result = ZemDcBool::get(zemMpArg<ZemDcXmlElem>(args, 0).isNil());
}

// The arguments after the receiver are path, prefix and URI. The path is parsed first, so a broken
// one like "c[1" declares nothing.
void declareNs(ZemDcObjectRef&, VobRc& rc, int32_t, ZemDcObjectRef* args) {
  if (!hasReceiver(args)) return;
  ZemDcPath path;
  path.parse(rc, textArg(args, 1));
  if (rc.isError()) return;
  zemMpArg<ZemDcXmlElemBase>(args, 0).declareNs(rc, path, textArg(args, 2), textArg(args, 3),
                                                kDeclareNsOptions);
}

}  // namespace ZemMpValueMembers
