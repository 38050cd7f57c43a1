// The operations that give the wire-EDM operation list its structure:
// step-and-repeat markers, whose start runs the stretch up to its end
// marker once for every copy of a pattern (a grid, each grid position
// repeated around an arc, with an optional shift, mirror, scale and
// rotation of the whole), and subroutines (start and end of a definition,
// a call).
#pragma once

#include <cstdint>

#include "model/NcEditor.h"
#include "quadrel/C3dPoint.h"
#include "wedm/operations/NcData.h"

namespace wedm {

// The six pages of the repeat sheet (captioned by the operation's name).
struct CRepeatSheetFields : CNcDialogFields {
  static constexpr UINT kDialogId = WEDM_TXT_REPEAT;
  CRepeatSheetFields() : CNcDialogFields(kDialogId) {}
  // "Repeat - Grid"
  int startMarker = 1;
  int firstCount = 1, secondCount = 1;
  double firstStep = 0.0, secondStep = 0.0;
  double directionAngle = 0.0, skew = 90.0;
  // "Repeat - Arc"
  bool rotateEachCopy = false;
  int arcCount = 1;
  double arcStep = 0.0, arcX = 0.0, arcY = 0.0;
  // "Mirror"
  bool mirrorX = false, mirrorY = false;
  double mirrorAtX = 0.0, mirrorAtY = 0.0;
  // "Skala"
  bool scale = false;
  double scaleFactor = 1.0, scaleX = 0.0, scaleY = 0.0;
  // "Rotate"
  bool rotate = false;
  double rotationAngle = 0.0, rotationX = 0.0, rotationY = 0.0;
  // "Translate"
  bool shift = false;
  double shiftX = 0.0, shiftY = 0.0;
};

// The two pages of the subroutine sheet (captioned by the operation's name).
struct CSubroutineSheetFields : CNcDialogFields {
  static constexpr UINT kDialogId = WEDM_TXT_SUBROUTINE;
  CSubroutineSheetFields() : CNcDialogFields(kDialogId) {}
  // "Subroutine"
  int kind = 1;
  CString name;
  int number = 0, repeats = 1;
  CString calledName;  // the defined subroutine chosen for a call
  // "Opcje"
  bool goTo = false, datumShift = false;
  double x = 0.0, y = 0.0, z = 0.0;
  double arguments[6] = {};
};

class CNC_RepeatOp : public CNC_Data {
  DECLARE_SERIAL(CNC_RepeatOp)

 public:
  // Flag bits.
  enum : int32_t {
    kEdited = 0x1,
    kMirror = 0x2,
    kRotate = 0x4,
    kStart = 0x8,
    kMirrorX = 0x10,
    kMirrorY = 0x20,
    kScale = 0x40,
    kRotateEachCopy = 0x80,
    kShift = 0x100,
  };
  static constexpr double kDegree = 0.017453292519943;

  double m_dFirstStep = 0.0;
  double m_dSecondStep = 0.0;
  double m_dSpare = 0.0;
  double m_dArcStep = 0.0;        // degrees
  double m_dDirectionAngle = 0.0; // degrees from X
  double m_dSkew = 90.0;          // degrees between the two grid directions
  double m_dRotationAngle = 0.0;  // degrees
  double m_dScaleFactor = 1.0;
  int32_t m_nFirstCount = 1;
  int32_t m_nSecondCount = 1;
  int32_t m_nSpareCount = 1;
  int32_t m_nArcCount = 1;
  int32_t m_nFlags = kStart;
  C3dPoint m_arcCentre, m_shift, m_rotationCentre, m_scaleCentre, m_mirrorPoint;

  // A start marker, or an end marker.
  explicit CNC_RepeatOp(bool start = true) : m_nFlags(start ? kStart : 0) {}
  // The run context is not copied.
  CNC_RepeatOp(const CNC_RepeatOp& other);

  bool IsStart() const { return (m_nFlags & kStart) != 0; }

  // What the run loop hands over before Execute: the operation list, the
  // operation's own position and the view; the end position is cleared.
  void SetRunContext(CWireOperationList* list, POSITION own, IWireDisplay* view);
  // Where the run continues after Execute: the operation after this one
  // (null: after the repeat operation itself).
  POSITION GetEndPosition() const { return m_endPos; }

  void Serialize(CArchive& ar) override;
  int GetType() const override { return WOP_RepeatOp; }
  int Edit(IWireProgramDocument* doc, int& pickMode, int& promptId, bool isNew) override;
  void Execute(IWireDisplay* view) override;
  void GetOpName(CString& text) override;
  void GetOpParameters(CString& text) override;
  void GetOpDescription(CString& text) override;
  CNC_Data* Clone(IWireProgramDocument* doc) override;

  // The scale and mirror, then the rotation, of the repeat's shape.
  void BuildMirrorScale();
  void BuildRotation();
  // Runs the stretch for every copy, framed by the pattern's records.
  void RunPattern(IWireDisplay* view);

 private:
  void CopyParameters(const CNC_RepeatOp& other);

  CWireOperationList* m_pList = nullptr;
  POSITION m_ownPos = nullptr;
  POSITION m_endPos = nullptr;
  IWireDisplay* m_pView = nullptr;
};

class CNC_Subroutine : public CNC_Data {
  DECLARE_SERIAL(CNC_Subroutine)

 public:
  enum : int32_t { kStart = 1, kEnd = 2, kCall = 3 };
  static constexpr int kArguments = 6;

  CString m_strName;
  int32_t m_nNumber = 0;
  int32_t m_nRepeats = 1;
  int32_t m_nKind = kStart;
  int32_t m_nGoTo = 0;
  int32_t m_nDatumShift = 0;
  C3dPoint m_position;
  double m_dArguments[kArguments] = {};

  CNC_Subroutine() = default;
  CNC_Subroutine(const CNC_Subroutine&) = default;

  void Serialize(CArchive& ar) override;
  int GetType() const override { return WOP_Subroutine; }
  int Edit(IWireProgramDocument* doc, int& pickMode, int& promptId, bool isNew) override;
  void Execute(IWireDisplay* view) override;
  void GetOpName(CString& text) override;
  // The kind's text with the name (and repeat count) filled in, as the
  // description; empty for another kind.
  void GetOpParameters(CString& text) override;
  // As the parameters; another kind leaves the text as it is.
  void GetOpDescription(CString& text) override;
  CNC_Data* Clone(IWireProgramDocument* doc) override;
};

}  // namespace wedm
