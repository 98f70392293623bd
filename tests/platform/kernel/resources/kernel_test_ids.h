// Ids shared by kernel_test.rc and the tests; the resource compiler reads
// only the #define lines of a header.
#pragma once

#define IDS_HELLO 2000
#define IDS_QUOTED 2001
#define IDS_OTHER_BLOCK 2100
#define IDS_LIMIT 2750
#define IDD_OPTIONS 63
#define IDM_MAIN 100
#define IDM_NEW (IDM_MAIN + 1)
#define IDM_OPEN 102
#define IDM_EXIT 103
#define IDM_HELP 900
#define IDA_MAIN 1

inline int kernel_test_ids_header_is_cpp() { return 0; }
