/*
 * Keeps one external command as an operation of the NC program: its file name, its numbered
 * parameters, the names of the geometry it made, and the tool definitions and commands it routed.
 * While the command runs, CExternalCmd feeds these stores. The nested operations belong to the
 * macro, which lists, clones, archives and deletes them along with itself, whereas the geometry
 * and the tools defined from it live in the document and are only referred to by name or number.
 * ExplodeIntoProgram ends this arrangement by moving the nested operations into the program.
 */
#include "camapp/NcMacro.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixOleCommands.h"
#include "camapp/OmbrixOleSpanData.h"
#include "camapp/OmbrixShell.h"
#include "core/AbortFlag.h"
#include "core/Automation.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/MessageService.h"
#include "core/StringTable.h"
#include "model/MachineTool.h"
#include "ncops/NcToolOps.h"
#include "ncops/NcMotion.h"
#include "ncops/NcProgramControl.h"
#include "operations/AreaClear.h"
#include "operations/DrillCycle.h"
#include "operations/Engrave.h"
#include "operations/Goround.h"
#include "operations/PocketCycle.h"
#include "operations/Skimcut.h"
#include "operations/Slot.h"

IMPLEMENT_SERIAL(CNC_Macro, CNC_Data, 1)


void RegisterMacroMessages() {
  // The static initialiser runs once, so each constructor can call this without adding the texts
  // again.
  static const bool done = [] {
    [[maybe_unused]] const StringTableResult result = AppStringTable().AddResource(
        "33564 \"Cannot find file\\n\\\"%1\\\"\"\n"
        "33716 \"The external command \\\"%1\\\" is not recognised\"\n"
        "33733 \"The external command file \\\"%1\\\" exists, but could not be loaded.\\nOmbrix is unable to run "
        "the command.\"\n"
        "34224 \"Makro\"\n");
    return true;
  }();
  (void)done;
}


void RegisterMacroClasses() { CRuntimeClass::Register(RUNTIME_CLASS(CNC_Macro)); }

CNC_Macro::CNC_Macro() { RegisterMacroMessages(); }

CNC_Macro::CNC_Macro(const char* fileName) : m_strFileName(fileName ? fileName : "") { RegisterMacroMessages(); }

// The base parts are copied first, then CopyFrom fills the still empty lists. The OLE entries are
// not copied, so a copy has none to release.
CNC_Macro::CNC_Macro(const CNC_Macro& other) : CNC_Data(other), IPrivateGeometryOwner(other) { CopyFrom(other); }

CNC_Macro::~CNC_Macro() {
  // Copies (the clipboard's, a run's executable copy) share the document's
  // geometries and tools with the original: the document removes them
  // through DeleteGeometryFrom when it deletes the operation itself.
  m_pDoc = nullptr;
  // The document pointer must be null by now: with it set, DeleteTools would also remove the tools
  // from the document's machine tool.
  ClearParameters();
  DeleteTools();
  DeleteCommands();
  DeleteOleObjects();
}

void CNC_Macro::CopyFrom(const CNC_Macro& other) {
  m_strFileName = other.m_strFileName;
  m_strDescription = other.m_strDescription;
  m_nDataVersion = other.m_nDataVersion;
  m_pDoc = other.m_pDoc;
  m_bExecute = other.m_bExecute;
  m_bFitOnFirstExecute = other.m_bFitOnFirstExecute;
  m_bPrivateGeometry = other.m_bPrivateGeometry;
  m_hPlugin = nullptr;  // a copy never owns a load
  m_aParameters = other.m_aParameters;
  for (const auto& g : other.m_aGeometries) AddGeometryRecord(g.name, g.kind);
  // Set a second time because AddGeometryRecord switches the flag on for each record; without this
  // line a copy of a macro with the flag off would claim its geometry.
  m_bPrivateGeometry = other.m_bPrivateGeometry;
  for (const CNcDataList* list : {&other.m_toolList, &other.m_commandList}) {
    CNcDataList& mine = list == &other.m_toolList ? m_toolList : m_commandList;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
      // Each nested operation is cloned, not shared, since both macros delete the operations in
      // their own lists.
      CNC_Data* copy = list->GetNext(pos)->Clone();
      if (!copy) return;  // the copy stops at the first operation that cannot be cloned
      mine.AddTail(copy);
    }
  }
}

CNC_Data* CNC_Macro::Clone() {
  try {
    return new CNC_Macro(*this);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void CNC_Macro::DeleteOleObjects() {
  for (auto& entry : m_aOleOperations) {
    switch (entry.kind) {
      // Entries of these three kinds are dropped without a Release; the others hold a reference
      // that is given back here.
      case structOLEOPERATIONS::kNone:
      case structOLEOPERATIONS::kCldata:
      case structOLEOPERATIONS::kGeometry:
        break;
      default:
        if (entry.object) entry.object->Release();
    }
  }
  m_aOleOperations.clear();
}

void CNC_Macro::GetOpName(CString& name) { name = LoadResString(IDS_MACRO_NAME); }

CMachineTool* CNC_Macro::SetMachineTool(CMachineTool* pMachine) {
  CNC_Data::SetMachineTool(pMachine);
  // Nested operations keep their own machine pointer, so it has to be passed on to them as well.
  for (const CNcDataList* list : {&m_toolList, &m_commandList})
    for (POSITION pos = list->GetHeadPosition(); pos;) list->GetNext(pos)->SetMachineTool(pMachine);
  return pMcn;
}

void CNC_Macro::WriteListing(CStdioFile& file, int indent, BOOL bLayout) {
  WriteStandardListing(file, indent);
  for (const CNcDataList* list : {&m_toolList, &m_commandList})
    for (POSITION pos = list->GetHeadPosition(); pos;) list->GetNext(pos)->WriteListing(file, indent + 4, bLayout);
}

// ---- Parameter store ----

int CNC_Macro::FindParameter(long index) const {
  // The first parameter with the index counts, and -1 means there is none. The Set methods change
  // a found parameter in place and so add no second one with the same index.
  for (size_t i = 0; i < m_aParameters.size(); ++i)
    if (m_aParameters[i].index == index) return static_cast<int>(i);
  return -1;
}

namespace {

// A parameter's value as each type reads it.
long AsLong(const structMACRODATA& p) {
  switch (p.type) {
    case structMACRODATA::kLong: return p.lValue;
    // Cut towards zero, not rounded: 2.9 gives 2 and -2.9 gives -2. Text is read as far as it
    // forms a number, so "12mm" gives 12 and "abc" gives 0.
    case structMACRODATA::kDouble: return static_cast<long>(std::trunc(p.dValue));
    case structMACRODATA::kString: return std::atoi(p.strValue.GetString());
    default: return 0;
  }
}

double AsReal(const structMACRODATA& p) {
  switch (p.type) {
    case structMACRODATA::kLong: return static_cast<double>(p.lValue);
    case structMACRODATA::kDouble: return p.dValue;
    case structMACRODATA::kString: return std::atof(p.strValue.GetString());
    default: return 0.0;
  }
}

CString AsText(const structMACRODATA& p) {
  switch (p.type) {
    case structMACRODATA::kLong: return CString::Formatted("%ld", p.lValue);
    // Six decimals are written, so 2.5 becomes "2.500000" and finer digits are lost.
    case structMACRODATA::kDouble: return CString::Formatted("%f", p.dValue);
    case structMACRODATA::kString: return p.strValue;
    default: return CString();
  }
}

structMACRODATA Given(long index, short type) {
  structMACRODATA p;
  p.type = type;
  p.index = index;
  return p;
}

// A value given as a parameter of its own type: stored as it is under a
// new index; a parameter already there keeps its type and takes the value
// as that type reads it.
void StoreParameter(std::vector<structMACRODATA>& parameters, int found, const structMACRODATA& given) {
  if (found < 0) {
    parameters.push_back(given);
    return;
  }
  // The first Set fixes the type. If index 5 was created by SetInt, SetReal(5, 2.9) stores 2, and
  // GetReal(5) then gives 2.0.
  structMACRODATA& p = parameters[static_cast<size_t>(found)];
  if (p.type == structMACRODATA::kLong) p.lValue = AsLong(given);
  else if (p.type == structMACRODATA::kDouble) p.dValue = AsReal(given);
  else if (p.type == structMACRODATA::kString) p.strValue = AsText(given);
}

}  // namespace

BOOL CNC_Macro::GetInt(long index, long& value) const {
  const int i = FindParameter(index);
  // The caller's value is left untouched when the index is unknown; the same holds for GetReal and
  // GetString.
  if (i < 0) return FALSE;
  value = AsLong(m_aParameters[static_cast<size_t>(i)]);
  return TRUE;
}

BOOL CNC_Macro::GetReal(long index, double& value) const {
  const int i = FindParameter(index);
  if (i < 0) return FALSE;
  value = AsReal(m_aParameters[static_cast<size_t>(i)]);
  return TRUE;
}

BOOL CNC_Macro::GetString(long index, CString& value) const {
  const int i = FindParameter(index);
  if (i < 0) return FALSE;
  value = AsText(m_aParameters[static_cast<size_t>(i)]);
  return TRUE;
}

BOOL CNC_Macro::SetInt(long index, long value) {
  structMACRODATA given = Given(index, structMACRODATA::kLong);
  given.lValue = value;
  StoreParameter(m_aParameters, FindParameter(index), given);
  return TRUE;
}

BOOL CNC_Macro::SetReal(long index, double value) {
  structMACRODATA given = Given(index, structMACRODATA::kDouble);
  given.dValue = value;
  StoreParameter(m_aParameters, FindParameter(index), given);
  return TRUE;
}

BOOL CNC_Macro::SetString(long index, const char* value) {
  structMACRODATA given = Given(index, structMACRODATA::kString);
  // A null pointer is stored as an empty text, so the parameter exists afterwards.
  given.strValue = value ? value : "";
  StoreParameter(m_aParameters, FindParameter(index), given);
  return TRUE;
}

// ---- Archive ----

void CNC_Macro::Serialize(CArchive& ar) {
  // Both branches must name the same fields in the same order and widths; the fixed-width casts
  // keep the layout independent of the size of long. Loading appends to the parameters and
  // geometry records, so it expects a newly made object.
  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(0);
    ar << m_strFileName << m_strDescription << static_cast<int32_t>(m_nDataVersion);
    ar << static_cast<int32_t>(m_aParameters.size());
    for (const auto& p : m_aParameters) {
      // The type goes ahead of the value because loading needs it to know what to read next; for a
      // type other than these three no value follows.
      ar << static_cast<int32_t>(p.index) << static_cast<int16_t>(p.type);
      if (p.type == structMACRODATA::kLong) ar << static_cast<int32_t>(p.lValue);
      else if (p.type == structMACRODATA::kDouble) ar << p.dValue;
      else if (p.type == structMACRODATA::kString) ar << p.strValue;
    }
    ar << static_cast<int32_t>(m_aGeometries.size());
    for (const auto& g : m_aGeometries) ar << static_cast<int32_t>(g.kind) << g.name;
  } else {
    int32_t format = 0, version = 0, count = 0;
    ar >> format;
    ar >> m_strFileName >> m_strDescription >> version;
    m_nDataVersion = version;
    ar >> count;
    for (int32_t i = 0; i < count; ++i) {
      int32_t index = 0;
      int16_t type = 0;
      ar >> index >> type;
      structMACRODATA p;
      p.index = index;
      p.type = type;
      if (type == structMACRODATA::kLong) {
        int32_t v = 0;
        ar >> v;
        p.lValue = v;
      } else if (type == structMACRODATA::kDouble) {
        ar >> p.dValue;
      } else if (type == structMACRODATA::kString) {
        ar >> p.strValue;
      }
      m_aParameters.push_back(p);
    }
    ar >> count;
    for (int32_t i = 0; i < count; ++i) {
      int32_t kind = 0;
      CString name;
      ar >> kind >> name;
      // The private flag is not archived itself: it comes back as TRUE through this call when at
      // least one geometry was stored.
      AddGeometryRecord(name, kind);
    }
  }
  // The nested lists come last in both directions, tools before commands.
  m_toolList.Serialize(ar);
  m_commandList.Serialize(ar);
}

// ---- Geometry ----

void CNC_Macro::AddGeometryRecord(const char* name, int kind) {
  // A geometry is identified by kind and name, the name without regard to case: contours "Part"
  // and "PART" share one record, while a profile "Part" gets its own. Either way the macro now
  // counts as the owner of its geometry.
  for (const auto& g : m_aGeometries)
    if (g.kind == kind && g.name.CompareNoCase(name) == 0) {
      m_bPrivateGeometry = TRUE;
      return;
    }
  m_aGeometries.push_back({CString(name ? name : ""), kind});
  m_bPrivateGeometry = TRUE;
}

short CNC_Macro::CreateGeometry(IDispatch* point, IDispatch* spanData, const char* name, double workSurface,
                                double depth, int kind) {
  if (!m_pDoc) return 1;
  C3dPoint origin;
  // Each step leaves its error code in the document. The record is added only after the geometry
  // was built, so DeleteGeometry never looks for one that failed.
  if (!m_pDoc->GetAutomationPoint(point, origin)) return m_pDoc->m_nAutomationError;
  if (!m_pDoc->BuildGeometry(origin, spanData, name, workSurface, depth, kind)) return m_pDoc->m_nAutomationError;
  AddGeometryRecord(name, kind);
  m_pDoc->UpdateAllViews(nullptr);
  return 0;
}

void CNC_Macro::DeleteGeometry() {
  // Does nothing when the geometry is not private, and then keeps the records too. Otherwise the
  // geometry is removed from the document by name and kind, and the views are told to redraw.
  if (!m_bPrivateGeometry || !m_pDoc) return;
  for (const auto& g : m_aGeometries) m_pDoc->RemoveGeometryByName(g.name, g.kind);
  m_aGeometries.clear();
  GetOmbrixShell().SendToDescendants(kCommandMessage, kRedrawCommand, 0);
}

// For a document that is deleting the operation: it works on the document passed in, not on
// m_pDoc, and sends no redraw.
void CNC_Macro::DeleteGeometryFrom(CNcOperationDocument& doc) {
  if (!m_bPrivateGeometry) return;
  for (const auto& g : m_aGeometries) doc.RemoveGeometryByName(g.name, g.kind);
  m_aGeometries.clear();
}

// ---- Routed operations ----

BOOL CNC_Macro::QueueCommand(CNC_Data* operation) {
  // On TRUE the list has taken over the operation and the macro will delete it; on FALSE it still
  // belongs to the caller.
  try {
    m_commandList.AddTail(operation);
    return TRUE;
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
}

// Ownership passes as in QueueCommand. The order of adding is kept, and ExplodeIntoProgram inserts
// in that order.
BOOL CNC_Macro::AddToolDefinition(CNC_Data* operation) {
  try {
    m_toolList.AddTail(operation);
    return TRUE;
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
}

void CNC_Macro::DeleteTools() {
  while (!m_toolList.IsEmpty()) {
    CNC_Data* op = m_toolList.RemoveHead();
    // While an edit is open the operation is set aside in the edit's list instead of being
    // deleted, and its tool stays in the machine tool.
    if (m_pEdit) {
      m_pEdit->droppedTools.push_back(op);
      continue;
    }
    if (m_pDoc)
      if (auto* def = dynamic_cast<CNC_DefineTool*>(op)) m_pDoc->m_MachineTool.RemoveTool(def->nToolNumber);
    delete op;
  }
}

void CNC_Macro::DeleteCommands() {
  while (!m_commandList.IsEmpty()) {
    CNC_Data* op = m_commandList.RemoveHead();
    // As with the tools, an open edit takes over the operation, so it must not be deleted here.
    if (m_pEdit) m_pEdit->droppedCommands.push_back(op);
    else delete op;
  }
}

// Hands the nested operations to the document and leaves the macro empty. FALSE means there was no
// document or nothing to move, and then nothing has changed.
BOOL CNC_Macro::ExplodeIntoProgram(COmbrixDoc* pDoc) {
  if (!pDoc || (m_toolList.IsEmpty() && m_commandList.IsEmpty())) return FALSE;
  // The records are forgotten without removing the geometry, because the operations now in the
  // program may still use it and a later deletion of the macro must not take it away.
  m_aGeometries.clear();
  m_bPrivateGeometry = FALSE;
  // Tool definitions go in before the commands, so that they precede the commands in the order of
  // insertion.
  while (!m_toolList.IsEmpty()) {
    CNC_Data* op = m_toolList.RemoveHead();
    // RemoveHead has already taken the operation out of the macro's list, so one the document
    // refuses has no owner left and is deleted here.
    if (!pDoc->InsertOperation(op)) delete op;
  }
  while (!m_commandList.IsEmpty()) {
    CNC_Data* op = m_commandList.RemoveHead();
    if (!pDoc->InsertOperation(op)) delete op;
  }
  ClearParameters();
  return TRUE;
}
