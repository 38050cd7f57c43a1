// CNC_Macro: an external command. Its parameters and behaviour come from a
// plug-in module, loaded only for one call (its dialog or its regeneration
// hook) and freed again. The operation keeps what the plug-in chose to keep:
// numbered parameters, the geometries it made, and the ordinary operations
// it routed back (tool definitions and the rest), so a saved program
// regenerates its CL data without the module.
//
// A plug-in exports, by name:
//   void SetDisplayParams(double scale, BOOL radius, int units, then six
//        pairs (int places, const char* unit text))             optional
//   int  Create(IDispatch** block, int mode = 1, long version)   1 done
//   int  Edit(IDispatch** block, int mode = 1, long version)     1 done
//   void Execute(IDispatch** block, int mode = 2, long version)
// The block holds nine entries: the callback object, the document, a
// point, a span-data builder, a tool selection, a tool, and up to three
// operation objects chosen by the module's file name (null when absent).
#pragma once

#include <vector>

#include "camapp/OmbrixDoc.h"
#include "core/CString.h"
#include "core/CmdTarget.h"
#include "core/Module.h"
#include "model/NcData.h"
#include "operations/PrivateGeometry.h"

class CExternalCmd;

// One stored parameter of a plug-in.
struct structMACRODATA {
  enum : short { kLong = 1, kDouble = 2, kString = 3 };
  short type = kLong;
  long index = 0;
  long lValue = 0;
  double dValue = 0.0;
  CString strValue;
};

// A geometry the plug-in made: its name and kind bits (1, 2 or 4).
struct structGEOMDATA {
  CString name;
  int kind = 0;
};

// An automation object made for the plug-in's calls, and its kind.
struct structOLEOPERATIONS {
  enum : int {
    kNone = 0, kAreaClear = 1, kCannedCycle = 2, kCldata = 3, kEngrave = 4, kSkimcut = 5, kGeometry = 6,
    kGoCirc = 7, kGoround = 8, kGoto = 9, kMiscCommand = 10, kPocket = 11, kPoint = 12, kSelectTool = 13,
    kSlot = 14, kSpanData = 15, kTool = 16
  };
  CCmdTarget* object = nullptr;
  int kind = kNone;
};

// Entries of a plug-in's object block.
inline constexpr int kMacroBlockSize = 9;

class CNC_Macro : public CNC_Data, public IPrivateGeometryOwner {
  DECLARE_SERIAL(CNC_Macro)

 public:
  // Messages.
  enum : UINT {
    IDS_MACRO_NAME = 34224,           // "Makro"
    IDS_MACRO_FILE_MISSING = 33564,   // "Cannot find file\n"%1""
    IDS_MACRO_NOT_LOADED = 33733,     // "... exists, but could not be loaded ..."
    IDS_MACRO_NOT_RECOGNISED = 33716  // "The external command "%1" is not recognised"
  };
  // Commands to the main window around a plug-in's dialog.
  static constexpr UINT kPluginBegins = 0x80B0;
  static constexpr UINT kPluginEnds = 0x80B1;
  static constexpr UINT kFitViewCommand = 33229;
  static constexpr UINT kRedrawCommand = 33202;
  // The window message that carries a command.
  static constexpr UINT kCommandMessage = 0x0111;

  std::vector<structOLEOPERATIONS> m_aOleOperations;
  std::vector<structMACRODATA> m_aParameters;
  std::vector<structGEOMDATA> m_aGeometries;
  CString m_strFileName;
  CString m_strDescription = "Unknown";
  long m_nDataVersion = -1;
  BOOL m_bExecute = FALSE;
  BOOL m_bFitOnFirstExecute = TRUE;
  BOOL m_bPrivateGeometry = FALSE;
  COmbrixDoc* m_pDoc = nullptr;  // not owned
  HMODULE m_hPlugin = nullptr;
  CNcDataList m_toolList;     // owned
  CNcDataList m_commandList;  // owned

  CNC_Macro();
  explicit CNC_Macro(const char* fileName);
  CNC_Macro(const CNC_Macro& other);
  CNC_Macro& operator=(const CNC_Macro&) = delete;
  ~CNC_Macro() override;

  // ---- The operation ----
  int GetType() const override { return NCT_Macro; }
  void Serialize(CArchive& ar) override;
  // 1 done, 2 cancelled (the document discards a new one).
  int Edit(CNcDocument* pDoc, int& pickRequest, int& pickOption, BOOL bNew) override;
  void WriteListing(CStdioFile& file, int indent, BOOL bLayout) override;
  void Execute(CNcDocument* pDoc) override;
  void GetOpName(CString& name) override;
  void GetOpParameters(CString& text) override { text = m_strDescription; }
  void GetOpDescription(CString& text) override { text = m_strDescription; }
  CNC_Data* CreateExecutable(CNcDocument* /*pDoc*/, int& more) override { return CreateCloneExecutable(more); }
  CNC_Data* Clone() override;
  CMachineTool* SetMachineTool(CMachineTool* pMachine) override;
  void DeleteGeometryFrom(CNcOperationDocument& doc) override;

  // Hands the routed operations to the document (tool definitions to the
  // set-up list, the rest into the program); FALSE, changing nothing, when
  // there are none.
  BOOL ExplodeIntoProgram(COmbrixDoc* pDoc);

  // ---- Parameter store: FALSE from Get when the index is not stored ----
  int FindParameter(long index) const;
  BOOL GetInt(long index, long& value) const;
  BOOL GetReal(long index, double& value) const;
  BOOL GetString(long index, CString& value) const;
  BOOL SetInt(long index, long value);
  BOOL SetReal(long index, double value);
  BOOL SetString(long index, const char* value);
  void ClearParameters() { m_aParameters.clear(); }

  // ---- Geometry ----
  // 0, or the document's error code of the failed build.
  short CreateGeometry(IDispatch* point, IDispatch* spanData, const char* name, double workSurface, double depth,
                       int kind);
  // Records a geometry once and marks the geometries private.
  void AddGeometryRecord(const char* name, int kind);
  void DeleteGeometry();

  // ---- Routed operations (result codes of the callback) ----
  // 0 when an operation was built and kept, 1 otherwise.
  short RouteCommand(IDispatch* object);
  short DefineTool(short toolNumber, IDispatch* object);
  // 1 when a selection was built and kept; 0 when the values are
  // incomplete; 1 for a wrong object or machine type.
  short SelectTool(short toolNumber, short second, short third, IDispatch* object);
  void DeleteTools();
  void DeleteCommands();
  BOOL QueueCommand(CNC_Data* operation);
  BOOL AddToolDefinition(CNC_Data* operation);

  // ---- Plug-in calls ----
  // The operation objects of the module's name at block entries 6 to 8,
  // also kept in m_aOleOperations; FALSE for a name outside the table.
  BOOL CreateCommandObjects(IDispatch** block);
  // The plug-ins the program knows, by the index of the table (-1: none);
  // letter case ignored.
  static int FindPluginName(const char* fileName);
  // Loads the module of the stored name from the external-commands folder
  // and hands it the display settings; null after the message.
  HMODULE LoadPlugin();
  void FreePlugin();
  void CallSetDisplayParams(int units);

 private:
  void CopyFrom(const CNC_Macro& other);
  void DeleteOleObjects();
  // Deletions the plug-in asks for while its dialog runs are held back
  // until the edit is done, so a cancelled or failed edit puts everything
  // back (set while an edit's call runs).
  // What an edit's call may change, kept until the edit is done.
  struct EditSnapshot {
    std::vector<structMACRODATA> parameters;
    std::vector<structGEOMDATA> geometries;
    std::vector<CGeometry*> geometryCopies;  // owned; the recorded geometries as they were
    std::vector<CNC_Data*> tools;            // the lists as they were
    std::vector<CNC_Data*> commands;
    std::vector<CNC_Data*> droppedTools;     // deletions held back
    std::vector<CNC_Data*> droppedCommands;
    BOOL privateGeometry = FALSE;
  };
  EditSnapshot* m_pEdit = nullptr;
  void BeginEditSnapshot(EditSnapshot& snapshot);
  void EndEditSnapshot(bool keep);
};

// The plug-in's view of the host during one call: forwards to the macro
// that made the call. Dispatch ids are the members' positions (1 to 28).
class CExternalCmd : public CCmdTarget {
  DECLARE_DYNAMIC(CExternalCmd)

 public:
  static constexpr short kInterfaceVersion = 262;
  static constexpr LONG kNoInt = 2147483647;
  static constexpr double kNoReal = 1e30;

  CNC_Macro* m_pMacro = nullptr;  // not owned
  COmbrixDoc* m_pDoc = nullptr;   // not owned
  CString m_strDescription = "Untitled";
  long m_nDataVersion = 0;
  BOOL m_bExecute = FALSE;
  short m_nInterfaceVersion = kInterfaceVersion;

  DispatchMap GetDispatchMap() const override;

  void SetDescription(const char* text) { m_strDescription = text ? text : ""; }
  void SetVersion(short version) { m_nDataVersion = version; }
  LONG GetInt(short index);
  double GetReal(short index);
  CString GetString(short index);
  BOOL SetInt(short index, LONG value);
  BOOL SetReal(short index, double value);
  BOOL SetString(short index, const char* value);
  short CreateContour(IDispatch* point, IDispatch* spans, const char* name, double workSurface, double depth);
  short CreateProfile(IDispatch* point, IDispatch* spans, const char* name);
  short CreatePattern(IDispatch* point, IDispatch* spans, const char* name, double, double);
  void DeleteGeometry();
  CString GetUniqueName(short kind);
  short DefineTool(short number, IDispatch* tool);
  void DeleteTools();
  short SelectTool(short number, short second, short third, IDispatch* selection);
  void DeleteCommands();
  short RouteCommand(IDispatch* command);
  void SetExecute(short execute) { m_bExecute = execute != 0; }
  short GetEmptyToolSlot();
  CString GetFirstGeometryName(short kindMask);
  CString GetNextGeometryName();
  short EnumSpans(const char* name, short kindMask);
  BOOL GetSpan(short* type, double* x1, double* y1, double* x2, double* y2, double* x3, double* y3,
               short* direction);
  short GetInterfaceVersion() { return m_nInterfaceVersion; }
  void SetPrivateGeometry(short value);
  void ResetDisplayParams(short units);
  CString GetTessalyFolder(short group, short folder);

 protected:
  // Lives for one call; never deleted by a release.
  void OnFinalRelease() override {}
};

// Adds the texts of external commands to the string table (once).
void RegisterMacroMessages();
// Makes the external command known to program files by its class name.
void RegisterMacroClasses();
