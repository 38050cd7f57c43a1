/*
 * Builds the results of engine calls and reports them, turning a failure into an optional message
 * and a raised abort flag. The longer Failure forms build on the shorter ones, and the insert
 * count records how many texts go with the message.
 */
#include "core/EngineStatus.h"

#include "core/AbortFlag.h"
#include "core/MessageHelpers.h"

CEngineStatus CEngineStatus::Failure(UINT messageId) {
  CEngineStatus status;
  status.m_bFailed = true;
  status.m_nMessageId = messageId;
  return status;
}

CEngineStatus CEngineStatus::Failure(UINT messageId, const CString& insert1) {
  CEngineStatus status = Failure(messageId);
  status.m_nInserts = 1;
  status.m_strInsert1 = insert1;
  return status;
}

CEngineStatus CEngineStatus::Failure(UINT messageId, const CString& insert1, const CString& insert2) {
  CEngineStatus status = Failure(messageId, insert1);
  status.m_nInserts = 2;
  status.m_strInsert2 = insert2;
  return status;
}

// Message id 0 marks a stop without a message: ReportEngineStatus shows nothing but still raises
// the abort flag.
CEngineStatus CEngineStatus::Stopped() { return Failure(0); }

bool ReportEngineStatus(const CEngineStatus& status) {
  if (status.Succeeded()) return true;
  if (status.GetMessageId() != 0) {
    const int count = status.GetInsertCount();
    // Inserts that were not given are passed as null.
    ShowErrorMessage(status.GetMessageId(), count > 0 ? status.GetInsert1().GetString() : nullptr,
                     count > 1 ? status.GetInsert2().GetString() : nullptr);
  }
  g_AbortFlag = true;
  return false;
}
