// Loading the holes of named patterns into an engine's contour list, as the
// drilling and thread-milling operations do: either each name of a
// comma-separated list, or every geometry in the group of one named
// pattern, each after its work-group marker.
#pragma once

#include "core/CString.h"
#include "model/NcData.h"
#include "offset/OffsetEngine.h"

class CNcOperationDocument;

// The engine's view of the document: whether it has work groups, so that
// each loaded pattern follows its work-group marker.
class CDocumentWorkGroups final : public IOffsetDocument {
 public:
  explicit CDocumentWorkGroups(CNcDocument* pDoc) : m_pDoc(pDoc) {}
  int GetWorkGroupCount() const override { return m_pDoc ? m_pDoc->GetWorkGroupCount() : 0; }

 private:
  CNcDocument* m_pDoc;
};

struct CPatternLoad {
  int lookupKinds = 0;    // the kinds a name is looked up among
  int acceptedKinds = 0;  // the kinds that give points; others are refused with 33545
  bool circleCentres = false;  // a circular contour gives its centre
};

// Loads the names (or their group) numbering the geometries from contour
// on; false, the abort flag set, on a refusal (33546, 33505, 33545) or a
// failing load (work lists emptied).
bool LoadNamedPatterns(CNcOperationDocument* doc, COffsetEngine& engine, const CString& names, bool sameGroup,
                       const CPatternLoad& load, int& contour);
