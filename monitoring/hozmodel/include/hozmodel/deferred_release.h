// Holder counts the model gives back while it holds an element lock wait
// until the lock is let go: a record's adding window takes the record's
// mutex before the element lock, so no record mutex is ever taken under
// an element lock. Each thread keeps its own list; StatBEItem::Unlock and
// the thread's end give the counts back.
#pragma once

namespace hoz {

class CacheItem;
class ExtraInflight;

void ReleaseAfterUnlock(CacheItem* item);
void ReleaseAfterUnlock(ExtraInflight* extra);
// Gives back every count this thread put off.
void ReleaseDeferredCounts();

}  // namespace hoz
