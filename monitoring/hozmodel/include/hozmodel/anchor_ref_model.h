// What the model does with an AnchorRef: making it active when its service
// attaches, ending it when the service ends, deleting it (the reference
// record itself belongs to the base library).
#pragma once

#include "hozbase/anchor_ref.h"
#include "hozbase/avo_anchor.h"

namespace hoz {

// AddBE: 1, or 0 when no element could be had.
int AnchorRefActive(AnchorRef& ref, AvoAnchor& anchor);
// The service has ended: 1 when the reference may be deleted at once.
int AnchorRefInactive(AnchorRef& ref);
// RemoveBE's whole step: ends the anchor's reference and, under the same
// element lock, deletes it when nothing keeps it. The anchor lets go of
// the reference either way (it is the model's now, and the ageing may
// delete it at any time): pRef is none afterwards. 1 when it was deleted.
int AnchorRefEnded(AvoAnchor& anchor);
// Merges and frees its performance list, takes the element offline when
// it is the last reference, leaves the element's list, empties its lists
// and frees it. Element lock held.
void DeleteAnchorRef(AnchorRef* ref);
void PrintAnchorRef(const AnchorRef& ref);
// Raises the service's terminate notification, so its router thread ends
// the service.
void RaiseTerminate(AvoAnchor& anchor);

}  // namespace hoz
