#include "model/EstimateData.h"

#include "core/CArchive.h"
#include "core/OutOfMemory.h"
#include "model/MachineTool.h"
#include "model/NcData.h"

IMPLEMENT_SERIAL(CEstimateData, CObject, 1)

CEstimateData::CEstimateData()
    : nNumber(-1), dblRapidLength(0.0), dblFeedLength(0.0), dblTime(0.0), pOperation(nullptr) {}

CEstimateData::CEstimateData(int number, CNC_Data* operation)
    : nNumber(number), dblRapidLength(0.0), dblFeedLength(0.0), dblTime(0.0), pOperation(operation) {}

void CEstimateData::AddMove(double length, double time, BOOL rapid) {
  if (rapid)
    dblRapidLength += length;
  else
    dblFeedLength += length;
  dblTime += time;
}

void CEstimateData::GetTotals(double& time, double& rapidLength, double& feedLength) const {
  time = dblTime;
  rapidLength = dblRapidLength;
  feedLength = dblFeedLength;
}

void CEstimateList::Start(CNC_Data* pOperation, CMachineTool& machine) {
  machine.pEstimate = nullptr;
  if (pOperation && pOperation->GetType() == NCT_DefineTool) return;
  CEstimateData* record = nullptr;
  if (!CatchOutOfMemory([&] {
        record = new CEstimateData(static_cast<int>(GetCount()) + 1, pOperation);
        AddTail(record);
      })) {
    delete record;
    ShowOutOfMemoryMessage();
    return;
  }
  machine.pEstimate = record;
}

void CEstimateList::DeleteAll() {
  while (!IsEmpty()) delete RemoveHead();
}
