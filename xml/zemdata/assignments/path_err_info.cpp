// The field positions that a failed assignment adds to its message: the
// names of the definitions of nested choices, and the paths of the fields
// of nested assignments made relative to the outermost pair.
#include <string>

#include "zemdata/definition.h"
#include "zemdata/field_path.h"
#include "zemdata/interfaces.h"

namespace {

constexpr const char* kTargetLabel = "  Target field: ";
constexpr const char* kSourceLabel = " Source field: ";

bool hasMessage(const VobRc& rc) { return rc.getMsg() != nullptr && *rc.getMsg() != '\0'; }

// The path of a field object; empty for anything else.
std::string fieldPath(const ZemDcObjectRef& object) {
  if (!object || !object->canCast(ZEMDC_FIELD)) return std::string();
  auto* field = static_cast<ZemDcField*>(object->cast(ZEMDC_FIELD));
  return field ? field->getPath().toString() : std::string();
}

// Puts the definition's name after the label: appended with the label the
// first time, in front of the names already there ("name.") afterwards.
void addName(std::string& message, const char* label, const ZemDcDefinition* definition) {
  if (!definition) return;
  const std::string name = definition->getFieldName().toString();
  if (name.empty()) return;
  const size_t at = message.find(label);
  if (at == std::string::npos)
    message += label + name;
  else
    message.insert(at + std::char_traits<char>::length(label), name + ".");
}

// Removes the outer field's path (and the dot after it) behind the label.
void makeRelative(std::string& message, const char* label, const ZemDcObjectRef& object) {
  const size_t at = message.find(label);
  if (at == std::string::npos) return;
  const std::string path = fieldPath(object);
  if (path.empty() || path == "#root") return;
  const size_t start = at + std::char_traits<char>::length(label);
  if (message.compare(start, path.size(), path) != 0) return;
  size_t count = path.size();
  if (start + count < message.size() && message[start + count] == '.') ++count;
  message.erase(start, count);
}

}  // namespace

void ZemDcAssignment::addPathErrInfo(VobRc& rc, const ZemRef<ZemDcDefinition>& target,
                                     const ZemRef<ZemDcDefinition>& source, uint32_t options) {
  if (rc.isOk() || !(options & NESTED) || !hasMessage(rc)) return;
  std::string message = rc.getMsg();
  addName(message, kTargetLabel, target.get());
  addName(message, kSourceLabel, source.get());
  rc.setRc(rc.getRc(), message);
}

void ZemDcAssignment::addPathErrInfo(VobRc& rc, const ZemDcObjectRef& target,
                                     const ZemDcObjectRef& source, uint32_t options) {
  if (rc.isOk() || rc.type() == VobRc::NULL_RC) return;
  std::string message = rc.getMsg() ? rc.getMsg() : "";
  if (options & NESTED) {
    if (message.find(kTargetLabel) != std::string::npos) return;
    const std::string targetPath = fieldPath(target);
    if (targetPath.empty()) return;
    message += kTargetLabel + targetPath + " .";
    const std::string sourcePath = fieldPath(source);
    if (!sourcePath.empty()) message += kSourceLabel + sourcePath + " .";
  } else {
    if (message.find(kTargetLabel) == std::string::npos) return;
    makeRelative(message, kTargetLabel, target);
    makeRelative(message, kSourceLabel, source);
  }
  rc.setRc(rc.getRc(), message);
}
