// ZemDtdModel: filling a model from a definition's DTD or from DTD text.
#include "zemfmt/dtd_model.h"

#include <xercesc/dom/DOMDocument.hpp>

#include <map>
#include <memory>

#include "dtd/dtd_model_impl.h"
#include "vobdom/xml_parser.h"
#include "zemfmt/def_property.h"
#include "zemfmt/msg_recognizer.h"
#include "zemfmt/xml_mdr_io.h"

namespace {

struct DocRelease {
  void operator()(xercesc::DOMDocument* doc) const { doc->release(); }
};

// The reader's ids come from the grammar's pools (declared and merely
// named elements are counted apart) and stay 0 for a name met only in an
// attribute list; merge needs ids that are unique and grow along the list,
// so the records are numbered 1, 2, 3 ... by their names.
bool hasUnnamedLeaf(const ZemContentNode* node) {
  if (!node) return false;
  if (node->type == ZemCnodeType::LEAF) return node->id == 0;
  return hasUnnamedLeaf(node->first.get()) || hasUnnamedLeaf(node->second.get());
}

void renumber(ZemElementList& elements) {
  // A name with nothing after its colon (such as ":") leaves an entry with
  // an empty name, which no DTD text can declare: it is dropped, and the
  // references to it are left unnamed below.
  elements.remove_if([](const ZemElement& element) { return element.name.empty(); });
  std::map<ZemXmlString, uint32_t> byName;
  uint32_t next = 0;
  for (ZemElement& element : elements) byName.emplace(element.name, ++next);
  for (ZemElement& element : elements) {
    ZemDtdIdMap leafIds;
    element.childIds.clear();
    for (auto& [name, id] : element.children) {
      const auto found = byName.find(name);
      const uint32_t renamed = found == byName.end() ? 0 : found->second;
      if (id != 0) leafIds.emplace(id, renamed);
      id = renamed;
      if (renamed != 0) element.childIds.insert(renamed);
    }
    element.content = zemDtdCopyContent(element.content.get(), leafIds);
    // A name the grammar could not resolve (such as ":b") cannot be written
    // back: the element allows any content instead.
    if (element.modelType == ZemDtdModelType::CHILDREN && hasUnnamedLeaf(element.content.get())) {
      element.modelType = ZemDtdModelType::ANY;
      element.content.reset();
    }
    element.id = byName[element.name];
  }
}

void parseInto(ZemElementList& elements, const VobXmlDocDef* def, const std::string& text,
               uint32_t options) {
  try {
    std::unique_ptr<xercesc::DOMDocument, DocRelease> doc(
        zemParseDocImpl(def, text.data(), static_cast<uint32_t>(text.size()), options, nullptr,
                        nullptr, &elements, nullptr, nullptr));
  } catch (...) {
    // What was read before the error stays, numbered like a whole model.
    renumber(elements);
    throw;
  }
  renumber(elements);
}

}  // namespace

ZemDtdModel::ZemDtdModel() : m_impl(new ZemDtdModelImpl) {}

ZemDtdModel::~ZemDtdModel() { delete m_impl; }

const ZemElementList& ZemDtdModel::getElements() const { return m_impl->elements; }

ZemDtdModel& ZemDtdModel::createFromXmlDoc(VobRepository&, const VobXmlDocDef& def) {
  VobCountRef<VobObject> hold(const_cast<VobXmlDocDef*>(&def));
  hold->pin();
  // The generic document is only the empty root: validating it against the
  // definition's DTD would refuse every root that requires content.
  uint32_t options = VOB_PARSE_TRIM_WHITESPACE | ZemMdrParseOptions::NO_VALIDATE;
  if (zemFlagOn(def.handleNamespaces())) options |= ZemMdrParseOptions::NAMESPACES;
  parseInto(m_impl->elements, &def, zemCrtGenericXml(&def), options);
  return *this;
}

ZemDtdModel& ZemDtdModel::createFromDtd(VobRepository&, const char* rootName, const char* dtd) {
  if (!rootName || !dtd) return *this;
  parseInto(m_impl->elements, nullptr, zemCrtGenericXml(rootName, dtd), VOB_PARSE_TRIM_WHITESPACE);
  return *this;
}
