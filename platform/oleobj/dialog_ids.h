// Control ids of the object manager's dialogs.
#pragma once

#define IDC_OLE_LIST 101
#define IDC_OLE_UPDATE 102
