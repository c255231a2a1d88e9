// DNs read by RFC 4514: a ',' or ';' separates RDNs and a '+' the values of
// one RDN unless a backslash escapes it or it stands inside a quoted value;
// a backslash escapes the one character after it, or a pair of hex digits
// stands for one byte.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ldapcore {

// Where the first RDN of dn ends: the position of its separator, or the
// length of dn when it has one RDN.
std::size_t firstRdnEnd(std::string_view dn);
// The DN of the parent: the text behind the first RDN's separator, as
// written; empty for a DN of one RDN.
std::string_view parentOf(std::string_view dn);
// The first AVA of an RDN: the text before its first unescaped '+'.
std::string_view firstAva(std::string_view rdn);
// The type and the value text (escapes kept) of the first AVA of an RDN;
// false when it holds no '='.
bool splitAva(std::string_view rdn, std::string_view& type, std::string_view& value);
// A value as written in a DN turned into the bytes it stands for: escapes
// and quotes removed, unescaped blanks around it dropped.
std::string unescapeValue(std::string_view value);
// The key under which a store finds a DN, the one normal form of both
// stores: attribute types and values in lower case, values in one escaped
// form with their blanks compared as a directory server compares them (none
// at either end, a run inside as one), the values of a multi-valued RDN in
// order, no blanks around separators. Two DNs that name the same entry have
// the same key.
std::string dnKey(std::string_view dn);
// A text made safe to stand as an attribute value in a DN: RFC 4514's
// specials, a leading '#' and blanks at either end escaped by a backslash,
// control bytes as hex escapes.
std::string escapeDnValue(std::string_view value);

}  // namespace ldapcore
