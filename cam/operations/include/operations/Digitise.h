// CNC_Digitise: a named sequence of points picked one by one on the screen
// while the view digitises, each a drilling point or a point the tool moves
// to. A run replays the sequence through CPathEngine::CycleAtPoint: a
// drilling point becomes a drilling cycle there (a peck cycle above one
// peck), a move point a move of the tool. A point's X and Y are relative to
// the operation's start point, its Z to the work surface.
#pragma once

#include <cstdint>
#include <vector>

#include "core/CObject.h"
#include "core/Collections.h"
#include "core/CString.h"
#include "model/NcData.h"
#include "ncops/NcEditor.h"
#include "ncops/NcOperation.h"
#include "quadrel/C3dPoint.h"

class CNC_Digitise;

enum : UINT {
  IDS_DIGITISE_TOOLS = 33367,          // "End mill, Slot Drill, Ball nosed End mill or Drill"
  IDS_DIGITISE_UNKNOWN_ACTION = 33711,  // "The digitised mill/drill sequence includes an unknown action type ..."
  IDS_DIGITISE_NAME = 34147,            // "Digitise"
};

// One point of a sequence.
class CDigPoint : public CObject {
  DECLARE_SERIAL(CDigPoint)

 public:
  enum : int { kDrill = 1, kMove = 2 };

  C3dPoint m_pt;
  int32_t m_nCount = 0;  // pecks of a drilling point; 0 for a move point
  int32_t m_nKind = kMove;

  CDigPoint() = default;
  // Copies normalise as Set does.
  CDigPoint(const CDigPoint& other);
  CDigPoint& operator=(const CDigPoint&) = default;
  // From a point record of a version-4 program: X, Y and -Z times the
  // scale, a move point when word 6 is 72, else a drilling point; the pecks
  // from word 7, normalised.
  CDigPoint(const CNcLegacyRecord& record, double scale);

  // Stores the three and keeps the rule: a move point has no pecks, a
  // drilling point at least one; any other kind keeps its count.
  void Set(const C3dPoint& point, int kind, int count);
  C3dPoint GetPoint() const { return m_pt; }
  void Serialize(CArchive& ar) override;
};

using CDigPointList = CTypedPtrList<CObList, CDigPoint*>;

// The digitise dialog "Obróbka digitalizacji": the seven fields, and the
// document and operation that its Copy and Edit-sequence buttons change at
// once.
struct CDigitiseFields : CNcDialogFields {
  static constexpr UINT kDialogId = 219;
  CDigitiseFields() : CNcDialogFields(kDialogId) {}
  int retractAtEnd = 0;
  double feedChangePlane = 0.0, workSurface = 0.0, depth = 0.0;
  CString name;
  double startX = 0.0, startY = 0.0;
  CNcDocument* pDoc = nullptr;
  CNC_Digitise* pOperation = nullptr;
};

class CNC_Digitise : public CNC_Data {
  DECLARE_SERIAL(CNC_Digitise)

 public:
  CString m_strName;
  double m_dFeedChangePlane = 0.0;
  double m_dWorkSurface = 0.0;
  double m_dDepth = 0.0;
  double m_dStartX = 0.0;
  double m_dStartY = 0.0;
  int32_t m_bRetractAtEnd = 1;
  CDigPointList m_lstPoints;  // owned

  CNC_Digitise() = default;
  CNC_Digitise(const CString& name, double feedChangePlane, double workSurface, double depth);
  // From a record of a version-4 program: the name at byte 48 of the name
  // block, the planes and start point from floats 1 to 5 times the scale,
  // the retract flag from word 0.
  CNC_Digitise(const CNcLegacyRecord& record, double scale);
  CNC_Digitise(const CNC_Digitise& other);
  CNC_Digitise& operator=(const CNC_Digitise& other);
  ~CNC_Digitise() override;

  int GetType() const override { return NCT_Digitise; }
  void Serialize(CArchive& ar) override;
  int Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL bNew) override;
  CNC_Data* CreateExecutable(CNcDocument* pDoc, int& more) override { return CreateCloneExecutable(more); }
  void Execute(CNcDocument* pDoc) override;
  void GetOpName(CString& name) override;
  void GetOpParameters(CString& text) override;
  void GetOpDescription(CString& text) override;
  CNC_Data* Clone() override;

  // The header line and one line per point, each point line two blanks
  // further in than the header.
  virtual void WriteDetailedListing(CStdioFile& file, int indent);
  // Appends a point set by CDigPoint::Set; nothing when memory runs out.
  virtual void AddPoint(const C3dPoint& point, int kind, int count);
  virtual void AddLegacyPoint(const CNcLegacyRecord& record, double scale);

  // False when there is no point; otherwise the last one goes.
  bool RemoveLastPoint();
  // Execute with the final retract left out; the retract flag stays as it
  // was.
  void ExecuteWithFlagCleared(CNcDocument* pDoc);
  // Deletes every point.
  void RemoveAllPoints();
  int GetPointCount() const { return static_cast<int>(m_lstPoints.GetCount()); }

 private:
  void CopyPoints(const CNC_Digitise& other);
  // Appends the point, which the list then owns (deleted when that fails).
  void Append(CDigPoint* point);
};

// The first digitise operation of the document's program list whose name
// equals the name without regard to case; null when none.
CNC_Digitise* FindDigitiseOperation(CNcDocument* pDoc, const char* name);
// The names of the program list's digitise operations, in list order.
std::vector<CString> ListDigitiseNames(CNcDocument* pDoc);

// The action word of a point kind in listings: "Drill", "Goto" or
// "Unknown".
const char* DigPointAction(int kind);
// Registers the run-time classes of the operation and its points, so that
// an archive can make them; loading an operation does it too.
void RegisterDigitiseClasses();
// Puts the operation's texts into the string table (once).
void RegisterDigitiseMessages();
