// The result of an engine routine that can refuse its work (a toolpath, a
// wire path, a gear): success, or why not as a string-table message with
// up to two inserts. The engine shows nothing and leaves the abort flag
// alone; the operation that runs it hands the result to ReportEngineStatus,
// which shows a refusal once and stops the run.
#pragma once

#include "core/CString.h"
#include "core/Types.h"

class [[nodiscard]] CEngineStatus {
 public:
  // Success.
  CEngineStatus() = default;

  // A refusal with its message: by id alone, or with one or two inserts.
  static CEngineStatus Failure(UINT messageId);
  static CEngineStatus Failure(UINT messageId, const CString& insert1);
  static CEngineStatus Failure(UINT messageId, const CString& insert1, const CString& insert2);
  // A refusal with nothing to show: the user has already answered, or the
  // parameters cannot be used and have no message of their own.
  static CEngineStatus Stopped();

  bool Succeeded() const { return !m_bFailed; }
  bool Failed() const { return m_bFailed; }
  // 0 for a success and for a refusal without a message.
  UINT GetMessageId() const { return m_nMessageId; }
  // 0, 1 or 2.
  int GetInsertCount() const { return m_nInserts; }
  const CString& GetInsert1() const { return m_strInsert1; }
  const CString& GetInsert2() const { return m_strInsert2; }

 private:
  bool m_bFailed = false;
  UINT m_nMessageId = 0;
  int m_nInserts = 0;
  CString m_strInsert1;
  CString m_strInsert2;
};

// Shows a refusal's message (an error box, by id or with its inserts) and
// sets g_AbortFlag, so that the run stops after the operation; does nothing
// for a success. True for a success.
bool ReportEngineStatus(const CEngineStatus& status);
