// The public theme classes: handles on the implementations of
// impl_themes.h, and the two plain values.
#include <cstdlib>
#include <cstring>
#include <new>

#include "frame/handle_members.h"
#include "frame/impl_access.h"
#include "frame/text_field.h"
#include "themes/impl_themes.h"

namespace {

// A handle whose implementation could not be allocated does nothing.
template <class Impl>
Impl* fresh() {
  return new (std::nothrow) Impl;
}

}  // namespace

// A text field of the record behind a handle.
#define PYLO_TEXT_FIELD(Class, getter, setter, field)                       \
  const char* Class::getter() const { return m_impl ? m_impl->field : ""; } \
  void Class::setter(const char* text) {                                    \
    if (m_impl) copyTextField(m_impl->field, text);                         \
  }

// ---- VelaBusinessFlow and VelaBusinessService: plain values over a record.

namespace {
// Each text field has 133 bytes, 132 characters and a terminator: the flow name fills bytes 4 to
// 136 and the operation name 137 to 269, both inside the 272 bytes of the record.
constexpr size_t kFlowSize = 272;
constexpr size_t kFlowNameAt = 4;
constexpr size_t kOperationAt = 137;
constexpr size_t kFlowField = 133;
constexpr size_t kServiceSize = sizeof(PYLSERVICE);

// calloc clears the record, so its texts read as empty strings until they are set. A null from
// leaves it cleared; otherwise from must hold size bytes. The result may be null, and the owner
// frees it with std::free.
unsigned char* newRecord(size_t size, const unsigned char* from) {
  auto* record = static_cast<unsigned char*>(std::calloc(1, size));
  if (record && from) std::memcpy(record, from, size);
  return record;
}
}  // namespace

VelaBusinessFlow::VelaBusinessFlow(const char* flowName, const char* operationName)
    : m_record(newRecord(kFlowSize, nullptr)) {
  if (m_record) m_record[0] = 1;
  setFlowName(flowName);
  setOperationName(operationName);
}
VelaBusinessFlow::VelaBusinessFlow(const VelaBusinessFlow& other)
    : m_record(newRecord(kFlowSize, other.m_record)) {}
// Overwrites the existing record in place, with nothing allocated. If either side lacks a record
// the target stays as it was, and assigning to itself is skipped because memcpy must not get
// overlapping ranges.
VelaBusinessFlow& VelaBusinessFlow::operator=(const VelaBusinessFlow& other) {
  if (this != &other && m_record && other.m_record)
    std::memcpy(m_record, other.m_record, kFlowSize);
  return *this;
}
VelaBusinessFlow::~VelaBusinessFlow() { std::free(m_record); }
const char* VelaBusinessFlow::getFlowName() const {
  return m_record ? reinterpret_cast<const char*>(m_record + kFlowNameAt) : "";
}
void VelaBusinessFlow::setFlowName(const char* name) {
  if (m_record) copyTextField(reinterpret_cast<char*>(m_record + kFlowNameAt), kFlowField, name);
}
const char* VelaBusinessFlow::getOperationName() const {
  return m_record ? reinterpret_cast<const char*>(m_record + kOperationAt) : "";
}
void VelaBusinessFlow::setOperationName(const char* name) {
  if (m_record) copyTextField(reinterpret_cast<char*>(m_record + kOperationAt), kFlowField, name);
}

// Without a record the constructor stops early and the object reads as an unnamed service. The
// signature and version are written once here and travel with the whole record when a service is
// copied or assigned.
VelaBusinessService::VelaBusinessService(const char* name)
    : m_record(newRecord(kServiceSize, nullptr)) {
  if (!m_record) return;
  auto* service = reinterpret_cast<PYLSERVICE*>(m_record);
  service->Signature = PYLSERVICE_SIGNATURE;
  service->Version = 1;
  setName(name);
}
VelaBusinessService::VelaBusinessService(const VelaBusinessService& other)
    : m_record(newRecord(kServiceSize, other.m_record)) {}
VelaBusinessService& VelaBusinessService::operator=(const VelaBusinessService& other) {
  if (this != &other && m_record && other.m_record)
    std::memcpy(m_record, other.m_record, kServiceSize);
  return *this;
}
VelaBusinessService::~VelaBusinessService() { std::free(m_record); }
const char* VelaBusinessService::getName() const {
  return m_record ? reinterpret_cast<const PYLSERVICE*>(m_record)->ServiceName : "";
}
void VelaBusinessService::setName(const char* name) {
  if (m_record) copyTextField(reinterpret_cast<PYLSERVICE*>(m_record)->ServiceName, name);
}

// ---- VelaRoute

VelaRoute::VelaRoute() : m_impl(fresh<VelaImplRoute>()) {}
// These shared members make a copied handle refer to the same implementation; a separate route
// comes from clone.
PYLO_HANDLE_MEMBERS(VelaRoute, VelaImplRoute)
VelaRoute VelaRoute::clone() const { return VelaRoute(m_impl ? m_impl->copy() : nullptr); }
Vela::AppType VelaRoute::getType() const {
  return m_impl ? static_cast<Vela::AppType>(m_impl->m_record.Type) : Vela::AppNone;
}
void VelaRoute::setType(Vela::AppType type) {
  if (m_impl) m_impl->m_record.Type = type;
}
unsigned long VelaRoute::getFlags() const { return m_impl ? m_impl->m_record.Flags : 0; }
// The record keeps 32 bits, so where unsigned long has 64 the upper half is cut: 0x100000001 is
// stored as 1.
void VelaRoute::setFlags(unsigned long flags) {
  if (m_impl) m_impl->m_record.Flags = static_cast<uint32_t>(flags);
}
// Each use makes a getter and a setter for one field of the record. The getter returns a pointer
// into the record, not a copy, so it follows later changes and must not outlive the
// implementation; without one it gives an empty string and the setter does nothing.
PYLO_TEXT_FIELD(VelaRoute, getTargetQueue, setTargetQueue, m_record.TargetQueue)
PYLO_TEXT_FIELD(VelaRoute, getTargetElement, setTargetElement, m_record.TargetElement)
PYLO_TEXT_FIELD(VelaRoute, getTargetComponent, setTargetComponent, m_record.TargetComponent)
PYLO_TEXT_FIELD(VelaRoute, getTargetCodePage, setTargetCodePage, m_record.TargetCodePage)
PYLO_TEXT_FIELD(VelaRoute, getSourceService, setSourceService, m_record.SourceService)
PYLO_TEXT_FIELD(VelaRoute, getSourceFlow, setSourceFlow, m_record.SourceFlow)
PYLO_TEXT_FIELD(VelaRoute, getSourceOperation, setSourceOperation, m_record.SourceOperation)

// ---- VelaTrailer

VelaTrailer::VelaTrailer() : m_impl(fresh<VelaImplTrailer>()) {}
// The implementation keeps its own copy of the data, so the caller's buffer may be changed or
// freed afterwards. The method is cut to 32 bits.
VelaTrailer::VelaTrailer(Vela::ILSType type, unsigned long method, const void* data,
                         unsigned long length)
    : m_impl(new (std::nothrow) VelaImplTrailer(static_cast<uint32_t>(type),
                                                static_cast<uint32_t>(method), data, length)) {}
PYLO_HANDLE_MEMBERS(VelaTrailer, VelaImplTrailer)
VelaTrailer VelaTrailer::clone() const { return VelaTrailer(m_impl ? m_impl->copy() : nullptr); }
Vela::ILSType VelaTrailer::getType() const {
  return m_impl ? static_cast<Vela::ILSType>(m_impl->m_type) : Vela::IlsCore;
}
void VelaTrailer::setType(Vela::ILSType type) {
  if (m_impl) m_impl->m_type = static_cast<uint32_t>(type);
}
unsigned long VelaTrailer::getMethod() const { return m_impl ? m_impl->m_method : 0; }
void VelaTrailer::setMethod(unsigned long method) {
  if (m_impl) m_impl->m_method = static_cast<uint32_t>(method);
}
// length is set in every case, to 0 for an empty trailer or one without implementation. A length
// above 0 proves that m_impl is there, so the return needs no test of its own. The pointer leads
// into the trailer's own bytes, and setData can end its validity.
const void* VelaTrailer::getData(unsigned long& length) const {
  length = m_impl ? m_impl->m_data.size() : 0;
  return length ? m_impl->m_data.data() : nullptr;
}
void VelaTrailer::setData(const void* data, unsigned long length) {
  if (m_impl) m_impl->setData(data, length);
}

// ---- lists and their iterators

#define PYLO_LIST_MEMBERS(Class, Item, Impl, Node, Iterator)                                       \
  Class::Class() : m_impl(fresh<Impl>()) {}                                                        \
  PYLO_HANDLE_MEMBERS(Class, Impl)                                                                 \
  void Class::add(const Item& item) {                                                              \
    const Node* node = VelaImplAccess::impl(item);                                                 \
    if (m_impl && node) m_impl->add(*node);                                                        \
  }                                                                                                \
  bool Class::insert(const Item& item, unsigned int index) {                                       \
    const Node* node = VelaImplAccess::impl(item);                                                 \
    return m_impl && node && m_impl->insert(*node, index);                                         \
  }                                                                                                \
  bool Class::remove(const Item& item) {                                                           \
    return m_impl && m_impl->remove(VelaImplAccess::impl(item));                                   \
  }                                                                                                \
  bool Class::remove(unsigned int index) { return m_impl && m_impl->remove(index); }               \
  bool Class::getAt(Item& out, unsigned int index) const {                                         \
    Node* node = m_impl ? m_impl->at(index) : nullptr;                                             \
    if (!node) return false;                                                                       \
    node->lockInstance();                                                                          \
    out = VelaImplAccess::wrap<Item>(node);                                                        \
    return true;                                                                                   \
  }                                                                                                \
  void Class::clear() {                                                                            \
    if (m_impl) m_impl->clear();                                                                   \
  }                                                                                                \
  unsigned int Class::getCount() const { return m_impl ? m_impl->count() : 0; }                    \
  bool Class::isEmpty() const { return !m_impl || !m_impl->first(); }                              \
  Class Class::clone() const {                                                                     \
    Class copy;                                                                                    \
    if (m_impl && copy.m_impl) copy.m_impl->copyFrom(*m_impl);                                     \
    return copy;                                                                                   \
  }                                                                                                \
  Iterator Class::getIterator() const {                                                            \
    return VelaImplAccess::wrap<Iterator>(new (std::nothrow) VelaImplChainIterator<Node>(m_impl)); \
  }                                                                                                \
  Iterator::Iterator(VelaImplChainIterator<Node>* impl) : m_impl(impl) {}                          \
  Iterator::Iterator(const Iterator& other)                                                        \
      : m_impl(other.m_impl ? new (std::nothrow) VelaImplChainIterator<Node>(*other.m_impl)        \
                            : nullptr) {}                                                          \
  Iterator& Iterator::operator=(const Iterator& other) {                                           \
    if (m_impl == other.m_impl) return *this;                                                      \
    if (m_impl && other.m_impl) {                                                                  \
      *m_impl = *other.m_impl;                                                                     \
      return *this;                                                                                \
    }                                                                                              \
    /* One side has no state: take the other's in a state of its own, or none (isValid). */        \
    delete m_impl;                                                                                 \
    m_impl =                                                                                       \
        other.m_impl ? new (std::nothrow) VelaImplChainIterator<Node>(*other.m_impl) : nullptr;    \
    return *this;                                                                                  \
  }                                                                                                \
  Iterator::~Iterator() { delete m_impl; }                                                         \
  bool Iterator::isValid() const { return m_impl != nullptr; }                                     \
  bool Iterator::getNext(Item& out) const {                                                        \
    Node* node = m_impl ? m_impl->next() : nullptr;                                                \
    if (!node) return false;                                                                       \
    out = VelaImplAccess::wrap<Item>(node);                                                        \
    return true;                                                                                   \
  }

// remove(item) goes by the node pointer, so it takes a handle got from getAt or getNext. getAt
// adds a reference before it wraps a node, because the handle gives one up when it goes; getNext
// adds none, so next() has to hand over a node already counted. Assigning iterators copies the
// position into the state already there. When one side has no state, the old one is deleted and a
// new one made from the other side, or none, so each iterator owns its state alone.
PYLO_LIST_MEMBERS(VelaRouteList, VelaRoute, VelaImplRouteList, VelaImplRoute, VelaRouteListIterator)
PYLO_LIST_MEMBERS(VelaTrailerList, VelaTrailer, VelaImplTrailerList, VelaImplTrailer,
                  VelaTrailerListIterator)

// ---- VelaWorkflowService and VelaWorkflow

VelaWorkflowService::VelaWorkflowService() : m_impl(fresh<VelaImplWfService>()) {}
PYLO_HANDLE_MEMBERS(VelaWorkflowService, VelaImplWfService)
VelaWorkflowService VelaWorkflowService::clone() const {
  // Unlike VelaRoute::clone, this starts from a new service and copies the record into it. A
  // handle without implementation therefore clones to an empty service, not to another handle
  // without one, if memory allows.
  VelaWorkflowService copy;
  if (m_impl && copy.m_impl) copy.m_impl->m_record = m_impl->m_record;
  return copy;
}
PYLO_TEXT_FIELD(VelaWorkflowService, getService, setService, m_record.ServiceName)
PYLO_TEXT_FIELD(VelaWorkflowService, getComponent, setComponent, m_record.Component)
PYLO_TEXT_FIELD(VelaWorkflowService, getAudit, setAudit, m_record.Audit)
PYLO_TEXT_FIELD(VelaWorkflowService, getSourceService, setSourceService, m_record.SourceService)
PYLO_TEXT_FIELD(VelaWorkflowService, getSourceFlow, setSourceFlow, m_record.SourceFlow)
PYLO_TEXT_FIELD(VelaWorkflowService, getSourceOperation, setSourceOperation,
                m_record.SourceOperation)

VelaWorkflow::VelaWorkflow() : m_impl(fresh<VelaImplWorkflow>()) {}
PYLO_HANDLE_MEMBERS(VelaWorkflow, VelaImplWorkflow)
VelaWorkflow VelaWorkflow::clone() const { return VelaWorkflow(m_impl ? m_impl->copy() : nullptr); }
// The handle refers to the workflow's own service, so a change made through it is a change to the
// workflow. The reference added here is the one the handle gives up at its end.
VelaWorkflowService VelaWorkflow::getWorkflowService() const {
  VelaImplWfService* service = m_impl ? m_impl->m_service : nullptr;
  VelaImplShareable::lock(service);
  return VelaImplAccess::wrap<VelaWorkflowService>(service);
}
// The workflow then shares the service given, without a copy, so later changes through that handle
// reach it. A handle without implementation is ignored, and the workflow keeps the service it has.
void VelaWorkflow::setWorkflowService(const VelaWorkflowService& service) {
  VelaImplWfService* impl = VelaImplAccess::impl(service);
  if (m_impl && impl) shareImpl(m_impl->m_service, impl);
}
// Adding to the returned list adds to this workflow, as in workflow.getRoutes().add(route); clone
// the list first to change it separately.
VelaRouteList VelaWorkflow::getRoutes() const {
  VelaImplRouteList* routes = m_impl ? m_impl->m_routes : nullptr;
  VelaImplShareable::lock(routes);
  return VelaImplAccess::wrap<VelaRouteList>(routes);
}
void VelaWorkflow::setRoutes(const VelaRouteList& routes) {
  VelaImplRouteList* impl = VelaImplAccess::impl(routes);
  if (m_impl && impl) shareImpl(m_impl->m_routes, impl);
}

// ---- VelaEteInfo

VelaEteInfo::VelaEteInfo(VelaImplEteInfo* impl) : m_impl(impl) {}
// The constructor from an implementation adds no reference and takes over the caller's, which is
// why getEteInfo locks before it wraps. A copy has to add its own, since both destructors release.
VelaEteInfo::VelaEteInfo(const VelaEteInfo& other) : m_impl(other.m_impl) {
  VelaImplShareable::lock(m_impl);
}
VelaEteInfo& VelaEteInfo::operator=(const VelaEteInfo& other) {
  shareImpl(m_impl, other.m_impl);
  return *this;
}
VelaEteInfo::~VelaEteInfo() { VelaImplShareable::release(m_impl); }

// ---- VelaThemeInfo

VelaThemeInfo::VelaThemeInfo() : m_impl(nullptr) {}
// A theme info starts without an implementation and gets one from the first call that needs it.
// Copies share only what exists when they are made: setting the retry count of a copy to 3 leaves
// an untouched original at 0, while after a first setter both change together.
PYLO_HANDLE_MEMBERS(VelaThemeInfo, VelaImplThemeInfo)

namespace {
// The implementation a setter or a creating getter works on.
VelaImplThemeInfo* made(VelaImplThemeInfo*& impl) {
  // impl is a reference to the handle's own member, so the new object is kept there and released
  // with the handle. Null comes back only when the allocation fails, which callers test before
  // they use m_impl.
  if (!impl) impl = new (std::nothrow) VelaImplThemeInfo;
  return impl;
}
}  // namespace

// Cloning an untouched info gives another untouched one. Otherwise the workflow and trailers are
// copied, while m_ete stays shared between the two.
VelaThemeInfo VelaThemeInfo::clone() const {
  return VelaThemeInfo(m_impl ? m_impl->copy() : nullptr);
}
// Not const, because asking can make both the implementation and its workflow. The caller can thus
// fill in the workflow of a new theme without setting one first.
VelaWorkflow VelaThemeInfo::getWorkflow() {
  VelaImplWorkflow* workflow = made(m_impl) ? m_impl->workflow() : nullptr;
  VelaImplShareable::lock(workflow);
  return VelaImplAccess::wrap<VelaWorkflow>(workflow);
}
void VelaThemeInfo::setWorkflow(const VelaWorkflow& workflow) {
  VelaImplWorkflow* impl = VelaImplAccess::impl(workflow);
  if (made(m_impl) && impl) shareImpl(m_impl->m_workflow, impl);
}
unsigned long VelaThemeInfo::getRetryCount() const { return m_impl ? m_impl->m_retryCount : 0; }
void VelaThemeInfo::setRetryCount(unsigned long count) {
  if (made(m_impl)) m_impl->m_retryCount = static_cast<uint32_t>(count);
}
// Unlike getRetryCount, this creates a missing implementation; a default VelaMsgId comes back when
// that fails.
VelaMsgId VelaThemeInfo::getThemeId() { return made(m_impl) ? m_impl->m_themeId : VelaMsgId(); }
void VelaThemeInfo::setThemeId(const VelaMsgId& id) {
  // The full fixed length is copied, so id is taken as raw bytes, zero bytes included, and not as
  // text.
  if (made(m_impl)) m_impl->m_themeId.set(static_cast<const void*>(id), VelaMsgId::kLength);
}
Vela::ConfirmFlags VelaThemeInfo::getConfirmFlags() const {
  return static_cast<Vela::ConfirmFlags>(m_impl ? m_impl->m_confirmFlags : 0);
}
void VelaThemeInfo::setConfirmFlags(Vela::ConfirmFlags flags) {
  if (made(m_impl)) m_impl->m_confirmFlags = static_cast<uint32_t>(flags);
}
// The list is made on the first request, so trailers added to the returned handle belong to the
// theme even when none were set before.
VelaTrailerList VelaThemeInfo::getTrailers() {
  VelaImplTrailerList* trailers = made(m_impl) ? m_impl->trailers() : nullptr;
  VelaImplShareable::lock(trailers);
  return VelaImplAccess::wrap<VelaTrailerList>(trailers);
}
void VelaThemeInfo::setTrailers(const VelaTrailerList& trailers) {
  VelaImplTrailerList* impl = VelaImplAccess::impl(trailers);
  if (made(m_impl) && impl) shareImpl(m_impl->m_trailers, impl);
}
// Creates nothing: a theme without this info gives a handle with a null implementation, which the
// copy, the assignment and the destructor pass on as it is.
VelaEteInfo VelaThemeInfo::getEteInfo() const {
  VelaImplEteInfo* ete = m_impl ? m_impl->m_ete : nullptr;
  VelaImplShareable::lock(ete);
  return VelaImplAccess::wrap<VelaEteInfo>(ete);
}
// The info's implementation is passed on untested, so a handle without one also reaches shareImpl;
// setWorkflow and setTrailers keep the old part in that case.
void VelaThemeInfo::setEteInfo(const VelaEteInfo& info) {
  if (made(m_impl)) shareImpl(m_impl->m_ete, VelaImplAccess::impl(info));
}
