// wedm::CNC_Data: the base of the wire-EDM program's NC operations. An
// operation keeps the parameters of one step of the program, describes
// itself in three texts, copies itself, and when the program runs turns its
// parameters into CL records through the current machine state. The base
// holds only the enabled flag, which no archive record carries: every
// constructor, the copying ones too, sets it.
#pragma once

#include "core/CObject.h"
#include "core/CString.h"
#include "core/Collections.h"

class CArchive;
class CStdioFile;

namespace wedm {

class IWireDisplay;
class IWireProgramDocument;

// Type numbers of the operation classes (8 and 9 are not used).
enum WireOperationType : int {
  WOP_Undefined = -1,
  WOP_Gohome = 0,
  WOP_Goround = 1,
  WOP_Goto = 2,
  WOP_Guides = 3,
  WOP_Origin = 4,
  WOP_Ppfun = 5,
  WOP_Remark = 6,
  WOP_RepeatOp = 7,
  WOP_Subroutine = 10,
};

class CNC_Data : public CObject {
  DECLARE_SERIAL(CNC_Data)

 public:
  // Results of Edit.
  enum : int { kEditConfirmed = 1, kEditCancelled = 2, kEditPick = 4 };

  int m_nEnabled = 1;

  CNC_Data();
  CNC_Data(const CNC_Data&);
  CNC_Data& operator=(const CNC_Data&) = delete;
  ~CNC_Data() override = default;

  // The base writes and reads no bytes.
  void Serialize(CArchive& ar) override {}
  virtual void AssertValid() const {}
  virtual int GetType() const { return WOP_Undefined; }
  virtual void Reserved(int, int, int) {}
  // Shows the operation's dialog: 1 confirmed, 2 cancelled, 4 confirmed
  // with a pick to start (pickMode, promptId say which); 0 for the base.
  virtual int Edit(IWireProgramDocument* doc, int& pickMode, int& promptId, bool isNew) { return 0; }
  // "<indent blanks><name> - <parameters>\n".
  virtual void WriteListing(CStdioFile& file, int indent, int unused);
  virtual void Execute(IWireDisplay* view) {}
  virtual void GetOpName(CString& text) { text = "Undefined"; }
  virtual void GetOpParameters(CString& text) { text = "Empty"; }
  virtual void GetOpDescription(CString& text) { text = "Empty"; }
  // A copy of the same class with the enabled flag set; null when memory
  // ran out (reported). The document is null for the clipboard.
  virtual CNC_Data* Clone(IWireProgramDocument* doc) { return nullptr; }
  virtual bool IsFourAxis() const { return false; }

  // The program has one machine kind: every type is accepted.
  bool CheckMachineType() const { return true; }

 protected:
  // The common start of Execute: false (do nothing) for a disabled
  // operation; otherwise "name parameters" goes to the status bar.
  bool BeginExecute();
  // Clone's common part: a copy made by make, or null with the memory
  // message when memory ran out.
  template <class Make>
  static CNC_Data* CloneWith(Make&& make);
};

// The program's operation list.
using CWireOperationList = CTypedPtrList<CObList, CNC_Data*>;

// Message and text ids of the operations.
enum : UINT {
  WEDM_MSG_REPEAT_END_FIRST = 33217,
  WEDM_MSG_REPEAT_TWO_STARTS = 33218,
  WEDM_MSG_SUB_NESTED = 33287,
  WEDM_MSG_SUB_NONE_OPEN = 33288,
  WEDM_MSG_SUB_UNDEFINED = 33289,
  WEDM_MSG_SUB_CALLS_ITSELF = 33290,
  WEDM_MSG_SUB_NO_NAME = 33291,
  WEDM_TXT_SUB_START = 33450,
  WEDM_TXT_SUB_END = 33451,
  WEDM_TXT_SUB_CALL = 33452,
  WEDM_TXT_GOHOME = 33520,
  WEDM_TXT_GOTO = 33522,
  WEDM_TXT_ORIGIN = 33536,
  WEDM_TXT_PPFUN = 33552,
  WEDM_TXT_REMARK = 33568,
  WEDM_TXT_REPEAT = 33569,
  WEDM_TXT_SUBROUTINE = 33584,
  WEDM_TXT_GUIDES = 33585,
  WEDM_TXT_PICK_POINT = 33659,
};

// Registers the program's operation classes under their archive names
// (never beside the CAM's list: both hold "CNC_Data").
void RegisterWireOperationClasses();

}  // namespace wedm

#include "core/OutOfMemory.h"

template <class Make>
wedm::CNC_Data* wedm::CNC_Data::CloneWith(Make&& make) {
  CNC_Data* copy = nullptr;
  ReportOutOfMemory([&] { copy = make(); });
  return copy;
}
