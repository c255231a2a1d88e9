/*
 * Writes the lines that open and close a definition on an actor's debug stream. The constructor
 * writes kind and name and, when nesting, raises the actor's indent by four; the destructor lowers
 * it and writes a closing line for groups alone. The indent lives in the actor and is shared by
 * nested scopes, so they must end in reverse order.
 */
#include "vobmf/group_def.h"
#include "vobutil/text_conversion.h"
#include "zemfmt/actor.h"

namespace {

const char* kindName(int32_t type) {
  static const char* const names[] = {"Group",  "Variant",  "Number", "String",
                                      "Binary", "DateTime", "XmlDoc"};
  // The type number is the index into the table: 0 gives "Group" and 6 "XmlDoc".
  return type >= 0 && type < 7 ? names[type] : "Unknown";
}

std::string nameOf(const VobDataDef& def) {
  std::string out;
  const std::u16string name = def.name();
  vobUtf16ToUtf8(name.data(), static_cast<uint32_t>(name.size()), out);
  return out;
}

}  // namespace

ZemRawTraceScope::ZemRawTraceScope(ZemActor& actor, const VobDataDef& def, bool nest)
    : actor_(actor), def_(def), nest_(nest) {
  if (std::ostream* debug = actor.getDebug()) {
    // An indent other than 0 means that an enclosing scope is open, so this one continues its
    // line.
    if (actor.getLogIndent() != 0)
      *debug << ", ";
    else
      *debug << '\n';
    *debug << kindName(def.typeId()) << " \"" << nameOf(def) << '"';
    const auto* group = vobPtrCast<VobGroupDef>(const_cast<VobDataDef*>(&def));
    if (group && group->order().value() == VobGroupDefScope::UNORDERED) *debug << "(unordered)";
  }
  if (nest_) actor.addLogIndent(4);
}

ZemRawTraceScope::~ZemRawTraceScope() {
  // Lowered before the closing line is written, so that the line stands at the level where the
  // scope was opened.
  if (nest_) actor_.addLogIndent(-4);
  std::ostream* debug = actor_.getDebug();
  if (!debug || def_.typeId() != VOB_DEF_GROUP) return;
  *debug << '\n'
         << std::string(static_cast<size_t>(actor_.getLogIndent() > 0 ? actor_.getLogIndent() : 0),
                        ' ')
         << (broken_ ? "Break in" : "End of") << " group \"" << nameOf(def_) << "\"\n";
}
