// The wire-EDM operations that only pass information to the
// post-processor -- function numbers with values (Ppfun) and lines of text
// written into the NC program unchanged (Remark) -- and the record of a
// destruction cycle, which is kept and shown but never generates anything.
#pragma once

#include <cstdint>

#include "model/NcEditor.h"
#include "wedm/operations/NcData.h"

namespace wedm {

struct CPpfunDlgFields : CNcDialogFields {
  static constexpr UINT kDialogId = 202;
  static constexpr int kRows = 5;
  CPpfunDlgFields() : CNcDialogFields(kDialogId) {}
  int numbers[kRows] = {};  // 0..200
  double values[kRows] = {};
};

struct CInsertDlgFields : CNcDialogFields {
  static constexpr UINT kDialogId = 191;
  CInsertDlgFields() : CNcDialogFields(kDialogId) {}
  CString text;
};

// Up to five post-processor functions; a row of number 0 is not used.
class CNC_Ppfun : public CNC_Data {
  DECLARE_SERIAL(CNC_Ppfun)

 public:
  static constexpr int kRows = CPpfunDlgFields::kRows;
  int32_t m_nFunction[kRows] = {};
  double m_dValue[kRows] = {};

  CNC_Ppfun() = default;
  CNC_Ppfun(const CNC_Ppfun&) = default;

  void Serialize(CArchive& ar) override;
  int GetType() const override { return WOP_Ppfun; }
  int Edit(IWireProgramDocument* doc, int& pickMode, int& promptId, bool isNew) override;
  void Execute(IWireDisplay* view) override;
  void GetOpName(CString& text) override;
  void GetOpParameters(CString& text) override;
  void GetOpDescription(CString& text) override;
  CNC_Data* Clone(IWireProgramDocument* doc) override;
};

// Lines of text for the NC program; blank lines and the blanks around a
// line never reach it.
class CNC_Remark : public CNC_Data {
  DECLARE_SERIAL(CNC_Remark)

 public:
  CString m_strText;

  CNC_Remark() = default;
  CNC_Remark(const CNC_Remark&) = default;

  void Serialize(CArchive& ar) override;
  int GetType() const override { return WOP_Remark; }
  int Edit(IWireProgramDocument* doc, int& pickMode, int& promptId, bool isNew) override;
  void Execute(IWireDisplay* view) override;
  void GetOpName(CString& text) override;
  void GetOpParameters(CString& text) override { text = m_strText; }
  void GetOpDescription(CString& text) override;
  CNC_Data* Clone(IWireProgramDocument* doc) override;
};

// Line index of text, split at CR/LF pairs (a lone CR or LF also ends a
// line); false past the last line.
bool GetTextLine(const CString& text, int index, CString& line);

// A destruction cycle's record: its text is read and written back as it
// is; everything else is the base's (no texts of its own, no copy).
class CNC_Destruction : public CNC_Data {
  DECLARE_SERIAL(CNC_Destruction)

 public:
  CString m_strText;

  CNC_Destruction() = default;

  void Serialize(CArchive& ar) override;
};

}  // namespace wedm
