// wedm::CNC_Goround: the wire cut of the wire-EDM program. It cuts along
// one named contour (2-axis: the wire vertical or at the contour's wire
// angles) or along a pair of named contours on the XY and UV planes a
// material thickness apart (4-axis). It keeps the whole recipe: contours
// and their path records, thickness, side and direction, lead-in and
// lead-out, up to three offset passes with a tag and an approach move, a
// transform of the UV contour, a repeat around an arc and a mirror.
//
// The milling program's Goround of the same name is another class.
#pragma once

#include <cstdint>
#include <vector>

#include "model/NcEditor.h"
#include "quadrel/C3dPoint.h"
#include "wedm/geometry/PathInfo.h"
#include "wedm/operations/NcData.h"

class CAffine;

namespace wedm {

class CGeometry;
class CLinkList;

enum : UINT {
  WEDM_MSG_NO_THICKNESS = 33221,
  WEDM_MSG_START_LINE = 33270,
  WEDM_MSG_UNKNOWN_CONTOUR = 33298,
  WEDM_MSG_WRONG_CONTOUR = 33308,
  WEDM_TXT_GOROUND = 33521,
  WEDM_TXT_PICK_CONTOUR = 33658,
  WEDM_TXT_GOROUND_SHEET = 33744,
};

// The pick slots of the sheet's contour buttons (the high word of the
// pick code, beside the contour pick mode in the low word).
enum : int { kGoroundPickXY = 1, kGoroundPickUV = 2, kGoroundPickMode = 13 };

class CNC_Goround : public CNC_Data {
  DECLARE_SERIAL(CNC_Goround)

 public:
  static constexpr int kPasses = 5;
  enum PassRow : int { kRough = 0, kMiddle = 1, kFinish = 2, kTag = 3, kApproach = 4 };
  static constexpr double kUnset = 1e32;
  static constexpr double kMaxWireAngle = 45.0;

  int32_t m_nMode = 2;
  int32_t m_nAlternate = 0;     // reverse direction on alternate passes
  int32_t m_nPilotMode = 0;     // 1: pilot at the pilot distance from the start
  int32_t m_nPredrill = 0;
  int32_t m_nLeadInType = 1;    // 1 linear, 2 linear and arc, 3 rectangle and arc
  int32_t m_nLeadOutType = 1;
  double m_dLeadInRadius = 0.0, m_dLeadOutRadius = 0.0;
  double m_dLeadInWidth = 0.0, m_dLeadOutWidth = 0.0;
  double m_dWireAngle = 0.0;
  int32_t m_nUVRotate = 0, m_nUVScale = 0, m_nUVTranslate = 0;
  double m_dUVScale = 1.0;
  double m_dUVAngle = 0.0;  // degrees
  C3dPoint m_uvShift, m_uvRotateCentre, m_uvScaleCentre;
  double m_dPilotDistance = 0.0;
  double m_dSpare1 = kUnset, m_dSpare2 = kUnset;
  double m_dThickness = 0.0;
  double m_dXYPlane = kUnset, m_dUVPlane = kUnset;
  double m_dTagLength = 0.0;
  int32_t m_nSide = -1;       // -1 left, 0 none, 1 right of travel
  int32_t m_nDirection = 0;   // 0 forward, 1 reverse
  // The pass table, column by column: rough, middle, finish, tag, approach.
  double m_dAllowance[kPasses] = {};
  int32_t m_nEnabledPass[kPasses] = {0, 0, 1, 0, 0};
  int32_t m_nSetting1[kPasses] = {}, m_nSetting2[kPasses] = {}, m_nSetting3[kPasses] = {};
  int32_t m_nRegister[kPasses] = {};
  double m_dFeed[kPasses] = {};
  int32_t m_nFourAxis = 0;
  CString m_strUVName, m_strXYName;
  CPathInfo m_xyPath, m_uvPath;
  int32_t m_nTeeth = 1;
  double m_dSpacing = 0.0;
  C3dPoint m_repeatCentre;
  int32_t m_nRepeatSub = 0, m_nRepeatSubNumber = 1;
  int32_t m_nMirrorX = 0, m_nMirrorY = 0;
  C3dPoint m_mirrorPoint;
  C3dPoint m_startPoint, m_sparePoint;

  CNC_Goround() { SetDefaults(); }
  CNC_Goround(int fourAxis, const CString& xyName, const CString& uvName);
  // The cut of a contour no cut uses yet: a single contour (record state
  // 1), or the pair the record belongs to (states 3 and 2, the same contour
  // number) found among records. The records taken are marked used; a
  // record already used, or a pair without its partner, gives the
  // defaults. The XY contour's start note gives the thickness, side and
  // finish register, and the contours their heights.
  CNC_Goround(CPathInfo& record, const std::vector<CPathInfo*>& records);
  // Every field but the start and spare points; enabled.
  CNC_Goround(const CNC_Goround& other);

  void SetDefaults();
  // A stored record; a column byte count above the column's size is a
  // damaged record. Reads older records when the loading document's
  // schema is 256 or lower.
  void Serialize(CArchive& ar) override;
  int GetType() const override { return WOP_Goround; }
  // The sheet (caption "Goround", eleven pages) over a copy of the fields;
  // a picked contour is taken first and stays even when cancelled.
  int Edit(IWireProgramDocument* doc, int& pickMode, int& promptId, bool isNew) override;
  void Execute(IWireDisplay* view) override;
  void GetOpName(CString& text) override;
  void GetOpParameters(CString& text) override;
  void GetOpDescription(CString& text) override;
  CNC_Data* Clone(IWireProgramDocument* doc) override;
  bool IsFourAxis() const override { return m_nFourAxis != 0; }

  double GetThickness() const { return m_dThickness; }
  C3dPoint GetStartPoint() const { return m_startPoint; }
  void ResetPaths();
  // After an edit: the contours take their heights from the thickness and
  // their start notes the thickness and the initial wire angle; with the
  // pilot placed by distance, the XY contour's pilot note moves there and
  // becomes the start point.
  void UpdateContourNotes(IWireProgramDocument* doc, double thickness, double wireAngle);

  // The schema of the document being loaded: records of 256 and below are
  // the older record.
  static int& LoadingSchema();

 private:
  // Every field, the start and spare points too.
  void CopyFields(const CNC_Goround& other);
  void ZeroPassTable();
  // Fields 2 to 32 of a record, and the pass table's columns.
  void LoadFields(CArchive& ar);
  void LoadPassTable(CArchive& ar, bool withFeed);
  void SerializeOlder(CArchive& ar);
  void Execute2Axis(IWireDisplay* view);
  void Execute4Axis(IWireDisplay* view);
  // The named span list of a path record's contour; false, with the
  // message shown and abort set, when the contour is missing or named
  // otherwise (wrongId for the second).
  bool BuildList(IWireProgramDocument* doc, const CPathInfo& path, const CString& name, UINT wrongId,
                 CLinkList& list, const char* listName);
};

// The Goround sheet: every page edits a copy of the operation's fields,
// and the options page the initial wire angle of the XY contour's note.
struct CGoroundSheetFields : CNcDialogFields {
  static constexpr UINT kDialogId = WEDM_TXT_GOROUND_SHEET;
  CGoroundSheetFields() : CNcDialogFields(kDialogId) {}
  CNC_Goround values;
  double initialWireAngle = 0.0;
};

// Fills list (named, appended to) from contour: one span per line or arc
// with the wire settings of the contour's notes; takes the thickness and
// pilot point of the notes into op. The number of spans afterwards; 0
// after a failure (shown).
int LinkContour(CNC_Goround& op, IWireProgramDocument* doc, CGeometry* contour, CLinkList* list);

// The wire path of one Goround: every enabled pass, offset and cut. The
// UV list is null for a 2-axis cut. 1 when a tag was marked.
int GoroundPath(CNC_Goround& op, IWireDisplay* view, CLinkList* xy, CLinkList* uv);

// The operation's UV rotation, shift and scale, in that order; true when
// the result is not the identity (only then is it put in force).
bool BuildUVTransform(const CNC_Goround& op, CAffine& t);

// The path steps, for tests.
int PrepareWireContour(CLinkList* list);
void InsertCornerArcs(CLinkList* list);
int SplitTagFromEnd(double tagLength, CLinkList* list);
int MarkTags(double tagLength, CLinkList* xy, CLinkList* uv);
bool AreContoursClosed(const CLinkList* xy, const CLinkList* uv);

}  // namespace wedm
