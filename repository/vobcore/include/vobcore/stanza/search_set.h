// One directory search request or result: a DN (in the directory's UTF-8
// form and as UTF-16, always set together) and attribute name and value
// pairs, several values per name allowed, kept in name order.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "vobcore_export.h"

class VOBCORE_EXPORT VobSearchSet {
 public:
  // Ordered by plain byte comparison; equal names keep insertion order.
  using Model = std::multimap<std::string, std::u16string>;
  using Iterator = Model::iterator;

  VobSearchSet() = default;
  explicit VobSearchSet(const std::u16string& dn) { setDn(dn); }
  explicit VobSearchSet(const std::string& dn) { setDn(dn); }

  void setDn(const std::u16string& dn);
  void setDn(const std::string& dn);
  const std::string& getDn() const { return m_dn; }
  std::u16string getDnUnicode() const { return m_dnUnicode; }
  // The first "cn" value without DN escapes; raises an internal error when
  // there is none.
  std::u16string getCn() const;

  // Adds the pair after the pairs of the same name.
  void add(const std::string& name, const std::u16string& value) { m_model.emplace(name, value); }
  // The first value of the name, or (false, empty).
  std::pair<bool, std::u16string> get(const std::string& name) const;
  unsigned count(const std::string& name) const {
    return static_cast<unsigned>(m_model.count(name));
  }
  unsigned size() const { return static_cast<unsigned>(m_model.size()); }
  Iterator find(const std::string& name) { return m_model.find(name); }
  Iterator begin() { return m_model.begin(); }
  Iterator end() { return m_model.end(); }
  Model& model() { return m_model; }
  const Model& model() const { return m_model; }

  // Search sets are told apart by identity.
  bool operator==(const VobSearchSet& other) const { return this == &other; }
  bool operator<(const VobSearchSet& other) const { return this < &other; }

 private:
  std::string m_dn;
  std::u16string m_dnUnicode;
  Model m_model;
};
