// The CL-data XML exchange: the variable lookup that every record's XML
// reader uses, the reading context with its stack of nested record lists,
// the reader that turns elements back into CL records and the writer of a
// CL-data file.
//
// File form: a root element "Tessaly" holding an "Application" element
// (text variables "APP", "IO", "VER", "DATE") and then a "ClData" element
// with one element per record, named by the record's keyword.
#pragma once

#include <vector>

#include "core/CString.h"
#include "model/CLdata.h"
#include "sornex/XMLio.h"

// All variables of one element; names compare ignoring case, the first of a
// name wins. A missing variable gives -1, 0.0 or "<Unknown>" and FALSE.
class CXmlVariableSet {
 public:
  CXmlVariableSet(XML* doc, XMLElement* element);
  // Over variables read without a document; they must outlive the set.
  explicit CXmlVariableSet(const std::vector<CXMLVariableEx>& vars) : m_pOuter(&vars) {}

  BOOL GetInt(const char* name, int& out) const;
  BOOL GetDouble(const char* name, double& out) const;
  BOOL GetString(const char* name, CString& out) const;
  // A real as the exchange writes it: single precision (0.0 when missing).
  BOOL GetReal(const char* name, double& out) const;
  BOOL Has(const char* name) const { return Find(name) != nullptr; }
  int GetCount() const { return static_cast<int>(Vars().size()); }
  // The name of the variable at a 0-based position; FALSE outside the list.
  BOOL GetName(int index, CString& out) const;

 private:
  const CXMLVariableEx* Find(const char* name) const;
  const std::vector<CXMLVariableEx>& Vars() const { return m_pOuter ? *m_pOuter : m_vars; }

  std::vector<CXMLVariableEx> m_vars;
  const std::vector<CXMLVariableEx>* m_pOuter = nullptr;
};

// Message ids of the list stack.
enum : UINT {
  IDS_CLDATA_STACK_OVERFLOW = 33580,
  IDS_CLDATA_STACK_UNDERFLOW = 33581,
  IDS_CLDATA_PROGRESS_TITLE = 34009,
  IDS_CLDATA_CANCEL_QUESTION = 34489,
};

// The context of one CL-data XML job.
class CXmlExchange {
 public:
  // Deepest nesting of record lists below the record list.
  static constexpr int kMaxListDepth = 6;
  // Children above which reading shows progress.
  static constexpr int kProgressThreshold = 200;

  CXmlExchange();
  ~CXmlExchange();
  CXmlExchange(const CXmlExchange&) = delete;
  CXmlExchange& operator=(const CXmlExchange&) = delete;

  // Back to the state of construction; the records held are deleted.
  void Reset();
  // Adds a line to the error text ("\r\n" between lines).
  void AppendError(const CString& text);

  // Makes a nested list current, keeping the current one on the stack.
  // Beyond kMaxListDepth: message 33580, the abort flag, no push.
  void PushList(CCLdataList* list);
  // Makes the list that the matching push replaced current again. At depth
  // 0: message 33581 and the abort flag.
  void PopList();
  CCLdataList& GetCurrentList() { return *m_pCurrentList; }
  int GetDepth() const { return m_nDepth; }

  // Reads every child element of the element as a CL record into the list.
  // Message "There are no CL data records in the specified element" and 0
  // when it has none; otherwise the result of the last child. Above
  // kProgressThreshold children the reading shows progress; a cancel that
  // the user confirms (question 34489, No preselected) stops it with 0,
  // keeping the records read so far in the list.
  int ProcessClDataXml(XML* doc, XMLElement* element, CCLdataList& list);
  // Reads one element as a CL record (elements whose name is not a
  // registered keyword are skipped); the list's count afterwards.
  int ReadClDataXml(XML* doc, XMLElement* element, CCLdataList& list);
  // Reads the CL data of a file written by WriteClDataXml into the record
  // list. FALSE (nothing read) when the file is not such a file.
  BOOL ReadClDataFile(const char* path);

  int m_nError = 0;
  CString m_strError;
  int m_nUnits = -1;
  CCLdataList m_RecordList;

 private:
  CCLdataList* m_pCurrentList;
  CCLdataList* m_pListStack[kMaxListDepth + 1];
  int m_nDepth = 0;
};

// Reads the element's "EXPANSION" children into the exchange's current list
// (which the calling cycle reader has pushed), popping the stack after each.
// 0 when the element has no children.
BOOL ReadXmlExpansion(XML* doc, XMLElement* element, CCLdataList& expansion, CXmlExchange& exchange);
// Appends the values of the variables of the first "Depths" child whose
// names begin with "Z"; the number appended.
int ReadXmlDepths(XML* doc, XMLElement* element, CArray<double>& depths);

// Writes the "Application" element and a "ClData" element holding every
// record of the list into the document's root. FALSE when a record's
// element could not be made.
BOOL WriteClDataXmlDocument(XML* doc, const CCLdataList& list, const char* purpose);
// Writes a CL-data file through the safe-save routine. A failed save shows
// "The XML file was not created" and gives FALSE.
BOOL WriteClDataXml(const char* path, const CCLdataList& list, const char* purpose);

// Adds the exchange's messages to the program's string table.
void RegisterClXmlMessages();
