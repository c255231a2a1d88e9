// ZemDcMdrDefinition: the field definition of a field whose format is
// stored in the repository: a record definition or one item of a record
// group, a cached format as a whole, or a declaration of the schema of an
// XML document definition. The field layer walks paths, creates fields and
// chooses assignments through it; it keeps its cached format and its
// repository definition alive.
#pragma once
#include <cstdint>

#include "vobcore/count_ref.h"
#include "vobmf/data_def.h"
#include "vobmf/group_def.h"
#include "zemdata/definition.h"
#include "zemfmt/cached_fmt.h"
#include "zemmdr_export.h"

class ZemSchDeclUse;
class ZemSchDecl;
class ZemSchSimpleTypeDef;
class ZemDcXmlName;

class ZEMMDR_EXPORT ZemDcMdrDefinition : public ZemDcDefinition {
 public:
  // The format's definition; for an XML document definition its root
  // element's.
  static ZemRef<ZemDcDefinition> get(const ZemCachedFmtPtr& format);
  // The format's definition as a whole (the document of an XML one).
  static ZemRef<ZemDcDefinition> getXmlDocDef(const ZemCachedFmtPtr& format);
  // A record definition, single or as an array.
  static ZemRef<ZemDcDefinition> get(const VobDataDef& def, bool asArray);
  // A group item: an array when it may repeat, unless an element is asked.
  static ZemRef<ZemDcDefinition> get(const VobGroupItem& item, bool element);
  // A declaration use of the format's schema; options 0x10000 (array),
  // 0x8000 and 0x80000 adjust the field kind.
  static ZemRef<ZemDcDefinition> get(VobRc& rc, const ZemCachedFmtPtr& format,
                                     const ZemSchDeclUse& use, uint32_t options);
  static ZemRef<ZemDcDefinition> get(const ZemCachedFmtPtr& format, const ZemSchDeclUse& use);
  // A declaration of the format's schema.
  static ZemRef<ZemDcDefinition> get(const ZemCachedFmtPtr& format, const ZemSchDecl& decl,
                                     bool repeating);
  // One member type of the union-typed field that `owner` defines.
  static ZemRef<ZemDcDefinition> get(const ZemRef<ZemDcDefinition>& owner,
                                     const ZemSchSimpleTypeDef& member);

  ~ZemDcMdrDefinition() override;

  ZemDcRef<ZemDcField> createField(VobRc& rc, const VobFastHeapRef& heap,
                                   uint32_t options) const override;
  ZemRef<ZemDcDefinition> getFieldDef(VobRc& rc, const VobUniString& name, uint32_t& index,
                                      zemauto_ptr<ZemDcXmlId>& id, uint32_t options) const override;
  ZemRef<ZemDcDefinition> getRootXmlElement() const override;
  VobUniString getFieldName() const override;
  bool sameField(const ZemDcDefinition& other) const override;
  bool isXmlNsEnabled() const override;
  const VobGroupItem* getGroupItem() const override { return groupItem_; }
  const VobDataDef* getDataDef() const override;
  const ZemXmlSchema* getXmlSchema() const override;
  const ZemCachedFmt* getCachedFmt() const override { return format_.get(); }
  ZemRef<ZemDcDefinition> clone() const override;
  // The definition of the whole document of this definition's format.
  ZemRef<ZemDcDefinition> getXmlDocMdr() const;

 private:
  ZemDcMdrDefinition() = default;
  // The schema links of an XML definition of the field layer, bound to the
  // format.
  ZemDcMdrDefinition(const ZemDcDefinition& xml, const ZemCachedFmtPtr& format);
  ZemDcMdrDefinition(const ZemDcMdrDefinition& other);
  // The union member's field: the owner's bindings, the member's type.
  ZemDcMdrDefinition(const ZemDcMdrDefinition& owner, const ZemSchSimpleTypeDef& member);
  // The member of this union-typed definition named by `name`; 20205 when
  // no member type has that name.
  ZemRef<ZemDcDefinition> getUnionField(VobRc& rc, const ZemDcXmlName& name,
                                        zemauto_ptr<ZemDcXmlId>& id) const;
  // The member named by the path item's text (prefix through the schema's
  // grammars); the any definition for a prefix no grammar carries.
  ZemRef<ZemDcDefinition> getUnionMember(VobRc& rc, const VobUniString& text,
                                         zemauto_ptr<ZemDcXmlId>& id) const;
  bool resolveMemberName(ZemDcXmlName& name) const;
  // The union type of this definition's schema type, or null.
  const ZemSchSimpleTypeDef* unionType() const;

  ZemCachedFmtPtr format_;
  VobCountRef<VobObject> dataDef_;
  const VobGroupItem* groupItem_ = nullptr;
};
