/* Put and get options of this suite's own, in the range 0x08000000 to 0x20000000
   that the option words of pyl_records.h leave free. The core passes them
   to the transport unchanged; a transport that does not know one ignores
   it. */
#pragma once

/* pylmqs5: a persistent put outside a unit of work returns once it is in
   the queue manager's log, without waiting for the log's flush; in a unit,
   the put does not make the commit wait for one. Kept across a kill of the
   process; after a machine stop kept whenever any later durable commit on
   the same queue-manager file has returned. */
#define PYLPOPT_FLUSHLATER 0x10000000u

/* Get option: the get's wait may be ended by pylCancelWaits, or by the
   cancel bound to the calling thread (osl::BoundWaitCancel of the platform
   layer, oslayer/own_wait_cancel.h). While either is raised such a get
   takes nothing and fails with PYLRC_WAIT_CANCELLED (73), at once if it
   waits already. Gets without it wait as before. */
#define PYLGOPT_CANCELWAIT 0x08000000u
