/*
 * Lets outside programs create an Ombrix document through automation, keeping the application
 * locked while it lives and deleting it on the last release.
 */
#include "camapp/OmbrixServer.h"

#include "camapp/OmbrixOleCommands.h"
#include "core/Automation.h"

IMPLEMENT_DYNCREATE(COmbrixServedDoc, COmbrixDoc)

const COleClassInfo COmbrixServedDoc::classInfo = {"Ombrix.Program", "{800A62E5-88A6-11D4-82CD-A041C5D6540A}",
                                                   RUNTIME_CLASS(COmbrixServedDoc)};

COmbrixServedDoc::COmbrixServedDoc() {
  AfxOleLockApp();
  OnNewDocument();
}

COmbrixServedDoc::~COmbrixServedDoc() { AfxOleUnlockApp(); }

void COmbrixServedDoc::OnFinalRelease() { delete this; }

bool RegisterOmbrixServerClasses() {
  // Called first and kept, so a failure here doesn't stop the document class from being
  // registered.
  const bool commands = RegisterOmbrixAutomationClasses();
  return COleObjectFactory::Register(COmbrixServedDoc::classInfo) && commands;
}
