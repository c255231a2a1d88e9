// Stand-ins for the flat-file store's attribute chain and object, with the
// accessors the entry model reads.
#pragma once

namespace pylldci_test {

struct FakeFlatFileAttribute {
  const char* name;
  const char* value;
  const FakeFlatFileAttribute* next;
  const char* getName() const { return name; }
  const char* getValue() const { return value; }
  const FakeFlatFileAttribute* getNext() const { return next; }
};

struct FakeFlatFileObject {
  const char* dn;
  const char* objectClass;
  const FakeFlatFileAttribute* first;
  bool isIncomplete() const { return !dn || !objectClass; }
  const char* getDn() const { return dn; }
  const char* getObjectClass() const { return objectClass; }
  const FakeFlatFileAttribute* firstAttribute() const { return first; }
};

}  // namespace pylldci_test
