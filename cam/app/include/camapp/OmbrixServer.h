// The CAM program as an automation server: "Ombrix.Program" gives another
// program a new program document of its own, reached through the
// document's automation members (OpenFile, the walk, SaveFileAs ...). The
// program started with "/Automation" or "/Embedding" serves it, with the
// creatable command objects, hidden, and ends once its last client object
// is released.
#pragma once

#include "camapp/OmbrixDoc.h"
#include "core/ClassRegistry.h"

class COmbrixServedDoc : public COmbrixDoc {
  DECLARE_DYNCREATE(COmbrixServedDoc)

 public:
  static const COleClassInfo classInfo;  // "Ombrix.Program"

  // A new program; it keeps the server running while it lives.
  COmbrixServedDoc();
  ~COmbrixServedDoc() override;

 protected:
  // The client's last reference ends the document.
  void OnFinalRelease() override;
};

// Registers "Ombrix.Program" and the creatable command objects in this
// process (every start does; a server then serves them).
bool RegisterOmbrixServerClasses();
