// The state arrays through which the COM server's objects hand their
// contents to each other (DISPID 99): a vector of VARIANTs, lower bound 0,
// whose element 0 is the version (VT_UI4: 0 the full state, 2 the short form
// a session call writes back) and whose further elements are the object's
// fields. Meaningful only inside the process: handles and contexts are
// carried as numbers.
//
// pylxWriteState writes version 0 or 2 into out (cleared first). pylxReadState
// reads a state of version 0 to 2 into a copy and assigns it only when every
// element had its type, so a refused state (E_INVALIDARG) changes nothing; a
// version 2 state replaces only the short form's fields.
#pragma once

#include "com/variant.h"
#include "pylo/vela_directory.h"
#include "pylo/vela_messages.h"
#include "pylo/vela_options.h"
#include "pylo/vela_pubsub.h"
#include "pylo/vela_storable.h"
#include "pylo/vela_values.h"

#define PYLX_STATE_FUNCTIONS(Class)                                                         \
  PYLO_EXPORT long pylxWriteState(const Class& object, unsigned int version, VARIANT& out); \
  PYLO_EXPORT long pylxReadState(Class& object, const VARIANT& in);

PYLX_STATE_FUNCTIONS(VelaTimestamp)
PYLX_STATE_FUNCTIONS(VelaSubject)
PYLX_STATE_FUNCTIONS(VelaSyncpointDef)
PYLX_STATE_FUNCTIONS(VelaSecurityDef)
PYLX_STATE_FUNCTIONS(VelaDirectoryAccess)
PYLX_STATE_FUNCTIONS(VelaILSData)
PYLX_STATE_FUNCTIONS(VelaLogInformation)
PYLX_STATE_FUNCTIONS(VelaStoreOptions)
PYLX_STATE_FUNCTIONS(VelaRetrieveOptions)
PYLX_STATE_FUNCTIONS(VelaGetOptions)
PYLX_STATE_FUNCTIONS(VelaExceptionOptions)
PYLX_STATE_FUNCTIONS(VelaReportOptions)
PYLX_STATE_FUNCTIONS(VelaBeRequest)
PYLX_STATE_FUNCTIONS(VelaClientResponse)
PYLX_STATE_FUNCTIONS(VelaStorable)
PYLX_STATE_FUNCTIONS(VelaBeResponse)
PYLX_STATE_FUNCTIONS(VelaClientRequest)
PYLX_STATE_FUNCTIONS(VelaPublication)
PYLX_STATE_FUNCTIONS(VelaSubscription)
PYLX_STATE_FUNCTIONS(VelaExceptionMessage)
PYLX_STATE_FUNCTIONS(VelaDirectoryItem)

#undef PYLX_STATE_FUNCTIONS

// The state of source of the given version read into target, as if written
// into an array and read back (the same result, without the array): for
// objects of this process that hand state to each other directly.
PYLO_EXPORT long pylxCopyState(const VelaClientRequest& source, unsigned int version,
                               VelaClientRequest& target);
PYLO_EXPORT long pylxCopyState(const VelaBeResponse& source, unsigned int version,
                               VelaBeResponse& target);
PYLO_EXPORT long pylxCopyState(const VelaGetOptions& source, unsigned int version,
                               VelaGetOptions& target);
// Both texts: the array of a directory access leaves its password out.
PYLO_EXPORT long pylxCopyState(const VelaDirectoryAccess& source, unsigned int version,
                               VelaDirectoryAccess& target);

// The objects the COM server makes empty and fills from a state (their
// default constructors are protected in the object API).
#define PYLX_EMPTY_VALUE(Class, Base)         \
  class PYLO_EXPORT Class : public Base {     \
   public:                                    \
    Class() = default;                        \
    Class(const Base& other) : Base(other) {} \
    ~Class() override;                        \
  };

PYLX_EMPTY_VALUE(PylxSubject, VelaSubject)
PYLX_EMPTY_VALUE(PylxBeRequest, VelaBeRequest)
PYLX_EMPTY_VALUE(PylxClientResponse, VelaClientResponse)
PYLX_EMPTY_VALUE(PylxPublication, VelaPublication)
PYLX_EMPTY_VALUE(PylxSubscription, VelaSubscription)
PYLX_EMPTY_VALUE(PylxDirectoryItem, VelaDirectoryItem)

#undef PYLX_EMPTY_VALUE
