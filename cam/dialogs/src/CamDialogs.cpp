// The CAM program's small dialogs: their templates, their texts and the
// edit-host functions of those that operations and forms ask for.
#include "core/StringTable.h"
#include "dialogs/PostDialogs.h"
#include "dialogs/ExportBmpDlg.h"
#include "dialogs/CharsetDlg.h"
#include "dialogs/DialogHost.h"
#include "dialogs/PreferenceDialogs.h"
#include "dialogs/DigitiseDlg.h"
#include "dialogs/EngraveDialog.h"
#include "dialogs/GeometryDlg.h"
#include "dialogs/WorkGroupDlg.h"
#include "dialogs/ProfileInfoDlg.h"
#include "dialogs/ToolDialogs.h"
#include "forms/SetupPages.h"
#include "dialogs/ProgressDlg.h"
#include "dialogs/PropertiesDlg.h"
#include "forms/CamForms.h"
#include "gui/Bitmap.h"
#include "model/DocPropertiesFields.h"

namespace {

// Works on a copy of the code: the dialog changes only its own m_nCharSet, and fields take it back
// on IDOK alone. After cancel (2), or -1 when the dialog could not be made, the caller's character
// set stands. The result goes back unchanged for the host to judge.
int RunCharsetDlg(CNcDocument* /*pDoc*/, CCharsetDlgFields& fields) {
  CCharsetDlg dlg;
  dlg.m_nCharSet = fields.nCharSet;
  const int result = dlg.DoModal();
  if (result == IDOK) fields.nCharSet = dlg.m_nCharSet;
  return result;
}

// A program's properties: only the notes come back, and only when edited.
int RunPropertiesDlg(CNcDocument* /*pDoc*/, CDocPropertiesFields& fields) {
  CPropertiesDlg dlg;
  dlg.m_strFileName = fields.strFileName;
  dlg.m_strFolder = fields.strFolder;
  dlg.m_strNotes = fields.strNotes;
  dlg.m_strCreated = fields.strCreated;
  dlg.m_strModified = fields.strModified;
  dlg.m_bModified = fields.bModified;
  dlg.m_nMachineType = fields.nMachineType;
  dlg.m_nUnits = fields.nUnits;
  const int result = dlg.DoModal();
  if (result == IDOK) {
    // On OK the flag is written either way, so an OK without edits clears a flag left set earlier.
    // After any other result it keeps its incoming value, so a caller must look at the result
    // first.
    fields.bNotesChanged = dlg.m_bNotesChanged;
    if (dlg.m_bNotesChanged) fields.strNotes = dlg.m_strNotes;
  }
  return result;
}

}  // namespace

void RegisterCamDialogs() {
  // The static's initialiser runs the whole registration on the first call, and later calls skip
  // it. Nothing called from inside may call RegisterCamDialogs again, since re-entering the
  // initialisation of a static is undefined.
  static const bool done = [] {
    RegisterDialogTemplate(CPropertiesDlg::Template());
    RegisterDialogTemplate(CProfileInfoDlg::Template());
    RegisterDialogTemplate(CProgressDlg::Template());
    RegisterDialogTemplate(CCharsetDlg::Template());
    RegisterDialogTemplate(CExportBmpDlg::Template());
    // One text per line, the id and then the quoted string. 113 must stay equal to
    // IDS_PROGRESS_TITLE, the caption CProgressDlg takes when given 0.
    CString texts = "113 \"Post Processing\"\n";
    const CCharset names;
    for (int i = 0; i < names.GetCount(); ++i) {
      // Ids run on from IDS_CHARSET_FIRST in list order: index 0 gets 33312, and index 17, the
      // last of eighteen, gets 33329.
      texts.AppendFormat("%u \"%s\"\n", IDS_CHARSET_FIRST + static_cast<UINT>(i), names.GetNameAt(i).GetString());
    }
    [[maybe_unused]] const StringTableResult added = AppStringTable().AddResource(texts.GetString());
    RegisterPreferenceDialogs();
    RegisterNcDialogFields<CCharsetDlgFields>(CCharsetDlgFields::kDialogId, RunCharsetDlg);
    RegisterNcDialogFields<CDocPropertiesFields>(CDocPropertiesFields::kDialogId, RunPropertiesDlg);
    RegisterNcDialogFields<CProfileInfoDlgFields>(CProfileInfoDlgFields::kDialogId,
                                                  [](CNcDocument*, CProfileInfoDlgFields& f) {
                                                    CProfileInfoDlg dlg;
                                                    dlg.m_strProfileName = f.strProfileName;
                                                    dlg.m_nChoice = f.nChoice;
                                                    const int result = dlg.DoModal();
                                                    if (result == IDOK) f.nChoice = dlg.m_nChoice;
                                                    return result;
                                                  });
    // The forms and sheets of forms, which the host shows in windows.
    RegisterCamForms();
    // These put window functions behind their dialog ids. The host prefers such a function to the
    // plain form window, which would lack the lists, combo boxes and pictures made here.
    RegisterDigitiseDialogs();
    RegisterEngraveDialog();
    RegisterWorkGroupDialogs();
    RegisterToolDialogs();
    RegisterPostDialogs();
    RegisterGeometryDialogs();
    RegisterBitmapResource(IDB_PICK, ":/cam/pick143.png");
    // The lead-in and lead-out pictures of the profile sheet, by kind.
    for (UINT id : {138u, 139u, 140u, 141u, 142u})
      RegisterBitmapResource(id, CString::Formatted(":/cam/leadin%u.png", id).GetString());
    for (UINT id : {165u, 166u, 167u, 168u, 169u})
      RegisterBitmapResource(id, CString::Formatted(":/cam/leadout%u.png", id).GetString());
    RegisterJobDialogs();
    return true;
  }();
  (void)done;
}
