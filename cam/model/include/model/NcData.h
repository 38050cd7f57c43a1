// CNC_Data: the base of every NC operation of a CAM program, the operation
// type codes and the machine kinds they may run on, the interface of the
// document that operations run in, and the helpers that read records of the
// older program format.
//
// A run attaches the document's machine tool to each operation
// (SetMachineTool) and calls Execute. Execute begins with the shared
// prologue (BeginExecute: enabled flag, machine-kind check, cycle-time
// record, status text) and then drives the machine tool. An operation that
// fails shows its message and sets g_AbortFlag; it never throws, and the
// run stops before the next operation.
#pragma once

#include "core/CObject.h"
#include "core/CString.h"
#include "core/Types.h"
#include "model/ExprString.h"
#include "model/MachineCodes.h"
#include "model/NcEditDocument.h"
#include "model/WorkGroup.h"
#include "quadrel/C3dPoint.h"

class CArchive;
class CDumpContext;
class CMachineTool;
class CNC_Data;
class CStdioFile;

// Operation type codes (GetType), from the rows of NcDataTypes.def.
enum NcOpType : int {
#define NC_OP_TYPE(code, name, machines) NCT_##name = (code),
#define NC_OP_CODE(code, machines)
#include "model/NcDataTypes.def"
#undef NC_OP_TYPE
#undef NC_OP_CODE
  NCT_Delay = NCT_Chuck,  // the dwell shares the chuck's code
};

// The machine kinds an operation type may run on.
enum class NcMachines : unsigned char { Any, MillOnly, LatheOnly };
// Codes of no row (above 48 among them) run on any machine.
NcMachines GetNcOpMachines(int type);

// Message ids of the operation base.
enum : UINT {
  IDS_LATHE_ONLY_OPERATION = 33678,  // ""%1" : This operation is only available on Lathes"
  IDS_MILL_ONLY_OPERATION = 33679,   // ""%1" : This operation is only available on Milling machines"
};

// The document's fixture offsets as operations see them: the work-group
// record itself (model/WorkGroup.h).
using CNcWorkGroup = CWorkGroup;

// The CAM document as operations see it; the document implements it.
class CNcDocument : public CExprDocument, public INcEditDocument {
 public:
  // Starts the cycle-time record of an operation that begins executing (a
  // tool definition gets none); CEstimateList::Start does the work.
  virtual void AddEstimateData(CNC_Data* pOperation) = 0;
  // Set when an expression field of an operation could not be evaluated.
  virtual void SetExpressionError(BOOL bError) = 0;
  // The format version of the file being read.
  virtual int GetFileVersion() const = 0;
  // The fixture offsets: their count, the one of a number (null when none),
  // and the current work offset that move operations hand to the machine
  // tool.
  virtual int GetWorkGroupCount() const = 0;
  virtual const CNcWorkGroup* FindWorkGroup(int number) = 0;
  virtual void GetWorkOffset(C3dPoint& point, int& number) const = 0;

 protected:
  ~CNcDocument() = default;
};

// The file version of the document an archive belongs to; without such a
// document the archive is taken to hold the current form.
int NcArchiveFileVersion(const CArchive& ar);

class CNC_Data : public CObject {
  DECLARE_SERIAL(CNC_Data)

 public:
  using FieldTableBase = CNC_Data;

  CMachineTool* pMcn;  // the machine tool of the current run, not owned
  BOOL bEnabled;       // 0: the operation stays in the program but does nothing

  CNC_Data();
  CNC_Data(const CNC_Data& other);
  CNC_Data& operator=(const CNC_Data& other) = default;
  ~CNC_Data() override = default;

  // The base stores nothing; each class writes its own fields.
  void Serialize(CArchive& ar) override {}
  virtual void AssertValid() const {}
  virtual void Dump(CDumpContext& /*dc*/) const {}
  virtual int GetType() const { return NCT_Undefined; }
  // Shows the parameter dialog. 1 accepted, 2 cancelled, 4 accepted with
  // an on-screen pick to start (pickRequest and pickOption go to the
  // document's pick mode); 0 for the base.
  virtual int Edit(CNcDocument* pDoc, int& pickRequest, int& pickOption, BOOL bNew) { return 0; }
  // The operation's line of the operation list; nothing for the base.
  virtual void WriteListing(CStdioFile& file, int indent, BOOL bLayout) {}
  // The script form of the operation; no class writes one.
  virtual void WriteScript(CStdioFile& file, double scale) {}
  // A new operation, owned by the caller, that can be executed directly;
  // more is set when a further call gives a further operation.
  virtual CNC_Data* CreateExecutable(CNcDocument* pDoc, int& more) { return nullptr; }
  virtual void Execute(CNcDocument* pDoc) {}
  virtual void GetOpName(CString& name) { name = "Undefined"; }
  virtual void GetOpParameters(CString& text) { text = "Empty"; }
  virtual void GetOpDescription(CString& text) { text = "Empty"; }
  virtual CNC_Data* Clone() { return nullptr; }
  virtual CMachineTool* GetMachineTool() { return pMcn; }
  virtual CMachineTool* SetMachineTool(CMachineTool* pMachine) { return pMcn = pMachine; }
  virtual void Evaluate(CNcDocument* pDoc) {}

  // 1 when the operation may run on the machine kind of its machine tool;
  // otherwise message 33679 or 33678 with its name, g_AbortFlag set, 0.
  // Called on the operation itself with itself as the argument.
  BOOL CheckMachineType(CNC_Data* pOperation);

 protected:
  // The prologue of every Execute: FALSE (do nothing) when the operation is
  // disabled or refused on this machine kind; otherwise starts its
  // cycle-time record (unless withEstimate is clear), shows "name
  // parameters" in the status bar and gives TRUE.
  BOOL BeginExecute(CNcDocument* pDoc, BOOL withEstimate = TRUE);
  // The common listing line "%s%s - %s\n": indent blanks, name, parameters.
  void WriteStandardListing(CStdioFile& file, int indent);
  // The common CreateExecutable: more = 0 and a clone.
  CNC_Data* CreateCloneExecutable(int& more);
};

// The 16-bit word at an index of a record of the older program format.
WORD GetLegacyWord(int index, const WORD* words);
// The first 8 characters of a name of the older format (fewer when a zero
// comes first) without its trailing blanks, in a static buffer that the
// next call overwrites.
const char* LegacyNameToString(const char* source);

// Registers the run-time classes of the operation base, the machine tool
// and the cycle-time records, and their messages; the program calls it once
// at start-up.
void RegisterNcDataClasses();
void RegisterNcDataMessages();
