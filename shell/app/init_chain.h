// The initialisation chain: the process-wide blocks of the environment,
// allocated in a fixed order, each only when all before it succeeded, and
// the one clean-up that frees whatever is present.
#pragma once

#include "platform/kernel/wintypes.h"

// The nine links in order; FALSE (after freeing everything) at the first
// that fails. Nothing is shown.
BOOL MaiInitChain();
// Frees, in its own order, each block that is present and clears its
// pointer: application record, print settings, SQL cursor table, outline
// edit state, tool bar configuration, compiler state, editor dialog state,
// opcode table. Running it twice is harmless.
void MaiFreeChain();

// The links by number (1-based), for messages and tests.
constexpr int kMaiChainLinks = 9;
const char* MaiChainLinkName(int link);
// TRUE when the block of the link is present.
BOOL MaiChainLinkPresent(int link);

// Test seam: the link numbered `link` answers FALSE without allocating
// (0: none fails); an observer sees each allocation and free by link.
void MaiChainFailAt(int link);
enum class MaiChainEvent { Allocated, Failed, Freed };
void MaiChainSetObserver(void (*observer)(int link, MaiChainEvent event));
