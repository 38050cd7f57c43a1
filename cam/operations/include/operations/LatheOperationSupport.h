// Small helpers the lathe operations share: their messages, a refusal, the
// side text of their listings, the look-up of a named profile with its
// refusals, and the depth of cut set for one engine call.
#pragma once

#include "core/CString.h"
#include "core/Types.h"

class CGeometry;
class CMachineTool;
class CNcOperationDocument;

// Adds the lathe operations' texts to the string table (once).
void RegisterLatheOperationMessages();

// Shows the message with its inserts and sets the abort flag.
void RefuseOperation(UINT id, const CString& first = CString(), const CString& second = CString());

// "Outside" for a side not 0, "Inside" otherwise.
CString LatheSideText(int side);

// The profile of that name: null after message 33667 when no geometry
// bears it, or 33668 when the one that does is not a profile (the abort
// flag set).
const CGeometry* FindLatheProfile(CNcOperationDocument* doc, const CString& name);

// Sets the machine tool's depth of cut for a scope and puts the previous
// one back at its end, each through a CUTDEPTH record.
class CCutDepthScope {
 public:
  CCutDepthScope(CMachineTool& machine, double depth);
  ~CCutDepthScope();
  CCutDepthScope(const CCutDepthScope&) = delete;
  CCutDepthScope& operator=(const CCutDepthScope&) = delete;

 private:
  CMachineTool& m_machine;
  double m_saved;
};
