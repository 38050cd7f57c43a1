#include "model/ClXmlExchange.h"

#include <string>

#include "core/AbortFlag.h"
#include "core/MessageHelpers.h"
#include "core/StringTable.h"
#include "core/UiSeams.h"
#include "model/XmlHeader.h"

// ---------------------------------------------------------------------------
// Variables of an element

CXmlVariableSet::CXmlVariableSet(XML* doc, XMLElement* element) {
  XMLio::GetGeometryAllVariables(doc, element, m_vars);
}

const CXMLVariableEx* CXmlVariableSet::Find(const char* name) const {
  for (const CXMLVariableEx& v : Vars())
    if (v.GetName().CompareNoCase(name) == 0) return &v;
  return nullptr;
}

BOOL CXmlVariableSet::GetInt(const char* name, int& out) const {
  out = -1;
  const CXMLVariableEx* v = Find(name);
  if (!v) return FALSE;
  out = v->XMLintValue();
  return TRUE;
}

BOOL CXmlVariableSet::GetDouble(const char* name, double& out) const {
  out = 0.0;
  const CXMLVariableEx* v = Find(name);
  if (!v) return FALSE;
  out = v->XMLdoubleValue();
  return TRUE;
}

BOOL CXmlVariableSet::GetReal(const char* name, double& out) const {
  const BOOL found = GetDouble(name, out);
  out = static_cast<double>(static_cast<float>(out));
  return found;
}

BOOL CXmlVariableSet::GetString(const char* name, CString& out) const {
  out = "<Unknown>";
  const CXMLVariableEx* v = Find(name);
  if (!v) return FALSE;
  out = v->XMLstringValue();
  return TRUE;
}

BOOL CXmlVariableSet::GetName(int index, CString& out) const {
  if (index < 0 || index >= GetCount()) return FALSE;
  out = Vars()[static_cast<size_t>(index)].GetName();
  return TRUE;
}

// ---------------------------------------------------------------------------
// The exchange context

CXmlExchange::CXmlExchange() : m_pCurrentList(&m_RecordList), m_pListStack{} {
  m_pListStack[0] = &m_RecordList;
}

CXmlExchange::~CXmlExchange() { DeleteClList(m_RecordList); }

void CXmlExchange::Reset() {
  DeleteClList(m_RecordList);
  m_nError = 0;
  m_strError.Empty();
  m_nUnits = -1;
  m_pCurrentList = &m_RecordList;
  for (CCLdataList*& entry : m_pListStack) entry = nullptr;
  m_pListStack[0] = &m_RecordList;
  m_nDepth = 0;
}

void CXmlExchange::AppendError(const CString& text) {
  if (!m_strError.IsEmpty()) m_strError += "\r\n";
  m_strError += text;
}

void CXmlExchange::PushList(CCLdataList* list) {
  if (m_nDepth >= kMaxListDepth) {
    ShowErrorMessage(IDS_CLDATA_STACK_OVERFLOW);
    g_AbortFlag = true;
    return;
  }
  m_pListStack[++m_nDepth] = m_pCurrentList;
  m_pCurrentList = list;
}

void CXmlExchange::PopList() {
  if (m_nDepth <= 0) {
    ShowErrorMessage(IDS_CLDATA_STACK_UNDERFLOW);
    g_AbortFlag = true;
    return;
  }
  m_pCurrentList = m_pListStack[m_nDepth];
  m_pListStack[m_nDepth--] = nullptr;
}

int CXmlExchange::ProcessClDataXml(XML* doc, XMLElement* element, CCLdataList& list) {
  std::vector<XMLElement*> children;
  const int count = XMLio::GetGeometryCountChildren(doc, element, nullptr, children);
  if (count == 0) {
    ErrorMessageBox("There are no CL data records in the specified element");
    return 0;
  }
  const bool progress = count > kProgressThreshold;
  CProgressSink& sink = GetProgressSink();
  if (progress) {
    sink.SetCaption(IDS_CLDATA_PROGRESS_TITLE);
    sink.BeginProgress(count, "Process XML");
  }
  int result = 0;
  for (XMLElement* child : children) {
    result = ReadClDataXml(doc, child, list);
    if (!progress) continue;
    sink.StepProgress();
    if (sink.CheckCancel() &&
        AskQuestion(IDS_CLDATA_CANCEL_QUESTION, MB_YESNO | MB_DEFBUTTON2) == IDYES) {
      result = 0;
      break;
    }
  }
  if (progress) sink.BeginProgress(0, "");
  return result;
}

int CXmlExchange::ReadClDataXml(XML* doc, XMLElement* element, CCLdataList& list) {
  CString name;
  XMLio::GetGeometryElementName(doc, element, name);
  const int type = LookupClKeyword(name);
  if (type != 0) {
    if (CCLdata* reader = CreateClRecord(type)) {
      reader->ReadXml(doc, element, list, *this);
      delete reader;
    }
  }
  return static_cast<int>(list.GetCount());
}

BOOL CXmlExchange::ReadClDataFile(const char* path) {
  if (!XMLio::IsXMLfile(path)) return FALSE;
  XML* doc = XMLio::MakeNewXML(path);
  if (!doc) return FALSE;
  BOOL read = FALSE;
  if (XMLElement* clData = XMLio::GetTessalyElement(doc, nullptr, "ClData")) {
    m_pCurrentList = &m_RecordList;
    m_nDepth = 0;
    ProcessClDataXml(doc, clData, m_RecordList);
    read = TRUE;
  }
  XMLio::DeleteXML(doc);
  return read;
}

// ---------------------------------------------------------------------------
// Helpers of the record readers

BOOL ReadXmlExpansion(XML* doc, XMLElement* element, CCLdataList& expansion, CXmlExchange& exchange) {
  // The calling cycle reader has pushed the expansion list; a push that
  // failed (too deep) left another list current, and then nothing is read
  // and nothing popped, so the nesting of a file cannot run away.
  if (&exchange.GetCurrentList() != &expansion) return 0;
  std::vector<XMLElement*> parts;
  XMLio::GetGeometryCountChildren(doc, element, "EXPANSION", parts);
  // Every EXPANSION child goes into the expansion list, and the list is
  // popped once: popping after each child would send the records of a
  // second child to the enclosing list and pop that one too.
  for (XMLElement* part : parts) exchange.ProcessClDataXml(doc, part, expansion);
  exchange.PopList();
  return XMLio::GetGeometryChildrenNum(doc, element) > 0 ? 1 : 0;
}

int ReadXmlDepths(XML* doc, XMLElement* element, CArray<double>& depths) {
  std::vector<XMLElement*> found;
  if (XMLio::GetGeometryCountChildren(doc, element, "Depths", found) == 0) return 0;
  std::vector<CXMLVariableEx> vars;
  XMLio::GetGeometryAllVariables(doc, found.front(), vars);
  int added = 0;
  for (const CXMLVariableEx& v : vars) {
    const CString& name = v.GetName();
    if (name.IsEmpty() || (name[0] != 'Z' && name[0] != 'z')) continue;
    depths.Add(v.XMLdoubleValue());
    ++added;
  }
  return added;
}

// ---------------------------------------------------------------------------
// Writer

BOOL WriteClDataXmlDocument(XML* doc, const CCLdataList& list, const char* purpose) {
  XMLElement* root = XMLio::MakeNewRootElement(doc, "Tessaly");
  if (!WriteXmlApplication(doc, root, purpose)) return FALSE;
  XMLElement* clData = XMLio::NewElement(doc, root, "ClData", nullptr);
  if (!clData) return FALSE;
  BOOL ok = TRUE;
  for (CCLdata* record : list)
    if (!record->WriteXml(doc, clData)) ok = FALSE;
  return ok;
}

BOOL WriteClDataXml(const char* path, const CCLdataList& list, const char* purpose) {
  static const char kEmpty[] = "<Tessaly/>";
  XML* doc = XMLio::MakeXMLFromText(kEmpty, sizeof kEmpty - 1);
  if (!doc) return FALSE;
  WriteClDataXmlDocument(doc, list, purpose);
  const int saved = XMLio::Save(doc, path);
  XMLio::DeleteXML(doc);
  if (!saved) {
    ErrorMessageBox("The XML file was not created");
    return FALSE;
  }
  return TRUE;
}

void RegisterClXmlMessages() {
  static const char kResource[] =
      "33580 \"CL Data Stack overflow\\nThe program contains too many nested subroutines.\"\n"
      "33581 \"CL Data stack underflow\\nThere has been a processing error.\"\n"
      "34009 \"Post Processing ...\"\n"
      "34489 \"Processing the XML based cldata is not complete. Are you sure you want to cancel ?\"\n";
  [[maybe_unused]] const StringTableResult result = AppStringTable().AddResource(kResource);
}
