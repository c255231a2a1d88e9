// The directory that holds the messaging configuration: VelaDirectoryItem
// is one entry (a DN and name/value pairs, a name once per value), and
// VelaDirectoryAgent searches through a connected session, hands matches
// out as items, and stores and deletes entries.
//
// Items share their contents between copies and outlive the agent that made
// them. The agent holds the session of its last lookup and searches again
// on every matches, item, processAll and deleteItem.
#pragma once

#include "pylo/vela_frame.h"
#include "pylo/vela_sessions.h"

class VelaImplAccess;
class VelaImplDirAgent;
class VelaImplDirItem;

class PYLO_EXPORT VelaDirectoryItem : public VelaTraceable {
 public:
  static void* operator new(std::size_t size) { return VelaAllocator::operator new(size); }
  static void operator delete(void* block) { VelaAllocator::operator delete(block); }

  // The DN and the pair ("objectclass", objClass).
  VelaDirectoryItem(const char* dn, const char* objClass);
  VelaDirectoryItem(const VelaDirectoryItem& other);
  VelaDirectoryItem& operator=(const VelaDirectoryItem& other);
  virtual ~VelaDirectoryItem();

  void trace(VelaTraceStream& stream) const override;

  // A null or empty DN changes nothing.
  void setDN(const char* dn);
  // Appends a pair; another pair of the same name gives the attribute a
  // further value. Null name or value changes nothing.
  void addAttribute(const char* name, const char* value);
  const char* dn() const;
  int attributes() const;
  // Null when index is out of range.
  const char* attributeName(int index) const;
  const char* attributeValue(int index) const;
  // The n-th value (from 0) of the attribute `name`, case included.
  const char* attributeValue(const char* name, int n) const;
  // What a store demands of the entry: setItemMustExist(false) is the same
  // as setItemMustNotExist(true) and the other way round.
  void setItemMustExist(bool on);
  void setItemMustNotExist(bool on);

 protected:
  VelaDirectoryItem();
  // Takes over impl's reference.
  explicit VelaDirectoryItem(VelaImplDirItem* impl);

 private:
  friend class VelaImplAccess;
  VelaImplDirItem* m_impl;
};

class PYLO_EXPORT VelaDirectoryAgent : public VelaTraceable {
 public:
  VelaDirectoryAgent(VelaClient& session, const char* origin, const char* name,
                     Vela::SearchType type, Vela::SearchOption option);
  VelaDirectoryAgent(VelaBusinessElement& session, const char* origin, const char* name,
                     Vela::SearchType type, Vela::SearchOption option);
  VelaDirectoryAgent(const VelaDirectoryAgent&) = delete;
  VelaDirectoryAgent& operator=(const VelaDirectoryAgent&) = delete;
  virtual ~VelaDirectoryAgent();

  void trace(VelaTraceStream& stream) const override;

  // Sets the search (PYLORC_NOT_CONNECTED on an unconnected session); it
  // runs with the next call.
  bool lookup(VelaClient& session, const char* origin, const char* name, Vela::SearchType type,
              Vela::SearchOption option);
  bool lookup(VelaBusinessElement& session, const char* origin, const char* name,
              Vela::SearchType type, Vela::SearchOption option);
  // changed: whether the directory changed since the agent last looked.
  int matches();
  int matches(bool& changed);
  // The match `index` (from 0) as a new item the caller deletes, or null.
  VelaDirectoryItem* item(int index);
  VelaDirectoryItem* item(int index, bool& changed);
  // Hands each match to action until it refuses one; the number accepted.
  int processAll();
  bool deleteItem(const char* dn);
  bool deleteItem(const char* dn, const char* userId, const char* password);
  bool storeItem(VelaDirectoryItem& item);
  bool storeItem(VelaDirectoryItem& item, const char* userId, const char* password);

 protected:
  VelaDirectoryAgent();
  // One match of processAll (null when it could not be fetched); false stops.
  virtual bool action(VelaDirectoryItem* item);

 private:
  friend class VelaImplAccess;
  VelaImplDirAgent* m_impl;
};
