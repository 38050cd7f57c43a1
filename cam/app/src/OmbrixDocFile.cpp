// The program file (.cnc): one archive holding the whole program.
//
// Files of versions 12 to 15 share one layout in which optional parts are
// announced by a flags word; only version 15 is written. Files of versions
// 1 to 11 are read by the old reader.
//
// A load reads into a document of its own. The open document gives up its
// contents only once the whole file has been read, so a damaged file is
// reported and changes nothing.
#include <array>
#include <cstring>
#include <memory>

#include "DocFileSupport.h"
#include "camapp/NcMacro.h"
#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixShell.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/Exceptions.h"
#include "core/MessageHelpers.h"
#include "core/MessageService.h"
#include "core/StringTable.h"
#include "core/WinApp.h"
#include "machine/LatheRecords.h"
#include "model/CamModelClasses.h"
#include "model/RunFlags.h"
#include "ncops/NcOperation.h"
#include "operations/AreaClear.h"
#include "operations/Barfeed.h"
#include "operations/Chamfer.h"
#include "operations/Digitise.h"
#include "operations/DrillCycle.h"
#include "operations/Engrave.h"
#include "operations/Goround.h"
#include "operations/GrooveCycle.h"
#include "operations/Partoff.h"
#include "operations/Pattern.h"
#include "operations/PocketCycle.h"
#include "operations/Proturn.h"
#include "operations/ScrewCycle.h"
#include "operations/Skimcut.h"
#include "operations/Slot.h"
#include "operations/Tailstock.h"
#include "operations/ThreadMill.h"
#include "operations/TurnCycle.h"
#include "operations/Zprofile.h"
#include "toolpath/Geometry.h"
#include "toolpath/Span.h"

namespace {

enum : UINT {
  IDS_V9_EXPORT_FAILED = 33741,
};

constexpr int32_t kFlagBilletFromProfile = 0x01;
constexpr int32_t kFlagRotate = 0x02;
constexpr int32_t kFlagShift = 0x04;
constexpr int32_t kFlagTransform = 0x08;
constexpr int32_t kFlagBilletText = 0x10;
constexpr int32_t kFlagLatheBillet = 0x20;
constexpr int32_t kFlagAlways = 0x100;

constexpr int kLastOldVersion = 11;
constexpr size_t kArcToleranceAt = 8;
constexpr int kOptionToolChange = 11;
constexpr int kOptionNcFiles = 12;
constexpr int kOptionNotesOpen = 13;

constexpr const char* kSerializeErrorText = "File open error, serializing data";
constexpr const char* kOldStyleErrorText = "File open error, occurs in \"Old Style file data\" ...";
constexpr const char* kScaleResetText =
    "This document has an invalid Scale (0.0), it has been reset to 1.0\n"
    "You may need to check any CNC programmes created by this";

void RegisterProgramFileMessages() {
  static const bool registered = static_cast<bool>(AppStringTable().AddResource(
      "33741 \"Jedna lub więcej komend nie może być zapisana w formacie V9. Powinieneś uruchomić program i "
      "poprawić błędy przed ponownym zapisaniem w formacie V9.\"\n"));
  (void)registered;
}

template <class List>
void MoveElements(List& from, List& to) {
  while (!from.IsEmpty()) to.AddTail(from.RemoveHead());
}

// Reads an operation list. Some operation records name the base object as
// their parent class, so the list is read untyped and each element checked:
// anything else is a bad class. After a fault the list holds the operations
// read before it.
void ReadOperationList(CArchive& ar, CNcDataList& list) {
  CObList read;
  bool foreign = false;
  auto keepOperations = [&] {
    while (!read.IsEmpty()) {
      CObject* object = read.RemoveHead();
      if (auto* op = dynamic_cast<CNC_Data*>(object)) {
        list.AddTail(op);
      } else {
        foreign = true;
        delete object;
      }
    }
  };
  try {
    read.Serialize(ar);
  } catch (...) {
    keepOperations();
    throw;
  }
  keepOperations();
  if (foreign) throw CArchiveException(CArchiveException::badClass, ar.GetFileName());
}

int32_t FlagsForStore(const COmbrixDoc& d) {
  int32_t flags = kFlagBilletText | kFlagAlways;
  if (d.m_bBilletFromProfile) flags |= kFlagBilletFromProfile;
  if (d.m_bRotateGeometry) flags |= kFlagRotate;
  if (d.m_bShiftGeometry) flags |= kFlagShift;
  if (!d.m_bV9Export && (d.m_bRotateGeometry || d.m_bShiftGeometry)) flags |= kFlagTransform;
  if (d.m_nMachineType == 2 && !d.m_bV9Export) flags |= kFlagLatheBillet;
  return flags;
}

CString BilletText(const COmbrixDoc& d, int32_t flags) {
  if (!(flags & kFlagLatheBillet)) return d.m_strBilletProfile;
  return CString::Formatted("%s|%s|%s|%s|%s||", d.m_strBilletProfile.GetString(), d.m_BilletExpr[0].m_strText.GetString(),
                            d.m_BilletExpr[1].m_strText.GetString(), d.m_BilletExpr[2].m_strText.GetString(),
                            d.m_BilletExpr[3].m_strText.GetString());
}

// Field `index` of a text split at "|" (empty past the last).
CString BarField(const CString& text, int index) {
  int start = 0;
  for (int i = 0; i < index; ++i) {
    start = text.Find('|', start);
    if (start < 0) return CString();
    ++start;
  }
  int end = text.Find('|', start);
  if (end < 0) end = text.GetLength();
  return text.Mid(start, end - start);
}

// The eleven header texts in their file order.
std::array<CString*, 11> HeaderTexts(COmbrixDoc& d) {
  return {&d.m_strDrawingName, &d.m_strDrawingPath, &d.m_strNotes,      &d.m_strDescription,
          &d.m_strPartNumber,  &d.m_strProgrammer,  &d.m_strCompany,    &d.m_strHeaderText,
          &d.m_strPostProcessor, &d.m_strNcFile,    &d.m_strSubroutineName};
}

// Fields 31 to 36, in either direction.
void SerializePositions(CArchive& ar, COmbrixDoc& d, int32_t flags) {
  d.m_ViewExtents.Serialize(ar);
  d.m_ProgramOrigin.Serialize(ar);
  if (flags & kFlagTransform) d.m_ShiftOffset.Serialize(ar);
  for (C3dPoint& p : d.m_ToolChangePos) p.Serialize(ar);
  for (C3dPoint& p : d.m_SafePos) p.Serialize(ar);
  d.m_BilletBox.Serialize(ar);
}

void StoreProgram(COmbrixDoc& d, CArchive& ar) {
  RegisterProgramFileMessages();
  if (d.HasViews())
    GetOmbrixShell().SendToViewFrame(d.GetViews().front(), WM_DOC_TITLE_CHANGE, reinterpret_cast<WPARAM>(&d), 0);
  const CString fileNames =
      CString::Formatted("%s|%s", d.m_strToolFileName.GetString(), d.m_strSetupFileName.GetString());
  const int32_t flags = FlagsForStore(d);
  std::memcpy(d.m_SetupBlock + kArcToleranceAt, &g_dArcTolerance, sizeof(double));
  d.m_OptionBlock[kOptionToolChange] = g_ToolChangeOptions;
  d.m_OptionBlock[kOptionNcFiles] = d.m_nNcFileCount;
  d.m_SavedTime = CTime::GetCurrentTime();
  // A null work group is never written: the file could not be read back.
  d.PurgeWorkGroups();

  ar << static_cast<int32_t>(d.m_nCurrentVersion) << flags << d.m_SavedTime << d.m_CreatedTime;
  for (CString* text : HeaderTexts(d)) ar << *text;
  ar << fileNames << static_cast<int32_t>(d.m_nUnits) << static_cast<int32_t>(d.m_nMachineType)
     << static_cast<int32_t>(d.m_nFixtureId) << static_cast<int32_t>(d.m_nProgramNumber) << d.m_dDrawingScale
     << d.m_dScale << d.m_dFeedPlane << d.m_dClearPlane << static_cast<int32_t>(d.m_nDisplayOptions)
     << static_cast<int32_t>(d.m_nSubroutineNumber) << BilletText(d, flags);
  if (flags & kFlagTransform) ar << d.m_dRotationAngle;
  ar.Write(d.m_SetupBlock, sizeof d.m_SetupBlock);
  ar.Write(d.m_OptionBlock, sizeof d.m_OptionBlock);
  SerializePositions(ar, d, flags);
  d.m_SetupList.Serialize(ar);
  d.m_ProgramList.Serialize(ar);
  d.m_GeometryList.Serialize(ar);
  d.m_MachineTool.Serialize(ar);
  d.m_WorkGroupList.Serialize(ar);
  d.m_Chuck.Serialize(ar);
  d.m_Tailstock.Serialize(ar);
  d.SerializeVariables(ar);
  if (d.m_bV9ExportFailed) ShowErrorMessage(IDS_V9_EXPORT_FAILED);
  d.m_bV9Export = FALSE;
}

// Reads a file of version 12 to 15 after its version word into d.
void ReadCurrentLayout(CArchive& ar, COmbrixDoc& d) {
  int32_t flags = 0, units = 0, machineType = 0, fixture = 0, program = 0, display = 0, subroutine = 0;
  CString fileNames, billet;
  ar >> flags >> d.m_SavedTime >> d.m_CreatedTime;
  for (CString* text : HeaderTexts(d)) ar >> *text;
  ar >> fileNames >> units >> machineType >> fixture >> program >> d.m_dDrawingScale >> d.m_dScale >>
      d.m_dFeedPlane >> d.m_dClearPlane >> display >> subroutine >> billet;
  d.m_nUnits = units;
  d.m_nMachineType = machineType;  // the operations' records read by it
  d.m_nFixtureId = fixture;
  d.m_nProgramNumber = program;
  d.m_nDisplayOptions = static_cast<UINT>(display);
  d.m_nSubroutineNumber = subroutine;
  if (!(flags & kFlagBilletText) || (flags & kFlagLatheBillet)) {
    d.m_strBilletProfile = BarField(billet, 0);
    for (int i = 0; i < 4; ++i) d.m_BilletExpr[i] = CExprString(BarField(billet, i + 1).GetString(), 0);
  } else {
    d.m_strBilletProfile = billet;
  }
  if (flags & kFlagTransform) ar >> d.m_dRotationAngle;
  ar.ReadExact(d.m_SetupBlock, sizeof d.m_SetupBlock);
  ar.ReadExact(d.m_OptionBlock, sizeof d.m_OptionBlock);
  d.m_bShiftGeometry = (flags & kFlagShift) ? TRUE : FALSE;
  d.m_bBilletFromProfile = (flags & kFlagBilletFromProfile) ? TRUE : FALSE;
  d.m_bRotateGeometry = (flags & kFlagRotate) ? TRUE : FALSE;
  d.m_strToolFileName = BarField(fileNames, 0);
  d.m_strSetupFileName = BarField(fileNames, 1);

  SerializePositions(ar, d, flags);
  ReadOperationList(ar, d.m_SetupList);
  ReadOperationList(ar, d.m_ProgramList);
  d.m_GeometryList.Serialize(ar);
  d.m_MachineTool.Reset(FALSE, TRUE);
  d.m_MachineTool.Serialize(ar);
  d.m_WorkGroupList.Serialize(ar);
  d.m_Chuck.Serialize(ar);
  d.m_Tailstock.Serialize(ar);
  d.SerializeVariables(ar);
}

// Everything a file holds passes from the document it was read into to
// the open one, whose old contents go.
void TakeOverContents(COmbrixDoc& to, COmbrixDoc& from) {
  to.DiscardPendingOperation();
  to.DeleteImportHeader();
  to.DeleteContents();
  to.m_nFileVersion = from.m_nFileVersion;
  to.m_SavedTime = from.m_SavedTime;
  to.m_CreatedTime = from.m_CreatedTime;
  to.m_strDrawingName = from.m_strDrawingName;
  to.m_strDrawingPath = from.m_strDrawingPath;
  to.m_strNotes = from.m_strNotes;
  to.m_strDescription = from.m_strDescription;
  to.m_strPartNumber = from.m_strPartNumber;
  to.m_strProgrammer = from.m_strProgrammer;
  to.m_strCompany = from.m_strCompany;
  to.m_strHeaderText = from.m_strHeaderText;
  to.m_strPostProcessor = from.m_strPostProcessor;
  to.m_strNcFile = from.m_strNcFile;
  to.m_strSubroutineName = from.m_strSubroutineName;
  to.m_strToolFileName = from.m_strToolFileName;
  to.m_strSetupFileName = from.m_strSetupFileName;
  to.m_nUnits = from.m_nUnits;
  to.m_nMachineType = from.m_nMachineType;
  to.m_nFixtureId = from.m_nFixtureId;
  to.m_nProgramNumber = from.m_nProgramNumber;
  to.m_dDrawingScale = from.m_dDrawingScale;
  to.m_dScale = from.m_dScale;
  to.m_dFeedPlane = from.m_dFeedPlane;
  to.m_dClearPlane = from.m_dClearPlane;
  to.m_nDisplayOptions = from.m_nDisplayOptions;
  to.m_nSubroutineNumber = from.m_nSubroutineNumber;
  to.m_strBilletProfile = from.m_strBilletProfile;
  for (int i = 0; i < 4; ++i) to.m_BilletExpr[i] = from.m_BilletExpr[i];
  to.m_dRotationAngle = from.m_dRotationAngle;
  std::memcpy(to.m_SetupBlock, from.m_SetupBlock, sizeof to.m_SetupBlock);
  std::memcpy(to.m_OptionBlock, from.m_OptionBlock, sizeof to.m_OptionBlock);
  to.m_bShiftGeometry = from.m_bShiftGeometry;
  to.m_bRotateGeometry = from.m_bRotateGeometry;
  to.m_bBilletFromProfile = from.m_bBilletFromProfile;
  to.m_ViewExtents = from.m_ViewExtents;
  to.m_ProgramOrigin = from.m_ProgramOrigin;
  to.m_ShiftOffset = from.m_ShiftOffset;
  for (int i = 0; i < 3; ++i) {
    to.m_ToolChangePos[i] = from.m_ToolChangePos[i];
    to.m_SafePos[i] = from.m_SafePos[i];
  }
  to.m_BilletBox = from.m_BilletBox;
  MoveElements(from.m_SetupList, to.m_SetupList);
  MoveElements(from.m_ProgramList, to.m_ProgramList);
  MoveElements(from.m_GeometryList, to.m_GeometryList);
  MoveElements(from.m_WorkGroupList, to.m_WorkGroupList);
  to.m_MachineTool.Reset(FALSE, TRUE);
  CopyArchivedState(from.m_MachineTool, to.m_MachineTool);
  CopyArchivedState(from.m_Chuck, to.m_Chuck);
  CopyArchivedState(from.m_Tailstock, to.m_Tailstock);
  to.m_Variables = std::move(from.m_Variables);
  from.m_Variables.clear();
  to.m_bV9Export = FALSE;
  to.m_bInsertBeforeCurrent = FALSE;
  to.m_nPickFilter = 0;
  to.m_dwPickWord = to.m_dwSecondPickWord = 0;
}

// What every load does with the machine, the display and the operations.
void PrepareMachineAndOperations(COmbrixDoc& d) {
  d.SetMachineType(d.m_nMachineType);
  d.ApplyDisplayParams();
  d.m_MachineTool.nDisplayOptions = static_cast<int>(d.m_nDisplayOptions);
  d.m_MachineTool.SetMachineType(d.m_nMachineType);
  d.PrepareLoadedOperations();
  d.RunSetupOperations();
}

// After a file of version 12 or later was taken over.
void FinishCurrentLoad(COmbrixDoc& d) {
  std::memcpy(&g_dArcTolerance, d.m_SetupBlock + kArcToleranceAt, sizeof(double));
  g_ToolChangeOptions = d.m_OptionBlock[kOptionToolChange];
  d.m_nNcFileCount = d.m_OptionBlock[kOptionNcFiles];
  d.m_nNcFileIndex = 1;
  if (d.m_dScale == 0.0) {
    d.m_dScale = 1.0;
    AfxMessageBox(kScaleResetText);
    d.SetModifiedFlag(TRUE);
  }
  if (d.m_Tailstock.GetDrawingName().IsEmpty()) d.m_Tailstock.Clear();
  if (d.m_Chuck.GetDrawingName().IsEmpty()) d.m_Chuck.Clear();
  PrepareMachineAndOperations(d);

  COmbrixShell& shell = GetOmbrixShell();
  const CWinApp* app = AfxGetApp();
  const bool interactive = !app || !app->m_bRunAutomated;
  if (!d.m_strNotes.IsEmpty() && interactive && d.m_OptionBlock[kOptionNotesOpen])
    shell.SendToDescendants(WM_DOC_SHOW_NOTES, reinterpret_cast<WPARAM>(&d), 0);
  if (d.m_nMachineType == 2 && d.m_SavedTime < CTime(2007, 2, 15, 16, 50, 0))
    shell.SendToMainWindow(WM_DOC_OLD_LATHE_FILE, reinterpret_cast<WPARAM>(&d), 0);
  if (shell.HasMainWindow()) shell.RefillAttributePanel(d);
  if (d.m_bEvaluateOnLoad) {
    for (CNC_Data* op : d.m_ProgramList)
      if (op) op->Evaluate(&d);
  }
  d.m_bV9Export = FALSE;
}

// After a file of version 11 or older was taken over.
void FinishOldStyleLoad(COmbrixDoc& d) {
  const bool recent = d.m_SavedTime >= CTime(2001, 6, 28, 10, 30, 0);
  if (recent) std::memcpy(&g_dArcTolerance, d.m_SetupBlock + kArcToleranceAt, sizeof(double));
  g_ToolChangeOptions = d.m_OptionBlock[kOptionToolChange];
  if (d.m_nFileVersion < kLastOldVersion) g_ToolChangeOptions |= 0x10;
  d.m_nNcFileCount = d.m_OptionBlock[kOptionNcFiles];
  d.m_nNcFileIndex = 1;
  if (!recent) d.m_ToolChangePos[0] = d.m_ToolChangePos[2] = d.m_ToolChangePos[1];
  d.SetMachineType(d.m_nMachineType);
  d.ApplyDisplayParams();
  d.m_MachineTool.nDisplayOptions = static_cast<int>(d.m_nDisplayOptions);
  d.m_MachineTool.SetMachineType(d.m_nMachineType);
  d.m_BilletBox = d.m_nMachineType == 2 ? d.GetAllGeometryExtents() : d.GetViewExtents(TRUE);
  d.PrepareLoadedOperations();
  d.RunSetupOperations();
}

}  // namespace

void RegisterProgramFileClasses() {
  static const bool done = [] {
    RegisterNcOpsClasses();
    RegisterCamModelClasses();
    RegisterLatheRecordClasses();
    RegisterDigitiseClasses();
    RegisterMacroClasses();
    CRuntimeClass::Register({
        RUNTIME_CLASS(CNC_AreaClear),    RUNTIME_CLASS(CNC_Barfeed),        RUNTIME_CLASS(CNC_BarfeedExpr),
        RUNTIME_CLASS(CNC_Chamfer),      RUNTIME_CLASS(CNC_Chuck),          RUNTIME_CLASS(CNC_DrillCycle),
        RUNTIME_CLASS(CNC_Engrave),      RUNTIME_CLASS(CNC_EngraveEx),      RUNTIME_CLASS(CNC_EngraveExW),
        RUNTIME_CLASS(CNC_Skimcut),      RUNTIME_CLASS(CNC_Goround),        RUNTIME_CLASS(CNC_GrooveCycle),
        RUNTIME_CLASS(CNC_GrooveCycleExpr), RUNTIME_CLASS(CNC_PartCatcher), RUNTIME_CLASS(CNC_Partoff),
        RUNTIME_CLASS(CNC_PartoffExpr),  RUNTIME_CLASS(CNC_Pattern),        RUNTIME_CLASS(CNC_PocketCycle),
        RUNTIME_CLASS(CNC_Proturn),      RUNTIME_CLASS(CNC_ProturnExpr),    RUNTIME_CLASS(CNC_ScrewCycle),
        RUNTIME_CLASS(CNC_Slot),         RUNTIME_CLASS(CNC_Tailstock),      RUNTIME_CLASS(CNC_TailstockExpr),
        RUNTIME_CLASS(CNC_ThreadMill),   RUNTIME_CLASS(CNC_TurnCycle),      RUNTIME_CLASS(CNC_TurnCycle2Expr),
        RUNTIME_CLASS(CNC_TurnCycleExpr), RUNTIME_CLASS(CNC_Zprofile),      RUNTIME_CLASS(CNC_ZprofileEx),
    });
    return true;
  }();
  (void)done;
}

void COmbrixDoc::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    StoreProgram(*this, ar);
    return;
  }
  RegisterProgramFileClasses();
  auto read = std::make_unique<COmbrixDoc>();
  read->m_bEvaluateOnLoad = m_bEvaluateOnLoad;
  CObject* const owner = ar.m_pDocument;
  ar.m_pDocument = read.get();
  bool oldStyle = false;
  try {
    int32_t version = 0;
    ar >> version;
    read->m_nFileVersion = version;
    if (version <= kLastOldVersion) {
      oldStyle = true;
      read->SerializeOldStyle(ar);
      read->m_strSetupFileName.Empty();
    } else {
      if (version > m_nCurrentVersion) throw CArchiveException(CArchiveException::badSchema, ar.GetFileName());
      ReadCurrentLayout(ar, *read);
    }
  } catch (const CArchiveException& e) {
    ar.m_pDocument = owner;
    ReportArchiveException(e.m_cause, kSerializeErrorText, TRUE);
    throw;
  } catch (...) {
    ar.m_pDocument = owner;
    throw;
  }
  ar.m_pDocument = owner;

  TakeOverContents(*this, *read);
  SetModifiedFlag(FALSE);
  if (oldStyle)
    FinishOldStyleLoad(*this);
  else
    FinishCurrentLoad(*this);
}

void COmbrixDoc::SerializeOldStyle(CArchive& ar) {
  RegisterProgramFileClasses();
  try {
    ar >> m_SavedTime >> m_CreatedTime;
    for (CString* text : HeaderTexts(*this)) ar >> *text;
    if (m_nFileVersion >= 4) ar >> m_strToolFileName;
    int32_t units = 0, machineType = 0, fixture = 0, program = 0, display = 0, subroutine = 0;
    ar >> units >> machineType >> fixture >> program;
    m_nUnits = units;
    m_nMachineType = machineType;
    m_nFixtureId = fixture;
    m_nProgramNumber = program;
    ar >> m_dDrawingScale >> m_dScale >> m_dFeedPlane >> m_dClearPlane >> display >> subroutine;
    m_nDisplayOptions = static_cast<UINT>(display);
    m_nSubroutineNumber = subroutine;
    ar.ReadExact(m_SetupBlock, sizeof m_SetupBlock);
    ar.ReadExact(m_OptionBlock, sizeof m_OptionBlock);
    m_ViewExtents.Serialize(ar);
    m_ProgramOrigin.Serialize(ar);
    for (C3dPoint& p : m_ToolChangePos) p.Serialize(ar);
    for (C3dPoint& p : m_SafePos) p.Serialize(ar);
    // Both lists were one list then: tool definitions go to the set-up.
    CNcDataList all;
    auto distribute = [&] {
      while (!all.IsEmpty()) {
        CNC_Data* op = all.RemoveHead();
        op->bEnabled = 1;
        (op->GetType() == NCT_DefineTool ? m_SetupList : m_ProgramList).AddTail(op);
      }
    };
    try {
      ReadOperationList(ar, all);
    } catch (...) {
      distribute();
      throw;
    }
    distribute();
    m_GeometryList.Serialize(ar);
    m_MachineTool.Reset(FALSE, TRUE);
    m_MachineTool.Serialize(ar);
    if (m_nFileVersion >= 6) m_WorkGroupList.Serialize(ar);
  } catch (const CArchiveException& e) {
    ReportArchiveException(e.m_cause, kOldStyleErrorText, TRUE);
    ReportArchiveException(e.m_cause, ar.GetFileName().GetString(), TRUE);
  }
}
