// The objects of the flat-file store: FFAttribute (one name and value) and
// FFObject (a chain of attributes, most recently added first, with the DN,
// cn, objectclass and hidden parent attributes picked out).
#pragma once

#include <cstdint>
#include <string>

#include "pylldci_export.h"

struct PYLXCTL;
class pylFreeFormImpl;
class FlatFileDB;

class PYLLDCI_EXPORT FFAttribute {
 public:
  FFAttribute() = default;
  // set(name, value); check getName() for success.
  FFAttribute(const char* name, const char* value);
  ~FFAttribute();
  FFAttribute(const FFAttribute&) = delete;
  FFAttribute& operator=(const FFAttribute&) = delete;

  // Copies of both (an absent value as one blank); false for no name or
  // when memory runs out.
  bool set(const char* name, const char* value);
  const char* getName() const { return name_; }
  const char* getValue() const { return value_; }
  FFAttribute* getNext() const { return next_; }
  bool isHidden() const { return hidden_; }

 private:
  friend class FFObject;
  FFAttribute* next_ = nullptr;
  char* name_ = nullptr;
  char* value_ = nullptr;
  bool hidden_ = false;
};

// The scan of one object's values: the DN, the type-giving objectclass,
// then the other attributes from the head of the chain.
struct FFValueScan {
  const class FFObject* object = nullptr;
  const FFAttribute* current = nullptr;
  std::string wantedName;
  bool byName = false;
  bool showHidden = false;
  int phase = 0;
};

class PYLLDCI_EXPORT FFObject {
 public:
  // The name of the hidden parent attribute.
  static constexpr const char* kParentName = ">p";

  FFObject() = default;
  // The entry's DN (with its parent) and every attribute of the entry; the
  // object takes the type of its objectclass.
  explicit FFObject(const pylFreeFormImpl& entry);
  ~FFObject();
  FFObject(const FFObject&) = delete;
  FFObject& operator=(const FFObject&) = delete;

  // A copy with the same attributes in the same order and roles; null when
  // memory runs out.
  FFObject* clone() const;

  // Pushes the attribute (now owned) at the head of the chain and picks out
  // the first dn, objectclass and cn. Always true.
  bool AddAttribute(PYLXCTL* ctl, FFAttribute* attribute);
  // Unlinks and destroys an attribute of the chain.
  bool RemoveAttribute(FFAttribute* attribute);

  void StartValueScan(FFValueScan& scan, const char* name) const;
  // The next value and its name; null at the end.
  const char* NextValue(FFValueScan& scan, const char*& name) const;
  void EndValueScan(FFValueScan& scan) const;

  const char* getDn() const;
  const char* getObjectClass() const;
  const char* getCn() const;
  const char* getParent() const;
  FFAttribute* firstAttribute() const { return attributes_; }
  bool isIncomplete() const { return !dnAttr_ || !objectClassAttr_; }
  int32_t type() const { return type_; }
  int32_t attrCount() const { return attrCount_; }
  FFObject* next() const { return next_; }

  // The object type of an objectclass value: the entry-type number, 0 for
  // none or an unknown class.
  static int32_t typeOfClass(const char* objectClass);

 private:
  friend class FlatFileDB;
  void push(FFAttribute* attribute);
  bool addParent(PYLXCTL* ctl, const char* dn);

  FFObject* next_ = nullptr;
  FFObject* prev_ = nullptr;
  FFAttribute* attributes_ = nullptr;
  FFAttribute* dnAttr_ = nullptr;
  FFAttribute* cnAttr_ = nullptr;
  FFAttribute* parentAttr_ = nullptr;
  FFAttribute* objectClassAttr_ = nullptr;
  int32_t type_ = 0;
  int32_t attrCount_ = 0;
  // Place in the store's order and the index keys it is entered under.
  uint64_t sequence_ = 0;
  std::string indexKey_;
  std::string parentKey_;
  std::string pathKey_;
  bool indexed_ = false;
};
