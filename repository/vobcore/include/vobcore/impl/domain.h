// VobDomain: one object type of the repository, with exactly one instance
// per process. Identifiers ask their domain how names are validated, quoted
// and delimited, how identifiers are parsed from text and LDAP keys, and how
// an entry's DN connects to its scope's DN. Built-in domains register in
// their constructors; generic domains register when their owner says so.
// Instances are read-only once registered and live until the process ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "vobcore/domain_type.h"
#include "vobcore/id.h"
#include "vobcore_export.h"
#include "vobutil/rtti.h"

class VobFreeFormAdapter;
class VobIdParser;
class VobStanza;

// One identifier of an LDAP key: its name and its scope's text.
struct VobKeyPiece {
  std::u16string name;
  std::u16string scope;
};

class VOBCORE_EXPORT VobDomain : public VobRttiBase {
  VOB_RTTI_DECLARE(VobDomain);

 public:
  ~VobDomain() override = default;

  virtual VobDomainType type() const { return m_type; }
  // Raises VOBRC_INTERNAL_ERROR while unregistered.
  virtual VobDomainTypeId typeId() const;
  // May an identifier of this domain have a scope of the given domain.
  virtual bool hasParent(const VobDomain& scopeDomain) const = 0;
  // The delimiter between a scope of the given domain and a name of this one.
  virtual char16_t parentDelim(const VobDomain& scopeDomain) const = 0;
  // Parses identifier text with this domain's createId; syntax and name
  // errors raise VOBRC_INVALID_IDSTR.
  virtual VobId parseId(const std::u16string& text) const;
  // A new identifier: empty name, null scope.
  virtual VobId newId() const = 0;
  virtual VobId createId(VobIdParser& parser) const = 0;
  // The attribute map of a new entry of this domain.
  virtual std::unique_ptr<VobFreeFormAdapter> createFreeForm() const = 0;
  // A new stanza for the identifier; a version text (null for none) sets
  // its "version".
  virtual std::unique_ptr<VobStanza> createStanza(const VobId& id, const char* version) const = 0;
  virtual std::vector<std::string> parentConnectorRdns(const VobDomain& scopeDomain) const;
  // What stands between an entry's RDN and its scope's DN.
  virtual std::u16string parentConnectorDn(const VobDomain& scopeDomain) const;

 protected:
  // Reserved characters (unless quoted), then XML name characters and
  // '!', '#', '$', '~', '@'.
  virtual bool isValidChar(char16_t unit) const;

 public:
  // Checks the character at the position and steps past it when valid.
  virtual bool isValidChar(const char16_t* text, uint32_t length, uint32_t& position) const;
  virtual const std::u16string& reservedChars() const { return m_reservedChars; }
  virtual bool isQuotesSupported() const { return false; }
  virtual char16_t openQuote() const { return 0; }
  virtual char16_t closeQuote() const { return 0; }
  // Quotes in place when the domain supports quotes; returns the name.
  virtual std::u16string& quoteName(std::u16string& name) const;
  virtual char16_t ldapKeySeparator() const { return u';'; }

  // A type above 9 raises; otherwise the instance the modules give.
  static const VobDomain& getInstance(VobDomainType type);
  static const VobDomain& getInstance(VobDomainTypeId typeId);
  static const VobDomain& root();
  static const VobDomain& null();

  bool isNull() const { return this == &null(); }
  bool isRoot() const { return this == &root(); }
  bool operator==(const VobDomain& other) const { return this == &other; }
  bool operator!=(const VobDomain& other) const { return this != &other; }

  // False, with the position of the first bad character, for an invalid
  // name; a null text raises VOBRC_INTERNAL_ERROR. Empty names are valid.
  bool isValidName(const std::u16string& name, uint32_t* position = nullptr) const;
  bool isValidName(const char16_t* name, uint32_t* position = nullptr) const;
  bool isValidName(const char16_t* name, uint32_t length, uint32_t* position) const;
  // The name, or VOBRC_INVALID_IDSTR naming the first bad character.
  const std::u16string& validateName(const std::u16string& name) const;
  bool isValidChar(const std::u16string& text, uint32_t& position) const;
  void setReservedChars(const std::u16string& characters) { m_reservedChars = characters; }

  // Keys: name1 S ... namen S scope1 S ... scopen, S the key separator.
  // A key whose parts do not pair up raises VOBRC_STANZA_INVALID_IDKEY.
  VobId parseLdapKey(const std::u16string& key) const;
  std::vector<VobKeyPiece> parseCompositeLdapKeyRaw(const std::u16string& key, size_t count) const;
  // A new identifier of this domain with the checked name and, when given,
  // the namespace scope.
  VobId parseRawId(const VobKeyPiece& pair) const;
  std::vector<VobId> parseCompositeLdapKey(const std::u16string& key, size_t count) const;

 protected:
  // Registers the instance unless the type is generic.
  explicit VobDomain(VobDomainType type);
  // Copies do not register.
  VobDomain(const VobDomain&) = default;
  VobDomain& operator=(const VobDomain&) = default;
  // Enters the instance in the registry, handing out the next key when it
  // has none.
  void registerInstance();

 private:
  VobDomainType m_type;
  VobDomainTypeId m_typeId;
  std::u16string m_reservedChars;
};

// Writes the domain's type id.
VOBCORE_EXPORT std::ostream& operator<<(std::ostream& os, const VobDomain& domain);
