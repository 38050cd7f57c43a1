// The local origin that an exchange file asks for, entered in the
// local-origin dialog: the file's prompt on the dialog's name line, the
// origin starting at 0, 0, 0. The geometry file reader takes it as its
// local-origin callback, with the document as the context.
#pragma once

#include "core/CString.h"
#include "quadrel/C3dPoint.h"

// True and the entered point on OK; false (origin untouched) on cancel and
// on the dialog's pick button. context: the INcEditDocument* the dialog
// runs for, or null.
bool AskLocalOriginByDialog(const CString& prompt, C3dPoint& origin, void* context);
