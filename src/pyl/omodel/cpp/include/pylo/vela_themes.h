// What a theme holds, for queryTheme and buildTheme of the sessions: its
// workflow (a service and a list of routes), retry count, theme id, confirm
// flags, trailers and end-to-end information; and the business flow and
// service that setBusinessFlow, insertWorkflow and replaceWorkflow take.
//
// VelaBusinessFlow and VelaBusinessService are values. Every other class is
// a handle: copies share, clone copies deeply, a getter of a contained
// object shares it with the container and a setter makes the container share
// the argument. Lists hold copies of what is added; a route or trailer from
// getAt or an iterator is the one in the list. Text setters cut at the
// field's width; null clears. The counts of these handles are plain: objects
// that share are used on one thread at a time.
#pragma once

#include "pylo/vela_frame.h"
#include "pylo/vela_handle.h"
#include "pylo/vela_values.h"

class VelaImplAccess;
class VelaImplRoute;
class VelaImplRouteList;
class VelaImplTrailer;
class VelaImplTrailerList;
class VelaImplWfService;
class VelaImplWorkflow;
class VelaImplEteInfo;
class VelaImplThemeInfo;
template <class Node>
class VelaImplChainIterator;

// The parts of a VelaThemeInfo buildTheme takes (low byte of its options),
// with the values of the COM type library's VELATHEMEINFOOPTION.
enum : unsigned int {
  VELA_THEMEPART_THEMEID = 0x01,
  VELA_THEMEPART_RETRYCOUNT = 0x02,
  VELA_THEMEPART_WORKFLOW = 0x04,
  VELA_THEMEPART_ETEINFO = 0x08,
  VELA_THEMEPART_TRAILERS = 0x10,
  VELA_THEMEPART_CONFIRM = 0x20
};

class PYLO_EXPORT VelaBusinessFlow {
 public:
  VelaBusinessFlow(const char* flowName = nullptr, const char* operationName = nullptr);
  VelaBusinessFlow(const VelaBusinessFlow& other);
  VelaBusinessFlow& operator=(const VelaBusinessFlow& other);
  virtual ~VelaBusinessFlow();
  // At most 132 characters each.
  const char* getFlowName() const;
  void setFlowName(const char* name);
  const char* getOperationName() const;
  void setOperationName(const char* name);

 private:
  friend class VelaImplAccess;
  unsigned char* m_record;
};

class PYLO_EXPORT VelaBusinessService {
 public:
  explicit VelaBusinessService(const char* name = nullptr);
  VelaBusinessService(const VelaBusinessService& other);
  VelaBusinessService& operator=(const VelaBusinessService& other);
  virtual ~VelaBusinessService();
  // At most 131 characters.
  const char* getName() const;
  void setName(const char* name);

 private:
  friend class VelaImplAccess;
  unsigned char* m_record;
};

class PYLO_EXPORT VelaRoute {
 public:
  VelaRoute();
  PYLO_SHARED_HANDLE(VelaRoute, VelaImplRoute)
  VelaRoute clone() const;
  Vela::AppType getType() const;
  void setType(Vela::AppType type);
  unsigned long getFlags() const;
  void setFlags(unsigned long flags);
  const char* getTargetQueue() const;
  void setTargetQueue(const char* text);
  const char* getTargetElement() const;
  void setTargetElement(const char* text);
  const char* getTargetComponent() const;
  void setTargetComponent(const char* text);
  const char* getTargetCodePage() const;
  void setTargetCodePage(const char* text);
  const char* getSourceService() const;
  void setSourceService(const char* text);
  const char* getSourceFlow() const;
  void setSourceFlow(const char* text);
  const char* getSourceOperation() const;
  void setSourceOperation(const char* text);
};

class PYLO_EXPORT VelaTrailer {
 public:
  VelaTrailer();
  VelaTrailer(Vela::ILSType type, unsigned long method, const void* data, unsigned long length);
  PYLO_SHARED_HANDLE(VelaTrailer, VelaImplTrailer)
  VelaTrailer clone() const;
  Vela::ILSType getType() const;
  void setType(Vela::ILSType type);
  unsigned long getMethod() const;
  void setMethod(unsigned long method);
  // Null and 0 when there is none.
  const void* getData(unsigned long& length) const;
  // A copy; null or 0 leaves none.
  void setData(const void* data, unsigned long length);
};

// An iterator walks the list from the node that was first when it was made.
#define PYLO_THEME_ITERATOR(Class, Item, Node)             \
  class PYLO_EXPORT Class {                                \
   public:                                                 \
    Class(const Class& other);                             \
    Class& operator=(const Class& other);                  \
    virtual ~Class();                                      \
    /* False at the end; else out shares the next item. */ \
    bool getNext(Item& out) const;                         \
    /* False when its state could not be allocated. */     \
    bool isValid() const;                                  \
                                                           \
   private:                                                \
    friend class VelaImplAccess;                           \
    explicit Class(VelaImplChainIterator<Node>* impl);     \
    VelaImplChainIterator<Node>* m_impl;                   \
  };

PYLO_THEME_ITERATOR(VelaRouteListIterator, VelaRoute, VelaImplRoute)
PYLO_THEME_ITERATOR(VelaTrailerListIterator, VelaTrailer, VelaImplTrailer)

#define PYLO_THEME_LIST(Class, Item, Impl, Iterator)                \
  class PYLO_EXPORT Class {                                         \
   public:                                                          \
    Class();                                                        \
    PYLO_SHARED_HANDLE(Class, Impl)                                 \
    /* A copy goes at the end. */                                   \
    void add(const Item& item);                                     \
    /* A copy at position index (0 to the count); false beyond. */  \
    bool insert(const Item& item, unsigned int index);              \
    /* The node that is item itself (from getAt or an iterator). */ \
    bool remove(const Item& item);                                  \
    bool remove(unsigned int index);                                \
    bool getAt(Item& out, unsigned int index) const;                \
    void clear();                                                   \
    unsigned int getCount() const;                                  \
    bool isEmpty() const;                                           \
    Class clone() const;                                            \
    Iterator getIterator() const;                                   \
  };

PYLO_THEME_LIST(VelaRouteList, VelaRoute, VelaImplRouteList, VelaRouteListIterator)
PYLO_THEME_LIST(VelaTrailerList, VelaTrailer, VelaImplTrailerList, VelaTrailerListIterator)

class PYLO_EXPORT VelaWorkflowService {
 public:
  VelaWorkflowService();
  PYLO_SHARED_HANDLE(VelaWorkflowService, VelaImplWfService)
  VelaWorkflowService clone() const;
  const char* getService() const;
  void setService(const char* text);
  const char* getComponent() const;
  void setComponent(const char* text);
  const char* getAudit() const;
  void setAudit(const char* text);
  const char* getSourceService() const;
  void setSourceService(const char* text);
  const char* getSourceFlow() const;
  void setSourceFlow(const char* text);
  const char* getSourceOperation() const;
  void setSourceOperation(const char* text);
};

class PYLO_EXPORT VelaWorkflow {
 public:
  VelaWorkflow();
  PYLO_SHARED_HANDLE(VelaWorkflow, VelaImplWorkflow)
  VelaWorkflow clone() const;
  VelaWorkflowService getWorkflowService() const;
  void setWorkflowService(const VelaWorkflowService& service);
  VelaRouteList getRoutes() const;
  void setRoutes(const VelaRouteList& routes);
};

// The end-to-end information of a theme, opaque.
class PYLO_EXPORT VelaEteInfo {
 public:
  VelaEteInfo(const VelaEteInfo& other);
  VelaEteInfo& operator=(const VelaEteInfo& other);
  virtual ~VelaEteInfo();

 protected:
  // Null is allowed: no information.
  explicit VelaEteInfo(VelaImplEteInfo* impl = nullptr);

 private:
  friend class VelaImplAccess;
  VelaImplEteInfo* m_impl;
};

class PYLO_EXPORT VelaThemeInfo {
 public:
  // Holds nothing until a setter, getWorkflow, getThemeId or getTrailers.
  VelaThemeInfo();
  PYLO_SHARED_HANDLE(VelaThemeInfo, VelaImplThemeInfo)
  // Deep copies, except the end-to-end information, which the two share.
  VelaThemeInfo clone() const;
  VelaWorkflow getWorkflow();
  void setWorkflow(const VelaWorkflow& workflow);
  unsigned long getRetryCount() const;
  void setRetryCount(unsigned long count);
  VelaMsgId getThemeId();
  // Copies the value into the theme id.
  void setThemeId(const VelaMsgId& id);
  Vela::ConfirmFlags getConfirmFlags() const;
  void setConfirmFlags(Vela::ConfirmFlags flags);
  VelaTrailerList getTrailers();
  void setTrailers(const VelaTrailerList& trailers);
  VelaEteInfo getEteInfo() const;
  void setEteInfo(const VelaEteInfo& info);
};

#undef PYLO_THEME_ITERATOR
#undef PYLO_THEME_LIST
