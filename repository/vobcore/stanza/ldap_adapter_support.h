// Helpers of the LDAP directory adapter: the process-wide lock, the log
// line, the raise of directory errors and owners of the API's objects.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "tevcpp/dconnection.h"
#include "vobutil/pool_ctrl.h"

// Layer and return codes of directory errors, as the messaging family
// numbers them.
inline constexpr uint32_t PYLOP_LDAP = 6;
inline constexpr uint32_t PYLRC_LDAP_GET_FAILURE = 80;
inline constexpr uint32_t PYLRC_LDAP_OPEN_FAILURE = 81;
inline constexpr uint32_t PYLRC_LDAP_BIND_FAILURE = 82;
inline constexpr uint32_t PYLRC_LDAP_SEARCH_FAILURE = 83;
inline constexpr uint32_t PYLRC_LDAP_MODIFY_FAILURE = 88;
inline constexpr uint32_t PYLRC_LDAP_DELETE_FAILURE = 89;
inline constexpr uint32_t PYLRC_LDAP_ADD_FAILURE = 90;
inline constexpr uint32_t PYLRC_LDAP_UNBIND_FAILURE = 92;

// The dictionary attribute "entry" shares its name with an operational
// attribute of directory servers, which keep it as "dictionaryentry"; every
// other name is the same on both sides. LDIF stores keep "entry".
const char* vobLdapAttributeName(const std::string& modelName);
const char* vobModelAttributeName(const char* ldapName);

// Serialises the directory requests of every adapter of the process.
VobMutex& vobLdapAdapterLock();
using VobLdapLockGuard = std::lock_guard<VobMutex>;

// A log line of the adapter; written when the log block's state class is on.
void vobLdapAdapterLog(const std::string& text);

// Raises a full error of layer PYLOP_LDAP, type ERROR.
[[noreturn]] void vobLdapRaise(uint32_t returnCode, const char* returnCodeName,
                               const char* function, uint32_t line, const char* file,
                               const std::string& detail);
#define VOB_LDAP_RAISE(code, detail) \
  vobLdapRaise(VOB_RC(code), __func__, __LINE__, __FILE__, detail)

// Owns what an API call hands out and returns it to the connection.
template <typename T>
class VobLdapOwned {
 public:
  explicit VobLdapOwned(DConnection& conn, T* object = nullptr) : m_conn(conn), m_obj(object) {}
  ~VobLdapOwned() { m_conn.deleteObject(m_obj); }
  VobLdapOwned(const VobLdapOwned&) = delete;
  VobLdapOwned& operator=(const VobLdapOwned&) = delete;

  T* get() const { return m_obj; }
  T* operator->() const { return m_obj; }
  // Frees the held object and takes the new one.
  void reset(T* object = nullptr) {
    m_conn.deleteObject(m_obj);
    m_obj = object;
  }
  // The out-parameter of an API call; frees what was held before.
  T** out() {
    reset();
    return &m_obj;
  }
  // Gives the held object up to a new owner.
  T* release() {
    T* object = m_obj;
    m_obj = nullptr;
    return object;
  }
  // The held pointer's address, for calls that replace it themselves.
  T** slot() { return &m_obj; }

 private:
  DConnection& m_conn;
  T* m_obj;
};
using VobLdapErrorSlot = VobLdapOwned<DException>;
