// The wire-EDM program's CL records: one transient object per statement of
// the machine-neutral program, posted in order through the post-processor
// run and deleted after it. They are never archived.
#pragma once

#include <functional>
#include <span>

#include "core/CObject.h"
#include "core/Collections.h"
#include "core/CString.h"
#include "core/Types.h"
#include "model/FieldTable.h"
#include "quadrel/C3dPoint.h"

namespace wedm {

class IWirePostRun;
class CCL_Subroutine;

enum WireRecordType : int {
#define CL_RECORD(cls, type, rule) WCL_##cls = (type),
#include "wedm/model/ClRecords.def"
#undef CL_RECORD
};

// The 54 rule names the records run, by index; also their listing keywords.
inline constexpr int kWireRuleCount = 54;
const char* GetWireRuleName(int index);
// The index of a rule name, -1 for none.
int FindWireRule(const char* name);

// Values shared by all records of the program.
struct WireRecordGlobals {
  WORD currentTag = 0;
  int nextRecordType = -1;
  double listingLengthFactor = 1.0;
  double listingFeedFactor = 1.0;
  int currentUnits = 0;  // 0 mm, 1 inch, other user-defined
  bool operationNumbering = false;
  // The subroutine definition of a name in the main CL list (first one,
  // case ignored), or null; the post loop installs it.
  std::function<CCL_Subroutine*(const CString&)> findSubroutine;
};
WireRecordGlobals& GetWireRecordGlobals();

class CCLdata;
// One field of a record class (model/FieldTable.h). A class lists its
// fields in their order; the tag and the enabled flag are the base's.
using WireField = FieldRow<CCLdata>;

class CCLdata : public CObject {
 public:
  using FieldTableBase = CCLdata;

  WORD m_wTag;
  WORD m_wEnabled = 1;

  CCLdata();
  ~CCLdata() override = default;

  virtual int GetType() const { return -1; }
  virtual void PostSetVariables(IWirePostRun& pp) {}
  virtual void PostSetDirection(IWirePostRun& pp) {}
  virtual void PostProcess(IWirePostRun& pp) {}
  virtual void ListLine(IWirePostRun& pp) {}
  virtual bool IsGeometry() const { return false; }
  virtual int GetPostWeight() const { return 1; }
  virtual int GetPostVariant(IWirePostRun& pp) { return -1; }
  // The class's field table (empty for the base).
  virtual std::span<const WireField> Fields() const { return {}; }

  // Same class and the same value in every field of its table.
  bool IsSameRecord(const CCLdata& other) const;

  static void SaveOldPosition();
  static void SetDeltas();
  static void SetGuidePositions();
  static void CalcGuidePositions(double thickness, double xyGuide, double uvGuide, const C3dPoint& xy,
                                 const C3dPoint& uv, C3dPoint& gXY, C3dPoint& gUV);
  // The listing conversion of the CAM's records with this program's
  // factors: kinds 1 and 4 unchanged, 5 times the feed factor, others times
  // the length factor.
  static double ToDisplayUnits(double value, int kind);
  static void EmitOperationNumber(IWirePostRun& pp);

 protected:
  // The standard PostProcess: when enabled, ListLine, PostSetVariables and
  // the rule.
  void PostStandard(IWirePostRun& pp, const char* rule);
  // Writes "%8s : " + rest under the listing switch ("%8s :" + rest when
  // rest starts without a blank is the caller's choice).
  static void List(IWirePostRun& pp, const CString& line);
};

using CCLdataList = CTypedPtrList<CObList, CCLdata*>;
void DeleteWireClList(CCLdataList& list);

// The first subroutine definition (type 30) of the list whose name is the
// given one, case ignored; null when there is none.
CCL_Subroutine* FindSubroutine(const CCLdataList& list, const CString& name);

// Posts the list as the machine state's loop does: look-ahead of the next
// record, NextRecordType, LSTSPN for the last one, then PostProcess. While
// it runs, calls find their definitions in this list (FindSubroutine).
// After each record, `after` (when given) says whether to go on.
void PostWireClList(IWirePostRun& pp, CCLdataList& list, const std::function<bool(CCLdata&)>& after = {});

}  // namespace wedm
