// The operations that change how the operations around them are machined:
// the surface between a top and a bottom contour (CNC_Merge), the mirror of
// the operations that follow (CNC_MirrorOp) and the choice of a fixture
// offset (CNC_Origin); with the fields of their dialogs and the reader of
// the older merge record.
//
// Lengths are millimetres.
#pragma once

#include <cstdint>
#include <span>

#include "ncops/NcEditor.h"
#include "ncops/NcOperation.h"
#include "quadrel/C3dPoint.h"

// Message ids of these operations.
enum : UINT {
  IDS_MERGE_NO_TOOL_TYPE = 33373,    // "End mill, Slot Drill or Ball nosed End mill."
  IDS_MERGE_CONTOUR_INVALID = 33499,  // "Either \"%1\" does not exist, ..."
  IDS_MERGE_CONTOUR_MISSING = 33505,  // "Contour \"%1\" cannot be found"
  IDS_MERGE_MULTIPLE_NAMES = 33541,   // "Multiple contour names are not permitted"
  IDS_ORIGIN_UNDEFINED_NAME = 33547,  // "Fixture offset \"%1\" has not been defined"
  IDS_MERGE_WRONG_TOOL = 33611,
  IDS_MERGE_ZERO_DIAMETER = 33613,
  IDS_ORIGIN_NO_GROUP = 33624,
  IDS_MERGE_FEED_PLANE = 33631,
  IDS_MERGE_TOP_BELOW_BOTTOM = 33636,
  IDS_MERGE_ABOVE_CLEAR = 33656,
  IDS_MIRROR_IN_REPEAT = 33727,
  IDS_MERGE_PICK_PROMPT = 33875,
};

// Flags of CNC_MirrorOp.
enum : int32_t {
  MIRROR_X = 16,
  MIRROR_Y = 32,
};

// Option bits of the stored CNC_Merge.
enum : int32_t {
  MERGE_OPT_RETRACT = 1,
  MERGE_OPT_ONE_TO_ONE = 2,
  MERGE_OPT_UPWARDS = 4,
  MERGE_OPT_DOWNWARDS = 8,
  MERGE_OPT_NO_OPEN_RETRACT = 0x10000,
};

// What these operations ask of the CAM document beyond CNcDocument; the
// document implements it beside CNcDocument and the operations find it with
// dynamic_cast. A document without it is outside any repeat sequence.
class CNcTransformDocument {
 public:
  // Non-zero while a step-and-repeat sequence is being run.
  virtual int GetRepeatMarker() const = 0;

 protected:
  ~CNcTransformDocument() = default;
};

class CNC_Merge;

// Cuts the surface of a merge operation whose checks passed: offsets both
// contours for the current tool and merges them through op.pMcn. The
// built-in path does it with the contour engine; a test may put another in
// its place (nullptr restores the built-in one). A contour that is missing
// or cannot be loaded shows its message and stops the run.
using NcMergePathFn = void (*)(CNC_Merge& op, CNcDocument* pDoc);
NcMergePathFn SetNcMergePath(NcMergePathFn fn);

// Adds the texts of these operations to the string table (done on first
// use as well).
void RegisterNcTransformOpsMessages();

// ---------------------------------------------------------------------------

class CNC_Merge : public CNcOperation<CNC_Merge> {
  DECLARE_SERIAL(CNC_Merge)

 public:
  CString strTop;
  CString strBottom;
  int32_t nSide = -1;        // -1 left, 1 right, 0 on the contours
  int32_t nDirection = 0;    // 0 forward, 1 backward
  double dTopZ = 0.0;
  double dBottomZ = 0.0;
  double dXyAllowance = 0.0;
  double dZAllowance = 0.0;
  double dFeedPlane = 0.0;   // above the top contour
  double dMaxSpan = 1.0;
  int32_t bPartsurf = 0;
  int32_t bConstantZ = 1;
  int32_t bRetract = 1;
  int32_t bNoOpenRetract = 0;
  int32_t bOneToOne = 0;
  int32_t nDirectionMode = 0;  // 0 both, 1 upwards only, 2 downwards only
  int32_t nIntermediate = 1;

  CNC_Merge() = default;
  CNC_Merge(const CString& top, const CString& bottom, double feedPlane, double topZ, double bottomZ)
      : strTop(top), strBottom(bottom), dTopZ(topZ), dBottomZ(bottomZ), dFeedPlane(feedPlane) {}
  CNC_Merge(const CNcLegacyRecord& record, double scale);

  static std::span<const NcField> Fields();
  void Serialize(CArchive& ar) override;

  int Edit(CNcDocument* pDoc, int& pickRequest, int& pickOption, BOOL bNew) override;
  void Execute(CNcDocument* pDoc) override;
  void GetOpParameters(CString& text) override;
  void GetOpDescription(CString& text) override;

  // The stored option word, and the fields it sets.
  int32_t PackOptions() const;
  void UnpackOptions(int32_t bits);

 private:
  int32_t m_nStoredOptions = 0;  // the option word while archiving
};

class CNC_MirrorOp : public CNcOperation<CNC_MirrorOp> {
  DECLARE_SERIAL(CNC_MirrorOp)

 public:
  C3dPoint ptCentre;
  double dReserved = 0.0;
  int32_t nFlags = 0;  // MIRROR_X, MIRROR_Y; neither: mirroring off

  CNC_MirrorOp() = default;

  static std::span<const NcField> Fields();

  int Edit(CNcDocument* pDoc, int& pickRequest, int& pickOption, BOOL bNew) override;
  void Execute(CNcDocument* pDoc) override;
  void GetOpParameters(CString& text) override;
};

class CNC_Origin : public CNcOperation<CNC_Origin> {
  DECLARE_SERIAL(CNC_Origin)

 public:
  C3dPoint ptOrigin;
  int32_t nRegister = 0;
  int32_t bUseWorkGroup = 0;  // take the point from the work group of the register

  CNC_Origin() = default;

  static std::span<const NcField> Fields();

  int Edit(CNcDocument* pDoc, int& pickRequest, int& pickOption, BOOL bNew) override;
  void Execute(CNcDocument* pDoc) override;
  void GetOpParameters(CString& text) override;
};

// ---------------------------------------------------------------------------
// Dialog fields

// The merge property sheet (caption 34225): its contour page (dialog 252)
// and its options page (dialog 253).
struct CMergeFields : CNcDialogFields {
  static constexpr UINT kDialogId = 252;
  static constexpr UINT kOptionsDialogId = 253;
  static constexpr int kPickTop = 0x10020;
  static constexpr int kPickBottom = 0x20020;
  static constexpr int kMaxIntermediate = 1000;
  CMergeFields() : CNcDialogFields(kDialogId) {}
  CString strTop, strBottom;
  double dTopZ = 0.0, dBottomZ = 0.0;
  int nDirection = 0;
  int nSide = -1;
  double dXyAllowance = 0.0, dZAllowance = 0.0;
  int nIntermediate = 1;
  double dMaxSpan = 1.0;
  double dFeedPlane = 0.0;
  int bPartsurf = 0, bConstantZ = 1, bRetract = 1, bNoOpenRetract = 0, bOneToOne = 0;
  int nDirectionMode = 0;

  // The check of the contour page's OK: 0 when the names may be taken, else
  // the message to show (33541 more than one name in a field, 33499 with
  // strBadName a name that is no contour of the document).
  UINT CheckNames(CNcDocument* pDoc, CString& strBadName) const;
};

// The mirror dialog (255).
struct CMirrorFields : CNcDialogFields {
  static constexpr UINT kDialogId = 255;
  CMirrorFields() : CNcDialogFields(kDialogId) {}
  double dX = 0.0, dY = 0.0;
  int bMirrorX = 0, bMirrorY = 0;
  int bOff = 1;  // cancels all mirroring; checking it clears the other two
};

// The fixture offset dialog (259).
struct COriginFields : CNcDialogFields {
  static constexpr UINT kDialogId = 259;
  static constexpr int kMaxRegister = 99;
  COriginFields() : CNcDialogFields(kDialogId) {}
  C3dPoint ptOrigin;
  int nRegister = 0;
  int bUseWorkGroup = 0;
  CString strWorkGroup;  // the chosen work group's name in work-group mode

  // The check of OK: 0, or 33547 when work-group mode names no work group
  // of the document.
  UINT Check(CNcDocument* pDoc) const;
};
