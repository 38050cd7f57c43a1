// The set-up sheet of the CAM document: page 3 of the user's
// print-information template, its text records with the document's values
// in place of their tags, and the summaries that three tags pull in.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixDoc.h"
#include "core/CFile.h"
#include "core/CTime.h"
#include "core/Exceptions.h"
#include "core/MessageHelpers.h"
#include "core/StringTable.h"
#include "core/TempFile.h"
#include "model/WorkGroup.h"

namespace {

// Record types of the template.
enum : int { kRecordPage = 0, kRecordText = 3 };
// The page of the template the set-up sheet uses.
constexpr int kReportPage = 3;

void RegisterReportMessages() {
  static const bool registered = static_cast<bool>(AppStringTable().AddResource(
      "33614 \"Error in OmbrixPrntInfo.txt at line number %1\\nThis record requires two fields\\n(%2)\"\n"
      "33617 \"Error in OmbrixPrntInfo.txt at line number %1\\nUnkown Record type\\n(%2)\"\n"
      "33618 \"Error in OmbrixPrntInfo.txt at line number %1\\nThe page indicator is invalid (must be 1 or 2)\"\n"));
  (void)registered;
}

// The leading decimal digits of a field (after blanks and a sign); 0 when
// there are none.
int LeadingNumber(const CString& field) {
  return static_cast<int>(std::strtol(field.GetString(), nullptr, 10));
}

// The comma-separated fields of a record.
std::vector<CString> SplitFields(const CString& line) {
  std::vector<CString> fields;
  int start = 0;
  for (;;) {
    const int comma = line.Find(',', start);
    if (comma < 0) {
      fields.push_back(line.Mid(start));
      return fields;
    }
    fields.push_back(line.Mid(start, comma - start));
    start = comma + 1;
  }
}

// Replaces the first occurrence of tag, if any.
void ReplaceFirst(CString& text, const char* tag, const CString& value) {
  const int at = text.Find(tag);
  if (at < 0) return;
  text = text.Left(at) + value + text.Mid(at + static_cast<int>(std::strlen(tag)));
}

// Copies a summary file into the report line by line; one that cannot be
// opened is reported and gives nothing.
void CopySummary(CStdioFile& output, const CString& path) {
  if (path.IsEmpty()) return;  // its writer has already said why
  CStdioFile summary;
  CFileException error;
  if (!summary.Open(path.GetString(), CFile::modeRead | CFile::shareDenyWrite | CFile::typeText, &error)) {
    ReportFileException(error.m_cause, path.GetString(), TRUE);
    return;
  }
  CString line;
  while (summary.ReadString(line)) output.WriteString((line + "\n").GetString());
}

// A new private temporary file filled by write; the path, or empty after
// the message when it could not be made.
CString WriteSummaryFile(const std::function<void(CStdioFile&)>& write) {
  CString path = CreateTempFile("Ombrix", ".tmp");
  try {
    if (path.IsEmpty()) throw CFileException(CFileException::genericException);
    CStdioFile file(path.GetString(), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive | CFile::typeText);
    write(file);
    file.Close();
    return path;
  } catch (const CFileException& e) {
    ReportFileException(e.m_cause, path.GetString(), TRUE);
  }
  if (!path.IsEmpty()) RemovePath(path.GetString());
  return CString();
}

}  // namespace

void COmbrixDoc::WriteSetupSummaryFile(CString& path) {
  path = WriteSummaryFile([this](CStdioFile& file) {
    for (CNC_Data* op : m_SetupList) op->WriteListing(file, 0, 1);
  });
}

void COmbrixDoc::WriteProgramSummaryFile(CString& path) {
  path = WriteSummaryFile([this](CStdioFile& file) {
    for (CNC_Data* op : m_ProgramList) op->WriteListing(file, 0, 1);
  });
}

void COmbrixDoc::WriteGeometrySummaryFile(CString& path) {
  path = WriteSummaryFile([this](CStdioFile& file) {
    for (const CWorkGroup* group : m_WorkGroupList)
      if (group) group->WriteDescription(file, 0);
    for (const CGeometry* g : m_GeometryList) g->WriteDescription(file, 0);
  });
}

void WriteSetupSheet(COmbrixDoc& doc, CString& text, BOOL& isFile) {
  isFile = FALSE;
  if (text.IsEmpty()) return;
  // A backslash-n pair is a line break; the piece after it begins with a
  // blank.
  for (int at = text.Find("\\n"); at >= 0; at = text.Find("\\n")) text = text.Left(at) + "\n " + text.Mid(at + 2);

  const CTime now = CTime::GetCurrentTime();
  CString cycleTime;
  doc.m_MachineTool.FormatCycleTime(cycleTime);
  const struct {
    const char* tag;
    CString value;
  } tags[] = {
      {"<PARTNO>", doc.m_strPartNumber},
      {"<DESCRIPTION>", doc.m_strDescription},
      {"<USER>", doc.m_strProgrammer},
      {"<COMPANY>", doc.m_strCompany},
      {"<DRAWING>", doc.m_strDrawingName},
      {"<DRAWINGPATH>", doc.m_strDrawingPath},
      {"<NCPATH>", doc.m_strNcFile},
      {"<PROGNO>", CString::Formatted("%d", doc.m_nProgramNumber)},
      {"<PPR>", doc.m_strPostProcessor},
      {"<TITLE>", doc.GetTitle()},
      {"<PATH>", doc.GetPathName()},
      {"<NOTES>", doc.m_strNotes},
      {"<DATECREATED>", doc.m_CreatedTime.Format("%#c")},
      {"<DATESAVED>", doc.m_SavedTime.Format("%#c")},
      {"<DATE>", now.Format("%#x")},
      {"<TIME>", now.Format("%#X")},
      {"<CYCLETIME>", cycleTime},
  };
  for (const auto& t : tags) ReplaceFirst(text, t.tag, t.value);

  // The first summary tag present makes the whole text a summary file.
  const struct {
    const char* tag;
    void (COmbrixDoc::*write)(CString&);
  } summaries[] = {
      {"<TOOLFILE>", &COmbrixDoc::WriteSetupSummaryFile},
      {"<SUMMARY>", &COmbrixDoc::WriteProgramSummaryFile},
      {"<GEOMETRY>", &COmbrixDoc::WriteGeometrySummaryFile},
  };
  for (const auto& s : summaries) {
    if (text.Find(s.tag) < 0) continue;
    text.Empty();
    (doc.*s.write)(text);
    isFile = TRUE;
    return;
  }
}

void COmbrixDoc::WriteTextReport(CStdioFile& output) {
  RegisterReportMessages();
  const CString templatePath = COmbrixApp::GetPrintInfoPath();
  CStdioFile input;
  CFileException error;
  if (!input.Open(templatePath.GetString(), CFile::modeRead | CFile::shareDenyWrite | CFile::typeText, &error)) {
    ReportFileException(error.m_cause, templatePath.GetString(), TRUE);
    return;
  }
  bool skipping = true;
  int lineNumber = 0;
  CString line;
  while (input.ReadString(line)) {
    ++lineNumber;
    line.TrimLeft();
    if (line.IsEmpty() || line[0] == ';') continue;
    const CString number = CString::Formatted("%d", lineNumber);
    const std::vector<CString> fields = SplitFields(line);
    const int type = std::isdigit(static_cast<unsigned char>(fields[0].IsEmpty() ? 0 : fields[0][0]))
                         ? LeadingNumber(fields[0])
                         : 0;
    if (skipping && type != kRecordPage) continue;
    switch (type) {
      case kRecordPage: {
        if (fields.size() < 2) {
          ShowErrorMessage(IDS_REPORT_TWO_FIELDS, number.GetString(), line.GetString());
          return;
        }
        const int page = LeadingNumber(fields[1]);
        if (page < 1 || page > kReportPage) {
          ShowErrorMessage(IDS_REPORT_BAD_PAGE, number.GetString(), fields[1].GetString());
          return;
        }
        skipping = page != kReportPage;
        break;
      }
      case 1:
      case 2:
      case 4:
      case 5:
      case 6:
        break;
      case kRecordText: {
        if (fields.size() < 2) {
          ShowErrorMessage(IDS_REPORT_TWO_FIELDS, number.GetString(), line.GetString());
          return;
        }
        CString text = fields[1];
        text.Trim();
        BOOL isFile = FALSE;
        WriteSetupSheet(*this, text, isFile);
        if (isFile) {
          CopySummary(output, text);
          // The summary was only a carrier: it goes once copied.
          if (!text.IsEmpty()) RemovePath(text.GetString());
          break;
        }
        if (text.IsEmpty()) break;
        int start = 0;
        for (;;) {
          const int feed = text.Find('\n', start);
          output.WriteString((text.Mid(start, feed < 0 ? text.GetLength() - start : feed - start) + "\n").GetString());
          if (feed < 0) break;
          start = feed + 1;
        }
        break;
      }
      default:
        ShowErrorMessage(IDS_REPORT_UNKNOWN_RECORD, number.GetString(), line.GetString());
        return;
    }
  }
}
