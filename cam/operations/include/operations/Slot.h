// CNC_Slot: a slot of a given width along a straight line or an arc
// between two points, or a straight slot open at both ends (a through
// slot), cut by CPathEngine's slot routines in a roughing and, when
// allowances are left, a finishing call. The slot needs no named geometry:
// its points, width, planes and depth are its own.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "core/CString.h"
#include "model/NcData.h"
#include "ncops/NcEditor.h"
#include "ncops/NcOperation.h"
#include "operations/Goround.h"
#include "quadrel/C3dPoint.h"

class CGeometry;

enum : UINT {
  IDS_SLOT_NAME = 34291,  // "Kanałek*"
};

// The slot dialog "Kanałek".
struct CSlotFields : CNcDialogFields {
  static constexpr UINT kDialogId = 317;
  CSlotFields() : CNcDialogFields(kDialogId) {}
  double feedPlane = 0, workSurface = 0, depth = 0, finishXY = 0, finishZ = 0, width = 0;
  int zPasses = 1, climb = 1, cutterComp = 0, finishReverse = 0, finishOnly = 0, finishPasses = 1, finishFullDepth = 1;
  int slotType = 1, arcDir = 2;
  C3dPoint start, centre, end;
};

// The arguments of one call of a slot routine.
struct CSlotCall {
  double top = 0.0, floor = 0.0, clearance = 0.0, width = 0.0;
  int passes = 1, climb = 1, retract = 0, wide = 0;
};

class CNC_Slot : public CNC_Data {
  DECLARE_SERIAL(CNC_Slot)

 public:
  enum : int { kStraight = 1, kArc = 2, kThrough = 3 };

  double m_dFeedPlane = 0.0;
  double m_dWorkSurface = 0.0;
  double m_dDepth = 0.0;
  double m_dFinishXY = 0.0;
  double m_dFinishZ = 0.0;
  double m_dWidth = 0.0;
  int32_t m_nZPasses = 1;
  int32_t m_bClimb = 1;
  int32_t m_bCutterComp = 0;
  int32_t m_bFinishReverse = 0;
  int32_t m_bFinishOnly = 0;
  int32_t m_bFinishPasses = 1;
  int32_t m_bFinishFullDepth = 1;
  int32_t m_nSlotType = kStraight;
  C3dPoint m_ptStart;
  C3dPoint m_ptCentre;
  C3dPoint m_ptEnd;
  int32_t m_nArcDir = 2;

  CNC_Slot() = default;
  CNC_Slot(const CNC_Slot&) = default;
  CNC_Slot& operator=(const CNC_Slot&) = default;
  CNC_Slot(double feedPlane, double workSurface, double depth);

  int GetType() const override { return NCT_Slot; }
  void Serialize(CArchive& ar) override;
  int Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL bNew) override;
  void WriteListing(CStdioFile& file, int indent, BOOL bLayout) override;
  CNC_Data* CreateExecutable(CNcDocument* pDoc, int& more) override;
  void Execute(CNcDocument* pDoc) override;
  void GetOpName(CString& name) override;
  void GetOpParameters(CString& text) override;
  void GetOpDescription(CString& text) override;
  CNC_Data* Clone() override;

  // Every field back to its default; the points stay.
  virtual void SetDefaults();
  // A chamfering tool: the slot's outline ("$$Slot$$", always
  // anticlockwise) added to the document for a temporary chamfer and
  // removed again afterwards.
  virtual void ChamferSlot(CNcDocument* pDoc);
  // The outline of each kind; P the point the chamfer leads to. Nothing for
  // a width or length of 0.
  virtual void BuildStraightOutline(CGeometry& geometry, C3dPoint& P) const;
  virtual void BuildArcOutline(CGeometry& geometry, C3dPoint& P) const;
  virtual void BuildThroughOutline(CGeometry& geometry, C3dPoint& P) const;

  // The roughing and the finishing call, when the slot makes them.
  std::optional<CSlotCall> RoughingCall() const;
  std::optional<CSlotCall> FinishingCall() const;

  static std::span<const OptionBit<CNC_Slot>> FlagBits();
};
