// Class records and the run-time class query.
#include "platform/afx/afx.h"

// Each record points to its base class's record, so a class query is a walk up that chain until
// CObject, whose base is null.
const CRuntimeClass CObject::classCObject{"CObject", sizeof(CObject), nullptr};
const CRuntimeClass CWnd::classCWnd{"CWnd", sizeof(CWnd), &CObject::classCObject};
const CRuntimeClass CWinApp::classCWinApp{"CWinApp", sizeof(CWinApp), &CObject::classCObject};

// Compares record addresses, not names, and starts at the class itself, so a class counts as
// derived from itself.
BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
  for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
    if (c == base) return TRUE;
  return FALSE;
}

const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

BOOL CObject::IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }

const CRuntimeClass* CWnd::GetRuntimeClass() const { return &classCWnd; }
