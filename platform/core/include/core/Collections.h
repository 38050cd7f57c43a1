// Collections in the framework's shape over standard storage.
//
// Lists are doubly linked; a POSITION is an element's node and stays valid
// while other elements are added or removed. Lists of pointers own nothing:
// whoever fills a list deletes its objects. Arrays are std::vector inside;
// indexing outside the array throws std::out_of_range.
//
// Archive forms: a count (WORD, or 0xFFFF and a DWORD), then the elements --
// objects for CObList and arrays of CObject pointers, strings for
// CStringArray, little-endian numbers for number arrays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/BlockCache.h"
#include "core/CArchive.h"
#include "core/CObject.h"
#include "core/CString.h"
#include "core/Types.h"

using INT_PTR = intptr_t;
struct CPositionTag;
using POSITION = CPositionTag*;
#ifndef BEFORE_START_POSITION
#define BEFORE_START_POSITION (reinterpret_cast<POSITION>(-1))
#endif

// ----------------------------------------------------------------------------
// CList

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList {
  struct Node {
    Node* pNext;
    Node* pPrev;
    TYPE data;
  };
  static Node* N(POSITION pos) { return reinterpret_cast<Node*>(pos); }
  static POSITION P(Node* node) { return reinterpret_cast<POSITION>(node); }

 public:
  class iterator {
   public:
    explicit iterator(Node* n) : m_node(n) {}
    TYPE& operator*() const { return m_node->data; }
    iterator& operator++() { m_node = m_node->pNext; return *this; }
    bool operator==(const iterator& o) const { return m_node == o.m_node; }
   private:
    Node* m_node;
  };

  CList() = default;
  ~CList() { RemoveAll(); }
  CList(const CList&) = delete;
  CList& operator=(const CList&) = delete;
  CList(CList&& o) noexcept { Swap(o); }
  CList& operator=(CList&& o) noexcept { if (this != &o) { RemoveAll(); Swap(o); } return *this; }

  // The list's nodes come from the block cache of their size instead of
  // the allocator: for the drawing's own lists, which hold hundreds of
  // thousands of entities. Only an empty list can change over.
  void UseBlockCache() {
    if (m_nCount == 0) m_bBlockCache = true;
  }

  INT_PTR GetCount() const { return m_nCount; }
  INT_PTR GetSize() const { return m_nCount; }
  bool IsEmpty() const { return m_nCount == 0; }

  TYPE& GetHead() { return m_pHead->data; }
  const TYPE& GetHead() const { return m_pHead->data; }
  TYPE& GetTail() { return m_pTail->data; }
  const TYPE& GetTail() const { return m_pTail->data; }

  TYPE RemoveHead() { TYPE v = std::move(m_pHead->data); Unlink(m_pHead); return v; }
  TYPE RemoveTail() { TYPE v = std::move(m_pTail->data); Unlink(m_pTail); return v; }

  POSITION AddHead(ARG_TYPE v) { return P(Link(NewNode(v), nullptr, m_pHead)); }
  POSITION AddTail(ARG_TYPE v) { return P(Link(NewNode(v), m_pTail, nullptr)); }
  // Copies of another list's elements (the list itself may be given).
  void AddHead(const CList* pNewList) {
    Node* const before = m_pHead;  // the new elements go in front of it
    const INT_PTR count = pNewList->m_nCount;
    Node* n = pNewList->m_pHead;
    for (INT_PTR i = 0; i < count; ++i, n = n->pNext)
      Link(NewNode(n->data), before ? before->pPrev : m_pTail, before);
  }
  void AddTail(const CList* pNewList) {
    const INT_PTR count = pNewList->m_nCount;
    Node* n = pNewList->m_pHead;
    for (INT_PTR i = 0; i < count; ++i, n = n->pNext) AddTail(n->data);
  }
  void RemoveAll() {
    while (m_pHead) {
      Node* next = m_pHead->pNext;
      DeleteNode(m_pHead);
      m_pHead = next;
    }
    m_pTail = nullptr;
    m_nCount = 0;
  }

  POSITION GetHeadPosition() const { return P(m_pHead); }
  POSITION GetTailPosition() const { return P(m_pTail); }
  // The element at rPos; rPos moves to the next (null after the tail).
  TYPE& GetNext(POSITION& rPos) { Node* n = N(rPos); rPos = P(n->pNext); return n->data; }
  const TYPE& GetNext(POSITION& rPos) const { Node* n = N(rPos); rPos = P(n->pNext); return n->data; }
  TYPE& GetPrev(POSITION& rPos) { Node* n = N(rPos); rPos = P(n->pPrev); return n->data; }
  const TYPE& GetPrev(POSITION& rPos) const { Node* n = N(rPos); rPos = P(n->pPrev); return n->data; }
  TYPE& GetAt(POSITION pos) { return N(pos)->data; }
  const TYPE& GetAt(POSITION pos) const { return N(pos)->data; }
  void SetAt(POSITION pos, ARG_TYPE v) { N(pos)->data = v; }
  void RemoveAt(POSITION pos) { Unlink(N(pos)); }

  // A null position inserts at the head (before) or the tail (after).
  POSITION InsertBefore(POSITION pos, ARG_TYPE v) {
    if (!pos) return AddHead(v);
    Node* at = N(pos);
    return P(Link(NewNode(v), at->pPrev, at));
  }
  POSITION InsertAfter(POSITION pos, ARG_TYPE v) {
    if (!pos) return AddTail(v);
    Node* at = N(pos);
    return P(Link(NewNode(v), at, at->pNext));
  }

  // The first element equal to v after startAfter (from the head when
  // null), or null.
  POSITION Find(ARG_TYPE v, POSITION startAfter = nullptr) const {
    for (Node* n = startAfter ? N(startAfter)->pNext : m_pHead; n; n = n->pNext)
      if (n->data == v) return P(n);
    return nullptr;
  }
  // The position of the element at a 0-based index, or null.
  POSITION FindIndex(INT_PTR nIndex) const {
    if (nIndex < 0 || nIndex >= m_nCount) return nullptr;
    Node* n = m_pHead;
    while (nIndex-- > 0) n = n->pNext;
    return P(n);
  }

  iterator begin() const { return iterator(m_pHead); }
  iterator end() const { return iterator(nullptr); }

 private:
  using NodeCache = CBlockCache<(sizeof(Node) + alignof(void*) - 1) / alignof(void*) * alignof(void*)>;
  Node* NewNode(ARG_TYPE v) {
    if (!m_bBlockCache) return new Node{nullptr, nullptr, v};
    void* block = NodeCache::Take();
    try {
      return new (block) Node{nullptr, nullptr, v};
    } catch (...) {
      NodeCache::Give(block);
      throw;
    }
  }
  void DeleteNode(Node* n) {
    if (!m_bBlockCache) {
      delete n;
      return;
    }
    n->~Node();
    NodeCache::Give(n);
  }
  Node* Link(Node* n, Node* prev, Node* next) {
    n->pPrev = prev;
    n->pNext = next;
    (prev ? prev->pNext : m_pHead) = n;
    (next ? next->pPrev : m_pTail) = n;
    ++m_nCount;
    return n;
  }
  void Unlink(Node* n) {
    (n->pPrev ? n->pPrev->pNext : m_pHead) = n->pNext;
    (n->pNext ? n->pNext->pPrev : m_pTail) = n->pPrev;
    --m_nCount;
    DeleteNode(n);
  }
  // The nodes go with their cache choice.
  void Swap(CList& o) noexcept {
    std::swap(m_pHead, o.m_pHead);
    std::swap(m_pTail, o.m_pTail);
    const INT_PTR count = m_nCount;
    m_nCount = o.m_nCount;
    o.m_nCount = count;
    const bool cached = m_bBlockCache;
    m_bBlockCache = o.m_bBlockCache;
    o.m_bBlockCache = cached;
  }

  Node* m_pHead = nullptr;
  Node* m_pTail = nullptr;
  INT_PTR m_nCount : 63 = 0;
  bool m_bBlockCache : 1 = false;
};

using CPtrList = CList<void*, void*>;

// A list of objects. Serialize writes the count, then each object in the
// archive's object form; loading appends the objects read to the list (they
// stay there, for the list's owner to delete, when a later one fails). A
// loaded list owns its elements: each is read by CArchive::ReadOwnedObject,
// so a null, a repeat or an ancestor of the list's owner is refused.
class CObList : public CList<CObject*, CObject*> {
 public:
  void Serialize(CArchive& ar) { SerializeAs(ar, nullptr); }

 protected:
  // Loading accepts only objects of pClass (or derived; any when null).
  void SerializeAs(CArchive& ar, const CRuntimeClass* pClass);
};

// A list of BASE_CLASS (CObList or CPtrList) whose elements are TYPE
// (a pointer type). Over CObList, loading accepts only TYPE's class.
template <class BASE_CLASS, class TYPE>
class CTypedPtrList : public BASE_CLASS {
  using Base = BASE_CLASS;
  using Elem = typename std::remove_pointer_t<TYPE>;

 public:
  TYPE GetHead() const { return static_cast<TYPE>(Base::GetHead()); }
  TYPE GetTail() const { return static_cast<TYPE>(Base::GetTail()); }
  TYPE RemoveHead() { return static_cast<TYPE>(Base::RemoveHead()); }
  TYPE RemoveTail() { return static_cast<TYPE>(Base::RemoveTail()); }
  TYPE GetNext(POSITION& rPos) const { return static_cast<TYPE>(Base::GetNext(rPos)); }
  TYPE GetPrev(POSITION& rPos) const { return static_cast<TYPE>(Base::GetPrev(rPos)); }
  TYPE GetAt(POSITION pos) const { return static_cast<TYPE>(Base::GetAt(pos)); }
  void SetAt(POSITION pos, TYPE v) { Base::SetAt(pos, v); }
  POSITION AddHead(TYPE v) { return Base::AddHead(v); }
  POSITION AddTail(TYPE v) { return Base::AddTail(v); }
  void AddHead(const CTypedPtrList* pNewList) { Base::AddHead(pNewList); }
  void AddTail(const CTypedPtrList* pNewList) { Base::AddTail(pNewList); }
  POSITION InsertBefore(POSITION pos, TYPE v) { return Base::InsertBefore(pos, v); }
  POSITION InsertAfter(POSITION pos, TYPE v) { return Base::InsertAfter(pos, v); }
  POSITION Find(TYPE v, POSITION startAfter = nullptr) const { return Base::Find(v, startAfter); }

  class iterator {
   public:
    explicit iterator(typename Base::iterator it) : m_it(it) {}
    TYPE operator*() const { return static_cast<TYPE>(*m_it); }
    iterator& operator++() { ++m_it; return *this; }
    bool operator==(const iterator& o) const { return m_it == o.m_it; }
   private:
    typename Base::iterator m_it;
  };
  iterator begin() const { return iterator(Base::begin()); }
  iterator end() const { return iterator(Base::end()); }

  void Serialize(CArchive& ar)
    requires std::is_base_of_v<CObList, BASE_CLASS>
  {
    this->SerializeAs(ar, Elem::GetThisClass());
  }
};

// ----------------------------------------------------------------------------
// CArray

// Archive form of array elements: numbers little-endian, strings and
// objects in their archive forms, classes with Serialize(CArchive&) through
// it, other plain records as their bytes.
template <class TYPE>
void SerializeElements(CArchive& ar, TYPE* pElements, INT_PTR nCount) {
  static_assert(!std::is_same_v<TYPE, bool>, "BOOL, not bool, goes into archives");
  if constexpr (std::is_arithmetic_v<TYPE> || std::is_same_v<TYPE, CString>) {
    for (INT_PTR i = 0; i < nCount; ++i) {
      if (ar.IsStoring()) ar << pElements[i];
      else ar >> pElements[i];
    }
  } else if constexpr (std::is_pointer_v<TYPE>) {
    using Elem = std::remove_cv_t<std::remove_pointer_t<TYPE>>;
    static_assert(std::is_base_of_v<CObject, Elem>, "only pointers to objects go into archives");
    for (INT_PTR i = 0; i < nCount; ++i) {
      if (ar.IsStoring()) ar.WriteObject(pElements[i]);
      else pElements[i] = static_cast<TYPE>(ar.ReadObject(Elem::GetThisClass()));
    }
  } else if constexpr (requires(TYPE& t, CArchive& a) { t.Serialize(a); }) {
    for (INT_PTR i = 0; i < nCount; ++i) pElements[i].Serialize(ar);
  } else {
    static_assert(std::is_trivially_copyable_v<TYPE>, "give the element a Serialize");
    const auto bytes = static_cast<UINT>(sizeof(TYPE) * static_cast<size_t>(nCount));
    if (ar.IsStoring()) ar.Write(pElements, bytes);
    else ar.ReadExact(pElements, bytes);
  }
}

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray {
 public:
  CArray() = default;

  INT_PTR GetSize() const { return static_cast<INT_PTR>(m_v.size()); }
  INT_PTR GetCount() const { return GetSize(); }
  bool IsEmpty() const { return m_v.empty(); }
  INT_PTR GetUpperBound() const { return GetSize() - 1; }
  void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1) { m_v.resize(static_cast<size_t>(nNewSize < 0 ? 0 : nNewSize)); }
  void FreeExtra() { m_v.shrink_to_fit(); }
  void RemoveAll() { m_v.clear(); }

  const TYPE& GetAt(INT_PTR i) const { return m_v.at(Index(i)); }
  void SetAt(INT_PTR i, ARG_TYPE v) { m_v.at(Index(i)) = v; }
  TYPE& ElementAt(INT_PTR i) { return m_v.at(Index(i)); }
  const TYPE& ElementAt(INT_PTR i) const { return m_v.at(Index(i)); }
  TYPE& operator[](INT_PTR i) { return m_v.at(Index(i)); }
  const TYPE& operator[](INT_PTR i) const { return m_v.at(Index(i)); }
  TYPE* GetData() { return m_v.data(); }
  const TYPE* GetData() const { return m_v.data(); }

  void SetAtGrow(INT_PTR i, ARG_TYPE v) {
    if (i >= GetSize()) SetSize(i + 1);
    m_v.at(Index(i)) = v;
  }
  INT_PTR Add(ARG_TYPE v) { m_v.push_back(v); return GetUpperBound(); }
  // Appends a copy of src; returns the index of its first element here.
  INT_PTR Append(const CArray& src) {
    const INT_PTR old = GetSize();
    m_v.insert(m_v.end(), src.m_v.begin(), src.m_v.end());
    return old;
  }
  void Copy(const CArray& src) { if (this != &src) m_v = src.m_v; }
  // Inserting past the end first grows the array to i.
  void InsertAt(INT_PTR i, ARG_TYPE v, INT_PTR nCount = 1) {
    if (i < 0 || nCount < 0) throw std::out_of_range("CArray::InsertAt");
    if (i >= GetSize()) SetSize(i);
    m_v.insert(m_v.begin() + i, static_cast<size_t>(nCount), v);
  }
  void InsertAt(INT_PTR i, const CArray* pNewArray) {
    if (i < 0) throw std::out_of_range("CArray::InsertAt");
    if (i >= GetSize()) SetSize(i);
    const std::vector<TYPE> copy = pNewArray->m_v;  // pNewArray may be this
    m_v.insert(m_v.begin() + i, copy.begin(), copy.end());
  }
  void RemoveAt(INT_PTR i, INT_PTR nCount = 1) {
    if (i < 0 || nCount < 0 || nCount > GetSize() - i) throw std::out_of_range("CArray::RemoveAt");
    m_v.erase(m_v.begin() + i, m_v.begin() + i + nCount);
  }

  auto begin() { return m_v.begin(); }
  auto end() { return m_v.end(); }
  auto begin() const { return m_v.begin(); }
  auto end() const { return m_v.end(); }
  std::vector<TYPE>& vec() { return m_v; }
  const std::vector<TYPE>& vec() const { return m_v; }

  // Count, then the elements. Loading replaces the content; the count is
  // checked against the bytes the file still holds.
  void Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
      ar.WriteCount(static_cast<DWORD>(m_v.size()));
      SerializeElements(ar, m_v.data(), GetSize());
      return;
    }
    const DWORD n = ar.ReadCount(MinElementBytes());
    std::vector<TYPE> v;
    if constexpr (MinElementBytes() >= sizeof(TYPE)) {
      // The file holds at least as many bytes as the array takes.
      v.resize(n);
      SerializeElements(ar, v.data(), static_cast<INT_PTR>(n));
    } else {
      // Grow as elements arrive, so that a false count cannot reserve more
      // memory than the file could fill.
      for (DWORD i = 0; i < n; ++i) {
        v.emplace_back();
        SerializeElements(ar, &v.back(), 1);
      }
    }
    m_v = std::move(v);
  }

 private:
  static size_t Index(INT_PTR i) { return i < 0 ? static_cast<size_t>(-1) : static_cast<size_t>(i); }
  static constexpr UINT MinElementBytes() {
    if constexpr (std::is_pointer_v<TYPE>) return 2;
    else if constexpr (std::is_arithmetic_v<TYPE>) return sizeof(TYPE);
    else if constexpr (std::is_same_v<TYPE, CString>) return 1;
    else if constexpr (requires(TYPE& t, CArchive& a) { t.Serialize(a); }) return 1;
    else return sizeof(TYPE);
  }

  std::vector<TYPE> m_v;
};

using CStringArray = CArray<CString, const CString&>;
using CByteArray = CArray<BYTE, BYTE>;
using CWordArray = CArray<WORD, WORD>;
using CDWordArray = CArray<DWORD, DWORD>;
using CUIntArray = CArray<UINT, UINT>;
using CPtrArray = CArray<void*, void*>;
using CObArray = CArray<CObject*, CObject*>;
