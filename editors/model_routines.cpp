#include "editors/model_routines.h"

#include "editors/editors.h"
#include "model/designer_routines.h"

void OedInstallModelRoutines() { ItemSetClassPreviewDiscard(OedClassPreviewDiscard); }
