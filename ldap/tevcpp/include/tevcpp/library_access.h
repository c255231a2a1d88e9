// The parts of the library that may use the members the value classes keep
// for the library (their constructors and destructors among them).
#pragma once

class DConnection;
class FFConnection;
class FFNode;
class FFRecord;
class FFStore;
class LdifReader;
class LdifWriter;
class LdifValues;
class FFSearchFilter;
class LdapRequest;
class LdapAnswer;
class ErrorSlot;
struct TevcppObjects;
struct TevcppTestPeer;

#define TEVCPP_LIBRARY_ACCESS    \
  friend class ::DConnection;    \
  friend class ::FFConnection;   \
  friend class ::FFNode;         \
  friend class ::FFRecord;       \
  friend class ::FFStore;        \
  friend class ::LdifReader;     \
  friend class ::LdifWriter;     \
  friend class ::LdifValues;     \
  friend class ::FFSearchFilter; \
  friend class ::LdapRequest;    \
  friend class ::LdapAnswer;     \
  friend class ::ErrorSlot;      \
  friend struct ::TevcppObjects; \
  friend struct ::TevcppTestPeer;
