// COmbrixDoc: the document of the CAM program. One instance holds one NC
// program: the set-up (tool definitions), the ordered operations, the named
// machining geometries, the work groups, the document variables, the header
// texts, the cycle-time records of the last run and the machine tool that
// every operation drives. It also keeps the views' interaction state: the
// pick mode and prompt, the snap mode, the marker lines and the current
// program item.
//
// It is the document every engine library asks for through its own
// interface (CNcDocument, CNcOperationDocument, CNcToolDocument,
// CNcProgramDocument, CNcTransformDocument, IOffsetDocument). Messages,
// commands and dialogs go through the program's shell (camapp/OmbrixShell.h).
#pragma once

#include <memory>
#include <vector>

#include "core/CString.h"
#include "core/CTime.h"
#include "core/Collections.h"
#include "core/Document.h"
#include "machine/LatheRecords.h"
#include "model/EstimateData.h"
#include "model/ExprString.h"
#include "model/MachineTool.h"
#include "model/NcData.h"
#include "ncops/NcSubroutine.h"
#include "ncops/NcToolOps.h"
#include "ncops/NcTransformOps.h"
#include "offset/OffsetEngine.h"
#include "operations/OperationDocument.h"
#include "operations/PrivateGeometry.h"
#include "quadrel/C3dLine.h"
#include "quadrel/C3dPoint.h"
#include "quadrel/C3dRect.h"
#include "toolpath/GeoHeader.h"
#include "toolpath/Geometry.h"

class C3dView;
class CDC;
class CStdioFile;

// One geometry undo step: the copy kept before the change and the geometry
// in the list that was changed. The document owns the copy until the step
// is applied or dropped.
struct structUndo {
  virtual ~structUndo() = default;
  CGeometry* pSaved = nullptr;
  CGeometry* pGeometry = nullptr;
};

// Message and prompt ids of the document.
enum : UINT {
  IDS_DOC_NO_PROFILE_AT_POINT = 33588,
  IDS_DOC_NO_PROFILE_IN_AREA = 33589,
  IDS_DOC_NO_CONTOUR_AT_POINT = 33590,
  IDS_DOC_NO_CONTOUR_IN_AREA = 33591,
  IDS_DOC_NO_PATTERN_AT_POINT = 33592,
  IDS_DOC_NO_PATTERN_IN_AREA = 33593,
  IDS_DOC_UNKNOWN_TYPE = 33856,
  IDS_DOC_CONTOUR = 33857,
  IDS_DOC_PROFILE = 33858,
  IDS_DOC_PATTERN = 33859,
  IDS_DOC_GRID = 33860,
  IDS_DOC_EXPORT_BMP_FILTER = 33920,
  IDS_DOC_NEXT_COMMAND = 34420,
  IDS_DOC_PICK_CONTOUR = 34424,
  IDS_SNAP_FROM_END = 34561,
  IDS_SNAP_EXTENT = 34562,
  IDS_SNAP_SPAN_END = 34563,
  IDS_SNAP_MID_POINT = 34564,
  IDS_SNAP_END_POINT = 34565,
  IDS_SNAP_PERPENDICULAR = 34567,
  IDS_SNAP_PATTERN = 34569,
  IDS_SNAP_FROM_START = 34570,
  IDS_SNAP_KNOWN_X = 34571,
  IDS_SNAP_KNOWN_Y = 34572,
  IDS_DOC_DISPLAY_TIPS = 34619,
  IDS_DOC_IDLE = 57345,
};

// View hints of the document (a CHint travels with most).
enum : LPARAM {
  HINT_DOC_CHANGED = 0,
  HINT_DOC_DELETE_CONTENTS = 11,
  HINT_DOC_NEW_CURRENT = 23,
  HINT_DOC_OLD_CURRENT = 24,
  HINT_DOC_DRAW_OBJECT = 33,
};

// Messages and commands the document sends to the main window.
enum : UINT {
  WM_DOC_SHOW_NOTES = 0x7819,
  WM_DOC_TITLE_CHANGE = 0x781A,
  WM_DOC_GEOMETRY_CHANGED = 0x7826,
  WM_DOC_OLD_LATHE_FILE = 0x7821,
  WM_DOC_RUN_SCRIPT = 0x7822,
  ID_VIEW_FIT = 33229,
  ID_VIEW_REDRAW = 33202,
  ID_VIEW_PLAN = 33222,
};

// Commands of the document.
enum : UINT {
  ID_FILE_SAVE = 57603,
  ID_FILE_SAVE_AS = 57604,
  ID_SHOW_PROPERTIES = 32906,
  ID_SAVE_AS_TEMPLATE = 32907,
  ID_EXPORT_BITMAP = 32899,
  ID_SHOW_VARIABLES = 33221,
};

// Machine-type display bits, kept exclusive.
enum : UINT {
  DISPLAY_MILL = 0x2000,
  DISPLAY_LATHE = 0x4000,
  DISPLAY_WIRE = 0x8000,
  DISPLAY_MACHINE_BITS = DISPLAY_MILL | DISPLAY_LATHE | DISPLAY_WIRE,
  DISPLAY_BILLET = 0x40,
  DISPLAY_PREVIEW_HIDDEN = 0x81E,  // bits a preview never shows
};

// Snap modes.
enum : int {
  SNAP_NONE = 0,
  SNAP_END_POINT = 1,
  SNAP_PERPENDICULAR = 2,
  SNAP_MID_POINT = 4,
  SNAP_END_AND_MID = 5,
  SNAP_SPAN_END = 16,
  SNAP_PATTERN = 128,
  SNAP_KNOWN_X = 256,
  SNAP_KNOWN_Y = 512,
  SNAP_FROM_START = 1024,
  SNAP_FROM_END = 2048,
  SNAP_EXTENT = 4096,
};

// The program-wide display transform of the geometry (shift in X and Y,
// rotation in radians), set by the document.
struct CGeometryDisplayTransform {
  double shiftX = 0.0;
  double shiftY = 0.0;
  double angle = 0.0;
  BOOL shift = FALSE;
  BOOL rotate = FALSE;
};
extern CGeometryDisplayTransform g_GeometryDisplayTransform;

using CNcDataList = CTypedPtrList<CObList, CNC_Data*>;
using CGeometryList = CTypedPtrList<CObList, CGeometry*>;
using CWorkGroupList = CTypedPtrList<CObList, CWorkGroup*>;
using CMarkerLineList = CTypedPtrList<CObList, C3dLine*>;

class COmbrixDoc : public CDocument,
                   public CNcDocument,
                   public CNcOperationDocument,
                   public CNcToolDocument,
                   public CNcProgramDocument,
                   public CNcTransformDocument,
                   public IOffsetDocument {
  DECLARE_DYNAMIC(COmbrixDoc)

 public:
  COmbrixDoc();
  ~COmbrixDoc() override;

  // ---- Members, in declaration order ----
  CMachineTool m_MachineTool;
  CChuck m_Chuck;
  CTailstock m_Tailstock;
  int m_nSubroutineNumber = 0;
  BOOL m_bSavingBackup = FALSE;
  CString m_strBackupPath;
  CTime m_SavedTime;
  CTime m_CreatedTime;
  CString m_strPickText;
  int m_nPickMode = 0;
  UINT m_nPromptId = 0;
  int m_nPickModeRequested = 0;
  BOOL m_bPickActive = FALSE;
  int m_nFileVersion = 15;
  int m_nCurrentVersion = 15;
  int m_nUnits = 0;
  int m_nProgramNumber = 0;
  UINT m_nDisplayOptions = 0;
  int m_nMachineType = 0;
  int m_nFixtureId = 0;
  BOOL m_bBilletFromProfile = FALSE;
  BOOL m_bV9Export = FALSE;
  BOOL m_bV9ExportFailed = FALSE;
  BOOL m_bRotateGeometry = FALSE;
  BOOL m_bShiftGeometry = FALSE;
  double m_dDrawingScale = 0.0;
  double m_dScale = 1.0;
  double m_dFeedPlane = 0.0;
  double m_dClearPlane = 0.0;
  double m_dRotationAngle = 0.0;
  double m_dSnapDistance = 1e32;
  double m_dAutoSnapDistance = 1e32;
  // The header texts, m_strDrawingName to m_strNcFile.
  CString m_strDrawingName;
  CString m_strDrawingPath;
  CString m_strNotes;
  CString m_strDescription;
  CString m_strPartNumber;
  CString m_strProgrammer;
  CString m_strCompany;
  CString m_strHeaderText;
  CString m_strPostProcessor;
  CString m_strNcFile;
  CString m_strSubroutineName;
  CString m_strPromptText;
  CString m_strToolFileName;
  CString m_strSetupFileName;
  C3dRect m_ViewExtents;
  C3dPoint m_ProgramOrigin;
  C3dPoint m_ShiftOffset;
  C3dPoint m_ToolChangePos[3];
  C3dPoint m_SafePos[3];
  C3dRect m_BilletBox;
  CString m_strBilletProfile;
  CExprString m_BilletExpr[4];
  C3dPoint m_LastPick;
  CGeoHeader* m_pImportHeader = nullptr;  // owned
  CNC_Data* m_pDigitisePick = nullptr;    // not owned
  int m_nDigitiseState = 0;
  BYTE m_SetupBlock[192] = {};
  int32_t m_OptionBlock[24] = {};
  int m_nNcFileCount = 0;
  int m_nNcFileIndex = 0;
  int m_nSnapMode = 0;
  CNcDataList m_SetupList;         // owned
  CNcDataList m_ProgramList;       // owned
  CGeometryList m_GeometryList;    // owned
  CWorkGroupList m_WorkGroupList;  // owned; may hold null entries for a while
  CEstimateList m_EstimateList;    // owned
  std::vector<structUndo> m_UndoSteps;
  CMarkerLineList m_MarkerLines;  // owned
  CNC_Data* m_pPendingTarget = nullptr;
  CNC_Data* m_pPendingOp = nullptr;  // owned
  CGeometry* m_pSnapGeometry = nullptr;
  POSITION m_posCurrent = nullptr;
  POSITION m_posRunStart = nullptr;
  POSITION m_posRunStop = nullptr;
  BOOL m_bInsertBeforeCurrent = FALSE;
  BOOL m_bPluginChanged = FALSE;
  BOOL m_bEvaluateOnLoad = TRUE;
  BOOL m_bToolImages = FALSE;
  BOOL m_bFromTemplate = FALSE;
  BOOL m_bProfilesAcrossAxis = FALSE;
  std::vector<std::unique_ptr<tagParameterData>> m_Variables;

  // Pick state of an operation's edit (operations library).
  DWORD m_dwPickWord = 0;
  DWORD m_dwSecondPickWord = 0;
  int m_nPickFilter = 0;
  int m_nRepeatMarker = 0;
  BOOL m_bExpressionError = FALSE;

  // An error a document step could not show at once (a string id, 0 when
  // none, and the text put into it); the next paint of a view shows it.
  UINT m_nDeferredErrorId = 0;
  CString m_strDeferredError;

  // ---- Object level ----
  void SetMachineType(int type);
  UINT SetDisplayOptions(UINT bits);
  // The machine-type bit forced into display bits.
  static UINT ForceMachineBit(UINT bits, int type);
  // The defaults of a new program (the values of a new document that
  // differ from construction); file commands call it.
  void SetNewDocumentDefaults();
  BOOL HasEstimateData() const { return !m_EstimateList.IsEmpty(); }
  int GetVariableCount() const { return static_cast<int>(m_Variables.size()); }
  void DeleteOperations();
  void DeleteSetupOperations();
  void DeleteProgramOperations();
  void DeleteEstimateData();
  void DeleteAllGeometry();
  void DeleteWorkGroups();
  void DeleteVariables();
  void DeleteMarkerLines();
  void DeleteImportHeader();
  // Drops the pending operation (deleted) and its target.
  void DiscardPendingOperation();

  // ---- Framework ----
  void SetTitle(const char* title) override;
  BOOL IsModified() override { return CDocument::IsModified(); }
  void SetModifiedFlag(BOOL bModified = TRUE) override { CDocument::SetModifiedFlag(bModified); }
  void SetModifiedFlag(bool bModified) override { CDocument::SetModifiedFlag(bModified ? TRUE : FALSE); }
  void DeleteContents() override;
  BOOL OnNewDocument() override;
  void OnCloseDocument() override;

  // ---- List helpers ----
  void SetCurrentItem(POSITION pos) override;
  POSITION GetCurrentItem() const override { return m_posCurrent; }
  void SetInsertPoint(BOOL atSelection, POSITION pos);
  void DeleteProgramItem(POSITION pos);
  void DeleteSetupItem(POSITION pos);
  void AddGeometry(CGeometry* geometry) override;
  void AddGeometryIfAbsent(CGeometry* geometry);
  void AddWorkGroup(CWorkGroup* group);
  void DeleteWorkGroup(POSITION pos);

  // ---- Variables and geometry undo ----
  int FindVariable(const char* name) const;
  BOOL GetVariable(const char* name, double& value) override;
  BOOL SetVariable(const char* name, double value) override;
  void SerializeVariables(CArchive& ar);
  void AddUndoStep(CGeometry* saved, CGeometry* geometry);
  int GetUndoCount() const { return static_cast<int>(m_UndoSteps.size()); }
  // Removes steps; their saved copies are deleted with them.
  void RemoveUndoSteps(int index, int count = 1);
  int FindUndoStep(const CGeometry* geometry, CGeometry** saved = nullptr) const;
  BOOL HasUndoStep(const CGeometry* geometry) const { return FindUndoStep(geometry) >= 0; }
  BOOL UndoGeometry(CGeometry* geometry);
  BOOL ReverseGeometryDirection(CGeometry* geometry);
  void SetEditOption(int id);

  // ---- Geometry and work-group queries ----
  // (GetDefaultGeometry, GetGeometryLevels and GetPatternPoint are the
  // operations library's, over FindGeometry and the geometry list.)
  CGeometry* FindGeometry(const char* name, int kindMask) override;
  POSITION FindGeometryPosition(const char* name, int kindMask) const;
  BOOL IsGeometryInList(const CGeometry* geometry) const;
  BOOL GeometryNameExists(const char* name) const;
  int QueryGeometry(const char* name, int kindMask);
  BOOL GetPatternFirstPoint(const char* name, C3dPoint& point);
  CGeometry* FindGeometryAt(const C3dPoint& point, double value);
  BOOL HasPartialSelection() const;
  void SetSnapGeometry(const char* name, int kindMask);
  C3dRect GetGeometryExtents(BOOL all) const;
  C3dRect GetViewExtents(BOOL all);
  C3dRect GetSelectionExtents(BOOL all) const;
  C3dRect GetAllGeometryExtents() const;
  C3dRect GetNamedOrAllExtents(const char* name);
  void FillGeometryCombo(CStringArray& combo, int kindMask) const;
  BOOL GetGeometryNames(CStringArray& names, int kindMask) const;
  void GetGeometryNames(int kindMask, std::vector<CString>& names) override;
  BOOL FillWorkGroupCombo(CStringArray& combo);
  BOOL FillSubroutineCombo(CStringArray& combo) const;
  BOOL FindSubroutine(const CString& name, int& number) override;
  void GetSubroutineNames(std::vector<CString>& names) override;
  BOOL FillDigitiseCombo(CStringArray& combo) const;
  CNC_Data* FindDigitiseOperation(const char* name) const;
  CWorkGroup* FindWorkGroup(int id) override;
  CWorkGroup* FindWorkGroupByName(const char* name);
  void PurgeWorkGroups();
  void GetWorkGroupGeometryNames(CStringArray& names);
  BOOL ApplyWorkGroups(const CStringArray& names);
  void RemoveGeometry(POSITION pos);
  void RemoveGeometryByName(const char* name, int kinds) override;
  void RemoveGeometryObject(CGeometry* geometry);
  BOOL MakeUniqueGeometryName(CString& name, int kind) const;
  BOOL EditGeometryLevel(double& value);
  BOOL EditGeometryDepth(double& value);
  BOOL SelectGeometriesInRect(C3dView* view, int mode, const C3dRect& rect, int kindMask, CString& names);
  BOOL PickGeometry(C3dView* view, int mode, const C3dPoint& point, double tolerance, int kindMask,
                    CString& name);

  // ---- Prompts, snapping and display ----
  void SetSelectMode(int mode, UINT promptId);
  void UpdatePrompt();
  void SetStatusText(const char* text) override;
  void SetStatusTextId(UINT id);
  BOOL SnapPoint(C3dPoint& point, CString* description);
  double GetAutoSnapDistance();
  // A tenth of the XY diagonal of view extents.
  static double AutoSnapDistance(const C3dRect& viewExtents);
  BOOL AddMarkerLine(const C3dLine& line);
  void AddAxisMarker(const C3dPoint& point, double size);
  BOOL DrawMarkerLines(C3dView& view) const;
  // The snap marker the graphics view shows at a snapped point: three
  // lines parallel to the axes through it, kept in the marker lines.
  void MakeSnapMarker(const C3dPoint& point, double halfLength) {
    DeleteMarkerLines();
    AddAxisMarker(point, halfLength);
  }
  BOOL DrawSnapMarkerLines(C3dView& view) const { return DrawMarkerLines(view); }
  void ClearSnapMarker() { DeleteMarkerLines(); }
  void ApplyDisplayParams();
  void ApplyGeometryTransform();
  void DrawDocument(C3dView& view);
  void DrawObject(C3dView& view, CObject* object, int mode);
  void DrawPreview(CDC& dc, int width, int height);
  // The preview drawn into a white picture of that size, as PNG bytes (the
  // caller owns them); empty when the window layer gives no picture.
  std::vector<BYTE> CreatePreviewBitmap(int width, int height);
  void ExportBitmap();

  // ---- Program runs and the pending operation (OmbrixDocRun.cpp) ----
  // The whole program, or m_posRunStart..m_posRunStop when set; reset
  // prepares the machine tool first.
  void ExecuteProgram(C3dView* view, BOOL reset);
  // Whether the last ExecuteProgram got past its questions and checks.
  BOOL m_bLastRunStarted = FALSE;
  // From the first operation to the last; a last that precedes the first,
  // or either missing, runs to the end of the program.
  void ExecuteRange(C3dView* view, CNC_Data* first, CNC_Data* last);
  void ExecuteSingleStep(C3dView* view);
  // Tool selections, digitise and repeat operations only.
  void ExecuteDigitiseOperations(C3dView* view);
  void RunSetupOperations();
  void ResetMachineTool(C3dView* view, BOOL clearPick);
  void PrepareLoadedOperations();
  // Regenerates the CL data for output (post-process, simulate, CL export):
  // header records, then the whole program with CL output on. FALSE when
  // the run was aborted.
  BOOL RegenerateForOutput(C3dView* view, BOOL toolImages);
  void SetPendingOperation(CNC_Data* operation, CNC_Data* target);
  BOOL HasPendingOperation() const { return m_pPendingOp != nullptr; }
  // The edit's result: 1 committed, 2 discarded, 4 waiting for a pick.
  int EditPendingOperation();
  // FALSE when the operation did not go into a list: out of memory (it
  // stays pending), or an edited copy whose target is not in its list
  // (the copy is dropped, the list left as it was).
  BOOL CommitPendingOperation();
  // Into the set-up list (tool definitions) or the program list; FALSE,
  // after the memory message, when the list could not grow.
  BOOL InsertOperation(CNC_Data* operation);
  BOOL InsertProgramOperation(CNC_Data* operation);
  BOOL AddSetupOperation(CNC_Data* operation);
  void RemoveToolDefinition(int toolNumber);
  POSITION FindToolDefinition(int toolNumber) const;
  int GetProgramIndex(const CNC_Data* operation) const { return GetOperationIndex(operation); }
  // TRUE: tool definitions no tool selection uses are disabled; FALSE:
  // all are enabled again.
  void MarkUsedToolDefinitions(BOOL mark);

  // ---- Set-up data, CL header and tool images (OmbrixDocSetup.cpp) ----
  // The set-up block arrives as a handle of the handle table (kind
  // kSetupBlockHandle). Get: 168, or 0 for a block shorter than 168.
  static constexpr int kSetupBlockSize = 168;
  static constexpr uint32_t kSetupBlockHandle = 0x53455455;  // "SETU"
  short GetSetupData(LONG block);
  void SetSetupData(LONG block);
  // The same on bytes in memory (null: no block).
  short GetSetupBlock(BYTE* block, size_t size);
  void SetSetupBlock(const BYTE* block, size_t size);
  CString GetSetupExtra() const { return m_strHeaderText; }
  void SetSetupExtra(const char* text) { m_strHeaderText = text ? text : ""; }
  CString GetSetupPartno() const { return m_strPartNumber; }
  void SetSetupPartno(const char* text) { m_strPartNumber = text ? text : ""; }
  CString GetSetupTailstockDwg() const { return m_Tailstock.GetDrawingName(); }
  void SetSetupTailstockDwg(const char* text);
  static CString GetApplicationDataFolder();
  C3dPoint GetToolchangePosition(int index) const { return m_ToolChangePos[CMachineTool::TurretIndex(index)]; }
  C3dPoint GetSafePosition(int index) const { return m_SafePos[CMachineTool::TurretIndex(index)]; }
  // Tool-change and safe positions of all three turrets, in the document
  // and the machine tool: one pair for a milling machine; the rear turret
  // (with slot 0) and the front one of a lathe, each its own safe position.
  void SetMillingTurrets(const C3dPoint& change, const C3dPoint& safe);
  void SetLatheTurrets(const C3dPoint& rear, const C3dPoint& front);
  void WriteClHeader();
  void WriteToolImages(int machineType);
  void WriteToolImage(CNC_DefineTool* definition);
  static void OrientToolImage(CNC_DefineTool& copy, int kind, int orientation);
  // The tool kind of the first definition of the number; -1 when none.
  int GetDefinedToolKind(int toolNumber) const;

  // ---- Tool files (.tlf) and machine set-up files (.mcn) (OmbrixDocToolFiles.cpp) ----
  // Store or load the tool-definition list (tool file) or the whole set-up
  // record (set-up file): 1 on success; 0 after the file, archive or memory
  // message. A store replaces the file only when it is complete; a load
  // reads everything first and changes the document only when the whole
  // file was read. Both files are always in the current form, whatever the
  // version of the program file the document came from. Loading a tool
  // file appends to the list.
  int SerializeToolFile(BOOL store, const char* path);
  int SerializeSetupFile(BOOL store, const char* path);
  // The commands: Load/Save Tools, Load/Save Setup.
  void LoadToolFile(C3dView* view);
  void SaveToolFile();
  void LoadSetupFile(C3dView* view);
  void SaveSetupFile();
  // Gives every tool definition the machine tool and executes it, so that
  // the machine tool knows exactly the listed tools.
  void DefineListedTools();
  // Copies a chosen drawing file into the user's "Drawings" folder as
  // "<name>.dra", asking before it replaces one (OmbrixDocDrawings.cpp).
  void CopyToolDrawing();

  // ---- The program file (.cnc) and the document's files (OmbrixDocFile.cpp) ----
  // Stores the program in the current form, or loads one of any version. A
  // load reads into a document of its own and the contents are replaced
  // only once the whole file has been read; a damaged file is reported
  // ("File open error, serializing data"), the archive exception goes on to
  // the caller and this document stays as it was.
  void Serialize(CArchive& ar) override;
  // Reads the body of a file of version 11 or older (after the version
  // word) into this document; an archive fault is reported and what was
  // read is kept.
  void SerializeOldStyle(CArchive& ar);
  BOOL OnOpenDocument(const char* path) override;
  BOOL OnSaveDocument(const char* path) override;
  BOOL DoSave(const char* path, BOOL replace = TRUE) override;
  // Loads a program file into this (new) document; FALSE after the message.
  BOOL LoadTemplate(const char* path);
  // Save As; the NC output files are forgotten when the path changes.
  BOOL SaveAsKeepingNcFiles();
  BOOL SaveAsTemplate();
  // The backup copy "~$<name>" of a modified document; TRUE when nothing
  // was to be done or the copy was written.
  BOOL AutoSave();
  CString GetNcFileName();
  void DeleteNcFiles();
  // The properties dialog over the document's texts and times.
  void ShowProperties();
  int GetSummaryText(CString& text) const;
  BOOL ImportStartFile(const char* path);

  // ---- Geometry exchange (OmbrixDocExchange.cpp) ----
  // Appends the geometries of an XML geometry file; FALSE when it could not
  // be read (the document is then as it was).
  BOOL ImportGeometryFile(const char* path);
  BOOL ExportAllGeometry(const char* path);
  // The axis check of a lathe document: m_bProfilesAcrossAxis is set when a
  // profile reaches both sides of the axis; optimise first puts each
  // profile into its turning form. Returns the flag.
  int CheckGeometryCrossesAxis(BOOL optimise);
  // Command 32905: the lathe profile fix-up, then the axis check.
  void CheckProfilesAcrossAxis();
  // The lathe profile fix-up the turning commands install (0 when nothing
  // was split); without one nothing is split.
  using ProfileSplitHook = int (*)(COmbrixDoc& doc);
  static ProfileSplitHook SetProfileSplitHook(ProfileSplitHook hook);
  // The geometry archive the CAD program hands over (read, then removed),
  // and its acceptance into the program.
  void LoadGeometryExchangeFile(const char* path);
  void AcceptImportHeader();
  void AcceptImportedGeometry(BOOL replaceHeader, BOOL lathe);
  // The outside geometry editor on a copy of the geometry in a private
  // temporary file; an edited result comes back as a new geometry and the
  // old one is kept as "Backup of ...". FALSE when the editor could not run.
  BOOL EditGeometryInEditor(CGeometry* geometry);
  void EditGeometryByPosition(POSITION pos);
  BOOL EditNamedGeometry(const char* name, int kindMask);
  // The geometry-open dialog, then the named geometry in the editor.
  BOOL OpenGeometryForEdit();

  // ---- Program export and the set-up sheet (OmbrixDocExport.cpp, OmbrixDocReport.cpp) ----
  // Command 32898: the save dialog in the NC-programs folder, then
  // ExportProgram with the chosen file and its extension.
  void OnExportProgram(CView* view);
  // Writes the program in the form the extension names ("txt" or ".txt"):
  // TXT the set-up sheet, CNC the version-9 program file, EMF the picture
  // of the graphics view (view, or the document's one when null), VBS the
  // macro. Files are replaced only when complete. FALSE for any other
  // extension (nothing written) and after a reported failure; a failed
  // version-9 export leaves the document exactly as it was.
  BOOL ExportProgram(CView* view, const char* path, const char* extension);
  // Command 32900: the save dialog, then ExportAllGeometry.
  void OnExportGeometryXml();
  // The picture writer the graphics views install for the EMF export:
  // FALSE (after its message) when the file could not be made. Without one
  // the EMF export gives FALSE.
  using MetafileHook = BOOL (*)(COmbrixDoc& doc, CView* view, const char* title, const char* path);
  static MetafileHook SetMetafileHook(MetafileHook hook);
  // The set-up sheet: the text records of page 3 of the print-information
  // template with their tags replaced. A fault of the template stops it at
  // that line with a message; what was written stays.
  void WriteTextReport(CStdioFile& output);
  // A summary (set-up operations, program operations, or work groups and
  // geometry) in a new private temporary file; path is empty, after the
  // message, when none could be made. The caller removes the file.
  void WriteSetupSummaryFile(CString& path);
  void WriteProgramSummaryFile(CString& path);
  void WriteGeometrySummaryFile(CString& path);

  // ---- Post-processing, simulation, CL export, NC program and replay (OmbrixDocPost.cpp) ----
  // The commands 32885, 32889 and 32824: the CL data regenerated and handed
  // to the post-processor program (the NC file) or, with "/Sim", to the
  // simulator; or written as XML beside the program.
  void PostProcess(C3dView* view);
  void Simulate(C3dView* view);
  void ExportClData(C3dView* view);
  // 32873: the post-processor definition in the post-processor program's
  // editor, at the place of its last error.
  void EditPostProcessor();
  // 32874: the NC program to the machine through the communications program.
  void EditCommsSettings();
  // 32870: the NC program in the text editor.
  void EditNcProgram();
  // 32895: the post-processor sources of the machine type, one opened in
  // the editor by a click.
  void OnPostProcessorFiles();
  // The replay commands of the on-screen run.
  void OnReplayRun(C3dView* view);
  void OnReplayContinue(C3dView* view);
  void OnReplayStop();
  void OnReplaySingleStep();
  void OnReplayPause();
  // The name of the NC file a post-processor writes (the NC file's name,
  // else the title, with the post-processor's NC extension) and where it
  // goes: the "Output Files" folder when it exists, else beside the program.
  CString GetNcProgramName(const char* postProcessor);
  CString GetNcOutputPath(const char* ncProgramName);

  // ---- Imports of drawings and older programs (OmbrixImport.cpp) ----
  // Command 32903: an XML geometry file chosen and imported.
  void OnImportXml();
  // A program of the older major version 4 read into this (new) document,
  // or a drawing of the CAD program's version 4; noted in the document.
  // FALSE when the file could not be read (the error is left deferred).
  BOOL ImportVersion4Program(const char* path);
  BOOL ImportVersion4CamFile(const char* path);
  // Maps the import commands (32902, 32903).
  void MapImportCommands();
  // The CAD program's geometry archive read (and removed) into the import
  // header, not yet accepted; FALSE after the message when it could not be
  // read (the file then stays). LoadGeometryExchangeFile is this and the
  // acceptance of a linked drawing.
  BOOL ReadGeometryExchangeFile(const char* path);

  // ---- Geometry from automation span data ----
  // Code of the last failing automation call on the document (span-data
  // codes, 999, 1105); cleared when a build or an automation call starts.
  SHORT m_nAutomationError = 0;
  // Set once an external command has been edited in the document: lengths
  // from automation are then millimetres whatever the units.
  BOOL m_bExternalCommandUsed = FALSE;
  void ClearAutomationError() { m_nAutomationError = 0; }
  // Every automation call starts with the error code cleared.
  HRESULT Invoke(DISPID id, WORD flags, std::span<COleVariant> args, COleVariant* result, EXCEPINFO* info) override;
  // A length (point) from automation in millimetres: inch documents driven
  // by a script give inches.
  double AutomationLength(double value) const;
  C3dPoint AutomationPoint(const C3dPoint& point) const;
  // The converted position of a point object; FALSE (error 1001) for any
  // other object.
  BOOL GetAutomationPoint(IDispatch* object, C3dPoint& point);
  // Fills the geometry of that name and kind (1 pattern, 2 contour, 4
  // profile; made when missing) from a span-data object, placed at origin.
  // FALSE with the error code set when the build failed.
  BOOL BuildGeometry(const C3dPoint& origin, IDispatch* spanData, const char* name, double workSurface, double depth,
                     int kind);

  // ---- The document's automation members (OmbrixDocAutomation.cpp) ----
  // Clients call them by position in GetDispatchMap (1 OpenFile ... 45
  // Units). The contour and span walk is one for the whole program.
  DispatchMap GetDispatchMap() const override;
  BOOL OpenFile(const char* path);
  void CloseFile();
  SHORT EnumContours();
  BOOL GetNextContour();
  BOOL GetFirstContour();
  BOOL GetFirstSpan();
  BOOL GetNextSpan(SHORT* type, SHORT* direction, double* x1, double* y1, double* x2, double* y2, double* x3,
                   double* y3);
  BOOL IsProfile();
  BOOL GetNCprogramName(CString* name);
  BOOL CreateContour(IDispatch* point, IDispatch* spanData, const char* name, double workSurface, double depth);
  BOOL CreateContourEx(double x, double y, IDispatch* spanData, const char* name, double workSurface, double depth);
  BOOL CreateProfile(IDispatch* point, IDispatch* spanData, const char* name);
  BOOL CreateProfileEx(double x, double y, IDispatch* spanData, const char* name);
  BOOL CreatePattern(IDispatch* point, IDispatch* spanData, const char* name, double workSurface, double depth);
  BOOL CreatePatternEx(double x, double y, IDispatch* spanData, const char* name, double workSurface, double depth);
  void SelectMill() { SetMachineType(1); }
  void SelectTurn() { SetMachineType(2); }
  // 0 when the tool was defined, 1 on failure (error 1001 or 999).
  BOOL DefineTool(SHORT toolNumber, IDispatch* tool);
  SHORT EnumSpans(const char* name, SHORT kindMask);
  void EditGeometryDefinition(const char* name, SHORT kindMask) { EditNamedGeometry(name, kindMask); }
  void Redraw();
  BOOL GetPreviewString(CString* text);
  BOOL GetPreviewBitmap(SHORT width, SHORT height);
  void ShowWindow();
  BOOL SaveFile();
  BOOL SaveFileAs(const char* path);
  void Units(const char* units);
  // The walk forgets a document that empties or goes.
  static void ForgetAutomationWalk(const COmbrixDoc* doc);

  // ---- Insert-operation commands (OmbrixDocInsert.cpp, rows in camapp/OmbrixInsert.h) ----
  // The command's operation becomes the pending one (an older one is
  // dropped) and its edit runs: 1 inserted, 2 discarded, 4 a pick started;
  // 0 when nothing was created (an unknown id, no tools to select, memory).
  int InsertCommand(UINT id, C3dView* view, const char* plugin = nullptr);
  // The enabling of an insert command, or of a machine command that follows
  // the same rules: its machine types, and no run going or being stopped.
  BOOL IsInsertCommandEnabled(UINT id) const;
  void UpdateInsertCommand(CCmdUI* ui) const;
  void UpdateMillingCommand(CCmdUI* ui) const;
  void UpdateMachiningCommand(CCmdUI* ui) const;
  void UpdateMachineCommand(CCmdUI* ui) const;
  void UpdateTurningCommand(CCmdUI* ui) const;
  void InsertAreaClear(C3dView* view);
  void InsertChamfer(C3dView* view);
  void InsertDigitise(C3dView* view);
  void InsertEngrave(C3dView* view);
  void InsertSkimcut(C3dView* view);
  void InsertFeedrate(C3dView* view);
  void InsertOrigin(C3dView* view);
  void InsertGoCirc(C3dView* view);
  void InsertGoround(C3dView* view);
  void InsertGoto(C3dView* view);
  void InsertIndex(C3dView* view);
  void InsertMerge(C3dView* view);
  void InsertMirror(C3dView* view);
  void InsertPattern(C3dView* view);
  void InsertPocket(C3dView* view);
  void InsertRotaryAxis(C3dView* view);
  void InsertSelectTool(C3dView* view);
  void InsertSlot(C3dView* view);
  void InsertSpindle(C3dView* view);
  void InsertThreadMill(C3dView* view);
  void InsertZprofile(C3dView* view);
  void InsertExternal(C3dView* view, const char* plugin);
  void InsertSkip(C3dView* view);
  void InsertCoolant(C3dView* view);
  void InsertDefineTool(C3dView* view);
  void InsertDrillCycle(C3dView* view);
  void InsertRemark(C3dView* view);
  void InsertPpfun(C3dView* view);
  void InsertRepeat(C3dView* view);
  void InsertStop(C3dView* view);
  void InsertSubroutine(C3dView* view);
  void InsertBarfeed(C3dView* view);
  void InsertChuck(C3dView* view);
  void InsertTurningTool(C3dView* view);
  void InsertTurnExternal(C3dView* view, const char* plugin);
  void InsertFacing(C3dView* view);
  void InsertTurnFeedrate(C3dView* view);
  void InsertTurnGoto(C3dView* view);
  void InsertGroove(C3dView* view);
  void InsertPartCatcher(C3dView* view);
  void InsertPartoff(C3dView* view);
  void InsertProturn(C3dView* view);
  void InsertScrewCycle(C3dView* view);
  void InsertTurnSelectTool(C3dView* view);
  void InsertTurnSpindle(C3dView* view);
  void InsertTailstock(C3dView* view);
  void InsertFaceGroove(C3dView* view);
  void InsertTurning(C3dView* view);

  // ---- Job set-up commands (OmbrixDocJobSetup.cpp) ----
  // 1 when the outside set-up command was started, else the sheet's result
  // (1 OK, 2 Cancel, 4 a pick on screen for the start point).
  int OnMachineSetup();
  void OnBillet();
  void OnRenumberTools();
  // TRUE when a profile was changed (lathe only; else message 33757).
  BOOL OptimiseTurningGeometry();
  // Cuts the lathe profiles that cross the axis; 0 when not a lathe or the
  // option is off, else 1.
  int SplitProfilesAtAxis();

  // ---- CNcDocument ----
  bool IsInchUnits() const override { return m_nUnits == 1; }
  void AddEstimateData(CNC_Data* pOperation) override { m_EstimateList.Start(pOperation, m_MachineTool); }
  void SetExpressionError(BOOL bError) override { m_bExpressionError = bError; }
  int GetFileVersion() const override { return m_nFileVersion; }
  int GetWorkGroupCount() const override { return static_cast<int>(m_WorkGroupList.GetCount()); }
  void GetWorkOffset(C3dPoint& point, int& number) const override;

  // ---- CNcOperationDocument ----
  int GetGeometryCount() const override { return static_cast<int>(m_GeometryList.GetCount()); }
  CGeometry* GetGeometryAt(int index) override;
  DWORD GetPickWord() const override { return m_dwPickWord; }
  void SetPickWord(DWORD word) override { m_dwPickWord = word; }
  DWORD GetSecondPickWord() const override { return m_dwSecondPickWord; }
  void SetSecondPickWord(DWORD word) override { m_dwSecondPickWord = word; }
  int GetPickFilter() const override { return m_nPickFilter; }
  void SetPickFilter(int filter) override { m_nPickFilter = filter; }
  CString GetPickedText() const override { return m_strPickText; }
  C3dPoint GetPickedPoint() const override { return m_LastPick; }
  void SetPickGeometry(const char* name, int kind) override { SetSnapGeometry(name, kind); }
  CNC_Data* GetPendingOperation() const override { return m_pPendingOp; }
  void SetPendingOperation(CNC_Data* operation) override;
  int GetOperationIndex(const CNC_Data* operation) const override;
  double GetDefaultFeedPlane() const override { return m_dFeedPlane; }
  CMachineTool* GetMachineTool() override { return &m_MachineTool; }
  int GetOperationCount() const override { return static_cast<int>(m_ProgramList.GetCount()); }
  CNC_Data* GetOperationAt(int index) override;
  CNC_Data* GetPendingTarget() const override { return m_pPendingTarget; }
  bool HasCentreLineProfile() const override { return m_bProfilesAcrossAxis != FALSE; }
  void PostCommand(UINT command) override;
  bool IsModified() const override { return GetModifiedFlag() != FALSE; }
  void RemoveGeometry(CGeometry* geometry) override { RemoveGeometryObject(geometry); }
  // Hint 33 draws the geometry in every view at once.
  void DrawGeometryNow(CGeometry* geometry) override;
  CTailstock* GetTailstock() override { return &m_Tailstock; }
  void PurgeWorkGroupList() override { PurgeWorkGroups(); }
  CWorkGroup* GetWorkGroupAt(int index) override;
  CWorkGroup* FindWorkGroupNamed(const char* name) override { return FindWorkGroupByName(name); }
  void AppendWorkGroup(CWorkGroup* group) override { AddWorkGroup(group); }
  void RemoveWorkGroup(CWorkGroup* group) override;
  int GetSetupCount() const override { return static_cast<int>(m_SetupList.GetCount()); }
  CNC_Data* GetSetupAt(int index) override;
  void UpdateViews(int hint) override { UpdateAllViews(nullptr, hint); }
  bool EditGeometryExternally(CGeometry* geometry) override { return EditGeometryInEditor(geometry) != FALSE; }
  // The work-groups command: with no group yet every geometry's datum and
  // group are cleared first; the list of groups is shown with its prompt
  // and the views are redrawn.
  void OnFixtureOffsets();

  // ---- CNcToolDocument ----
  int GetMachineKind() const override { return m_nMachineType == 2 ? 2 : (m_nMachineType == 0 ? 0 : 1); }
  void SetUnits(int units) override;
  bool GetGeometryExtents(C3dRect& extent) override;
  double GetClearanceDistance() const override { return m_dFeedPlane; }
  CString GetDocumentTitle() const override { return GetTitle(); }
  // The folder of the document's file; empty while it has none.
  CString GetDocumentFolder() const override;

  // ---- CNcProgramDocument ----
  void GetSubroutineState(CString& name, BOOL& number) const override;
  void SetSubroutineState(const CString& name, BOOL number) override;
  void ApplyDatumShift() override;
  void ReportFailedItem(POSITION pos) override;

  // ---- CNcTransformDocument ----
  int GetRepeatMarker() const override { return m_nRepeatMarker; }

 private:
  // The CNC export: the expression-free copies of the program, stored in
  // the version-9 form.
  BOOL ExportVersion9(const char* path);
  // Tool-change positions and planes of a new program from the settings.
  void ApplyToolChangeDefaults(int machineType);
  // Opens the file and loads it through Serialize; FALSE after the message
  // (the document is then as it was).
  BOOL ReadProgramFile(const char* path, UINT share);
  // A start-up request (2 linked drawing, 7 script, 8 geometry file) on
  // this document; TRUE when the axis check is to optimise.
  bool RunStartRequest(int request, BOOL opening);
  bool IsLathe() const { return m_MachineTool.GetMachineType() == 2; }
  // Drops the undo steps of a geometry that leaves the list (and of its
  // saved copies), deleting the copies.
  void ForgetUndoSteps(const CGeometry* geometry);
  // Detaches the element and deletes the geometry, forgetting its steps.
  void DeleteGeometryAt(POSITION pos);
  double SnapLimit();
  // Grows rect by the geometry's extent (and its mirror for a lathe
  // profile), as the drawing's extents count it.
  void AddGeometryExtent(C3dRect& rect, const CGeometry& g) const;
  // The view extents for the given geometry extents; remembered.
  C3dRect ViewExtentsOf(C3dRect rect);
  // The nearest candidate that offer(geometry, nearest) puts forward
  // within the snap distance; point moves to it when there is one.
  template <class Fn>
  BOOL SnapToNearest(C3dPoint& point, Fn&& offer);
  BOOL SnapToSpans(C3dPoint& point, int mode);
  BOOL SnapAlong(C3dPoint& point, bool fromEnd);
  BOOL SnapToSpanEnds(C3dPoint& point);
  BOOL SnapToPattern(C3dPoint& point);
  void SnapToExtent(C3dPoint& point);
  void DrawLatheSetup(C3dView& view);
};

// Commands of the export menu.
enum : UINT {
  ID_EXPORT_PROGRAM = 32898,
  ID_EXPORT_GEOMETRY_XML = 32900,
};

// Faults of the print-information template; %1 is the line number.
enum : UINT {
  IDS_REPORT_TWO_FIELDS = 33614,
  IDS_REPORT_UNKNOWN_RECORD = 33617,
  IDS_REPORT_BAD_PAGE = 33618,
};

// The macro that rebuilds the program through the automation objects:
// its geometry, tooling and program parts as asked.
void ExportVbScript(COmbrixDoc& doc, CStdioFile& file, BOOL geometry, BOOL tools, BOOL program);
// Replaces the tags of one text of the set-up sheet. A summary tag makes the
// whole text the path of a new summary file and sets isFile.
void WriteSetupSheet(COmbrixDoc& doc, CString& text, BOOL& isFile);

// Adds the document's texts to the string table (once).
void RegisterOmbrixDocMessages();

// Puts a lathe profile into its turning form: mirrored into the upper half,
// anticlockwise, starting at its best end; non-zero when it changed.
int OptimiseTurningProfile(CGeometry& profile);

// Registers every class a program file holds (once).
void RegisterProgramFileClasses();

// Command 32902: a drawing, geometry or older program chosen by its file
// type and handed to the reader of its kind.
void OpenGeometryFile(COmbrixDoc* doc);
