// The directory connection base: defaults and DN construction.
#include <cstdlib>
#include <cstring>

#include "entry_model/control_block.h"
#include "pylldci/connection/pyl_dir_connection.h"
#include "pylldci/entry_model/pyl_directory_layout.h"

namespace {

// Supplies the base behaviour of a directory connection: fixed answers for operations that a plain
// connection doesn't carry out, and the shared work of turning names into DNs. Search results live
// in m_searchResult, which getEntry and CountEntries both read, so they describe the same search.
// nameToDn and getEntriesFromBase first ask the connection for its base DNs and build the full DN
// from them. These two and getModCount open a failure trace on entry and return through its exit
// call, so that the trace gets the result as well as the arguments.
constexpr uint32_t kFuncIdGetModCount = 20115;
constexpr uint32_t kFuncIdNameToDn = 20116;
constexpr uint32_t kFuncIdGetEntriesFromBase = 20117;

// Relies on the numeric order of pylEntryType: values 1 to 14, plus pylETNode at 20, which lies
// outside the run. A new type placed between the two ends is taken in without a change here, while
// one added after 20 is not.
bool isProductType(pylEntryType type) {
  return (type >= pylETBusinessService && type <= pylETDictionary) || type == pylETNode;
}

// Covers 15 to 17. pylETGatewayDomain, at 19, is left out, and nameToDn tests for it separately.
// The base type 0 and pylETLdapServer at 18 belong to neither group.
bool isGatewayType(pylEntryType type) {
  return type >= pylETGatewayConfiguration && type <= pylETFromMessagePartner;
}

// The extra byte takes the terminating zero. The copy comes from malloc, so it must be released
// with free and not delete; null means that memory ran out.
char* mallocCopy(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

}  // namespace

pylDirConnection::pylDirConnection() = default;
pylDirConnection::~pylDirConnection() = default;

// From here on come the default answers. Lookups and changes report false or 0, meaning nothing
// found or done, and leave their output arguments untouched.
int pylDirConnection::exists(PYLXCTL*, const char*, pylEntryType, const char*) { return false; }
int pylDirConnection::add(PYLXCTL*, const char*, pylEntryType, pylEntry*, const char*) {
  return false;
}
int pylDirConnection::remove(PYLXCTL*, const char*) { return false; }
int pylDirConnection::remove(PYLXCTL*, const char*, pylEntryType, const char*) { return false; }
int pylDirConnection::modify(PYLXCTL*, const char*, pylEntryType, pylEntry*, const char*) {
  return false;
}
int pylDirConnection::move(PYLXCTL*, const char*, const char*, pylEntryType, const char*) {
  return false;
}
int pylDirConnection::list(PYLXCTL*, pylEntryType, char***, const char*) { return 0; }
// Gives a reference to the entry inside the stored search result, not a copy, so changes made
// through it affect that result. The position is handed on as it is, and m_searchResult decides
// what one beyond its entries yields.
pylFreeFormImpl& pylDirConnection::getEntry(PYLXCTL*, int position) {
  return m_searchResult[position];
}

// The count is a constant 0 here, yet the call is still traced like the others.
int pylDirConnection::getModCount(PYLXCTL* ctl) {
  pylldci::FailureTraceBracket failureTrace(
      ctl, kFuncIdGetModCount, pylldci::captureArgs(ctl, "(%p)", static_cast<void*>(ctl)));
  return failureTrace.exit(0);
}

bool pylDirConnection::connect(PYLXCTL*) { return false; }
st_ldapcext* pylDirConnection::getLdap() { return nullptr; }
bool pylDirConnection::bindAs(PYLXCTL*, const char*, const char*) { return false; }
int pylDirConnection::get(PYLXCTL*, const char*, pylEntryType, pylEntry*, const char*) { return 0; }
int pylDirConnection::getSubtree(PYLXCTL*, pylEntryType, pylEntry**, const char*) { return 0; }
// This and the setters below accept a value and report success without storing it. After
// setCSize(50) returns true, getCSize() still returns 0, so true is no sign that a setting took
// effect.
bool pylDirConnection::persist(bool) { return true; }
int32_t pylDirConnection::getCSize() { return 0; }
bool pylDirConnection::setCSize(int32_t) { return true; }
int32_t pylDirConnection::getCTime() { return 0; }
bool pylDirConnection::setCTime(int32_t) { return true; }
int32_t pylDirConnection::getIdleTimeout() { return 0; }
bool pylDirConnection::setIdleTimeout(int32_t) { return true; }

// Returns a malloc-allocated DN that has to be released with free. Trace arguments replace a null
// text with "(null)", because formatting a null pointer with %s is undefined.
char* pylDirConnection::nameToDn(PYLXCTL* ctl, const char* name, pylEntryType type,
                                 const char* gateway) {
  pylldci::FailureTraceBracket failureTrace(
      ctl, kFuncIdNameToDn,
      pylldci::captureArgs(ctl, "(%p,%s,%X,%s)", static_cast<void*>(ctl), name ? name : "(null)",
                           static_cast<unsigned>(type), gateway ? gateway : "(null)"));
  // Only the base that the type needs is looked up. A client (6) fetches the product base, a
  // gateway configuration (15) the gateway base, and a directory server (18) neither, so its bases
  // stay as they were constructed.
  pylDirectoryBases bases;
  if (isProductType(type)) bases.productBase = getVelaBaseDn(ctl);
  if (isGatewayType(type) || type == pylETGatewayDomain)
    bases.gatewayBase = getVrkBaseDn(ctl, nullptr);
  // A named gateway domain stands only when its entry exists.
  bases.exists = [&](const std::string&) { return *getVrkBaseDn(ctl, gateway) != '\0'; };
  // Composing must happen while bases is alive, as its exists callback refers to this call's ctl
  // and gateway. That callback ignores the DN it is offered and asks whether the named gateway has
  // a non-empty base DN.
  char* dn = mallocCopy(pylComposeEntryDn(type, name, gateway, bases));
  // If the copy failed, a one-byte empty text is tried instead, which is likelier to fit. The
  // result is null only when that allocation fails too.
  return failureTrace.exit(dn ? dn : mallocCopy(""));
}

// Searches below the product base, with base given relative to it. If the product base is
// dc=Vela,o=pub, then dc=Client becomes dc=Client,dc=Vela,o=pub, and a null base searches from the
// product base itself. The scope and filter pass through unchanged to getEntries, whose result is
// returned.
int pylDirConnection::getEntriesFromBase(PYLXCTL* ctl, const char* base, pylSearchType type,
                                         const char* filter) {
  pylldci::FailureTraceBracket failureTrace(
      ctl, kFuncIdGetEntriesFromBase,
      pylldci::captureArgs(ctl, "(%p,%s,%d,%s)", static_cast<void*>(ctl), base ? base : "(null)",
                           static_cast<int>(type), filter ? filter : "(null)"));
  std::string product = getVelaBaseDn(ctl);
  std::string built = base ? std::string(base) + "," + product : product;
  return failureTrace.exit(static_cast<int32_t>(getEntries(ctl, built.c_str(), type, filter)));
}

// The namespace is created on first use, so the result is never null, and a value that is already
// present is kept. The pointer refers to text held by this connection and is good only until
// m_szNamespace changes or the connection is destroyed.
const char* pylDirConnection::getContextNamespace(PYLXCTL*) {
  if (!m_szNamespace) m_szNamespace.emplace();
  return m_szNamespace->c_str();
}

// Counts what m_searchResult holds at the moment of the call, so it belongs after the search whose
// size is wanted.
int pylDirConnection::CountEntries(PYLXCTL*) { return m_searchResult.CountEntries(); }
