// Z-level profiles: a three-dimensional shape machined from a profile
// geometry whose X is the distance along a slot and whose Y the height.
// The offset engine turns the profile into tool positions; the operation
// lays them out as a single slot, a ruled surface (slots side by side or
// turned about the start point), a surface patch (the profile swept along
// a second profile) or a surface of revolution (ball-nosed tool) and moves
// along them in vector mode.
//
// CNC_Zprofile cuts at full depth in one level; CNC_ZprofileEx adds depth
// levels limited by the cut depth, a finishing pass and the choice of the
// traverse plane.
#pragma once

#include <cstdint>
#include <vector>

#include "core/CString.h"
#include "model/NcData.h"
#include "model/NcEditor.h"
#include "quadrel/C3dPoint.h"

struct CNcLegacyRecord;

enum : UINT {
  IDS_ZPROFILE_NAME = 34320,       // "Profil Z"
  IDS_ZPROFILE_BALL_TOOL = 33525,  // "The current tool must be a ball nosed end-mill ..."
};

// The Z-profile property sheet: the pages "Profil ZX", "Kanałek*",
// "Powierzchnia", "Revolved Surface" and, for the extended form, "Więcej
// opcji". The slot angle shows on pages 2, 3 and 4 and is taken back from
// page 4. Pick codes: 0x10080 the profile (page 1), 0x30080 the second
// profile (page 3).
struct CZprofileSheetFields : CNcDialogFields {
  static constexpr UINT kDialogId = IDS_ZPROFILE_NAME;
  static constexpr int kPickProfile = 0x10080;
  static constexpr int kPickSecondProfile = 0x30080;
  CZprofileSheetFields() : CNcDialogFields(kDialogId) {}
  bool stackedTabs = true;
  bool extended = false;  // page 5 shown
  // "Profil ZX"
  double feedPlane = 0, workSurface = 0, startDepth = 0, startX = 0, startY = 0, finishAllowance = 0;
  CString profile;
  int page1Pick = 0;
  // "Kanałek*"
  int reverse = 0, retractAtEnd = 1, centreLine = 0, alternatePage2 = 0;
  double slotAnglePage2 = 0, vectorTol = 0;
  // "Powierzchnia"
  int alternatePage3 = 0, slotCount = 1, surfaceKind = 1, spacing = 1;
  double slotAnglePage3 = 0, slotDistance = 0, slotAngleStep = 0;
  CString profile2;
  int page3Pick = 0;
  // "Revolved Surface"
  double slotAnglePage4 = 0, startAngleYZ = 0, endAngleYZ = 0;
  int axial = 0, offsetInside = 0;
  // "Więcej opcji"
  double cutDepth = 0;
  int ignoreCutDepth = 1, finishPass = 0, traverseAtClear = 0;
};

class CMachineTool;

class CNC_Zprofile : public CNC_Data {
  DECLARE_SERIAL(CNC_Zprofile)

 public:
  enum : int { kSlot = 1, kRuled = 2, kPatch = 3, kRevolution = 4 };
  enum : int { kLinear = 1, kRadial = 2 };

  double m_dFeedChangePlane = 0.0;
  double m_dWorkSurface = 0.0;
  double m_dStartDepth = 0.0;
  double m_dStartX = 0.0;
  double m_dStartY = 0.0;
  CString m_strProfile;
  int32_t m_bReverse = 0;
  int32_t m_bRetractAtEnd = 1;
  int32_t m_bCentreLine = 0;
  double m_dSlotAngle = 0.0;
  double m_dVectorTol = 0.0;
  double m_dFinishAllowance = 0.0;
  int32_t m_bAlternate = 1;
  double m_dSlotDistance = 0.0;
  double m_dSlotAngleStep = 0.0;
  int32_t m_nSlotCount = 1;
  CString m_strProfile2;
  int32_t m_nSurfaceKind = kSlot;
  int32_t m_nSpacing = kLinear;
  double m_dStartAngleYZ = 0.0;
  double m_dEndAngleYZ = 0.0;
  double m_dSpare = 0.0;
  int32_t m_bAxial = 0;
  int32_t m_bOffsetInside = 0;

  using Points = std::vector<C3dPoint>;

  CNC_Zprofile() = default;
  CNC_Zprofile(const CNC_Zprofile&) = default;
  CNC_Zprofile& operator=(const CNC_Zprofile&) = default;
  CNC_Zprofile(const CString& profile, double feedPlane, double workSurface, double startDepth, double vectorTol);
  // From a record of the older program format.
  CNC_Zprofile(WORD header, const CNcLegacyRecord& record, double scale);

  int GetType() const override { return NCT_Zprofile; }
  void Serialize(CArchive& ar) override;
  int Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL bNew) override;
  void WriteListing(CStdioFile& file, int indent, BOOL bLayout) override;
  CNC_Data* CreateExecutable(CNcDocument* pDoc, int& more) override;
  void Execute(CNcDocument* pDoc) override;
  void GetOpName(CString& name) override;
  void GetOpParameters(CString& text) override;
  void GetOpDescription(CString& text) override;
  CNC_Data* Clone() override;

  // The tool positions of a profile (x along the slot, y the height), or
  // false (with the message shown and the abort flag set).
  bool LoadProfile(CNcDocument* pDoc, const char* name, int p3, int p4, int p5, Points& points);
  // The profiles of the kind, the second profile of a patch first.
  bool LoadProfiles(CNcDocument* pDoc, Points& profile, Points& second);
  // |lowest y| of the points.
  static double GetProfileDepth(const Points& points);

  // A profile point placed along a slot from base at angle (degrees) with
  // a height offset, through the work transform.
  C3dPoint Place(const C3dPoint& base, double angle, const C3dPoint& p, double dz = 0.0) const;
  // The base point of a slot shifted sideways by distance.
  C3dPoint SideBase(double distance) const;

  void Approach(const C3dPoint& point);
  void FinalRetract();
  void MachineSlot(const Points& points);
  void MachineRuledSurface(const Points& points);
  void MachineSurfacePatch(const Points& points, const Points& second);
  void MachineRevolution(const Points& points);

 protected:
  // The checks, the loading, the planes and the work-group shift of
  // Execute; false when Execute ends there. The shift is undone by the
  // caller's restorers.
  bool PrepareRun(CNcDocument* pDoc, Points& profile, Points& second);
  static bool Stopped();
};

class CNC_ZprofileEx : public CNC_Zprofile {
  DECLARE_SERIAL(CNC_ZprofileEx)

 public:
  double m_dCutDepth = 0.0;
  int32_t m_bIgnoreCutDepth = 1;
  int32_t m_bFinishPass = 0;
  int32_t m_bTraverseAtClear = 0;

  CNC_ZprofileEx() = default;
  CNC_ZprofileEx(const CNC_ZprofileEx&) = default;
  CNC_ZprofileEx& operator=(const CNC_ZprofileEx&) = default;
  CNC_ZprofileEx(const CString& profile, double feedPlane, double workSurface, double startDepth, double vectorTol)
      : CNC_Zprofile(profile, feedPlane, workSurface, startDepth, vectorTol) {}
  CNC_ZprofileEx(WORD header, const CNcLegacyRecord& record, double scale) : CNC_Zprofile(header, record, scale) {}

  int GetType() const override { return NCT_ZprofileEx; }
  void Serialize(CArchive& ar) override;
  int Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL bNew) override;
  void Execute(CNcDocument* pDoc) override;
  CNC_Data* Clone() override;

  // The level step and count for a profile depth.
  void ComputeLevels(double depth, double& step, int& levels) const;
  double TravelZ() const;
  void ApproachLevel(const C3dPoint& point);

  void MachineSlotLevels(const Points& points, double step, int levels);
  void MachineRuledLevels(const Points& points, double step, int levels);
  void MachinePatchLevels(const Points& points, const Points& second, double step, int levels);

  // The indices of one pass at level L (relative height) that are emitted:
  // a run of points below the level keeps its first, its last before the
  // profile rises again, and the pass's final point. heights in run order.
  static std::vector<size_t> KeptPoints(const std::vector<double>& heights, double level);

 private:
  void RunGenerator(const Points& profile, const Points& second, double step, int levels);
  // One pass at a level: the points (in run order, heights offset by dz)
  // clamped to the level; approach (when asked) and feed moves.
  void LevelPass(const Points& points, bool backwards, const C3dPoint& base, double angle, double dz, double level,
                 bool approach, bool pause);
};

// Registers the Z-profile messages (once).
void RegisterZprofileMessages();
