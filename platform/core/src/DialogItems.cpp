/*
 * Keeps a registry of dialog templates and models a dialog's controls in memory. Templates are
 * registered first and then looked up by number or name. A form turns the entries of one template
 * into items, and its other methods reach these through an index from control id to position. The
 * base class adds prefix search and exact numbers on top of the item accessors, so both follow
 * whatever text the derived class shows. An unknown control id is tolerated: reads give a neutral
 * value and writes do nothing.
 */
#include "core/DialogItems.h"

#include <cctype>

namespace {

// A template with both a number and a name is held twice, one copy under each key.
struct TemplateRegistry {
  std::map<UINT, DlgTemplate> byId;
  std::map<std::string, DlgTemplate> byName;
};

// The local static is built on first use, so a template registered by a static initialiser
// elsewhere finds a ready registry, whatever order those initialisers run in.
TemplateRegistry& Templates() {
  static TemplateRegistry registry;
  return registry;
}

bool StartsWithNoCase(const CString& text, const char* prefix) {
  const char* s = text.GetString();
  for (; *prefix; ++prefix, ++s) {
    if (!*s) return false;
    // Without the casts a byte above 0x7F could reach std::tolower as a negative int, for which
    // its behaviour is undefined.
    if (std::tolower(static_cast<unsigned char>(*s)) != std::tolower(static_cast<unsigned char>(*prefix))) return false;
  }
  return true;
}

bool IsCombo(DlgItemKind kind) { return kind == DlgItemKind::ComboEdit || kind == DlgItemKind::ComboList; }
bool TakesStrings(DlgItemKind kind) { return IsCombo(kind) || kind == DlgItemKind::ListBox; }

}  // namespace

// Registering again under the same id or name replaces the earlier copy. Id 0 and an empty name
// are not used as keys, so a template with neither is dropped without notice.
void RegisterDialogTemplate(const DlgTemplate& dlgTemplate) {
  if (dlgTemplate.id != 0) Templates().byId[dlgTemplate.id] = dlgTemplate;
  if (!dlgTemplate.name.IsEmpty()) Templates().byName[dlgTemplate.name.str()] = dlgTemplate;
}

// Writes to out only on success; after a failed lookup the caller's template is unchanged.
bool FindDialogTemplate(UINT nID, DlgTemplate& out) {
  auto it = Templates().byId.find(nID);
  if (it == Templates().byId.end()) return false;
  out = it->second;
  return true;
}

bool FindDialogTemplate(const char* lpszName, DlgTemplate& out) {
  // The map key is a std::string, which must not be built from a null pointer.
  auto it = Templates().byName.find(lpszName ? lpszName : "");
  if (it == Templates().byName.end()) return false;
  out = it->second;
  return true;
}

// Out of line, so that the class's type information lives in the core alone.
CDialogItems::~CDialogItems() = default;

// Searches the strings after start and wraps round, so start itself is tried last. With 5 strings
// and start 2 the order is 3, 4, 0, 1, 2. A start of -1, or one out of range, begins at string 0.
// Returns -1 when nothing matches or the control has no strings.
int CDialogItems::FindItemStringPrefix(int id, int start, const char* prefix) const {
  const int count = GetItemStringCount(id);
  if (count <= 0) return -1;
  const int first = start < -1 || start >= count ? 0 : start + 1;
  for (int n = 0; n < count; ++n) {
    // The remainder also covers start being the last string: with 5 strings and start 4, first is
    // 5 and the search begins at 0.
    const int index = (first + n) % count;
    if (StartsWithNoCase(GetItemString(id, index), prefix ? prefix : "")) return index;
  }
  return -1;
}

// Remembers the unrounded value behind a displayed number. The text has to be set first:
// CFormState::SetItemText calls ForgetItemNumber, so an entry made earlier would not outlast it.
void CDialogItems::SetItemNumber(int id, const char* text, double exact, int tag) {
  SetItemText(id, text);
  if (!HasItem(id)) return;
  // Kept as the control shows it (a drop-down list shows only its strings).
  m_exactNumbers[id] = ExactNumber{GetItemText(id), exact, tag};
}

// The stored value counts only while the control still shows the text it was stored with. If
// 0.3333 was stored under the text "0.33", it comes back until the text differs, and then the
// result is false with exact and tag untouched.
bool CDialogItems::GetItemNumber(int id, double& exact, int& tag) const {
  const auto found = m_exactNumbers.find(id);
  if (found == m_exactNumbers.end() || !HasItem(id) || GetItemText(id) != found->second.text) return false;
  exact = found->second.value;
  tag = found->second.tag;
  return true;
}

// Starting at -1 makes the search begin at the first string. Without a match the present selection
// stays as it is.
int CDialogItems::SelectItemStringPrefix(int id, const char* prefix) {
  const int index = FindItemStringPrefix(id, -1, prefix);
  if (index >= 0) SetItemSelection(id, index);
  return index;
}

CFormState::CFormState(const DlgTemplate& dlgTemplate) : m_template(dlgTemplate) {
  m_items.reserve(dlgTemplate.items.size());
  for (const DlgItemTemplate& t : dlgTemplate.items) {
    Item item;
    item.kind = t.kind;
    item.style = t.style;
    item.enabled = !(t.style & WS_DISABLED);
    item.visible = (t.style & WS_VISIBLE) != 0;
    // A list box shows no text of its own; a combo list shows its selection.
    if (t.kind != DlgItemKind::ComboList && t.kind != DlgItemKind::ListBox) item.text = t.text;
    // The position is taken before the push, so it is that of the new item. Items with id 0 get no
    // index entry but keep their place in m_items, which matters to the radio groups. When an id
    // occurs twice, emplace keeps the first, and the later item cannot be reached by id.
    if (t.id != 0) m_index.emplace(static_cast<int>(t.id), m_items.size());
    m_items.push_back(std::move(item));
  }
}

CFormState::Item* CFormState::Find(int id) {
  auto it = m_index.find(id);
  return it == m_index.end() ? nullptr : &m_items[it->second];
}

const CFormState::Item* CFormState::Find(int id) const {
  auto it = m_index.find(id);
  return it == m_index.end() ? nullptr : &m_items[it->second];
}

bool CFormState::HasItem(int id) const { return Find(id) != nullptr; }

// An unknown id also reads as Static; HasItem tells the two cases apart.
DlgItemKind CFormState::GetItemKind(int id) const {
  const Item* item = Find(id);
  return item ? item->kind : DlgItemKind::Static;
}

CString CFormState::GetItemText(int id) const {
  const Item* item = Find(id);
  if (!item) return CString();
  // Indexing without a bounds check relies on selection being -1 or a valid index.
  // SetItemSelection and SelectItemString store nothing else, AddItemString only lengthens the
  // list, and ResetItemStrings sets the selection back to -1.
  if (item->kind == DlgItemKind::ComboList || item->kind == DlgItemKind::ListBox) {
    return item->selection >= 0 ? item->strings[static_cast<size_t>(item->selection)] : CString();
  }
  return item->text;
}

// Text set by the program clears the modified flag, whereas TypeText sets it.
void CFormState::SetItemText(int id, const char* text) {
  Item* item = Find(id);
  if (!item) return;
  ForgetItemNumber(id);
  if (item->kind == DlgItemKind::ComboList) {
    // A drop-down list shows only its own strings: the one equal to the text.
    int found = -1;
    for (size_t i = 0; i < item->strings.size() && found < 0; ++i) {
      if (item->strings[i] == (text ? text : "")) found = static_cast<int>(i);
    }
    // With no equal string found is still -1, which clears the selection. Of several equal strings
    // the first is taken.
    SetItemSelection(id, found);
    return;
  }
  item->text = text ? text : "";
  item->modified = false;
}

bool CFormState::GetItemModify(int id) const {
  const Item* item = Find(id);
  return item && item->modified;
}

void CFormState::SetItemModify(int id, bool modified) {
  if (Item* item = Find(id)) item->modified = modified;
}

// The limit is applied in TypeText alone, so SetItemText may store a longer text. Zero or less
// means no limit.
void CFormState::LimitItemText(int id, int nChars) {
  if (Item* item = Find(id)) item->limit = nChars;
}

int CFormState::GetItemCheck(int id) const {
  const Item* item = Find(id);
  return item ? item->check : 0;
}

void CFormState::SetItemCheck(int id, int check) {
  if (Item* item = Find(id)) item->check = check;
}

// Collects the positions of the radio buttons from firstId onwards, up to the next item that is no
// radio button or that has WS_GROUP. With radio buttons at positions 4 to 7 and WS_GROUP on 4 and
// 6, starting at 4 gives 4 and 5. The order of items in the template thus defines the groups. The
// result is empty if firstId is unknown or not a radio button.
std::vector<size_t> CFormState::RadioGroup(int firstId) const {
  std::vector<size_t> group;
  auto it = m_index.find(firstId);
  if (it == m_index.end() || m_items[it->second].kind != DlgItemKind::Radio) return group;
  for (size_t i = it->second; i < m_items.size() && m_items[i].kind == DlgItemKind::Radio; ++i) {
    // WS_GROUP on the starting button opens the group, so it must not end it.
    if (i != it->second && (m_items[i].style & WS_GROUP)) break;
    group.push_back(i);
  }
  return group;
}

// The index counts within the group, from 0; -1 means that no button is checked or that there is
// no group.
int CFormState::GetRadioIndex(int firstId) const {
  const std::vector<size_t> group = RadioGroup(firstId);
  for (size_t n = 0; n < group.size(); ++n) {
    if (m_items[group[n]].check) return static_cast<int>(n);
  }
  return -1;
}

// An index outside the group, such as -1, unchecks all its buttons.
void CFormState::SetRadioIndex(int firstId, int index) {
  const std::vector<size_t> group = RadioGroup(firstId);
  for (size_t n = 0; n < group.size(); ++n) m_items[group[n]].check = static_cast<int>(n) == index ? 1 : 0;
}

bool CFormState::IsItemEnabled(int id) const {
  const Item* item = Find(id);
  return item && item->enabled;
}

void CFormState::EnableItem(int id, bool enable) {
  if (Item* item = Find(id)) item->enabled = enable;
}

bool CFormState::IsItemVisible(int id) const {
  const Item* item = Find(id);
  return item && item->visible;
}

void CFormState::ShowItem(int id, bool show) {
  if (Item* item = Find(id)) item->visible = show;
}

void CFormState::FocusItem(int id, bool selectText) {
  // 0 takes the focus away from every control.
  if (id != 0 && !Find(id)) return;
  m_nFocus = id;
  m_bSelected = selectText;
}

int CFormState::GetItemStringCount(int id) const {
  const Item* item = Find(id);
  return item ? static_cast<int>(item->strings.size()) : 0;
}

CString CFormState::GetItemString(int id, int index) const {
  const Item* item = Find(id);
  if (!item || index < 0 || static_cast<size_t>(index) >= item->strings.size()) return CString();
  return item->strings[static_cast<size_t>(index)];
}

int CFormState::AddItemString(int id, const char* text) {
  Item* item = Find(id);
  if (!item || !TakesStrings(item->kind)) return -1;
  item->strings.emplace_back(text ? text : "");
  return static_cast<int>(item->strings.size()) - 1;
}

void CFormState::ResetItemStrings(int id) {
  Item* item = Find(id);
  if (!item) return;
  item->strings.clear();
  item->selected.clear();
  item->selection = -1;
}

int CFormState::GetItemSelection(int id) const {
  const Item* item = Find(id);
  return item ? item->selection : -1;
}

// An index out of range becomes -1.
void CFormState::SetItemSelection(int id, int index) {
  Item* item = Find(id);
  if (!item) return;
  item->selection = index >= 0 && static_cast<size_t>(index) < item->strings.size() ? index : -1;
  // Choosing a string in an editable combo also fills its edit text. Clearing the selection leaves
  // that text alone.
  if (item->kind == DlgItemKind::ComboEdit && item->selection >= 0) {
    item->text = item->strings[static_cast<size_t>(item->selection)];
  }
}

// Only a list box with LBS_MULTIPLESEL has a flag per string; other controls compare with their
// single selection. The flags may be fewer than the strings, and a string beyond their end counts
// as not selected.
bool CFormState::IsItemStringSelected(int id, int index) const {
  const Item* item = Find(id);
  if (!item || index < 0) return false;
  if (!(item->style & LBS_MULTIPLESEL) || item->kind != DlgItemKind::ListBox) return item->selection == index;
  return static_cast<size_t>(index) < item->selected.size() && item->selected[static_cast<size_t>(index)];
}

void CFormState::SelectItemString(int id, int index, bool select) {
  Item* item = Find(id);
  if (!item || index < 0 || static_cast<size_t>(index) >= item->strings.size()) return;
  if (!(item->style & LBS_MULTIPLESEL) || item->kind != DlgItemKind::ListBox) {
    // The qualified call runs the base class version and avoids calling this override again.
    CDialogItems::SelectItemString(id, index, select);
    return;
  }
  // Strings added since the last call have no flag yet; resize gives them one that is off and
  // keeps the others.
  item->selected.resize(item->strings.size());
  item->selected[static_cast<size_t>(index)] = select;
  // In a multiple selection this holds the string selected last, and deselecting a string does not
  // move it.
  if (select) item->selection = index;
}

DWORD CFormState::GetItemStyle(int id) const {
  const Item* item = Find(id);
  return item ? item->style : 0;
}

void CFormState::SetItemImage(int id, UINT nBitmapId) {
  if (Item* item = Find(id)) item->image = nBitmapId;
}

UINT CFormState::GetItemImage(int id) const {
  const Item* item = Find(id);
  return item ? item->image : 0;
}

void CFormState::SetItemReadOnly(int id, bool readOnly) {
  if (Item* item = Find(id)) item->style = readOnly ? (item->style | ES_READONLY) : (item->style & ~DWORD{ES_READONLY});
}

// The kind is tested as well because the low style bits have a different meaning for each class of
// control.
bool CFormState::IsItemReadOnly(int id) const {
  const Item* item = Find(id);
  return item && (item->kind == DlgItemKind::Edit || item->kind == DlgItemKind::MultiEdit) &&
         (item->style & ES_READONLY) != 0;
}

// Stands for the user's typing: it replaces the whole text, respects read-only edits and the
// length limit, and marks the item as modified.
void CFormState::TypeText(int id, const char* text) {
  Item* item = Find(id);
  if (!item) return;
  if ((item->kind == DlgItemKind::Edit || item->kind == DlgItemKind::MultiEdit) && (item->style & ES_READONLY)) return;
  // The limit counts characters; the text is UTF-8.
  std::string typed(text ? text : "");
  if (item->limit > 0) {
    int characters = 0;
    for (size_t i = 0; i < typed.size(); ++i) {
      // Bytes of the form 10xxxxxx continue a character, so only lead bytes are counted and the
      // cut falls in front of one. With limit 3, "zażółć" reaches its fourth character at byte 4
      // and is cut to "zaż", with no character split.
      if ((static_cast<unsigned char>(typed[i]) & 0xC0) == 0x80) continue;
      if (++characters > item->limit) {
        typed.erase(i);
        break;
      }
    }
  }
  ForgetItemNumber(id);
  item->text = typed;
  item->modified = true;
}

void CFormState::ClickButton(int id) {
  Item* item = Find(id);
  if (!item) return;
  if (item->kind == DlgItemKind::Check) {
    // A check value other than 1, the third state included, becomes 1.
    item->check = item->check == 1 ? 0 : 1;
    return;
  }
  if (item->kind != DlgItemKind::Radio) return;
  // The group this button belongs to: back to the button that starts it.
  size_t first = m_index.at(id);
  while (first > 0 && !(m_items[first].style & WS_GROUP) && m_items[first - 1].kind == DlgItemKind::Radio) --first;
  // RadioGroup only looks forward from the button it is given, so the group is walked here from
  // the start just found. Clearing it all before setting the clicked button leaves exactly one
  // checked.
  for (size_t i = first; i < m_items.size() && m_items[i].kind == DlgItemKind::Radio; ++i) {
    if (i != first && (m_items[i].style & WS_GROUP)) break;
    m_items[i].check = 0;
  }
  item->check = 1;
}
