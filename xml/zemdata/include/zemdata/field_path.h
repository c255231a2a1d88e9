// Field paths as the field layer parses them: the steps (ZemDcPathItem) and
// the path (ZemDcPath), which keeps no two wildcards in a row.
#pragma once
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

class ZemDcArray;

// An assignment between two fields, chosen and implemented by the field
// layer; counted, deleted by its last reference.
class ZEM_EXPORT ZemDcAssignment : public ZemRefBase {
 public:
  virtual void assign(VobRc& rc, const ZemDcObjectRef& target, const ZemDcObjectRef& source,
                      uint32_t options) = 0;
  // Sets 20018 "No matching fields found." when nothing was copied.
  static void checkCopied(VobRc& rc, bool copied);
};

// An assignment between two arrays, element by element.
class ZEM_EXPORT ZemDcArrayAssignment : public ZemRefBase {
 public:
  virtual void assign(VobRc& rc, ZemDcArray& target, ZemDcArray& source, uint32_t options) = 0;
};
