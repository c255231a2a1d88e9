#include <cstring>

#include "core/buffer_blocks.h"
#include "core/connection.h"
#include "core/core_trace.h"
#include "core/ete_spare_detail.h"
#include "core/function_ids.h"
#include "core/handle_table.h"
#include "core/record_error.h"
#include "core/spare_workflow.h"
#include "core/theme_block.h"
#include "core/theme_context.h"
#include "core/thread_context.h"
#include "pylxtra/pyl_error_codes.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {

const PylTheme* themeStillNamed(HTHEME theme, const PylTheme* checked) {
  return checked && handleBlock<PylTheme>(theme, PYL_THEME_SIGNATURE) == checked ? checked
                                                                                 : nullptr;
}

PylThreadContext* themeContext(HPYL handle) {
  PylConnection* connection = resolveConnection(handle);
  return connection ? connection->context : pylContextAccess();
}

namespace {

PylTheme* themeBlock(HTHEME theme) { return handleBlock<PylTheme>(theme, PYL_THEME_SIGNATURE); }

// Walks a context's theme list; false from the visitor stops the walk.
template <class Visitor>
void forEachTheme(const PylThreadContext& context, Visitor visit) {
  for (HTHEME h = context.node.themeHead; h != 0;) {
    PylTheme* theme = themeBlock(h);
    if (!visit(h, theme) || !theme) return;
    h = theme->next;
  }
}

void releaseOwned(void*& block) {
  if (block && libraryBlock(block)) pylBufferRelease(0, block);
  block = nullptr;
}

template <class T>
void releaseOwned(T*& block) {
  void* plain = block;
  releaseOwned(plain);
  block = nullptr;
}

}  // namespace
}  // namespace pyl

using namespace pyl;

int32_t pylThemeAccess(HPYL handle, uint32_t flags, HTHEME theme, PylTheme** block) {
  PYL_CORE_STEP(fid::ThemeAccess, "hPyl=%X flags=%X hTheme=%X", handle, flags, theme);
  PylConnection* connection = resolveConnection(handle);
  PylThreadContext* context = connection ? connection->context : pylContextAccess();
  if (!context) {
    PYL_RECORD_ERROR(PYLRC_STORAGE_FAILURE, PYLOPTYPE_CLIB, ENOMEM, 1, PYLETYPE_ERROR,
                     "Unable to access/allocate thread details");
    PYL_RETURN(0);
  }
  if (flags & PYLTHEME_ALLOCATE) {
    void* memory = nullptr;
    if (!pylBufferAlloc(0, PYL_BLOCK_CONTEXT, sizeof(PylTheme), &memory)) PYL_RETURN(0);
    auto* created = static_cast<PylTheme*>(memory);
    created->signature = PYL_THEME_SIGNATURE;
    created->connection = handle;
    created->owner = context;
    if (connection && connection->perfType != 0) created->ete.flags |= PYLTHEME_PERFORMANCE;
    // Without a handle the block is gone.
    const HTHEME self = handleForNewBlock(created, PYL_THEME_SIGNATURE);
    if (self == 0) PYL_RETURN(0);
    created->self = self;
    *block = created;
    PYL_RETURN(1);
  }
  PylTheme* found = nullptr;
  forEachTheme(*context, [&](HTHEME h, PylTheme* listed) {
    if (h != theme) return true;
    found = listed;
    return false;
  });
  if (!found) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_THEME, 1, PYLETYPE_ERROR, "Corrupt or invalid theme");
    PYL_RETURN(0);
  }
  if (!(flags & PYLTHEME_ANY_OWNER) && found->owner != context) {
    PYL_RECORD_CORE_ERROR(PYLRC_CONTEXT_MISMATCH, 2, PYLETYPE_ERROR,
                          "Theme does not belong to this thread");
    PYL_RETURN(0);
  }
  *block = found;
  PYL_RETURN(1);
}

void pylThemeRegister(HTHEME theme) {
  PYL_CORE_STEP(fid::ThemeRegister, "hTheme=%X", theme);
  PylTheme* block = themeBlock(theme);
  if (!block) return;
  PylNodeIdentity& node = block->owner->node;
  ScopedMutexWait lock(node.mutex);
  if (!lock.held()) return;
  block->previous = node.themeTail;
  block->next = 0;
  if (PylTheme* tail = themeBlock(node.themeTail))
    tail->next = theme;
  else
    node.themeHead = theme;
  node.themeTail = theme;
}

void pylThemeDeRegister(PylThreadContext* caller, HTHEME theme) {
  PYL_CORE_STEP(fid::ThemeDeRegister, "hTheme=%X", theme);
  PylTheme* block = themeBlock(theme);
  if (!block) return;
  PylThreadContext* owner = block->owner;
  bool take = !(caller == owner && contextIsTerminating(*owner));
  ScopedMutexWait lock(owner->node.mutex, take);
  if (!lock.held()) return;
  if (PylTheme* next = themeBlock(block->next))
    next->previous = block->previous;
  else
    owner->node.themeTail = block->previous;
  if (PylTheme* previous = themeBlock(block->previous))
    previous->next = block->next;
  else
    owner->node.themeHead = block->next;
}

void pylThemeRelease(PylThreadContext* /*caller*/, HTHEME theme) {
  PYL_CORE_STEP(fid::ThemeRelease, "hTheme=%X", theme);
  PylTheme* block = themeBlock(theme);
  if (!block) return;
  // The next theme's detail starts in this one's block, and the next
  // received and request workflows in this one's.
  if (PylConnection* connection = resolveConnection(block->connection)) {
    keepSpareDetail(*connection, block->ete);
    if (keepSpareWorkflow(*connection, SpareWorkflow::Received, block->responseWorkflow))
      block->responseWorkflow = nullptr;
    else if (keepSpareWorkflow(*connection, SpareWorkflow::Received, block->spareWorkflow))
      block->spareWorkflow = nullptr;
    if (keepSpareWorkflow(*connection, SpareWorkflow::Request, block->requestWorkflow))
      block->requestWorkflow = nullptr;
  }
  releaseOwned(block->ete.data);
  block->ete.dataLength = 0;
  releaseOwned(block->responseWorkflow);
  releaseOwned(block->spareWorkflow);
  releaseOwned(block->requestWorkflow);
  releaseOwned(block->receivedTrailers);
  block->receivedTrailersLength = 0;
  pylPersistRelease(block->connection, block);
  block->signature = 0;
  block->owner = nullptr;
  pylBufferRelease(0, block);
}

int32_t pylThemeClose(PylThreadContext* caller, HTHEME theme, const PylTheme* checked) {
  PYL_CORE_FUNCTION(fid::ThemeClose, "hTheme=%X", theme);
  PylTheme* block = nullptr;
  if (!checked && !pylThemeAccess(0, 0, theme, &block)) PYL_RETURN(0);
  pylThemeDeRegister(caller, theme);
  pylThemeRelease(caller, theme);
  PYL_RETURN(1);
}

void pylThemeTerminate(PylThreadContext* context) {
  PYL_CORE_FUNCTION(fid::ThemeTerminate, "context=%p", static_cast<void*>(context));
  while (context->node.themeHead != 0) {
    if (!pylThemeClose(context, context->node.themeHead)) {
      context->node.themeHead = context->node.themeTail = 0;
      return;
    }
  }
}

int32_t pylThemeVerify(HPYL handle, const PylTheme* block) {
  PYL_CORE_FUNCTION(fid::ThemeVerify, "hPyl=%X block=%p", handle, static_cast<const void*>(block));
  PylThreadContext* context = themeContext(handle);
  if (!context || (context->node.themeHead == 0 && context->node.themeTail == 0)) PYL_RETURN(0);
  HTHEME wanted = handleOf(block);
  bool listed = false;
  forEachTheme(*context, [&](HTHEME h, PylTheme*) {
    listed = wanted != 0 && h == wanted;
    return !listed;
  });
  PYL_RETURN(listed ? 1 : 0);
}

void pylThemeCheckDuplicate(HPYL handle, const uint8_t* id, PylTheme** found) {
  PYL_CORE_FUNCTION(fid::ThemeCheckDuplicate, "hPyl=%X", handle);
  *found = nullptr;
  PylThreadContext* context = themeContext(handle);
  if (!context) return;
  // A thread's connections share its theme list, but not their themes: a
  // server must not take over the theme of a request its own thread's
  // client sent.
  const PylConnection* receiver = resolveConnection(handle);
  ScopedMutexWait lock(context->node.mutex);
  if (!lock.held()) return;
  forEachTheme(*context, [&](HTHEME, PylTheme* theme) {
    if (!theme) return false;
    const bool matches =
        (theme->idSet && std::memcmp(theme->themeId, id, PYL_THEME_ID_SIZE) == 0) ||
        (theme->requestIdSet && std::memcmp(theme->requestMsgId, id, PYL_THEME_ID_SIZE) == 0);
    if (!matches) return true;
    // Only a matching theme's owner is looked up; the receiver's own handle needs none.
    if (receiver && theme->connection && theme->connection != handle &&
        resolveConnection(theme->connection) != receiver)
      return true;
    *found = theme;
    return false;
  });
}
