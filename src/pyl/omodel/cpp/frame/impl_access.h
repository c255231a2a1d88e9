// The one friend of the public classes: how the implementations reach a
// public object's implementation, its protected hooks and factories, and its
// adopting constructors.
#pragma once

#include <utility>

#include "frame/impl_theme.h"
#include "pylo/pylo.h"

class VelaImplMsgIncoming;
class VelaImplILSData;
class VelaImplError;
class VelaImplMsgId;

class VelaImplAccess {
 public:
  template <class Public>
  static auto* impl(const Public& object) {
    return object.m_impl;
  }

  static bool marshal(VelaClientRequest& request) { return request.marshalRequest(); }
  static bool marshal(VelaPublication& publication) { return publication.marshalRequest(); }
  static bool marshal(VelaBeResponse& response) { return response.marshalResponse(); }
  static bool marshal(VelaStorable& storable) { return storable.marshalForStorage(); }

  static bool createRequest(VelaBusinessElement& element, const VelaBeRequest& prototype,
                            VelaBeRequest*& request) {
    return element.createRequest(prototype, request);
  }
  static bool createResponse(VelaClient& client, const VelaClientResponse& prototype,
                             VelaClientResponse*& response) {
    return client.createResponse(prototype, response);
  }

  static bool createStorable(VelaStorageQueue& queue, const VelaStorable& prototype,
                             VelaStorable*& storable) {
    return queue.createStorable(prototype, storable);
  }

  // The two storables trade implementations: nothing is copied.
  static void exchange(VelaStorable& one, VelaStorable& other) {
    std::swap(one.m_impl, other.m_impl);
  }

  // Stores a handle in a theme without a new implementation.
  static void setTheme(VelaTheme& theme, unsigned long handle) {
    if (theme.m_impl)
      *theme.m_impl = handle;
    else
      theme = VelaTheme(handle);
  }

  // The records of the plain theme values.
  static const unsigned char* record(const VelaBusinessFlow& flow) { return flow.m_record; }
  static const unsigned char* record(const VelaBusinessService& service) {
    return service.m_record;
  }

  // A handle value around impl, taking over its reference.
  template <class Public, class Impl>
  static Public wrap(Impl* impl) {
    return Public(impl);
  }

  // An id object around impl, taking over its reference.
  static VelaMsgId wrapId(VelaImplMsgId* impl) { return VelaMsgId(impl); }

  // Public objects around an implementation whose reference they take over;
  // null when memory runs out (the caller still holds the reference then).
  template <class Public, class Impl>
  static Public* adopt(Impl* impl) {
    try {
      return new Public(impl);
    } catch (...) {
      return nullptr;
    }
  }
};
