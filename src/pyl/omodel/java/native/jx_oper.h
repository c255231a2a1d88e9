// One raw operation: the parameter arrays of VelaJxEnv and the operation
// chosen by ip[0]. Results: 0 done, 1 the messaging call failed (the error
// slots hold the error), 2 operation not handled. Every length slot is
// checked against the array it describes before a pointer into that array
// is handed on; a refusal is a failure (1) with an error of the library's
// own in the error slots.
#pragma once

#include <cstdint>
#include <optional>

#include "jx_env.h"
#include "pyl/pyl.h"

namespace pyljni {

class VelaJxOper : public VelaJxEnv {
 public:
  using VelaJxEnv::VelaJxEnv;

  int doOper();

 private:
  // Kinds of the shared operations.
  enum Kind {
    Publish = 0,
    Subscribe = 1,
    Unsubscribe = 2,
    Request = 3,
    Response = 4,
    Storage = 5,
    Exception = 6,
    RequestUpdates = 7,
    DeletePublication = 8,
    UnsubscribeAll = 9
  };

  int init(int kind);
  int terminate();
  int txControl(bool commit);
  int closeHandle();
  int openStorageQ();
  int closeStorageQ();
  int deleteStorageQ();
  int put(int kind);
  int get(int kind);
  int interpretReceived(HPYL handle, HTHEME theme, PYLMSG& message, bool newArrays);
  int reportError();
  int writeLog(int code);
  int queryContext();
  int dirLookup();
  int dirGetItem();
  int dirGetDN();
  int dirCountAttribs();
  int dirGetAttributeAt();
  int dirGetValue();
  int dirGetModCount();
  int dirUpdate(bool remove);
  int dirSetItemDN();
  int dirSetDirItem();
  int setSecurityBuffer();
  int getILSBuffer(bool next);
  int setILSBuffer();

  // Error slots.
  int processPylError();
  void writeError(const PYLERROR& error);
  void readError(PYLERROR& error);
  // Records a refusal of the library's own for processPylError and gives 1.
  int refuse(uint32_t returnCode, const char* what);
  // Keeps the thread's last error for processPylError, so the calls that
  // clean up after a failure cannot overwrite it; gives 1.
  int keepLastError();

  // Copies between slots and record fields.
  void copyName(int i, char (&field)[PYL_TEXT_FIELD]);
  void copyText(int i, char* field, size_t size);
  void setNameParam(int i, const char* field, size_t size);
  void readId(int i, uint8_t (&id)[PYL_ID_SIZE]);
  // The bytes of op[i] with the length of ip[j] (-1 and, when allowed, the
  // array's own length); false when the length does not fit the array.
  bool readBuffer(int i, int j, JByteArray& bytes, PYLBUFFER& buffer, int32_t& length,
                  bool minusOneIsNone);
  void writeBuffer(int i, int j, const PYLBUFFER& buffer, uint32_t length);
  // The security definition of op[1]: null when absent; false when its
  // length word does not fit the array.
  bool readSecurity(PYLSECDEF*& security);

  // Messages and exceptions.
  bool readPutMessage(PYLMSG& message);
  bool readMessage(PYLMSG& message);
  void setMsg(const PYLMSG& message, bool libraryAllocated);
  // The message and tag lengths alone (ip[33], ip[36]).
  void setLengths(const PYLMSG& message);
  bool readException(PYLEXCEPTION& exception);
  void writeException(const PYLEXCEPTION& exception, bool full);
  void readSync(PYLSYNC& sync);
  std::optional<PYLSERVICE> makeService();
  bool readItem(PYLBUFFER& item);
  void writeItem(const PYLBUFFER& item);

  JByteArray m_security, m_data, m_tag, m_extra;
  std::optional<PYLERROR> m_ownError;
};

}  // namespace pyljni
