// The cycle-time record of one executed operation, and the document's list
// of them. While an operation runs, the machine tool adds the length and
// time of each of its moves to the operation's record; the cycle-time
// table lists the records in execution order. The records are never stored.
#pragma once

#include "core/CObject.h"
#include "core/Collections.h"
#include "core/Types.h"

class CMachineTool;
class CNC_Data;

class CEstimateData : public CObject {
  DECLARE_SERIAL(CEstimateData)

 public:
  int nNumber;             // 1-based position of the operation in the run; -1 when empty
  double dblRapidLength;   // total length of rapid moves
  double dblFeedLength;    // total length of feed moves
  double dblTime;          // total time of all moves, minutes
  CNC_Data* pOperation;    // the operation, not owned

  CEstimateData();
  CEstimateData(int number, CNC_Data* operation);

  // No archive form.
  void Serialize(CArchive& ar) override {}

  // The length goes to the rapid or the feed length, the time always to
  // the time.
  void AddMove(double length, double time, BOOL rapid);
  void GetTotals(double& time, double& rapidLength, double& feedLength) const;
};

// The records of one run, owned.
class CEstimateList : public CTypedPtrList<CObList, CEstimateData*> {
 public:
  CEstimateList() = default;
  ~CEstimateList() { DeleteAll(); }
  CEstimateList(const CEstimateList&) = delete;
  CEstimateList& operator=(const CEstimateList&) = delete;

  // Starts the record of an operation that begins executing and makes it
  // the machine tool's current record; a tool definition gets none. Out of
  // memory: the memory message, no record, no current record.
  void Start(CNC_Data* pOperation, CMachineTool& machine);
  void DeleteAll();
};
