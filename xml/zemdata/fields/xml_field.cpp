// The tree links, reference counts and recently-used list of XML fields.
#include "zemdata/xml_field.h"

#include "fields/tree_walk.h"

#include "core/rc_set.h"
#include "zemdata/field_path.h"
#include "zemdata/xml_doc.h"
#include "zemdata/xml_elem.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

namespace {
constexpr const char* UNIT = "zemdata/zemdcxml";
}

// State that exists once per tree. Only the root field owns a record, and the others reach it
// through root_; the list's links themselves sit in the fields.
struct ZemDcXmlField::RootRecord {
  // The root itself for a document, otherwise a document of another tree on which this root holds
  // a reference.
  ZemDcXmlField* document = nullptr;
  ZemDcXmlField* newest = nullptr;
  ZemDcXmlField* oldest = nullptr;
  uint32_t count = 0;
  VobFastHeapRef heap;
};

// With a parent, doc and heap are ignored and the parent's root is copied, so each field reaches
// its root in one step. The identifier of such a field is not owned here unless the field is
// temporal.
ZemDcXmlField::ZemDcXmlField(ZemDcXmlId* id, ZemDcXmlField* parent, ZemDcXmlField* doc,
                             const VobFastHeapRef& heap)
    : root_(parent ? parent->root_ : this), id_(id), parent_(parent) {
  if (parent) return;
  if (!doc) {
    delete id;  // handed over, and no destructor will run
    ZEM_CHECK(doc, UNIT);
  }
  record_ = new RootRecord;
  record_->document = doc;
  // A document takes no reference on itself, as its count could then never fall to zero.
  if (doc == this) {
    record_->heap = heap ? heap : VobFastHeap::create(0);
  } else {
    // Paired with the delRef in the destructor.
    doc->addRef();
    record_->heap = doc->getHeap();
  }
}

// Fields below the root unlink themselves through the root's record, so a root's derived
// destructor must delete its children before this one deletes the record.
ZemDcXmlField::~ZemDcXmlField() {
  if (isRoot()) {
    ZemDcXmlField* document = record_->document;
    delete record_;
    delete id_;
    // Comes last because it may destroy the document.
    if (document != this) document->delRef();
    return;
  }
  // A destroyed field must not stay reachable from the list.
  if (isInLru(this)) root_->unlinkFromLru(this);
  if (temporal_) delete id_;
}

void* ZemDcXmlField::cast(ZemDcTypeId id) {
  if (id == ZEMDC_XMLFIELD) return this;
  if (id == ZEMDC_QUERIABLE) return static_cast<ZemDcQueriable*>(this);
  return ZemDcField::cast(id);
}

ZemDcXmlField* ZemDcXmlField::getDoc() const { return root_->record_->document; }

bool ZemDcXmlField::isNsEnabled() const {
  return (getDoc()->getDocOptions() & DOC_NAMESPACES) != 0;
}

const VobFastHeapRef& ZemDcXmlField::getHeap() const { return root_->record_->heap; }

ZemDcRef<ZemDcField> ZemDcXmlField::getField(VobRc& rc, const ZemDcPathItem& step,
                                             uint32_t options) {
  const VobFastHeapRef heap = getHeap();  // the tree may go during the lookup
  // The document's namespace mode decides how the step's name is read. An override of getXmlField
  // may take the identifier over; otherwise it is freed on return.
  zemauto_ptr<ZemDcXmlId> id(new ZemDcXmlId(rc, step, getDoc()->isNsEnabled()));
  if (rc.isError()) return ZemDcRef<ZemDcField>();
  return getXmlField(rc, id, options);
}

// The fallback for overrides too: "doc()" works from any field, and other steps fail.
ZemDcRef<ZemDcField> ZemDcXmlField::getXmlField(VobRc& rc, zemauto_ptr<ZemDcXmlId>& id, uint32_t) {
  if (id->getType() == ZemDcXmlId::ID_DOC) return ZemDcRef<ZemDcField>(getDoc());
  zemDcSetRc(rc, ZEMRC_NOT_GROUP, "This field has no sub-fields.");
  return ZemDcRef<ZemDcField>();
}

// Climbs parent by parent, then from a detached root to its document. A document that reaches this
// version finds itself as next and ends the search with -1.
int32_t ZemDcXmlField::resolveUriForName(ZemDcXmlName& name, bool ignoreDefinition) const {
  const ZemDcXmlField* next = parent_ ? parent_ : getDoc();
  if (next == this) return -1;
  return next->resolveUriForName(name, ignoreDefinition);
}

void ZemDcXmlField::checkNsHandling(VobRc& rc) const {
  if (!isNsEnabled())
    zemDcSetRc(rc, ZEMRC_XMLNS_DISABLED, "XML namespaces handling is not enabled.");
}

ZemDcXmlElem* ZemDcXmlField::getXmlTopElem() const {
  ZemDcXmlField* root = root_;
  if (root->canCast(ZEMDC_XMLDOC))
    return static_cast<ZemDcXmlDoc*>(root->cast(ZEMDC_XMLDOC))->getRoot();
  if (root->canCast(ZEMDC_XMLELEM)) return static_cast<ZemDcXmlElem*>(root->cast(ZEMDC_XMLELEM));
  // A repeating root: the topmost element field of this field's chain.
  auto asElem = [](const ZemDcXmlField* field) {
    return field && field->canCast(ZEMDC_XMLELEM)
               ? static_cast<ZemDcXmlElem*>(const_cast<ZemDcXmlField*>(field)->cast(ZEMDC_XMLELEM))
               : nullptr;
  };
  ZemDcXmlElem* top = asElem(this);
  ZemDcRef<ZemDcField> parent = getParent();
  // getParent skips repetitions, so the climb passes through them. From c inside item e of a
  // repeating root, top moves from c to e and stops there, as the repetition has no parent.
  while (ZemDcXmlElem* elem =
             asElem(parent ? static_cast<ZemDcXmlField*>(parent->cast(ZEMDC_XMLFIELD)) : nullptr)) {
    top = elem;
    parent = elem->getParent();
  }
  return top;
}

ZemDcRef<ZemDcField> ZemDcXmlField::getParent() const {
  if (parent_ && parent_->canCast(ZEMDC_ARRAY)) return ZemDcRef<ZemDcField>(parent_->parent_);
  return ZemDcRef<ZemDcField>(parent_);
}

void ZemDcXmlField::write(VobRc& rc, ZemDataBuffer&, const ZemEncoding&, uint32_t) {
  zemDcSetRc(rc, ZEMRC_NOT_SUPPORTED, "Format operation is not supported for this field.");
}

void ZemDcXmlField::addToLru() { root_->addToLru(this); }

bool ZemDcXmlField::isInLru(const ZemDcXmlField* field) const {
  // A lone field of the list has neither link but is its newest.
  return field->older_ || field->newer_ || (!field->isRoot() && root_->record_->newest == field);
}

// Must be called on the root, for a field that is listed; otherwise the ends and the count go
// wrong. With a, b, c from oldest to newest, removing b links a and c, and removing a lone field
// empties both ends.
void ZemDcXmlField::unlinkFromLru(ZemDcXmlField* field) {
  RootRecord& list = *record_;
  if (field->newer_)
    field->newer_->older_ = field->older_;
  else
    list.newest = field->older_;
  if (field->older_)
    field->older_->newer_ = field->newer_;
  else
    list.oldest = field->newer_;
  field->older_ = field->newer_ = nullptr;
  --list.count;
}

void ZemDcXmlField::addToLru(ZemDcXmlField* field) {
  ZEM_CHECK(root_ == this, UNIT);
  RootRecord& list = *record_;
  if (list.newest == field) return;
  ZemDcXmlField* evicted = nullptr;
  // The newest field has returned already, so any other listed field has a newer_ link and this
  // test is enough to find it. Moving it leaves the count unchanged, so nothing is evicted.
  if (field->newer_) {
    unlinkFromLru(field);
  } else if (list.count == MAX_LRU) {
    evicted = list.oldest;
    unlinkFromLru(evicted);
  }
  field->older_ = list.newest;
  if (list.newest) list.newest->newer_ = field;
  list.newest = field;
  if (!list.oldest) list.oldest = field;
  ++list.count;
  // Freed only once the list is consistent again, since destructors may unlink further fields. An
  // evicted field that is still referenced is freed by unreferenced later.
  if (evicted && evicted->getRefCount() == 0) evicted->freeField();
}

// The parent decides whether the field is deleted, so callers must not touch the field afterwards.
void ZemDcXmlField::freeField() {
  ZEM_CHECK(getRefCount() == 0, UNIT);
  if (parent_) parent_->freeChild(this);
}

void ZemDcXmlField::freeChild(ZemDcXmlField*) {}

void ZemDcXmlField::freeListedChildren() {
  ZEM_CHECK(root_ == this, UNIT);
  for (ZemDcXmlField* field = record_->oldest; field;) {
    // Read before the field may be deleted.
    ZemDcXmlField* newer = field->newer_;
    if (field->parent_ == this && field->getRefCount() == 0) {
      // Unlinked first, so that the field's destructor finds it unlisted and leaves the list
      // alone.
      unlinkFromLru(field);
      freeChild(field);
    }
    field = newer;
  }
}

namespace {
// Counting a parent up or down can reach its own parent in turn; the walk
// runs those steps in a loop so a deep chain costs no stack per level.
struct ParentAddRef {
  ZemDcXmlField* parent;
};
// A type of its own gives releases their own queue, because ZemDcTreeWalk tracks the running walk
// per item type.
struct ParentDelRef {
  ZemDcXmlField* parent;
};
}  // namespace

// Holding b in a.b counts up a, which in turn counts up the document.
void ZemDcXmlField::referenced() {
  if (!parent_) return;
  ZemDcTreeWalk<ParentAddRef>::run(root_, ParentAddRef{parent_},
                                   [](ParentAddRef step) { step.parent->addRef(); });
}

// The root only identifies the walk and is compared, not dereferenced, so it may be destroyed by
// one of the steps.
static void releaseParent(const ZemDcXmlField* root, ZemDcXmlField* parent) {
  ZemDcTreeWalk<ParentDelRef>::run(root, ParentDelRef{parent},
                                   [](ParentDelRef step) { step.parent->delRef(); });
}

void ZemDcXmlField::unreferenced() {
  // Both are saved because this field may be deleted below.
  ZemDcXmlField* parent = parent_;
  ZemDcXmlField* root = root_;
  // A temporal field is deleted directly, without asking its parent through freeChild.
  if (temporal_) {
    delete this;
    if (parent) releaseParent(root, parent);
    return;
  }
  if (!parent) {
    delete this;
    return;
  }
  // The parent may free this field here; only the saved parent is used after.
  if (!isInLru(this)) freeField();
  // Released after freeField, because the parent must stay alive while its freeChild runs. A
  // listed field gives up this reference too, though it stays in memory.
  releaseParent(root, parent);
}
