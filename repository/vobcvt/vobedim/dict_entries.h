// The message editor's dictionary entries, one line of text each:
// "name=version;flag;" and, when detailed ("y"), "user;" and a body that
// depends on the kind. Variant entries tie a variant definition to its base
// format; row filters give a variant's condition; column filters list the
// field paths the editor shows.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "string_tokenizer.h"

class VobId;
struct VobQelName;

// A row or column filter whose body does not begin with its kind words.
struct BadHdrError : VobStringTokenizer::TokenError {};

class VobQelDictEntry {
 public:
  virtual ~VobQelDictEntry() = default;

  // Negative, zero or positive; in the base by entry name, bytewise.
  virtual int compare(const VobQelDictEntry& other) const;
  std::string toText() const;
  // Throws TokenError (BadHdrError) for a text that is no such entry; the
  // entry is then partly set.
  void fromText(const std::string& text);

  std::string entryVersion;
  bool isDetailed = false;
  std::string entryName;
  std::string entryUser;
  std::string rawTail;

 protected:
  VobQelDictEntry() = default;
  // A new detailed entry of version 200.
  explicit VobQelDictEntry(std::string user)
      : entryVersion("200"), isDetailed(true), entryUser(std::move(user)) {}
  virtual void readBody(VobStringTokenizer& tokenizer) = 0;
  virtual void writeBody(std::string& out) const = 0;
};

class VobQelVariantEntry : public VobQelDictEntry {
 public:
  VobQelVariantEntry() = default;
  VobQelVariantEntry(const VobQelName& name, const std::string& user, const VobId& nameSpace);
  // By base, then variant identifier, ignoring case.
  int compare(const VobQelDictEntry& other) const override;

  std::string baseFormatId;
  std::string variantFormatId;
  std::string rowEntryName;

 protected:
  void readBody(VobStringTokenizer& tokenizer) override;
  void writeBody(std::string& out) const override;
};

class VobQelRowFilterEntry : public VobQelDictEntry {
 public:
  VobQelRowFilterEntry() = default;
  VobQelRowFilterEntry(const VobQelVariantEntry& variant, const std::string& condition);

  std::string baseFormatId;
  std::string rowCondition;

 protected:
  void readBody(VobStringTokenizer& tokenizer) override;
  void writeBody(std::string& out) const override;
};

class VobQelColumnFilterEntry : public VobQelDictEntry {
 public:
  VobQelColumnFilterEntry() = default;
  VobQelColumnFilterEntry(const VobQelName& name, const std::vector<std::string>& paths,
                          const std::string& user, const VobId& nameSpace);

  std::string formatId;
  std::vector<std::string> columnPaths;

 protected:
  void readBody(VobStringTokenizer& tokenizer) override;
  void writeBody(std::string& out) const override;
};

struct VobQelDictEntryLess {
  template <typename Entry>
  bool operator()(const std::unique_ptr<Entry>& a, const std::unique_ptr<Entry>& b) const {
    return a->compare(*b) < 0;
  }
};

// An ordered set of one kind; put replaces an equal entry.
template <typename Entry>
class VobQelEntrySet {
 public:
  void put(std::unique_ptr<Entry> entry) {
    m_entries.erase(entry);
    m_entries.insert(std::move(entry));
  }
  void clear() { m_entries.clear(); }
  const std::set<std::unique_ptr<Entry>, VobQelDictEntryLess>& entries() const { return m_entries; }

 private:
  std::set<std::unique_ptr<Entry>, VobQelDictEntryLess> m_entries;
};

// The identifier text of the message format of that name in the namespace.
std::string vobQelFullFormatIdText(const std::string& name, const VobId& nameSpace);
