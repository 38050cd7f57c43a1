// The document's file commands, its properties and its automation object.
#include "core/CFile.h"
#include "core/Folders.h"
#include "gearsdoc/GearsApp.h"
#include "gearsdoc/GearsDoc.h"
#include "gearsdoc/GearsShell.h"
#include "GearsText.h"

namespace zovor {

namespace {

// The folder and name a new document is first saved under; requireFolder:
// the personal folder stands in when the drawings folder is missing.
CString DefaultSavePath(const CString& title, bool requireFolder) {
  CString folder = folders::JoinPath(
      folders::JoinPath(folders::PersonalFolder().GetString(), "Corvane DRAFTMILL").GetString(), "Drawings");
  // The value 2 is what PathKind gives for a folder that exists. Without requireFolder the path is
  // returned even if its folder is missing.
  if (requireFolder && folders::PathKind(folder.GetString()) != 2) folder = folders::PersonalFolder();
  return folders::JoinPath(folder.GetString(), title.IsEmpty() ? "Involute" : title.GetString());
}

CString FileDate(bool created, const CFileStatus& status) {
  const CTime& when = created ? status.m_ctime : status.m_mtime;
  return LongDateTime(static_cast<std::time_t>(when.GetTime()));
}

}  // namespace

// Saves directly when the path names an existing file. Otherwise DoSave gets a null path and opens
// the dialog.
void CGearsDoc::OnFileSave() {
  if (GetPathName().IsEmpty()) SetPathName(DefaultSavePath(GetTitle(), true).GetString(), FALSE);
  // A path that names no file (yet) is only a proposal: the save dialog
  // asks for the real one.
  CFileStatus status;
  const bool exists = CFile::GetStatus(GetPathName().GetString(), status) != FALSE;
  DoSave(exists ? GetPathName().GetString() : nullptr);
}

// The null path makes DoSave ask each time, even when the document already has a file.
void CGearsDoc::OnFileSaveAs() {
  if (GetPathName().IsEmpty()) SetPathName(DefaultSavePath(GetTitle(), false).GetString(), FALSE);
  DoSave(nullptr);
}

// Title, folder and dates are for display. Of what the dialog returns only the note is taken back,
// and the document becomes modified only if the text really differs.
void CGearsDoc::OnProperties() {
  GearProperties properties;
  properties.fileName = GetTitle();
  const CString& path = GetPathName();
  const int slash = path.ReverseFind('/');
  properties.folder = slash >= 0 ? path.Left(slash) : CString();
  properties.note = m_NoteText;
  CFileStatus status;
  // A document without a file, or one whose status cannot be read, leaves both dates at their
  // defaults.
  if (!path.IsEmpty() && CFile::GetStatus(path.GetString(), status)) {
    properties.created = FileDate(true, status);
    properties.modified = FileDate(false, status);
  }
  properties.units = m_Units;
  properties.isModified = IsModified() != FALSE;
  if (!GearsShell().EditProperties(properties)) return;
  if (properties.note != m_NoteText) {
    m_NoteText = properties.note;
    SetModifiedFlag(TRUE);
  }
}

DispatchMap CGearsDoc::GetDispatchMap() const {
  using S = CGearsDoc;
  // The numbers beside the entries follow their position, so a new method belongs at the end.
  static const CDispatchEntry kMap[] = {
      DispMethod<&S::DesignGear>("DesignGear", VT_BOOL, VTS_DISPATCH),  // 1
      DispMethod<&S::ShowWindow>("ShowWindow", VT_EMPTY, VTS_NONE),     // 2
      DispMethod<&S::CloseWindow>("CloseWindow", VT_EMPTY, VTS_NONE),   // 3
  };
  return kMap;
}

BOOL CGearsDoc::DesignGear(IDispatch*) { return FALSE; }

void CGearsDoc::ShowWindow() { GearsShell().ShowViewFrames(*this); }

void CGearsDoc::CloseWindow() {}

}  // namespace zovor

namespace zovor {

// Stores the inputs in the m_Wizard fields for OnReset and then builds the design from them. A
// refusal by the solver does not stop the work: the profile is still built, the views are updated
// and the status goes back to the caller, which decides whether to show it.
CEngineStatus CGearsDoc::ApplyNewDesign(int code, double module, double diametralPitch, double circularPitch,
                                        double pitchDiameter, int teeth, double pressureAngle, int gearFlag,
                                        int externalFlag, int units) {
  m_WizardGear = gearFlag;
  m_WizardExternal = externalFlag;
  m_WizardPitchCode = code;
  m_WizardTeeth = teeth;
  m_WizardUnits = units;
  m_WizardModule = module;
  m_WizardDiametralPitch = diametralPitch;
  m_WizardCircularPitch = circularPitch;
  m_WizardPitchDiameter = pitchDiameter;
  m_WizardPressureAngle = pressureAngle;
  m_CanReset = 1;
  // Both lists are emptied, so SyncPreviousProfile below compares against nothing and copies
  // whatever the new profile holds.
  ClearProfiles(true);
  SetModifiedFlag(TRUE);
  CGearDesigner& g = m_Designer;
  g.m_FirstAngle = 0.0;
  g.m_PressureAngle = pressureAngle;
  m_Units = units == 2 ? 2 : 1;
  g.m_External = externalFlag;
  g.m_GearType = gearFlag ? kGearWheel : kGearRack;
  g.m_Module = module;
  g.m_DiametralPitch = diametralPitch;
  g.m_CircularPitch = circularPitch;
  g.m_PitchDiameter = pitchDiameter;
  g.m_Teeth = teeth;
  // Needs the pitch fields and teeth set above. Reset and the nominal change come after it, and
  // the profile is built last.
  g.ApplyPitchRelations(code);
  g.Reset();
  const CEngineStatus status = g.Modify(kModifyNominal, 0.0, 0.0);
  g.BuildProfile(m_ProfileList);
  m_HasDesign = 1;
  SyncPreviousProfile();
  UpdateAllViews(nullptr, kHintDrawing);
  UpdateAllViews(nullptr, kHintDataList);
  return status;
}

// Builds the current design again without changing it. The document is marked modified and the
// views are updated even when the build fails, and the result tells the caller which it was. The
// previous profile is not touched.
bool CGearsDoc::RebuildProfile() {
  ClearProfiles(false);
  const bool built = m_Designer.BuildProfile(m_ProfileList);
  SetModifiedFlag(TRUE);
  UpdateAllViews(nullptr, kHintDrawing);
  UpdateAllViews(nullptr, kHintDataList);
  return built;
}

}  // namespace zovor
