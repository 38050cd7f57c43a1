/*
 * Asks the user for values in modal dialogs owned by m_pParent. Each method copies the request
 * into a dialog, runs it, and writes back only after the user confirms; on any other ending it
 * returns false and leaves the caller's values untouched. The callers can therefore pass live
 * values and test just the result.
 */
#include "gearsui/GearsUiShell.h"

#include "gearsui/GearDialogs.h"
#include "gearsui/GearWizard.h"

namespace zovor {

// The limits travel to the dialog along with the value; the answer is taken over here without
// another range check.
bool CGearsUiShell::AskValue(GearValueRequest& r) {
  CDialog1 dlg(m_pParent);
  dlg.m_Title = r.title;
  dlg.m_Prompt = r.prompt;
  dlg.m_Value = r.value;
  dlg.m_Minimum = r.minimum;
  dlg.m_Maximum = r.maximum;
  if (dlg.DoModal() != IDOK) return false;
  r.value = dlg.m_Value;
  return true;
}

bool CGearsUiShell::AskPair(GearPairRequest& r) {
  CDialog2 dlg(m_pParent);
  dlg.m_Title = r.title;
  dlg.m_Prompt1 = r.prompt1;
  dlg.m_Prompt2 = r.prompt2;
  dlg.m_Value1 = r.value1;
  dlg.m_Value2 = r.value2;
  dlg.m_Minimum1 = r.minimum1;
  dlg.m_Maximum1 = r.maximum1;
  dlg.m_Minimum2 = r.minimum2;
  dlg.m_Maximum2 = r.maximum2;
  if (dlg.DoModal() != IDOK) return false;
  r.value1 = dlg.m_Value1;
  r.value2 = dlg.m_Value2;
  return true;
}

bool CGearsUiShell::AskSpan(GearSpanRequest& r) {
  CDialog3 dlg(m_pParent);
  dlg.m_Title = r.title;
  dlg.m_Count = r.count;
  dlg.m_Measurement = r.measurement;
  dlg.m_MinCount = r.minCount;
  dlg.m_MaxCount = r.maxCount;
  dlg.m_MinMeasurement = r.minMeasurement;
  dlg.m_MaxMeasurement = r.maxMeasurement;
  if (dlg.DoModal() != IDOK) return false;
  r.count = dlg.m_Count;
  r.measurement = dlg.m_Measurement;
  return true;
}

bool CGearsUiShell::AskArcSegments(int& segments) {
  CDialog4 dlg(m_pParent);
  dlg.m_Segments = segments;
  if (dlg.DoModal() != IDOK) return false;
  segments = dlg.m_Segments;
  return true;
}

bool CGearsUiShell::AskFirstAngle(double& degrees) {
  CAngleDlg dlg(m_pParent);
  dlg.m_Angle = degrees;
  if (dlg.DoModal() != IDOK) return false;
  degrees = dlg.m_Angle;
  return true;
}

bool CGearsUiShell::AskUnits(int& units) {
  CUnitsDlg dlg(m_pParent);
  dlg.m_Units = units;
  if (dlg.DoModal() != IDOK) return false;
  units = dlg.m_Units;
  return true;
}

bool CGearsUiShell::RunNewGearWizard(GearWizardValues& values) {
  CGearsPropertySheet sheet(m_pParent);
  sheet.m_Values = values;
  // A wizard ends with its Finish button's id, not IDOK.
  if (sheet.DoModal() != ID_WIZFINISH) return false;
  values = sheet.m_Values;
  return true;
}

// Apart from the note, the fields are passed in for display: nothing done to the units or names in
// the dialog is copied back to p.
bool CGearsUiShell::EditProperties(GearProperties& p) {
  CPropertiesDlg dlg(m_pParent);
  dlg.m_FileName = p.fileName;
  dlg.m_Folder = p.folder;
  dlg.m_Note = p.note;
  dlg.m_Created = p.created;
  dlg.m_ModifiedDate = p.modified;
  dlg.m_Modified = p.isModified ? TRUE : FALSE;
  dlg.m_Units = p.units;
  if (dlg.DoModal() != IDOK) return false;
  // The note only when it was edited.
  if (dlg.m_NoteChanged) p.note = dlg.m_Note;
  return true;
}

}  // namespace zovor
