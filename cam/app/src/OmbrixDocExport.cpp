// Program export of the CAM document: the "Esportuj" commands, the four
// export forms chosen by extension (the text report, the version-9 program
// file, the view's metafile, the VBScript macro) and the macro writer.
#include <string>
#include <utility>

#include "camapp/FileFailure.h"
#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixShell.h"
#include "core/CFile.h"
#include "core/CTime.h"
#include "core/Exceptions.h"
#include "core/Folders.h"
#include "core/SafeSave.h"
#include "core/StringTable.h"
#include "core/WinApp.h"
#include "norvat/Folder.h"
#include "toolpath/Geometry.h"

namespace {

enum : UINT {
  IDS_EXPORT_PROGRAM_FILTER = 33776,
  IDS_EXPORT_GEOMETRY_FILTER = 33777,
};

void RegisterExportMessages() {
  static const bool registered = static_cast<bool>(AppStringTable().AddResource(
      "32898 \"Zapisz aktywny dokument jako plik tekstowy\\nEksportuj\"\n"
      "33776 \"Pliki Tessaly wersja 9x (*.cnc)|*.cnc|Windows Enhanced Metafile (*.emf)|*.emf|Pliki tekstowe "
      "(*.txt)|*.txt|Pliki SkryptuVB (*.vbs)|*.vbs||\"\n"
      "33777 \"Pliki geometrii XML (*.xml)|*.xml||\"\n"));
  (void)registered;
}

COmbrixDoc::MetafileHook g_MetafileHook = nullptr;

// Lengths are held in millimetres; an inch program's macro gives inches.
constexpr double kInchScale = 0.03937007874015748;

// The three-line separator of the macro: forty equals signs whose first four
// become an apostrophe, a line feed, an apostrophe and a blank.
CString ScriptSeparator() {
  std::string line(40, '=');
  line.replace(0, 4, "'\n' ");
  return CString(line.c_str()) + "\n'\n";
}

// The save dialog of both export commands, starting in the NC-programs
// folder with the document's title; FALSE when cancelled.
BOOL AskForExportFile(const COmbrixDoc& doc, const char* defaultExtension, UINT filterId, CString& chosen) {
  RegisterExportMessages();
  const auto* app = dynamic_cast<const COmbrixApp*>(AfxGetApp());
  const CString folder = app ? app->GetProgramsFolder() : folders::GetUserFolder(folders::UserFolder::NcPrograms);
  CString name = doc.GetTitle();
  CFolder::SetExtension(name, nullptr);
  COmbrixFileRequest request;
  request.open = FALSE;
  request.file = folders::JoinPath(folder.str(), name.str());
  request.defaultExtension = defaultExtension;
  request.filter = LoadResString(filterId);
  request.placesFolder = folder;
  if (!GetOmbrixShell().ShowFileDialog(request)) return FALSE;
  chosen = request.file;
  return !chosen.IsEmpty();
}

// Runs a text export through the safe save; FALSE after the failure was
// reported (a cancellation inside the writer ends silently).
template <class Writer>
BOOL SaveTextExport(const char* path, Writer&& writer) {
  try {
    SafeSaveText(path, writer);
    return TRUE;
  } catch (const CUserException&) {
  } catch (...) {
    ReportFileFailure(path);
  }
  return FALSE;
}

}  // namespace

COmbrixDoc::MetafileHook COmbrixDoc::SetMetafileHook(MetafileHook hook) {
  const MetafileHook previous = g_MetafileHook;
  g_MetafileHook = hook;
  return previous;
}

void COmbrixDoc::OnExportProgram(CView* view) {
  CString chosen;
  if (!AskForExportFile(*this, "*.txt", IDS_EXPORT_PROGRAM_FILTER, chosen)) return;
  ExportProgram(view, chosen.GetString(), CFolder::GetExtension(chosen.GetString()).GetString());
}

void COmbrixDoc::OnExportGeometryXml() {
  CString chosen;
  if (!AskForExportFile(*this, "*.xml", IDS_EXPORT_GEOMETRY_FILTER, chosen)) return;
  ExportAllGeometry(chosen.GetString());
}

BOOL COmbrixDoc::ExportProgram(CView* view, const char* path, const char* extension) {
  // The extension given with or without its point.
  const char* ext = extension ? extension : "";
  if (*ext == '.') ++ext;
  const CString probe = CString("x.") + ext;
  const auto is = [&probe](const char* name) { return CFolder::ExtensionValid(probe.GetString(), name); };
  if (is("TXT")) {
    CWaitCursorScope wait;
    return SaveTextExport(path, [this](CStdioFile& file) { WriteTextReport(file); });
  }
  if (is("CNC")) return ExportVersion9(path);
  if (is("EMF")) return g_MetafileHook ? g_MetafileHook(*this, view, GetTitle().GetString(), path) : FALSE;
  if (is("VBS")) return SaveTextExport(path, [this](CStdioFile& file) { ExportVbScript(*this, file, TRUE, TRUE, TRUE); });
  return FALSE;
}

BOOL COmbrixDoc::ExportVersion9(const char* path) {
  m_bV9Export = TRUE;
  m_bV9ExportFailed = FALSE;
  const CTime savedTime = m_SavedTime;
  // The program's operations move aside in their own list nodes, so the
  // positions the document and its views hold stay valid; the program list
  // holds the copies while the file is stored.
  CNcDataList kept(std::move(m_ProgramList));
  // Whatever happens, the copies go and the program list comes back as it
  // was.
  struct CRestore {
    COmbrixDoc& doc;
    CNcDataList& kept;
    ~CRestore() {
      doc.m_bV9Export = FALSE;
      doc.m_bV9ExportFailed = FALSE;
      while (!doc.m_ProgramList.IsEmpty()) delete doc.m_ProgramList.RemoveHead();
      doc.m_ProgramList = std::move(kept);
    }
  } restore{*this, kept};
  try {
    for (CNC_Data* op : kept) {
      int more = 0;
      do {
        more = 0;
        if (CNC_Data* executable = op->CreateExecutable(this, more)) m_ProgramList.AddTail(executable);
      } while (more);
    }
    SafeSaveArchive(path, [this](CArchive& ar) { Serialize(ar); }, this);
    return TRUE;
  } catch (...) {
    // The file was not replaced: the document keeps its saved time too.
    m_SavedTime = savedTime;
    ReportFileFailure(path);
  }
  return FALSE;
}

void ExportVbScript(COmbrixDoc& doc, CStdioFile& file, BOOL geometry, BOOL tools, BOOL program) {
  const CString separator = ScriptSeparator();
  const double scale = doc.m_nUnits == 1 ? kInchScale : 1.0;
  // The title goes into a comment and a string literal: it must end neither.
  const CString title = ScriptSafeName(doc.GetTitle());
  const auto write = [&file](const CString& text) { file.WriteString(text.GetString()); };
  const auto position = [&](const char* keyword, const char* side, const C3dPoint& p) {
    write(CString::Formatted("%s \"%s\", %.4f, %.4f, %.4f\n", keyword, side, p.x * scale, p.y * scale, p.z * scale));
  };

  write(separator);
  write("Option Explicit\n");
  write("'\tVBScript macro\n");
  write("'\tCreated by : Corvane Tessaly CAM\n");
  write(CString::Formatted("'\tFrom       : %s\n", title.GetString()));
  write(CString::Formatted("'\tDate       : %s\n", CTime::GetCurrentTime().Format("%#c").GetString()));
  write("'\tDescription: <TODO : your description here>\n");
  write(separator);

  write("'\tProgram Setup\n");
  write("REM : Declare objects as required\n'\n");
  if (geometry) write("Dim SpanData\nSet SpanData = CreateObject(\"Ombrix.SpanData\")\n");
  if (tools) write("Dim ToolData\nSet ToolData = CreateObject(\"Ombrix.Tool\")\n");
  write(CString::Formatted("Units \"%s\"\n", doc.m_nUnits == 0 ? "mm" : "Inch"));
  write("'\n");

  if (program) {
    const int type = doc.m_MachineTool.GetMachineType();
    if (type == 1) {
      write("SelectMill\n");
      position("Toolchange", "Rear", doc.GetToolchangePosition(1));
      position("SafePosition", "Rear", doc.GetSafePosition(1));
    } else if (type == 2) {
      write("SelectLathe\n");
      position("Toolchange", "Rear", doc.GetToolchangePosition(1));
      position("Toolchange", "Front", doc.GetToolchangePosition(2));
    }
    write(CString::Formatted("FeedChangePlane = %.4f\n", doc.m_dFeedPlane * scale));
    write(CString::Formatted("ClearPlane = %.4f\n", doc.m_dClearPlane * scale));
    write(separator);
  }

  if (geometry && !doc.m_GeometryList.IsEmpty()) {
    for (const CGeometry* g : doc.m_GeometryList) {
      write(separator);
      g->ExportVBS(file, scale);
    }
    write(separator);
  }
  if (tools) {
    write("REM : Define tooling\n'\n");
    for (CNC_Data* op : doc.m_SetupList) op->WriteScript(file, scale);
    write(separator);
  }
  if (program) {
    write("REM : Define program ops\n");
    for (CNC_Data* op : doc.m_ProgramList) op->WriteScript(file, scale);
    write(separator);
  }

  write("REM : Uncomment next to save file >\n");
  write(CString::Formatted("' SaveAs \"%s\"\n", title.GetString()));
  write(separator);
  write("REM : Program Clean up\n");
  write("REM : Delete objects as required\n'\n");
  if (geometry) write("Set SpanData = Nothing\n");
  if (tools) write("Set ToolData = Nothing\n");
  write(separator);
}
