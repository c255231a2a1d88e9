#include <map>

#include "field_list.h"
#include "vobdom/xml_schema.h"
#include "zemdom/schema_complex_type.h"
#include "zemfmt/xml_schema_mdr.h"
#include "zemspi/zemspi.h"
#include "zemutil/error_raise.h"

namespace zemspi {
namespace {

class XmlFieldWalk {
 public:
  explicit XmlFieldWalk(FieldItems& items) : items_(items) {}

  void element(const std::u16string& parent, const VobSchElementDecl& decl, bool isRoot) {
    bool& expanding = expanding_[&decl];
    if (expanding) return;  // the declaration recurses into itself here
    if (++depth_ > kMaxFieldDepth) tooManyFields("zemSpiAddElementFields");
    expanding = true;
    const std::u16string path = isRoot ? std::u16string() : step(parent, decl.getQName());
    expand(path, decl, isRoot);
    expanding_[&decl] = false;
    --depth_;
  }

 private:
  static std::u16string step(const std::u16string& parent, const char16_t* qName) {
    std::u16string name = qName ? qName : u"";
    if (name.find(u'.') != std::u16string::npos) name = u"'" + name + u"'";
    return parent.empty() ? name : parent + u"." + name;
  }

  void expand(const std::u16string& path, const VobSchElementDecl& decl, bool isRoot) {
    const VobSchTypeDef* type = decl.getType();
    if (!type) zemThrowCheck("type", __LINE__, __FILE__);
    if (type->getTypeDefType() == VobSchTypeDef::SIMPLE_TYPE) {
      leaf(path, isRoot);
      return;
    }
    const VobSchComplexTypeDef* complex = type->castToComplexTypeDef();
    for (const VobSchAttributeDecl* attribute : complex->getAttributes()) {
      const std::u16string name = u"@" + std::u16string(attribute->getQName());
      const VobSchValueConstraint* constraint = attribute->getValueConstraint();
      const bool required =
          attribute->getRequired() ||
          (constraint && constraint->getValueConstraint() == VobSchValueConstraint::FIXED_VALUE);
      addField(items_, {isRoot ? name : path + u"." + name, ZEMSPI_FIELD_STRING, required ? 1 : 0, 1});
    }
    auto* model = dynamic_cast<const ZemSchComplexTypeDef*>(complex);
    if (!model) zemThrowCheck("model", __LINE__, __FILE__);
    const auto& content = const_cast<ZemSchComplexTypeDef*>(model)->getContentItems();
    if (content.empty()) {
      leaf(path, isRoot);
      return;
    }
    for (const auto& [child, fromWildcard] : content)
      if (child) element(path, *child, false);
  }

  void leaf(const std::u16string& path, bool isRoot) {
    if (!isRoot) addField(items_, {path, ZEMSPI_FIELD_STRING, 0, -1});
  }

  FieldItems& items_;
  std::map<const VobSchElementDecl*, bool> expanding_;
  size_t depth_ = 0;
};

}  // namespace

void addXmlDocFields(const VobXmlDocDef& def, FieldItems& items) {
  ZemXmlSchemaMdrPtr model(new ZemXmlSchemaMdr(def, false));
  const VobSchElementDecl* root = model->getRootElementDecl();
  if (!root) zemThrowCheck("root", __LINE__, __FILE__);
  XmlFieldWalk(items).element(std::u16string(), *root, true);
}

}  // namespace zemspi
