/*
 * Holds the gear document's state, reads and writes it as a .gear archive and decides when its
 * commands are available. A new document starts from defaults without a design and posts the
 * command that runs the wizard. Loading reads everything into a local state and hands it over only
 * when complete, so a read that throws leaves the document's fields alone. The document owns the
 * spans of two lists, the current profile and a copy that is brought level after loading, saving
 * and a new design. Spans may leave these lists only by being moved or deleted.
 */
#include "gearsdoc/GearsDoc.h"

#include <new>

#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/Exceptions.h"
#include "core/MessageHelpers.h"
#include "core/SafeSave.h"
#include "gears/ProfileSpans.h"
#include "gearsdoc/GearFields.h"
#include "gearsdoc/GearsShell.h"
#include "quadrel/C3dBezier.h"
#include "quadrel/GeomConst.h"

namespace zovor {

IMPLEMENT_DYNCREATE(CGearsDoc, CDocument)

namespace {

// The state one .gear file holds, read whole before the document takes it.
struct GearFileState {
  int32_t units = 1;
  int32_t hasDesign = 0;
  int32_t singleTooth = 1;
  int32_t displayFlags = 0x806;
  CString note;
  CGearDesigner designer;
  CSpanObList profile;  // owned until handed over
  GearFileState() = default;
  // Copying is forbidden because two states would delete the same spans.
  GearFileState(const GearFileState&) = delete;
  GearFileState& operator=(const GearFileState&) = delete;
  // Frees the spans read so far when reading throws. After a successful load the list holds what
  // the document had before the swap.
  ~GearFileState() { DeleteSpans(profile); }
};

// The order must match the storing branch of CGearsDoc::Serialize exactly. The note follows only
// when its flag is 1.
void ReadGearFile(CArchive& ar, GearFileState& state) {
  uint32_t noteFlag = 0;
  ar >> noteFlag >> state.units >> state.hasDesign >> state.singleTooth >> state.displayFlags;
  if (noteFlag == 1) ar >> state.note;
  state.designer.Serialize(ar);
  state.profile.Serialize(ar);
}

// Moves the spans without copying them. Taking from the head and adding at the tail keeps their
// order: lists (1, 2) and (3) become (3) and (1, 2).
void SwapSpans(CSpanObList& a, CSpanObList& b) {
  CSpanObList tmp;
  while (!a.IsEmpty()) tmp.AddTail(a.RemoveHead());
  while (!b.IsEmpty()) a.AddTail(b.RemoveHead());
  while (!tmp.IsEmpty()) b.AddTail(tmp.RemoveHead());
}

bool SpansEqual(const C3dBase& a, const C3dBase& b) {
  if (&a == &b) return true;
  const int kind = a.Identify();
  // Equal kinds are required before the casts to C3dBezier below.
  if (kind != b.Identify()) return false;
  switch (kind) {
    case quadrel::kSpanLine:
      return a.GetStartPoint() == b.GetStartPoint() && a.GetEndPoint() == b.GetEndPoint() &&
             a.GetStartAngle() == b.GetStartAngle();
    case quadrel::kSpanArc:
      return a.GetStartPoint() == b.GetStartPoint() && a.GetEndPoint() == b.GetEndPoint() &&
             a.GetCenterPoint() == b.GetCenterPoint() && a.GetStartAngle() == b.GetStartAngle();
    case quadrel::kSpanBezier: {
      const auto& p = static_cast<const C3dBezier&>(a);
      const auto& q = static_cast<const C3dBezier&>(b);
      return p.start == q.start && p.ctrl1 == q.ctrl1 && p.ctrl2 == q.ctrl2 && p.end == q.end;
    }
    default:
      return false;  // a point (or any other kind) equals only itself
  }
}

}  // namespace

// Binds each command to its handler and, where its state varies, to an update handler that reads
// the fields each time it runs. No extra call is needed when m_HasDesign or m_DisplayFlags
// changes.
CGearsDoc::CGearsDoc() {
  const struct {
    UINT id;
    int bit;
  } toggles[] = {
      {ID_VIEW_BASE_CIRCLE, kShowBaseCircle}, {ID_VIEW_PITCH_CIRCLE, kShowPitchCircle},
      {ID_VIEW_TIP_CIRCLE, kShowTipCircle},   {ID_VIEW_ROOT_CIRCLE, kShowRootCircle},
      {ID_VIEW_TIP_AXIS, kShowTipAxis},       {ID_VIEW_PITCH_AXIS, kShowPitchAxis},
      {ID_VIEW_BASE_AXIS, kShowBaseAxis},     {ID_VIEW_ROOT_AXIS, kShowRootAxis},
  };
  for (const auto& t : toggles) {
    // The lambdas take a copy of the bit, because the table and the loop reference are gone once
    // the constructor returns.
    const int bit = t.bit;
    MapCommand(t.id, [this, bit] { ToggleDisplayFlag(bit); });
    MapUpdateCommandUI(t.id, [this, bit](CCmdUI* ui) {
      ui->SetCheck((m_DisplayFlags & bit) != 0 ? 1 : 0);
      ui->Enable(m_HasDesign != 0);
    });
  }
  // The design commands need a design; reset also a wizard's values, the
  // first tooth angle a gear; the units are always there.
  for (UINT id : {ID_GEAR_ADDENDUM, ID_GEAR_DEDENDUM, ID_GEAR_OVER_PINS, ID_GEAR_OVER_TEETH, ID_GEAR_ARC_SEGMENTS,
                  ID_GEAR_ROOT_FILLET, ID_GEAR_TIP_FILLET, ID_GEAR_TIP_RELIEF, ID_GEAR_TOOTH_THICKNESS, ID_GEAR_NOMINAL})
    MapUpdateCommandUI(id, [this](CCmdUI* ui) { ui->Enable(m_HasDesign != 0); });
  // ApplyNewDesign sets m_CanReset and DeleteContents clears it, so reset is offered only while
  // there are wizard values to go back to.
  MapUpdateCommandUI(ID_GEAR_RESET, [this](CCmdUI* ui) { ui->Enable(m_CanReset != 0 && m_HasDesign != 0); });
  MapUpdateCommandUI(ID_GEAR_FIRST_ANGLE,
                     [this](CCmdUI* ui) { ui->Enable(m_HasDesign != 0 && m_Designer.m_GearType == kGearWheel); });
  MapUpdateCommandUI(ID_GEAR_UNITS, [](CCmdUI* ui) { ui->Enable(TRUE); });
  MapCommand(ID_GEAR_PROPERTIES, [this] { OnProperties(); });
  MapCommand(ID_GEAR_EXPORT, [this] { OnExport(); });
  MapCommand(ID_GEAR_FILE_SAVE, [this] { OnFileSave(); });
  MapCommand(ID_GEAR_FILE_SAVE_AS, [this] { OnFileSaveAs(); });
  MapDesignCommands();
}

CGearsDoc::~CGearsDoc() {
  ClearProfiles(true);
  ClearLineTypes();
}

void CGearsDoc::ToggleDisplayFlag(int bit) {
  // Exclusive or flips just this bit: 0x806 with bit 0x002 becomes 0x804, and a second call
  // restores it.
  m_DisplayFlags ^= bit;
  UpdateAllViews(nullptr, kHintDrawing);
}

BOOL CGearsDoc::OnNewDocument() {
  if (!CDocument::OnNewDocument()) return FALSE;
  m_ExportChoice = 0;
  m_Units = GearsShell().DefaultUnits() == 2 ? 2 : 1;
  m_Designer.SetDefaults(m_Units);
  m_Designer.ApplyPitchRelations(kGivenModule | kGivenTeeth);
  SetGearDisplayFormat(m_Units);
  // Stays 0 until ApplyNewDesign has run, so cancelling the wizard leaves the design commands
  // disabled.
  m_HasDesign = 0;
  m_SingleTooth = 1;
  GearsShell().PostCommand(ID_GEAR_NEW_PROFILE);
  return TRUE;
}

void CGearsDoc::DeleteContents() {
  ClearProfiles(true);
  m_NoteText.Empty();
  m_HasDesign = 0;
  m_CanReset = 0;
}

void CGearsDoc::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // Written first so that the reader knows whether a text follows. An empty note takes up no
    // more than this flag.
    const uint32_t noteFlag = m_NoteText.IsEmpty() ? 0 : 1;
    ar << noteFlag << m_Units << m_HasDesign << m_SingleTooth << m_DisplayFlags;
    if (noteFlag) ar << m_NoteText;
    m_Designer.Serialize(ar);
    m_ProfileList.Serialize(ar);
    return;
  }
  GearFileState state;
  ReadGearFile(ar, state);
  // Everything is read: take it over.
  m_Units = state.units == 2 ? 2 : 1;
  m_HasDesign = state.hasDesign;
  m_SingleTooth = state.singleTooth;
  m_DisplayFlags = state.displayFlags;
  m_NoteText = state.note;
  m_Designer = state.designer;
  // The old spans must be deleted before the swap.
  ClearProfiles(false);
  SwapSpans(m_ProfileList, state.profile);
  SetGearDisplayFormat(m_Units);
  SyncPreviousProfile();
}

BOOL CGearsDoc::OnOpenDocument(const char* path) {
  CFile file;
  CFileException error;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error)) {
    GearsShell().ShowError(FileExceptionMessageId(error.m_cause), path);
    return FALSE;
  }
  try {
    CArchive ar(&file, CArchive::load);
    ar.m_pDocument = this;
    Serialize(ar);
    // Closed inside the try so that an error on closing is reported like one on reading.
    ar.Close();
  } catch (const CArchiveException& e) {
    GearsShell().ShowError(ArchiveExceptionMessageId(e.m_cause), path);
    return FALSE;
  } catch (const CFileException& e) {
    GearsShell().ShowError(FileExceptionMessageId(e.m_cause), path);
    return FALSE;
  }
  SetModifiedFlag(FALSE);
  return TRUE;
}

// A save that throws returns before the last steps, so the document stays modified and the
// previous profile is unchanged.
BOOL CGearsDoc::OnSaveDocument(const char* path) {
  try {
    SafeSaveArchive(path, [this](CArchive& ar) { Serialize(ar); }, this);
  } catch (const CArchiveException& e) {
    GearsShell().ShowError(ArchiveExceptionMessageId(e.m_cause), path);
    return FALSE;
  } catch (const CFileException& e) {
    GearsShell().ShowError(FileExceptionMessageId(e.m_cause), path);
    return FALSE;
  }
  SyncPreviousProfile();
  SetModifiedFlag(FALSE);
  return TRUE;
}

// An empty path means ask: a name is made from the drawing folder and the title and offered in the
// dialog, and cancelling returns FALSE with nothing written. With bReplace FALSE the file is
// written but the document keeps its own path.
BOOL CGearsDoc::DoSave(const char* path, BOOL bReplace) {
  CString name = path ? path : "";
  if (name.IsEmpty()) {
    CString title = GetTitle();
    if (title.IsEmpty()) title = "VazeduviZado";
    CString folder = GearsShell().DrawingFolder();
    if (!folder.IsEmpty() && folder.Right(1) != "/") folder += "/";
    name = folder + title;
    const int dot = name.ReverseFind('.');
    const int slash = name.ReverseFind('/');
    // A dot counts as an extension only after the last slash. "/work/v1.2/wheel" gets ".gear",
    // "/work/wheel.old" stays as it is, and a name with neither gives -1 twice and gets it too.
    if (dot <= slash) name += ".gear";
    if (!GearsShell().PromptSavePath(name, bReplace != FALSE)) return FALSE;
  }
  if (!OnSaveDocument(name.GetString())) return FALSE;
  if (bReplace) SetPathName(name.GetString(), TRUE);
  const int slash = name.ReverseFind('/');
  if (slash > 0) GearsShell().SetDrawingFolder(name.Left(slash).GetString());
  return TRUE;
}

void CGearsDoc::ClearProfiles(bool both) {
  DeleteSpans(m_ProfileList);
  if (both) DeleteSpans(m_PreviousProfile);
}

// Makes its own copies of the spans, so either list can be deleted without harm to the other.
void CGearsDoc::SyncPreviousProfile() {
  if (ProfilesEqual(m_PreviousProfile, m_ProfileList)) return;
  DeleteSpans(m_PreviousProfile);
  AppendSpanCopies(m_PreviousProfile, m_ProfileList);
}

bool CGearsDoc::ProfilesEqual(const CSpanObList& a, const CSpanObList& b) {
  if (a.GetCount() != b.GetCount()) return false;
  POSITION pa = a.GetHeadPosition();
  POSITION pb = b.GetHeadPosition();
  // The counts are equal, so both positions run out together. Two empty lists are equal.
  while (pa && pb) {
    if (!SpansEqual(*a.GetNext(pa), *b.GetNext(pb))) return false;
  }
  return true;
}

// Converts a copy from millimetres to inches when the units are 2, so 25.4 becomes 1. Otherwise
// the point comes back unchanged.
C3dPoint CGearsDoc::ToDocumentUnits(const C3dPoint& point) const {
  C3dPoint p = point;
  if (m_Units == 2) {
    p.x /= kMmPerInch;
    p.y /= kMmPerInch;
    p.z /= kMmPerInch;
  }
  return p;
}

}  // namespace zovor
