// Ppfun, Remark and the destruction record.
#include "wedm/operations/TextOperations.h"

#include "core/CArchive.h"
#include "core/StringTable.h"
#include "wedm/engine/MachineTool.h"
#include "wedm/engine/WireProgramDocument.h"

namespace wedm {

// Puts free-form content into a wire program: numbered functions with values, and remark text,
// both handed to the current machine when executed. Editing copies the members into dialog fields
// and takes them back only on OK, so a cancel changes nothing. A remark is cut into lines by
// GetTextLine, which Execute calls with rising indices until it returns false. The destruction
// record here only stores and loads its text.
IMPLEMENT_SERIAL(CNC_Ppfun, CNC_Data, 1)
IMPLEMENT_SERIAL(CNC_Remark, CNC_Data, 1)
IMPLEMENT_SERIAL(CNC_Destruction, CNC_Data, 1)

// ---- Ppfun --------------------------------------------------------------------------

void CNC_Ppfun::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // All function numbers come first, then all values, not row by row. The row count is not
    // stored, so changing kRows would change the file format.
    for (int32_t number : m_nFunction) ar << number;
    for (double value : m_dValue) ar << value;
    return;
  }
  // Reading goes into local arrays first, so a read that throws halfway does not leave the rows
  // half replaced.
  int32_t numbers[kRows];
  double values[kRows];
  for (int32_t& number : numbers) ar >> number;
  for (double& value : values) ar >> value;
  for (int i = 0; i < kRows; ++i) {
    m_nFunction[i] = numbers[i];
    m_dValue[i] = values[i];
  }
}

int CNC_Ppfun::Edit(IWireProgramDocument* doc, int& pickMode, int&, bool) {
  CPpfunDlgFields fields;
  for (int i = 0; i < kRows; ++i) {
    fields.numbers[i] = m_nFunction[i];
    fields.values[i] = m_dValue[i];
  }
  if (RunNcDialog(doc, fields) != NC_DIALOG_OK) return NC_DIALOG_CANCEL;
  for (int i = 0; i < kRows; ++i) {
    m_nFunction[i] = fields.numbers[i];
    m_dValue[i] = fields.values[i];
  }
  pickMode = 0;
  return NC_DIALOG_OK;
}

void CNC_Ppfun::Execute(IWireDisplay*) {
  if (!BeginExecute()) return;
  CMachineTool& machine = *GetCurrentMachine();
  // A function number of 0 marks an unused row. It is skipped and does not end the loop, so later
  // rows are still posted, in row order.
  for (int i = 0; i < kRows; ++i)
    if (m_nFunction[i] != 0) machine.PostFunction(m_nFunction[i], m_dValue[i]);
}

void CNC_Ppfun::GetOpName(CString& text) { text = LoadResString(WEDM_TXT_PPFUN); }

void CNC_Ppfun::GetOpParameters(CString& text) {
  // Only the first row is shown, and an unused first row gives an empty text even when later rows
  // are filled. Function 12 with 1.5 reads "Fn12 =     1.5000", the value padded to ten
  // characters.
  if (m_nFunction[0] == 0)
    text.Empty();
  else
    text = CString::Formatted("Fn%d = %10.4f", m_nFunction[0], m_dValue[0]);
}

void CNC_Ppfun::GetOpDescription(CString& text) {
  CString name;
  GetOpName(name);
  text = CString::Formatted("%s No %d = %10.4f", name.GetString(), m_nFunction[0], m_dValue[0]);
}

CNC_Data* CNC_Ppfun::Clone(IWireProgramDocument*) {
  return CloneWith([this] { return new CNC_Ppfun(*this); });
}

// ---- Remark -------------------------------------------------------------------------

bool GetTextLine(const CString& text, int index, CString& line) {
  const std::string& s = text.str();
  size_t start = 0;
  for (int i = 0; start < s.size(); ++i) {
    const size_t end = s.find_first_of("\r\n", start);
    const size_t stop = end == std::string::npos ? s.size() : end;
    if (i == index) {
      line = CString(s.substr(start, stop - start));
      return true;
    }
    if (end == std::string::npos) break;
    // A CR/LF pair ends one line; a final break opens no line.
    start = end + (s.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  line.Empty();
  return false;
}

void CNC_Remark::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_strText;
  else
    m_strText = ar.ReadString();
}

int CNC_Remark::Edit(IWireProgramDocument* doc, int& pickMode, int&, bool) {
  CInsertDlgFields fields;
  fields.text = m_strText;
  if (RunNcDialog(doc, fields) != NC_DIALOG_OK) return NC_DIALOG_CANCEL;
  m_strText = fields.text;
  pickMode = 0;
  return NC_DIALOG_OK;
}

void CNC_Remark::Execute(IWireDisplay*) {
  if (!BeginExecute()) return;
  CMachineTool& machine = *GetCurrentMachine();
  CString line;
  for (int i = 0; GetTextLine(m_strText, i, line); ++i) {
    line.Trim();
    // Blank lines are dropped after trimming, but they do not stop the loop.
    if (!line.IsEmpty()) machine.InsertText(line);
  }
}

void CNC_Remark::GetOpName(CString& text) { text = LoadResString(WEDM_TXT_REMARK); }

void CNC_Remark::GetOpDescription(CString& text) {
  CString name;
  GetOpName(name);
  text = CString::Formatted("%s \"%s\"", name.GetString(), m_strText.GetString());
}

CNC_Data* CNC_Remark::Clone(IWireProgramDocument*) {
  return CloneWith([this] { return new CNC_Remark(*this); });
}

// ---- Destruction --------------------------------------------------------------------

void CNC_Destruction::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << uint32_t{0} << m_strText;
    return;
  }
  uint32_t word = 0;
  // The word's value is not used, but it must be read, or the string would start at the wrong
  // place in the archive.
  ar >> word;
  m_strText = ar.ReadString();
}

}  // namespace wedm
