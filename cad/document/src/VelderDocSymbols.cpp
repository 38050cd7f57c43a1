// The drawing's symbol definitions: adding, finding by name (without regard
// to case), the chosen definition, merging from another drawing and the
// in-use marks.
#include <memory>

#include "caddocument/VelderDoc.h"
#include "cadentities/VelderSymCall.h"
#include "cadentities/VelderSymbol.h"
#include "core/OutOfMemory.h"

BOOL CVelderDoc::AddSymbol(CVelderSymbol* symbol) {
  if (!symbol) return FALSE;
  if (!CatchOutOfMemory([&] { m_Symbols.AddTail(symbol); })) {
    ShowOutOfMemoryMessage();
    return FALSE;
  }
  SetModifiedFlag();
  return TRUE;
}

CVelderSymbol* CVelderDoc::FindSymbol(const char* name) const {
  if (!name) return nullptr;
  for (CVelderSymbol* s : m_Symbols)
    if (s->GetName().CompareNoCase(name) == 0) return s;
  return nullptr;
}

CVelderSymbol* CVelderDoc::GetCurrentSymbol() {
  if (!m_pSymbol && !m_Symbols.IsEmpty()) m_pSymbol = m_Symbols.GetHead();
  return m_pSymbol;
}

void CVelderDoc::SelectSymbolByName(const char* name) {
  if (CVelderSymbol* found = FindSymbol(name)) m_pSymbol = found;
}

CVelderSymbol* CVelderDoc::MergeSymbol(const CVelderSymbol* symbol) {
  if (!symbol) return nullptr;
  if (CVelderSymbol* found = FindSymbol(symbol->GetName())) return found;
  // The inserts inside point at the other drawing's definitions: those come
  // over first, and the copy's inserts are pointed at them.
  for (CVelderData* e : symbol->GetEntities()) {
    const auto* insert = dynamic_cast<const CVelderSymCall*>(e);
    if (insert && insert->GetSymbol() && !MergeSymbol(insert->GetSymbol())) return nullptr;
  }
  std::unique_ptr<CVelderSymbol> copy;
  if (!CatchOutOfMemory([&] { copy = std::make_unique<CVelderSymbol>(*symbol); })) {
    ShowOutOfMemoryMessage();
    return nullptr;
  }
  for (CVelderData* e : copy->GetEntities())
    if (auto* insert = dynamic_cast<CVelderSymCall*>(e); insert && insert->GetSymbol())
      insert->SetSymbol(FindSymbol(insert->GetSymbol()->GetName()));
  if (!AddSymbol(copy.get())) return nullptr;
  return copy.release();
}

void CVelderDoc::DeleteAllSymbols() {
  while (!m_Symbols.IsEmpty()) delete m_Symbols.RemoveHead();
  m_pSymbol = nullptr;
  m_pBuildSymbol = nullptr;
}

int CVelderDoc::CollectUsedSymbols(CObList& list) const {
  int count = 0;
  for (CVelderSymbol* s : m_Symbols)
    if (s->GetInUseMark()) {
      list.AddTail(s);
      ++count;
    }
  return count;
}

void CVelderDoc::ClearSymbolMarks() {
  for (CVelderSymbol* s : m_Symbols) s->SetInUseMark(0);
  m_pBuildSymbol = nullptr;
}
