#include "run/declaration_walk.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

#include "items/definition_maker.h"
#include "items/item_extraction.h"
#include "run/definition_file.h"
#include "settings/conversion_log.h"
#include "settings/source_text.h"
#include "support/idents.h"
#include "vobmf/def_domains.h"
#include "vobmf/group_def.h"
#include "vobmf/primitive_def.h"
#include "vobutil/rc.h"
#include "vobutil/trace_stream.h"
#include "vobutil/uni_string.h"

RAS1_DEFINE_UNIT("VOBFCBL");

using namespace vobcbl;

namespace {

n_decl* declOf(Tree t) { return as<n_decl>(t, k_decl); }

// An item with subordinate entries other than condition names and RENAMES
// is a group, whichever comes first.
bool isGroup(const n_decl* decl) {
  for (Tree c = decl->children; c != NoTree; c = declOf(c)->next)
    if (declOf(c)->level != 88 && declOf(c)->level != 66) return true;
  return false;
}

// Names a stand-alone definition and hands it to the exporter. Two FILLER
// groups of one record qualify their items alike; a second definition of a
// name would silently replace the first when the file is imported.
void exportDef(VobDataDefImpl& def, const std::string& defName) {
  VobCvtExporter& exporter = *VobCvtExporter::current();
  const std::u16string id = vobCblUnicode(defName);
  if (exporter.contains(id))
    VobCvtLog::instance().fail("Duplicate definition '" + defName + "' was generated.");
  def.setId(VobDataDefDomain::getInstance().parseId(id));
  exporter.add(&def);
}

void redefinesWarning(const std::string& defName, const char* which) {
  VobCvtLog::instance().warning("REDEFINES keyword. \n\tStandalone definition '" + defName +
                                "' was generated \n\tfor " + which + " item.");
}

// A THROUGH pair of a level-88 VALUE clause: a range of values.
bool hasRange(const n_decl* decl) {
  for (Tree c = decl->children; c != NoTree; c = declOf(c)->next) {
    auto* condition = as<n_format_3>(declOf(c)->entry, k_format_3);
    if (!condition) continue;
    for (Tree v = condition->values; is_type(v, k_expression); v = list_next(v))
      if (is_type(static_cast<n_expression*>(v)->item, k_binary)) return true;
  }
  return false;
}

// The values of the item's level-88 entries become its restriction list.
// A list of single values cannot hold a range: an item with one is left
// unrestricted rather than refusing values its conditions allow.
void addRestrictions(const n_decl* decl, const VobCblObjCtx& item, VobPrimitiveDefImpl& def) {
  VOB_TRACE_ENTRY(<< "");
  if (hasRange(decl)) {
    VobCvtLog::instance().warning(
        "VALUE THROUGH ranges of condition names are not supported. \n\tThe item was left "
        "unrestricted.");
    return;
  }
  VobRestriction restriction;
  const int length = item.picture ? item.picture->getSize() : -1;
  for (Tree c = decl->children; c != NoTree; c = declOf(c)->next) {
    auto* condition = as<n_format_3>(declOf(c)->entry, k_format_3);
    if (!condition) continue;
    for (Tree v = condition->values; is_type(v, k_expression); v = list_next(v)) {
      VobCblObjCtx value;
      vobCblExtractObj(static_cast<n_expression*>(v)->item, value);
      if (!value.value || value.value->m_type == VobCblValue::NONE) continue;
      const std::string image = value.value->getValueImage(length);
      if (trc.on(VOB_TRACE_DETAIL))
        trc.os(__LINE__) << "Detail - Add value restriction: (" << image << ")" << std::flush;
      VobUniString text(vobCblUnicode(image));
      VobRc rc;
      def.stripPads(rc, text);
      if (rc.isError()) {
        VobCvtLog::instance().write(std::string(rc.getMsg() ? rc.getMsg() : "") + "\n", true);
        throw VobCvtError{};
      }
      restriction.addValue(vobCblRestrictionText(text.toUString()));
    }
  }
  def.setRestriction(restriction);
}

// What the record layout knows of the items redefined so far in this run:
// the bytes of each redefined definition (groups refer to them by
// identifier), and how far into the record each redefined item and its
// redefinitions reach, by parent group and name.
struct RedefinedSizes {
  std::map<std::u16string, int64_t> byId;
  std::map<std::pair<const VobGroupDefImpl*, std::string>, int64_t> reach;
};
RedefinedSizes& redefinedSizes() {
  static RedefinedSizes sizes;
  return sizes;
}

// Widths are 32-bit in the repository; sums are held just above this.
constexpr int64_t kMaxRecordBytes = 0x7FFFFFFF;

// The bytes a converted definition takes in the record, kMaxRecordBytes + 1
// for anything wider. Numbers hold the width their digits, sign or
// presentation give as a default, not as a value set.
int64_t recordBytes(const VobDataDefImpl& def) {
  if (auto* primitive = dynamic_cast<const VobPrimitiveDefImpl*>(&def))
    return primitive->width().hasError() ? 0 : primitive->width().value().lbound();
  auto* group = dynamic_cast<const VobGroupDefImpl*>(&def);
  if (!group) return 0;
  int64_t total = 0;
  for (uint32_t i = 0; i < group->numItems(); ++i) {
    const VobGroupItem& item = group->itemAt(i);
    const VobDataDefRef& ref = item.definition().value();
    int64_t bytes = 0;
    if (ref.isInline()) {
      if (auto* inner = dynamic_cast<const VobDataDefImpl*>(&ref.inlineObj()->impl()))
        bytes = recordBytes(*inner);
    } else if (auto found = redefinedSizes().byId.find(ref.idRef().toString());
               found != redefinedSizes().byId.end()) {
      bytes = found->second;
    }
    const int64_t count = item.cardinality().hasValue() ? item.cardinality().value().ubound() : 1;
    total = std::min(kMaxRecordBytes + 1, total + bytes * std::max<int64_t>(count, 0));
  }
  return total;
}

// A redefinition larger than the item it redefines makes the record longer,
// as COBOL lays it out: the bytes beyond the item become a FILLER after it.
// The redefined item is known by its name as a REDEFINES clause names it
// (KEY: upper case, - for _), not as written, so that r-code and R_CODE
// find it.
void noteRedefinition(VobCblGrpCtx& grpCtx, const VobCblObjCtx& item, const std::string& key,
                      VobDataDefImpl& def, bool isRedefined, VobGroupDefImpl* parentGrp) {
  RedefinedSizes& sizes = redefinedSizes();
  const int64_t bytes = recordBytes(def);
  // Tables of tables multiply; a group no 32-bit width holds is refused.
  if (bytes > kMaxRecordBytes)
    VobCvtLog::instance().fail("The item is wider than the limit of " +
                               std::to_string(kMaxRecordBytes) + " bytes.");
  if (isRedefined) {
    sizes.byId[def.id().toString()] = bytes;
    sizes.reach[{parentGrp, key}] = bytes;
  }
  if (item.redefinesName.empty() || !parentGrp) return;
  auto reach = sizes.reach.find({parentGrp, item.redefinesName});
  if (reach == sizes.reach.end() || bytes <= reach->second) return;
  const int64_t extra = bytes - reach->second;
  reach->second = bytes;
  VobCblObjCtx filler;
  const std::string fillerName = vobCblItemName(grpCtx, filler);
  VobCvtLog::instance().warning("REDEFINES item is larger than '" + item.redefinesName + "'. \n\t" +
                                fillerName + " of " + std::to_string(extra) +
                                " bytes was added after it.");
  VobGroupItem groupItem;
  groupItem.impl().setName(vobCblUnicode(fillerName));
  // Whatever the redefinition holds there, the bytes are kept as they are.
  VobCountRef<VobBinaryDefImpl> bytesDef = new VobBinaryDefImpl;
  bytesDef->setWidth(VobRange(static_cast<int32_t>(extra)));
  groupItem.impl().definition() = VobDataDefRef(bytesDef.get());
  parentGrp->addItem(groupItem);
}

// A COBOL name as the declarations compare it: upper case, - for _.
std::u16string comparedName(std::u16string name) {
  for (char16_t& c : name) c = c == u'_' ? u'-' : c >= u'a' && c <= u'z' ? c - (u'a' - u'A') : c;
  return name;
}

// The name of the item of GROUP that a DEPENDING ON names: COBOL names are
// one in any case, so "DEPENDING ON N-COUNT" counts by n-count, and the
// reference takes the name the group holds it under. COUNTER itself when
// no item compares equal.
std::u16string countingItem(const VobGroupDefImpl& group, const std::u16string& counter) {
  if (group.findItemIndex(counter) != VobGroupDefImpl::kNoItem) return counter;
  const std::u16string wanted = comparedName(counter);
  for (uint32_t i = 0; i < group.numItems(); ++i) {
    const auto& name = group.itemAt(i).name();
    if (name.hasValue() && comparedName(name.value()) == wanted) return name.value();
  }
  return counter;
}

// Puts a converted item where it belongs: the exporter, the parent group, or both.
void placeDef(VobCblDefRef& def, VobCblObjCtx& item, const std::string& itemName,
              const std::string& defName, bool isRedefined, VobGroupDefImpl* parentGrp) {
  VOB_TRACE_ENTRY(<< "itemName(" << itemName << ") defName(" << defName << ") ");
  auto detail = [&trc](const std::string& text) {
    if (trc.on(VOB_TRACE_DETAIL)) trc.os(__LINE__) << "Detail - " << text << std::flush;
  };
  if (!item.redefinesName.empty()) {
    detail("The item redefines: " + item.redefinesName);
    exportDef(*def, defName);
    redefinesWarning(defName, "redefining");
    return;
  }
  if (isRedefined) {
    detail("The item is redefined.");
    exportDef(*def, defName);
    if (!parentGrp) return;
    VobGroupItem groupItem;
    groupItem.impl().setName(vobCblUnicode(itemName));
    groupItem.impl().definition() = VobDataDefRef(def->id());
    parentGrp->addItem(groupItem);
    redefinesWarning(defName, "redefined");
    return;
  }
  if (!parentGrp) {
    detail("Standalone definition.");
    exportDef(*def, defName);
    return;
  }
  detail("Simple item.");
  VobGroupItem groupItem;
  groupItem.impl().setName(vobCblUnicode(itemName));
  groupItem.impl().definition() = VobDataDefRef(def.get());
  if (item.cardinality.hasValue()) {
    detail("Cardinality is specified.");
    if (item.dependingOn.empty()) {
      groupItem.impl().setCardinality(item.cardinality.value());
    } else {
      detail("Cardinality item is specified.");
      const std::u16string counter = countingItem(*parentGrp, vobCblUnicode(item.dependingOn));
      if (parentGrp->findItemIndex(counter) == VobGroupDefImpl::kNoItem) {
        detail("Cardinality item not found.");
        VobCvtLog::instance().warning("cardinality item '" + item.dependingOn +
                                      "' specified \n\tfor item '" + itemName +
                                      "' does not preceding the array.");
      }
      groupItem.impl().setCardinality(item.cardinality.value(), VobGroupItemRef(counter));
    }
  }
  parentGrp->addItem(groupItem);
}

void convertOne(n_decl* decl, VobCblGrpCtx& grpCtx, VobGroupDefImpl* parentGrp) {
  VOB_TRACE_ENTRY(<< "decl(" << ident_text(decl->ident) << ") ");
  const VobCblOptions& options = VobCblOptions::instance();
  VobCblObjCtx item;
  if (isGroup(decl)) {
    item.typeMask = kVobCblGroupMask;
    if (trc.on(VOB_TRACE_DETAIL)) trc.os(__LINE__) << "Detail - Type is group" << std::flush;
  }
  vobCblAheadObjExtr(decl->entry, item);
  const VobCblSourcePlace where{std::string(ident_text(decl->pos.File)), decl->pos.Line,
                                decl->pos.Column};
  VobCblItemContext context(item.name.c_str(), &where);
  const bool isRedefined =
      decl->next != NoTree && vobCblIsRedefining(decl->next, std::string(ident_text(decl->ident)));
  if (decl->level == 66) {
    VobCvtLog::instance().warning("RENAMES keyword was ignored.");
    return;
  }
  vobCblExtractObj(decl->entry, item);
  VobCblDefRef def = vobCblCreateDef(grpCtx, item);
  if (!options.noDescription)
    def->setDescription(VobTypeHolder<std::u16string>(vobCblUnicode(item.description + ".")));
  if (auto* group = dynamic_cast<VobGroupDefImpl*>(def.get())) {
    if (!item.redefinesName.empty()) {
      item.name += "_REDEFINES_" + item.redefinesName;
      if (trc.on(VOB_TRACE_DETAIL))
        trc.os(__LINE__) << "Detail - redefinesName: " << item.name << std::flush;
    }
    VobCblGrpCtx inner;
    inner.inherit(grpCtx, item);
    vobCblTraverseDecl(decl->children, inner, group);
  } else if (auto* primitive = dynamic_cast<VobPrimitiveDefImpl*>(def.get())) {
    if (decl->children != NoTree && options.compat != 300 && options.restrictions)
      addRestrictions(decl, item, *primitive);
  }
  const std::string itemName = vobCblItemName(grpCtx, item);
  const std::string defName = parentGrp ? grpCtx.qualify(itemName) : itemName;
  placeDef(def, item, itemName, defName, isRedefined, parentGrp);
  noteRedefinition(grpCtx, item, std::string(ident_text(decl->ident)), *def, isRedefined,
                   parentGrp);
}

// A communication description (CD) or report description (RD) has no
// layout of its own; the records of a CD stand alone like any record.
void describedElsewhere(n_decl* decl, VobCblGrpCtx& grpCtx) {
  const std::string name(ident_text(decl->ident));
  const VobCblSourcePlace where{std::string(ident_text(decl->pos.File)), decl->pos.Line,
                                decl->pos.Column};
  {
    VobCblItemContext context(name.c_str(), &where);
    VobCvtLog::instance().warning(decl->level == 95 ? "CD keyword was ignored."
                                                    : "RD keyword was ignored.");
  }
  for (Tree record = decl->children; record != NoTree; record = declOf(record)->next)
    if (is_type(declOf(record)->entry, k_data_description_entry))
      convertOne(declOf(record), grpCtx, nullptr);
}

}  // namespace

void vobCblTraverseDecl(Tree decl, VobCblGrpCtx& grpCtx, VobGroupDefImpl* parentGrp) {
  for (; decl != NoTree; decl = declOf(decl)->next) {
    n_decl* d = declOf(decl);
    // Condition names are read with the item they belong to.
    if (d->level == 88) continue;
    if (d->level == 95 || d->level == 96) {
      describedElsewhere(d, grpCtx);
      continue;
    }
    // Report groups lay out printed lines, not records.
    if (!is_type(d->entry, k_data_description_entry)) continue;
    convertOne(d, grpCtx, parentGrp);
  }
}

void vobCblConvertDecls(Tree start) {
  const VobCblOptions& options = VobCblOptions::instance();
  VobCvtExporter exporter(options.outputFile, options.namespaceName);
  redefinedSizes() = RedefinedSizes{};
  VobCblGrpCtx root;
  vobCblTraverseDecl(start, root, nullptr);
  exporter.write();
}

std::string vobCblItemName(VobCblGrpCtx& grpCtx, const VobCblObjCtx& item) {
  if (!item.name.empty() && item.name != "FILLER") return item.name;
  return "FILLER" + grpCtx.nextFillerNumber();
}

std::u16string vobCblRestrictionText(const std::u16string& value) {
  std::u16string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char16_t c = value[i];
    if (c == u' ' && (i == 0 || i + 1 == value.size())) {
      out += u"\\h0020";
    } else if (c < 0x20) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\h00%02X", static_cast<unsigned>(c));
      out += vobCblUnicode(hex);
    } else {
      out += c;
    }
  }
  return out;
}
