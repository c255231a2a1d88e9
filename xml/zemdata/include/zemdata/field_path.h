// Field paths as the field layer parses them: the steps (ZemDcPathItem) and
// the path (ZemDcPath), which keeps no two wildcards in a row.
#pragma once
#include <string>
#include <vector>

#include "vobutil/uni_string.h"
#include "zemdata/value.h"
#include "zemutil/ref_count.h"

class ZEM_EXPORT ZemDcPathItem {
 public:
  enum Type : uint32_t {
    TYPE_NONE = 0,
    TYPE_FIELD = 1,
    TYPE_WILDCARD = 2,  // "*": any number of levels
    TYPE_DOC = 3,       // "doc()"
    TYPE_PI = 4         // "pi()"
  };

  // Options of toString.
  enum TextOptions : uint32_t { TEXT_NAME_AS_STORED = 1, TEXT_NO_BRACKETS = 2 };

  explicit ZemDcPathItem(Type type = TYPE_NONE) : type_(type) {}
  ZemDcPathItem(Type type, const VobUniString& name, int32_t index, const VobUniString& filterName,
                const ZemDcRef<ZemDcValue>& filterValue)
      : type_(type),
        index_(index),
        name_(name),
        filterName_(filterName),
        filterValue_(filterValue) {}
  // A marked source gives its copies a clone of its filter value.
  ZemDcPathItem(const ZemDcPathItem& other);
  // A marked target takes a clone of the source's filter value.
  ZemDcPathItem& operator=(const ZemDcPathItem& other);
  ~ZemDcPathItem();

  // Replaces the contents; the mark stays and the value is shared.
  void set(Type type, const VobUniString& name, int32_t index, const VobUniString& filterName,
           const ZemDcRef<ZemDcValue>& filterValue);
  void setCopyOnShare();
  // The step's text: a name with "." quoted, then "[filter]" and "[index]"
  // when it has an index; "*"; the document step's stored name; "pi()".
  VobUniString toString(uint32_t options) const;

  Type getType() const { return type_; }
  const VobUniString& getField() const { return name_; }
  int32_t getIndex() const { return index_; }
  // The name begins with the at sign.
  bool isAttribute() const { return !name_.empty() && name_[0] == u'@'; }
  bool hasIndex() const { return index_ != -1; }
  bool hasFilter() const { return !filterName_.empty(); }
  const VobUniString& getFilterName() const { return filterName_; }
  ZemDcRef<ZemDcValue> getFilterValue() const { return filterValue_; }
  // No index, or index 0 with ZERO_IS_SCALAR.
  bool isScalarIndex(uint32_t options) const {
    return index_ == -1 || (index_ == 0 && (options & ZemDcOptions::ZERO_IS_SCALAR));
  }

 private:
  bool copyOnShare_ = false;
  Type type_;
  int32_t index_ = -1;
  VobUniString name_;
  VobUniString filterName_;
  ZemDcRef<ZemDcValue> filterValue_;
};

class ZEM_EXPORT ZemDcPath {
 public:
  bool empty() const { return items_.empty(); }
  int32_t size() const { return static_cast<int32_t>(items_.size()); }
  bool hasWildcard() const { return hasWildcard_; }
  const ZemDcPathItem* begin() const { return items_.data(); }
  const ZemDcPathItem* end() const { return items_.data() + items_.size(); }
  // A wildcard right after a wildcard is dropped.
  void push_back(const ZemDcPathItem& item);
  // A wildcard right before a wildcard is dropped.
  void push_front(const ZemDcPathItem& item);
  void erase();
  // Fills the path from its text (names separated by ".", quoted names,
  // "[index]", "[@attr=value]", "*", "doc()"); a failure sets 20303 with
  // its position and the path.
  void parse(VobRc& rc, const VobUniString& text);
  // The steps' texts joined with ".".
  static VobUniString toString(const ZemDcPathItem* first, const ZemDcPathItem* last);

 private:
  // For the field layer's parser.
  friend class ZemDcPathParser;
  void setHasWildcard(bool hasWildcard) { hasWildcard_ = hasWildcard; }
  void resize(size_t count) { items_.resize(count, ZemDcPathItem(ZemDcPathItem::TYPE_NONE)); }
  void reserve(size_t count) { items_.reserve(count); }

  bool hasWildcard_ = false;
  std::vector<ZemDcPathItem> items_;
};

class ZemDcDefinition;

// An assignment between two fields, chosen for a pair of definitions (the
// target's and the source's) and applied to any number of field pairs with
// them. Counted, deleted by its last reference; the stateless ones are
// shared and never freed. Arguments: return code, target, source, options.
class ZEM_EXPORT ZemDcAssignment : public ZemRefBase {
 public:
  // Option bit of a nested assignment or choice.
  static constexpr uint32_t NESTED = 0x40000;

  virtual void assign(VobRc& rc, const ZemDcObjectRef& target, const ZemDcObjectRef& source,
                      uint32_t options) const = 0;
  // Assigns a source that holds a value; otherwise sets the target to
  // nothing.
  void doAssign(VobRc& rc, const ZemDcObjectRef& target, const ZemDcObjectRef& source,
                uint32_t options) const;

  // The assignment for a pair of definitions, with the field names of a
  // failed nested choice added to the message.
  static ZemRef<ZemDcAssignment> create(VobRc& rc, const ZemRef<ZemDcDefinition>& target,
                                        const ZemRef<ZemDcDefinition>& source, uint32_t options);
  // The same for the definitions of two objects (NONE for null).
  static ZemRef<ZemDcAssignment> create(VobRc& rc, const ZemDcObjectRef& target,
                                        const ZemDcObjectRef& source, uint32_t options);
  // create, then assign when the choice succeeded.
  static void createAndAssign(VobRc& rc, const ZemDcObjectRef& target, const ZemDcObjectRef& source,
                              uint32_t options);
  // The chooser; nested choices call it directly.
  static ZemRef<ZemDcAssignment> get(VobRc& rc, const ZemRef<ZemDcDefinition>& target,
                                     const ZemRef<ZemDcDefinition>& source, uint32_t options);
  // The settable assignment.
  static ZemRef<ZemDcAssignment> getAnyAssignment();
  // The options with the nested bit set.
  static uint32_t setOptions(uint32_t options) { return options | NESTED; }

  // "Cannot set <source> to <target>. <message>" with the diagnostic names
  // of the definitions, or the complex type names of the objects.
  static std::string appendFieldsInfo(const char* message, const ZemDcDefinition& target,
                                      const ZemDcDefinition& source);
  static std::string appendFieldsInfo(const char* message, const ZemDcObjectRef& target,
                                      const ZemDcObjectRef& source);
  // Adds the field names (definitions) or paths (objects) of a failure to
  // the message of a failed return code.
  static void addPathErrInfo(VobRc& rc, const ZemRef<ZemDcDefinition>& target,
                             const ZemRef<ZemDcDefinition>& source, uint32_t options);
  static void addPathErrInfo(VobRc& rc, const ZemDcObjectRef& target, const ZemDcObjectRef& source,
                             uint32_t options);

  // Sets 20018 "No matching fields found." when nothing was copied.
  static void checkCopied(VobRc& rc, bool copied);
};

// An assignment of a source into one element of a target array.
class ZEM_EXPORT ZemDcArrayAssignment : public ZemRefBase {
 public:
  virtual void assign(VobRc& rc, const ZemDcObjectRef& target, int32_t index,
                      const ZemDcObjectRef& source, uint32_t options) const = 0;
  // Assigns a source that holds a value; otherwise sets the element to null.
  void doAssign(VobRc& rc, const ZemDcObjectRef& target, int32_t index,
                const ZemDcObjectRef& source, uint32_t options) const;
  // The element chooser.
  static ZemRef<ZemDcArrayAssignment> create(VobRc& rc, const ZemRef<ZemDcDefinition>& target,
                                             const ZemRef<ZemDcDefinition>& source,
                                             uint32_t options);
};
