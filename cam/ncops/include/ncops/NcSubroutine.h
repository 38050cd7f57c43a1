// The operations that structure the program: CNC_Subroutine marks the start
// and the end of a subroutine body in the operation list (the CL records of
// the operations between them land inside the subroutine record) or calls a
// defined subroutine; CNC_RepeatOp runs the operations that follow it, up
// to the closing repeat operation, once per copy of a grid, round an arc,
// mirrored, scaled, rotated and shifted, with the program-wide transforms
// set for each copy.
#pragma once

#include <vector>

#include <cstdint>
#include <span>

#include "core/Collections.h"
#include "ncops/NcEditor.h"
#include "ncops/NcOperation.h"
#include "quadrel/C3dPoint.h"

// Message ids of these operations.
enum : UINT {
  IDS_OP_REPEAT_END_FIRST = 33530,
  IDS_OP_REPEAT_TWO_STARTS = 33531,
  IDS_OP_SUB_NESTED = 33637,
  IDS_OP_SUB_NOT_OPEN = 33638,
  IDS_OP_SUB_UNDEFINED = 33639,
  IDS_OP_SUB_CALLS_ITSELF = 33640,
  IDS_OP_SUB_NO_NAME = 33641,
  IDS_OP_SUB_START = 34011,  // "Rozpocznij definicję podprogramu \"%s\""
  IDS_OP_SUB_END = 34012,    // "Zakończ definicję podprogramu \"%s\""
  IDS_OP_SUB_CALL = 34013,   // "Wywołaj podprogram \"%s\", powtórz %d razy"
};

// The document's operation list as the repeat operation walks it.
using CNcOperationList = CTypedPtrList<CObList, CNC_Data*>;

// What subroutine and repeat operations ask of the CAM document beyond
// CNcDocument; the document implements it beside CNcDocument and the
// operations find it with dynamic_cast. Without it no subroutine is open or
// defined, and the datum shift and current item are left alone.
class CNcProgramDocument {
 public:
  // The subroutine definition open in the program: its name and whether
  // it is open.
  virtual void GetSubroutineState(CString& name, BOOL& open) const = 0;
  virtual void SetSubroutineState(const CString& name, BOOL open) = 0;
  // The number of the start-of-definition subroutine operation of that name
  // (compared without regard to case) in the program list; FALSE when none.
  virtual BOOL FindSubroutine(const CString& name, int& number) = 0;
  // The names of the program's subroutine definitions (start operations),
  // in program order (none unless the document lists them).
  virtual void GetSubroutineNames(std::vector<CString>& names) { names.clear(); }
  // Puts the set-up's datum shift and rotation onto g_WorkTransform.
  virtual void ApplyDatumShift() = 0;
  // Makes the program-list position the current item.
  virtual void SetCurrentItem(POSITION pos) = 0;
  virtual POSITION GetCurrentItem() const = 0;
  // Tells the views which operation failed (the current item).
  virtual void ReportFailedItem(POSITION pos) = 0;

 protected:
  ~CNcProgramDocument() = default;
};

CNcProgramDocument* GetNcProgramDocument(CNcDocument* pDoc);
// Adds the texts of these operations to the string table (done on first
// use as well).
void RegisterNcSubroutineMessages();

// Kinds of CNC_Subroutine.
enum : int {
  SUBROUTINE_START = 1,
  SUBROUTINE_END = 2,
  SUBROUTINE_CALL = 3,
};

class CNC_Subroutine : public CNcOperation<CNC_Subroutine> {
  DECLARE_SERIAL(CNC_Subroutine)

 public:
  static constexpr int kParameters = 6;

  CString strName;  // compared without regard to case
  int32_t nNumber = 100;
  int32_t nRepeat = 1;
  int32_t nKind = SUBROUTINE_START;
  int32_t bGotoStart = 1;   // call: move to the call point first
  int32_t bDatumShift = 0;  // call: the call point is the origin during the call
  double dCallPoint[3] = {};
  double dParameter[kParameters] = {};  // handed to the post-processor with a call

  CNC_Subroutine() = default;
  CNC_Subroutine(const CString& name, int kind) : strName(name), nKind(kind) {}
  CNC_Subroutine(const CNcLegacyRecord& record, double scale);

  static std::span<const NcField> Fields();

  int Edit(CNcDocument* pDoc, int& pickRequest, int& pickOption, BOOL bNew) override;
  // Opens or closes the definition, or calls the subroutine; messages
  // 33637-33641 and abort for what is refused.
  void Execute(CNcDocument* pDoc) override;
  void GetOpParameters(CString& text) override;
  void GetOpDescription(CString& text) override;

 private:
  void Call(CNcDocument* pDoc, CNcProgramDocument* program, const CString& openName, BOOL open);
};

// Flag bits of CNC_RepeatOp.
enum : int32_t {
  REPEAT_EDITED = 1,
  REPEAT_MIRROR = 2,
  REPEAT_ROTATE = 4,
  REPEAT_START = 8,
  REPEAT_MIRROR_X = 16,
  REPEAT_MIRROR_Y = 32,
  REPEAT_SCALE = 64,
  REPEAT_ROTATE_COPIES = 128,
  REPEAT_SHIFT = 256,
  REPEAT_CENTRE_AND_SHIFT_STORED = 4096,
};

class CNC_RepeatOp : public CNcOperation<CNC_RepeatOp> {
  DECLARE_SERIAL(CNC_RepeatOp)

 public:
  double dXStep = 0.0;
  double dYStep = 0.0;
  double dThirdStep = 0.0;  // kept from older records, not used
  double dArcStep = 0.0;    // degrees between arc copies
  double dXAxisAngle = 0.0; // degrees
  double dSkew = 90.0;      // degrees from the first to the second grid axis
  double dRotation = 0.0;   // degrees
  double dScale = 1.0;
  int32_t nXCount = 1;
  int32_t nYCount = 1;
  int32_t nThirdCount = 1;  // kept from older records, not used
  int32_t nArcCount = 1;
  int32_t nFlags = 0;
  C3dPoint ptArcCentre;
  C3dPoint ptShift;
  C3dPoint ptRotationCentre;
  C3dPoint ptScaleCentre;
  C3dPoint ptMirrorCentre;

  CNC_RepeatOp() = default;
  explicit CNC_RepeatOp(BOOL start);
  CNC_RepeatOp(const CNC_RepeatOp& other);
  CNC_RepeatOp& operator=(const CNC_RepeatOp& other);
  CNC_RepeatOp(const CNcLegacyRecord& record, double scale);

  // The stored layout up to the mirror centre. Storing adds flag 4096 and
  // then the arc centre and the shift; older documents hold the arc centre
  // only with flag 128 and the shift only with flag 256.
  static std::span<const NcField> Fields();
  void Serialize(CArchive& ar) override;

  int Edit(CNcDocument* pDoc, int& pickRequest, int& pickOption, BOOL bNew) override;
  // Runs the range once per copy (see SetRunState); messages 33530 and
  // 33531 and abort for mismatched repeat operations.
  void Execute(CNcDocument* pDoc) override;
  void GetOpParameters(CString& text) override { text = (nFlags & REPEAT_START) ? "Start" : "End"; }
  void GetOpDescription(CString& text) override;

  // The defaults: counts and scale 1, skew 90, all else 0.
  virtual void Reset();

  // Set by the document's run before Execute: its operation list, this
  // operation's position in it and the run's value.
  void SetRunState(CNcOperationList* list, POSITION self, INT_PTR runValue);
  // Where the range ended: the closing repeat operation, or null when it ran
  // to the end of the list.
  POSITION GetEndPosition() const { return m_posEnd; }
  // Where the document's run goes on after Execute: the operation after the
  // closing repeat operation, or null when nothing is left to run.
  POSITION GetResumePosition() const { return m_posResume; }

 private:
  // Finds the closing repeat operation; FALSE after a message or when there
  // is nothing to repeat.
  BOOL FindRange(POSITION& first, POSITION& end);
  void ComposeOperationTransform() const;
  void RunCopies(CNcDocument* pDoc, CNcProgramDocument* program, POSITION first, POSITION end);
  void PlaceCopies(CNcProgramDocument* program) const;

  CNcOperationList* m_pRunList = nullptr;
  POSITION m_posEnd = nullptr;
  POSITION m_posSelf = nullptr;
  POSITION m_posResume = nullptr;
  INT_PTR m_nRunValue = 0;
};

// ---------------------------------------------------------------------------
// Dialog fields

// The "Podprogram" property sheet: kind, name, number and repeat count, the
// defined subroutines a call may name; call point, go to start point, datum
// shift and the parameters.
struct CSubroutineFields : CNcDialogFields {
  static constexpr UINT kDialogId = 34294;
  CSubroutineFields() : CNcDialogFields(kDialogId) {}
  CString strName;
  int nNumber = 100;
  int nRepeat = 1;
  int nKind = SUBROUTINE_START;
  CString strCallName;  // the name chosen in the list of a call
  int bGotoStart = 1;
  int bDatumShift = 0;
  double dCallPoint[3] = {};
  double dParameter[CNC_Subroutine::kParameters] = {};
};

// The "Repeat sequence" property sheet: grid, mirror, scale, rotation, arc
// copies and shift.
struct CRepeatFields : CNcDialogFields {
  static constexpr UINT kDialogId = 34274;
  CRepeatFields() : CNcDialogFields(kDialogId) {}
  double dXStep = 0.0, dYStep = 0.0;
  int nXCount = 1, nYCount = 1;
  double dXAxisAngle = 0.0, dSkew = 90.0;
  int bStart = 0;
  int bMirrorX = 0, bMirrorY = 0;
  double dMirrorX = 0.0, dMirrorY = 0.0;
  int bScale = 0;
  double dScale = 1.0, dScaleX = 0.0, dScaleY = 0.0;
  int bRotate = 0;
  double dRotation = 0.0, dRotationX = 0.0, dRotationY = 0.0;
  double dArcStep = 0.0;
  int nArcCount = 1;
  double dArcX = 0.0, dArcY = 0.0;
  int bRotateCopies = 0;
  int bShift = 0;
  double dShiftX = 0.0, dShiftY = 0.0;
};
