// ZemDcDefinition: what a field may hold, independent of any message: its
// type questions (answered by the complex type it holds), the schema
// declaration it stands for, its children and its array elements. Built
// from the schema model or from a type id; counted, shared freely.
#pragma once
#include <cstdint>
#include <string>

#include "vobutil/rc.h"
#include "vobutil/uni_string.h"
#include "zemdata/complex_type.h"
#include "zemdata/interfaces.h"
#include "zemdata/object.h"
#include "zemutil/auto_ptr.h"
#include "zemutil/ref_count.h"

class ZemSchDeclUse;
class ZemSchDecl;
class ZemSchTypeDef;
class ZemXmlSchema;
class ZemDcXmlId;
class VobGroupItem;
class VobDataDef;
class ZemCachedFmt;

class ZEM_EXPORT ZemDcDefinition : public ZemDcComplexType, public ZemRefBase {
 public:
  // How a field repeats, as the diagnostic name tells it.
  enum REPEATING_TYPE { RT_SINGLE = 0, RT_MAY_REPEAT = 1, RT_REPEATING = 2 };

  ~ZemDcDefinition() override;

  // ---- factories: each call makes a new definition ----
  static ZemRef<ZemDcDefinition> getNone();
  static ZemRef<ZemDcDefinition> getAny();
  static ZemRef<ZemDcDefinition> get(ZemDcTypeId type);
  static ZemRef<ZemDcDefinition> get(const ZemSchDeclUse& use, bool nsEnabled);
  static ZemRef<ZemDcDefinition> get(const ZemSchDeclUse& use, const ZemSchTypeDef& type,
                                     bool nsEnabled);
  static ZemRef<ZemDcDefinition> get(const ZemSchDecl& decl, bool nsEnabled, bool repeating);
  // The object's own definition; NONE for null.
  static ZemRef<ZemDcDefinition> get(const ZemDcObjectRef& object);
  static ZemRef<ZemDcDefinition> getXmlDocDef(bool nsEnabled);

  // ---- type questions, answered by the complex type ----
  ZemDcTypeId getType() const override;
  ZemDcTypeId getValueType() const override;
  const ZemDcComplexType* getArrayElementType() const override;
  const ZemDcTypeIdList& getSupportedTypes() const override;
  const ZemDcTypeIdList& getConvertToTypes() const override;
  const ZemDcTypeIdList& getCanSetTypes() const override;

  // ---- what derived definitions (record library) override ----
  virtual ZemDcRef<ZemDcField> createField(VobRc& rc, const VobFastHeapRef& heap,
                                           uint32_t options) const;
  // The child's definition; the index is for record definitions and stays
  // untouched here; id receives the child's identifier.
  virtual ZemRef<ZemDcDefinition> getFieldDef(VobRc& rc, const VobUniString& name, uint32_t& index,
                                              zemauto_ptr<ZemDcXmlId>& id, uint32_t options) const;
  virtual ZemRef<ZemDcDefinition> getRootXmlElement() const;
  virtual VobUniString getFieldName() const;
  virtual std::string getDiagnosticName() const;
  virtual bool sameField(const ZemDcDefinition& other) const;
  virtual bool isXmlNsEnabled() const { return xmlNsEnabled_; }
  virtual const VobGroupItem* getGroupItem() const;
  virtual const VobDataDef* getDataDef() const;
  virtual const ZemXmlSchema* getXmlSchema() const;
  virtual const ZemCachedFmt* getCachedFmt() const;
  virtual ZemRef<ZemDcDefinition> clone() const;

  // ---- queries ----
  bool isAny() const { return getType() == ZEMDC_ANY; }
  bool isNone() const { return getType() == ZEMDC_NONE; }
  bool isArray() const { return isSupportedType(ZEMDC_ARRAY); }
  bool isRawField() const { return isSupportedType(ZEMDC_RAWFIELD); }
  bool isXmlDoc() const { return isSupportedType(ZEMDC_XMLDOC); }
  bool isXmlField() const { return isSupportedType(ZEMDC_XMLFIELD); }
  bool isUnion() const { return isSupportedType(ZEMDC_UNION); }
  // The type definition's simple type is a list.
  bool isXmlList() const;

  const ZemSchDeclUse* getSchDeclUse() const { return schDeclUse_; }
  const ZemSchDecl* getSchDecl() const { return schDecl_; }
  const ZemSchTypeDef* getSchTypeDef() const { return schTypeDef_; }
  const ZemDcComplexType* getComplexType() const { return complexType_; }
  // Deletes an owned old type; ownership is kept only for a non-null type.
  void setComplexType(const ZemDcComplexType* type, bool owned);
  // The document definition with this definition's namespace flag.
  ZemRef<ZemDcDefinition> getXmlDoc() const;

  // ---- arrays ----
  ZemRef<ZemDcDefinition> getArrayElementDef() const;
  ZemRef<ZemDcDefinition> createArrayDef() const;
  const ZemDcTypeIdList& getArrayElementCanSetTypes() const;

 protected:
  ZemDcDefinition() = default;
  // Copies the schema links and the namespace flag; no complex type, no
  // element definition.
  ZemDcDefinition(const ZemDcDefinition& other);
  ZemDcDefinition& operator=(const ZemDcDefinition&) = delete;
  // The schema type and the field layer's type of that kind
  // (ZemDcXmlTypeHandler::FieldType).
  void setXmlComplexType(const ZemSchTypeDef* type, int32_t fieldType);

 private:
  explicit ZemDcDefinition(ZemDcTypeId type);
  ZemDcDefinition(const ZemSchDeclUse& use, const ZemSchTypeDef* type, bool nsEnabled);
  ZemDcDefinition(const ZemSchDecl& decl, bool nsEnabled, bool repeating);

  void getXmlValueInfo(REPEATING_TYPE& repeating, bool& isList, std::string& info) const;
  static std::string composeDiagnosticName(const std::string& base, REPEATING_TYPE repeating,
                                           bool isList, const std::string& info);
  const ZemDcComplexType& checkedType() const;

  const ZemSchDeclUse* schDeclUse_ = nullptr;
  const ZemSchDecl* schDecl_ = nullptr;
  const ZemSchTypeDef* schTypeDef_ = nullptr;
  bool ownsComplexType_ = false;
  const ZemDcComplexType* complexType_ = nullptr;
  ZemRef<ZemDcDefinition> elementDef_;
  bool xmlNsEnabled_ = false;
};
