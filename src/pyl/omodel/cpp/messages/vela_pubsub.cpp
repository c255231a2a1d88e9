// Publications and subscriptions.
#include <new>

#include "frame/handle_trace.h"
#include "frame/impl_access.h"
#include "messages/impl_outgoing.h"
#include "messages/message_members.h"
#include "pylo/vela_pubsub.h"

PYLO_TRACE_UNIT("PYLOPUBS");

namespace {

// Copies the subject's value into the message's own subject, so the caller may change or destroy
// its subject afterwards. If either side has no impl, the target keeps what it had.
void copySubject(VelaImplSubject* target, const VelaSubject& subject) {
  const VelaImplSubject* source = VelaImplAccess::impl(subject);
  if (target && source) *target = *source;
}

}  // namespace

// ---- VelaPublication

PYLO_TYPED(VelaPublication)
PYLO_SHARED_MESSAGE(VelaPublication, "publ")
PYLO_OUTGOING_MEMBERS(VelaPublication)
PYLO_CLIENT_PUT_MEMBERS(VelaPublication)
PYLO_FORWARD(VelaPublication, setRetain, bool, setRetain(value))

VelaPublication::VelaPublication() : m_impl(new (std::nothrow) VelaImplPublication) {
  PYLO_TRACE("VelaPublication::VelaPublication");
  PYLO_TRACE_THIS();
}

// Delegation creates the impl that both setters write to. A null service name is allowed and
// leaves the name empty.
VelaPublication::VelaPublication(const char* serviceName, const VelaSubject& subject)
    : VelaPublication() {
  setServiceName(serviceName);
  setSubject(subject);
}

void VelaPublication::setSubject(const VelaSubject& subject) {
  // The address of the inner subject may be formed just when an impl exists; otherwise null goes
  // in and copySubject does nothing. Copies of a publication share the impl, so they see the new
  // subject too.
  copySubject(m_impl ? &m_impl->subject() : nullptr, subject);
}

bool VelaPublication::marshalRequest() { return true; }

// ---- VelaSubscription

PYLO_TYPED(VelaSubscription)
PYLO_SHARED_MESSAGE(VelaSubscription, "subs")
PYLO_PUT_SETTINGS(VelaSubscription)
PYLO_CLIENT_PUT_MEMBERS(VelaSubscription)
PYLO_FORWARD(VelaSubscription, setNewPubsOnly, bool, setNewPubsOnly(value))
PYLO_FORWARD(VelaSubscription, setOnRequest, bool, setOnRequest(value))

VelaSubscription::VelaSubscription() : m_impl(new (std::nothrow) VelaImplSubscription) {
  PYLO_TRACE("VelaSubscription::VelaSubscription");
  PYLO_TRACE_THIS();
}

VelaSubscription::VelaSubscription(const char* serviceName, const VelaSubject& subject)
    : VelaSubscription() {
  PYLO_TRACE("VelaSubscription::VelaSubscription");
  // The arguments are traced as they came in, before the setters store them.
  PYLO_TRACE_ARGS(this, args << "serviceName=" << serviceName << "; subject="; subject.trace(args);
                  args << "; ");
  setServiceName(serviceName);
  setSubject(subject);
}

void VelaSubscription::setSubject(const VelaSubject& subject) {
  // Without an impl the call has no effect, as for a publication.
  copySubject(m_impl ? &m_impl->subject() : nullptr, subject);
}
