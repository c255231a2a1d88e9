// The child bookkeeping of an element field: the children map, whose slots
// make the child field objects on first use and keep them for the element's
// life, and the ordered list of child identifiers behind getNumOfFields.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "child_fields/elem_name_index.h"
#include "vobutil/trace_stream.h"
#include "zemdata/xml_elem.h"
#include "zemdata/xml_elem_id_less.h"
#include "zemdata/xml_ns_maps.h"

class ZemDcXmlElemScalar;
class ZemDcXmlElemArrayChild;
class ZemDcXmlAttr;
class ZemDcXmlPiSingle;
class ZemSchDecl;
class ZemSchComplexTypeDef;

class ZemDcXmlDoc;

// The document of a field's tree.
ZemDcXmlDoc& zemDcDocOf(const ZemDcXmlField& field);

// One entry of the children map; it makes its field objects on first use.
class ZemDcXmlElem::ChildSlot {
 public:
  ChildSlot() = default;
  ChildSlot(const ChildSlot&) = delete;
  ChildSlot& operator=(const ChildSlot&) = delete;
  // Deletes the field objects that the slot made.
  virtual ~ChildSlot() = default;
  virtual void setDirty() = 0;
  // True when an element appended after every child leaves the slot's
  // fields as they are.
  virtual bool keepsFirstMatch() const { return false; }
  // The child field, made on the first call; null with rc set on failure.
  virtual ZemDcXmlField* getField(VobRc& rc, ZemDcXmlId& id, ZemDcXmlElem& parent,
                                  uint32_t options) = 0;
  virtual void removeNsDecl(const VobUniString&) {}
};

// An element child: its single, repeating and default views.
class ZemDcXmlElem::ElemSlot : public ChildSlot {
 public:
  explicit ElemSlot(const ZemSchDeclUse* declUse) : declUse_(declUse) {}
  ~ElemSlot() override;
  void setDirty() override;
  // Only a single view, holding the element it found or made.
  bool keepsFirstMatch() const final;
  ZemDcXmlField* getField(VobRc& rc, ZemDcXmlId& id, ZemDcXmlElem& parent,
                          uint32_t options) override;
  void removeNsDecl(const VobUniString& prefix) override;

 private:
  // The views made so far, each once; at most three, so no heap list.
  struct Views {
    std::array<ZemDcXmlElemBase*, 3> items{};
    size_t count = 0;
    ZemDcXmlElemBase* const* begin() const { return items.data(); }
    ZemDcXmlElemBase* const* end() const { return items.data() + count; }
  };
  Views views() const;
  bool repeats() const;
  ZemDcXmlElemScalar* single(ZemDcXmlId& id, ZemDcXmlElem& parent);
  ZemDcXmlElemArrayChild* repeating(ZemDcXmlId& id, ZemDcXmlElem& parent);

  const ZemSchDeclUse* declUse_;
  ZemDcXmlElemBase* default_ = nullptr;
  ZemDcXmlElemScalar* single_ = nullptr;
  ZemDcXmlElemArrayChild* repeating_ = nullptr;
};

// An attribute child, made with the slot.
class ZemDcXmlElem::FieldSlot : public ChildSlot {
 public:
  explicit FieldSlot(ZemDcXmlAttr* attr) : attr_(attr) {}
  ~FieldSlot() override;
  void setDirty() override;
  ZemDcXmlField* getField(VobRc& rc, ZemDcXmlId& id, ZemDcXmlElem& parent,
                          uint32_t options) override;

 private:
  ZemDcXmlAttr* attr_;
};

// A processing-instruction child, made on first use.
class ZemDcXmlElem::PiSlot : public ChildSlot {
 public:
  PiSlot() = default;
  ~PiSlot() override;
  void setDirty() override;
  ZemDcXmlField* getField(VobRc& rc, ZemDcXmlId& id, ZemDcXmlElem& parent,
                          uint32_t options) override;

 private:
  ZemDcXmlPiSingle* pi_ = nullptr;
};

struct ZemDcXmlElem::ChildrenInfo {
  using Children = std::map<ZemDcXmlId*, ChildSlot*, ZemDcXmlElemIdLess>;

  ChildrenInfo() = default;
  ChildrenInfo(const ChildrenInfo&) = delete;
  ChildrenInfo& operator=(const ChildrenInfo&) = delete;
  // Deletes every slot (and the fields it made), then its key.
  ~ChildrenInfo();

  // Owns each key identifier and each slot.
  Children children;
  // The same entries in the order made: walks that visit every slot on
  // each change step through this instead of the tree.
  std::vector<std::pair<const ZemDcXmlId*, ChildSlot*>> entries;
  // The entries a child element appended can change, once there are many:
  // it visits no other. A number at or past the end of `entries` is one
  // whose making failed.
  ZemDcElemNameIndex changedByAppend;
  // The prefix under which a URI is declared in the DOM, per (prefix, URI).
  ZemDcXmlNsPairMap nsDeclCache;
  // The URI a path declaration gave a child, per (prefix, local name).
  ZemDcXmlNsPairMap childNs;
};

struct ZemDcXmlElem::FieldsInfo {
  // List flags of addId.
  enum : uint32_t { NS_HANDLING = 0x1, NOT_XML_SCHEMA = 0x2, DONT_TEST = 0x4, DONT_RECORD = 0x8 };
  // Names listed during one rebuild.
  struct NameLess {
    bool operator()(const ZemDcXmlName& a, const ZemDcXmlName& b) const {
      return a.fastCompare(b) < 0;
    }
  };
  using NameSet = std::set<ZemDcXmlName, NameLess>;

  // Brings the list up to date for the options' bit 0x20.
  void create(ZemDcXmlElem& element, uint32_t options);
  void addId(NameSet& listed, const XERCES_CPP_NAMESPACE::DOMNode& node, ZemDcXmlElem& element,
             uint32_t flags);
  void addId(NameSet& listed, const ZemSchDecl& decl, ZemDcXmlElem& element, uint32_t flags);

  std::vector<zemauto_ptr<ZemDcXmlId>> ids;
  uint32_t builtWith = 0;
  bool stale = true;

 private:
  // Tests and records the name as the flags say; true when it is to be listed.
  bool takeName(NameSet& listed, const ZemDcXmlName& name, uint32_t flags) const;
  void append(ZemDcXmlId* id);
  // The declared content elements (when listed), then the DOM's children.
  void addChildElements(ZemDcXmlElem& element, ZemSchComplexTypeDef& complex,
                        const XERCES_CPP_NAMESPACE::DOMElement* node, uint32_t flags);

  // The trace of the running rebuild, for its flow lines.
  VobFunctionTrace* trace_ = nullptr;
};
