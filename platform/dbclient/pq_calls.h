// The libpq routines of the server engine, from the library opened when
// the first PostgreSQL connection is made: other runs never load it.
#pragma once

#include <libpq-fe.h>

#include "platform/kernel/late_library.h"

namespace tarn::dbclient {

#define TARN_PQ_CALLS(X) \
  X(PQ, cancel) X(PQ, clear) X(PQ, cmdTuples) X(PQ, connectPoll) X(PQ, connectStartParams) \
  X(PQ, connectionNeedsPassword) X(PQ, conninfoFree) X(PQ, conninfoParse) X(PQ, consumeInput) \
  X(PQ, errorMessage) X(PQ, finish) X(PQ, fmod) X(PQ, fname) X(PQ, freeCancel) X(PQ, freemem) X(PQ, ftype) \
  X(PQ, getCancel) X(PQ, getCopyData) X(PQ, getResult) X(PQ, getisnull) X(PQ, getlength) X(PQ, getvalue) \
  X(PQ, isBusy) X(PQ, nfields) X(PQ, nparams) X(PQ, ntuples) X(PQ, parameterStatus) X(PQ, paramtype) \
  X(PQ, putCopyEnd) X(PQ, resultErrorField) X(PQ, resultStatus) X(PQ, sendDescribePrepared) \
  X(PQ, sendPrepare) X(PQ, sendQuery) X(PQ, sendQueryPrepared) X(PQ, setNoticeProcessor) X(PQ, socket) \
  X(PQ, status) X(PQ, transactionStatus) X(PQ, unescapeBytea)

struct PqCalls {
  TARN_PQ_CALLS(TARN_LATE_SLOT)
};

// Opens libpq on the first call; null when it is not installed.
const PqCalls* open_pq();
// The routines once open_pq has answered them.
const PqCalls& pq();

}  // namespace tarn::dbclient
