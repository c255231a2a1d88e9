// The general-purpose assignments of settable values and arrays. The three
// without state are shared by the whole process; the two with an element
// assignment are made per choice.
#pragma once
#include "zemdata/array.h"
#include "zemdata/field_path.h"

// Shared assignments: handles on any thread neither count nor free them.
class ZemDcStatelessAssignment : public ZemDcAssignment {
 protected:
  ZemDcStatelessAssignment() { setShared(); }
};

class ZemDcStatelessArrayAssignment : public ZemDcArrayAssignment {
 protected:
  ZemDcStatelessArrayAssignment() { setShared(); }
};

class ZemDcSettableAssignment : public ZemDcStatelessAssignment {
 public:
  void assign(VobRc& rc, const ZemDcObjectRef& target, const ZemDcObjectRef& source,
              uint32_t options) const override;
};

class ZemDcArrayCopyAssignment : public ZemDcStatelessAssignment {
 public:
  void assign(VobRc& rc, const ZemDcObjectRef& target, const ZemDcObjectRef& source,
              uint32_t options) const override;
};

class ZemDcArrayElementwiseAssignment : public ZemDcAssignment {
 public:
  explicit ZemDcArrayElementwiseAssignment(const ZemRef<ZemDcAssignment>& element)
      : element_(element) {}
  void assign(VobRc& rc, const ZemDcObjectRef& target, const ZemDcObjectRef& source,
              uint32_t options) const override;
  const ZemRef<ZemDcAssignment>& getElementAssignment() const { return element_; }

 private:
  ZemRef<ZemDcAssignment> element_;
};

class ZemDcArraySetAtAssignment : public ZemDcStatelessArrayAssignment {
 public:
  void assign(VobRc& rc, const ZemDcObjectRef& target, int32_t index, const ZemDcObjectRef& source,
              uint32_t options) const override;
};

class ZemDcArrayItemAssignment : public ZemDcArrayAssignment {
 public:
  explicit ZemDcArrayItemAssignment(const ZemRef<ZemDcAssignment>& element) : element_(element) {}
  void assign(VobRc& rc, const ZemDcObjectRef& target, int32_t index, const ZemDcObjectRef& source,
              uint32_t options) const override;
  const ZemRef<ZemDcAssignment>& getElementAssignment() const { return element_; }

 private:
  ZemRef<ZemDcAssignment> element_;
};

// The process-wide stateless assignments, built together on first use.
struct ZemDcStatelessAssignments {
  ZemDcSettableAssignment settable;
  ZemDcArrayCopyAssignment arrayCopy;
  ZemDcArraySetAtAssignment setAt;

  static ZemDcStatelessAssignments& get();
};
