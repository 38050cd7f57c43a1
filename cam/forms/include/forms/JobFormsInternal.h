// What the job forms share: the reformatting of their length fields, the
// document's job services and its geometry combo boxes.
#pragma once

#include <vector>

#include "core/DialogItems.h"
#include "forms/NcForm.h"

class C3dRect;
class CDataExchange;
class CNcToolDocument;

namespace jobforms {

class CJobForm : public CNcForm {
 public:
  // The length fields are reformatted when they lose the focus.
  CJobForm(CDialogItems& items, CNcDialogFields& fields, CNcDocument* pDoc, std::vector<int> lengthIds);
  BOOL OnCommand(UINT id, UINT code) override;

 protected:
  virtual int LengthKind() const { return 0; }
  // A tolerance as a length field. One finer than the shown decimals would
  // read back as 0 and be refused, so the field is read only when the user
  // changed it.
  void ExchangeTolerance(CDataExchange* pDX, int id, double& value);
  // Null when the document keeps no job values.
  CNcToolDocument* Doc() const;
  // The geometries of the kind; the entry whose whole text equals the name
  // (letter case ignored) is selected, else the name is the combo's text.
  void FillGeometryCombo(int id, int kind, const CString& name);
  // The named geometry's extent grown on all sides by the clearance
  // distance; false when there is no such geometry.
  bool GrownExtent(const CString& name, int kind, C3dRect& extent) const;

 private:
  std::vector<int> m_lengthIds;
};

void RegisterDocumentForms();
void RegisterPromptForms();
std::vector<DlgTemplate> JobTemplates();

}  // namespace jobforms
