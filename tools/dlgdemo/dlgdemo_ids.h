// Ids shared by the dialog demo's script and code.
#define IDM_NEW 10
#define IDM_OPTIONS 11
#define IDM_MESSAGE 12
#define IDM_EXIT 13
#define IDM_TILE 20
#define IDM_CASCADE 21
#define IDM_ARRANGE 22
#define IDM_FIRSTCHILD 100

#define IDC_NAME 101
#define IDC_STATUS 102
#define IDC_TILE 103
#define IDC_CASCADE 104
#define IDC_ICONS 105
