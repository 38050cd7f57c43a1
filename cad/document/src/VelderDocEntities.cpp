// The entity list: adding with the step stamp, counting, extents, drawing
// everything, and the undo steps, redo and compression over it.
#include "caddocument/VelderDoc.h"

#include <unordered_set>

#include "DocumentTexts.h"
#include "cadmodel/VelderData.h"
#include "core/OutOfMemory.h"

using namespace velder;

namespace {

constexpr int kSettingRepeat = 3;
constexpr int kValueShortestLength = 65;

// A row of the degenerate table of compression: an entity of the type is
// dropped when the test says so. Types without a row are never dropped.
struct DegenerateRow {
  int type;
  bool (*degenerate)(const CVelderData& entity, double shortest);
};

bool ShortSpan(const CVelderData& e, double shortest) { return e.SpanLength() <= shortest; }
bool Always(const CVelderData&, double) { return true; }

constexpr DegenerateRow kDegenerate[] = {
    {kTypeLine, ShortSpan},
    {kTypeCircle, ShortSpan},
    {kTypeArc, ShortSpan},
    {kTypeSpline, ShortSpan},
    {kTypeNull, Always},
};

bool IsDegenerate(const CVelderData& e, double shortest) {
  const int type = e.Identify();
  for (const DegenerateRow& row : kDegenerate)
    if (row.type == type) return row.degenerate(e, shortest);
  return false;
}

}  // namespace

POSITION CVelderDoc::AddEntity(CVelderData* entity) {
  if (!entity) return nullptr;
  entity->SetStep(m_nStep + 1);
  POSITION pos = nullptr;
  if (!CatchOutOfMemory([&] { pos = m_Entities.AddTail(entity); })) {
    ShowOutOfMemoryMessage();
    return nullptr;
  }
  SetModifiedFlag();
  if (entity->Identify() == kTypeAttribute) {
    m_bHasAttributes = 1;
    if (!m_bFromXml)
      SendToObservers(kMsgAttributeAdded, reinterpret_cast<uintptr_t>(pos), reinterpret_cast<intptr_t>(entity));
  }
  if (!m_bReplaying && GetSetting(kSettingRepeat) != 0) {
    // The repeat list only refers to the entity; losing the reference is
    // reported like any other memory failure and keeps the entity added.
    if (!CatchOutOfMemory([&] { m_RepeatList.AddTail(entity); })) ShowOutOfMemoryMessage();
  }
  return pos;
}

void CVelderDoc::RemoveEntity(CVelderData* entity) {
  if (POSITION pos = m_Entities.Find(entity)) m_Entities.RemoveAt(pos);
}

void CVelderDoc::DeleteAllEntities() {
  m_RepeatList.RemoveAll();
  m_MarkList.RemoveAll();
  while (!m_Entities.IsEmpty()) delete m_Entities.RemoveHead();
  SetModifiedFlag();
}

CVelderData* CVelderDoc::GetEntityAt(POSITION position) const {
  if (!position || m_Entities.IsEmpty()) return nullptr;
  return m_Entities.GetAt(position);
}

template <class Place>
POSITION CVelderDoc::Relocate(POSITION position, Place place) {
  if (!position) return nullptr;
  CVelderData* entity = m_Entities.GetAt(position);
  POSITION moved = nullptr;
  if (!CatchOutOfMemory([&] { moved = place(entity); })) {
    ShowOutOfMemoryMessage();
    return nullptr;
  }
  m_Entities.RemoveAt(position);
  SetModifiedFlag();
  return moved;
}

POSITION CVelderDoc::MoveToEnd(POSITION position) {
  return Relocate(position, [this](CVelderData* e) { return m_Entities.AddTail(e); });
}

POSITION CVelderDoc::MoveEntityToEnd(CVelderData* entity) { return MoveToEnd(m_Entities.Find(entity)); }

POSITION CVelderDoc::MoveToFront(POSITION position) {
  return Relocate(position, [this](CVelderData* e) { return m_Entities.AddHead(e); });
}

POSITION CVelderDoc::MoveEntityToFront(CVelderData* entity) { return MoveToFront(m_Entities.Find(entity)); }

POSITION CVelderDoc::MoveForward(POSITION position) {
  // The first shown entity from the entity's own place on.
  POSITION shown = position;
  while (shown && !m_Entities.GetAt(shown)->IsLive()) m_Entities.GetNext(shown);
  if (!shown || shown == m_Entities.GetTailPosition()) return nullptr;
  POSITION after = shown;
  m_Entities.GetNext(after);  // that one's successor
  return Relocate(position, [this, after](CVelderData* e) { return m_Entities.InsertAfter(after, e); });
}

void CVelderDoc::SetAllMarked(int flag) {
  for (CVelderData* e : m_Entities) e->SetChained(flag);
}

int CVelderDoc::CollectEntities(CObList& list, int mask) const {
  int count = 0;
  for (CVelderData* e : m_Entities)
    if (e->MatchesMask(mask) && e->IsSelectable(0)) {
      list.AddTail(e);
      ++count;
    }
  return count;
}

C3dPoint CVelderDoc::GetLastPoint() const {
  for (POSITION pos = m_Entities.GetTailPosition(); pos;) {
    CVelderData* e = m_Entities.GetPrev(pos);
    if (e->Identify() != kTypeNull && e->IsSelectable(0)) return e->GetEndPoint();
  }
  return m_ptOrigin;
}

void CVelderDoc::ResetCurrentPoint() {
  UpdateAllViews(kHintEraseCurrentPoint, &m_ptCurrent);
  m_ptCurrent = GetLastPoint();
  UpdateAllViews(kHintDrawCurrentPoint, &m_ptCurrent);
}

int CVelderDoc::CountVisibleEntities() const {
  int count = 0;
  for (CVelderData* e : m_Entities)
    if (e->IsLive() && e->Identify() != kTypeNull) ++count;
  return count;
}

int CVelderDoc::CountEntities(int type) const {
  int count = 0;
  for (CVelderData* e : m_Entities)
    if (e->Identify() == type && e->IsSelectable(0)) ++count;
  return count;
}

C3dRect CVelderDoc::GetEntitiesExtent() const {
  C3dRect extent;
  extent.Invalidate();
  for (CVelderData* e : m_Entities)
    if (e->IsLive() && e->Identify() != kTypeNull) extent += e->GetExtent();
  return extent;
}

void CVelderDoc::DrawAll(C3dView* view, int mode) {
  // The print filter's toolpath and contour passes come with the polyline
  // and pattern entities.
  for (CVelderData* e : m_Entities) e->Draw(view, nullptr, mode, -1, -1);
  m_nPrintFilter = 0;
}

// ---- Undo steps

int CVelderDoc::EndStep(int stepCode, int repeat) {
  ++m_nStep;
  m_nUndoPos = m_nStep;
  if (static_cast<size_t>(m_nStep) >= m_StepCodes.size()) m_StepCodes.resize(static_cast<size_t>(m_nStep) + 1, 0u);
  m_StepCodes[static_cast<size_t>(m_nStep)] = static_cast<uint32_t>(stepCode);
  // The replay of a pending repeat comes with the repeat command.
  (void)repeat;
  return m_nStep;
}

namespace {

// Walks the list from the tail for the one run of entities of the step;
// show is what the step's own entities become, the replaced ones the
// opposite. True when the step had an entity.
template <class List, class Notify>
bool SwitchStep(List& entities, int step, bool show, Notify notify) {
  bool found = false;
  for (POSITION pos = entities.GetTailPosition(); pos;) {
    CVelderData* e = entities.GetPrev(pos);
    if (e->GetStep() != step) {
      if (found) break;
      continue;
    }
    found = true;
    e->SetLive(show ? 1 : 0);
    notify(show ? kHintDrawEntity : kHintEraseEntity, e);
    if (CVelderData* replaced = e->GetReplaced()) {
      replaced->SetLive(show ? 0 : 1);
      notify(show ? kHintEraseEntity : kHintDrawEntity, replaced);
    }
  }
  return found;
}

}  // namespace

bool CVelderDoc::UndoStep() {
  auto notify = [this](int hint, CVelderData* e) { UpdateAllViews(hint, e); };
  // Step -1 is that of entities without history; it is never undone.
  if (m_nUndoPos < 0 || !SwitchStep(m_Entities, m_nUndoPos, false, notify)) {
    ErrorMessage(kIdsNothingToUndo);
    return false;
  }
  SetModifiedFlag();
  --m_nUndoPos;
  return true;
}

bool CVelderDoc::RedoStep() {
  auto notify = [this](int hint, CVelderData* e) { UpdateAllViews(hint, e); };
  if (m_nUndoPos >= m_nStep || !SwitchStep(m_Entities, m_nUndoPos + 1, true, notify)) {
    ErrorMessage(kIdsNothingToRedo);
    return false;
  }
  ++m_nUndoPos;
  SetModifiedFlag();
  return true;
}

int CVelderDoc::Compress(int mode) {
  m_timeThird = CTime::GetCurrentTime();
  const double shortest = GetValue(kValueShortestLength);
  int count = 0;
  std::unordered_set<const CVelderData*> dropped;
  for (POSITION pos = m_Entities.GetHeadPosition(); pos;) {
    POSITION at = pos;
    CVelderData* e = m_Entities.GetNext(pos);
    bool drop = false;
    if (mode == 0) {
      if (!e->IsLive()) {
        drop = true;
      } else {
        e->SetReplaced(nullptr);
        e->SetStep(-1);
        if (IsDegenerate(*e, shortest)) {
          drop = true;
          ++count;
        }
      }
    } else if (mode == 1 && e->IsReadOnly()) {
      drop = true;
      ++count;
    }
    if (!drop) continue;
    m_Entities.RemoveAt(at);
    dropped.insert(e);
    delete e;
  }
  // A kept entity may still name a dropped template entity as the one it
  // replaces; the link must not outlive it. The repeat and mark lists lose
  // the dropped entities in one walk each (only addresses are compared).
  if (!dropped.empty()) {
    for (CVelderData* e : m_Entities)
      if (dropped.count(e->GetReplaced())) e->SetReplaced(nullptr);
    for (auto* list : {&m_RepeatList, &m_MarkList})
      for (POSITION pos = list->GetHeadPosition(); pos;) {
        const POSITION at = pos;
        if (dropped.count(list->GetNext(pos))) list->RemoveAt(at);
      }
  }
  m_nStep = m_nUndoPos = -1;
  return count;
}
