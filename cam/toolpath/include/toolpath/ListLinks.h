// Linking shared by the span lists (this library's and the wire-EDM
// program's) and the point-node list: each is a chain from an embedded
// anchor whose nodes carry prev, next, an owned payload and their list, and
// each keeps the tail and the count as nodes come and go. A list class
// grants it access with `friend struct ListLinks;`.
#pragma once

#include <memory>
#include <utility>

#include "core/OutOfMemory.h"

struct ListLinks {
  template <class Node>
  static bool IsAnchor(const Node* node) {
    return node->pList && node == &node->pList->m_Anchor;
  }

  // A node owning a copy of value; null when memory runs out (what was
  // allocated is freed).
  template <class Node, class Payload>
  static Node* MakeNode(const Payload& value, Payload* Node::*slot) {
    Node* made = nullptr;
    CatchOutOfMemory([&] {
      auto node = std::make_unique<Node>();
      node.get()->*slot = new Payload(value);
      made = node.release();
    });
    return made;
  }

  template <class Node>
  static void LinkAfter(Node* at, Node* node) {
    node->pPrev = at;
    node->pNext = at->pNext;
    if (at->pNext) at->pNext->pPrev = node;
    at->pNext = node;
    node->pList = at->pList;
    if (auto* list = at->pList) {
      if (list->m_pTail == at) list->m_pTail = node;
      ++list->m_nCount;
    }
  }

  // Takes node out of its chain and returns the node before it.
  template <class Node>
  static Node* Unlink(Node* node) {
    Node* prev = node->pPrev;
    prev->pNext = node->pNext;
    if (node->pNext) node->pNext->pPrev = prev;
    if (auto* list = node->pList) {
      if (list->m_pTail == node) list->m_pTail = prev;
      --list->m_nCount;
    }
    node->pPrev = node->pNext = nullptr;
    return prev;
  }

  // Unlinks node and deletes it with its payload; returns the node before
  // it. Null, anchors and nodes in no chain come back unchanged.
  template <class Node, class Payload>
  static Node* Delete(Node* node, Payload* Node::*slot) {
    if (!node || !node->pPrev || IsAnchor(node)) return node;
    Node* prev = Unlink(node);
    delete (node->*slot);
    delete node;
    return prev;
  }

  template <class List>
  static void Reset(List& list) {
    list.m_Anchor.pPrev = nullptr;
    list.m_Anchor.pNext = nullptr;
    list.m_pTail = &list.m_Anchor;
    list.m_nCount = 0;
  }

  // Reverses the order of the payloads, exchanging them between nodes from
  // both ends towards the middle, and turns each payload once.
  template <class List, class Node, class Payload, class Turn>
  static void ReversePayloads(List& list, Payload* Node::*slot, Turn turn) {
    Node* front = list.m_Anchor.pNext;
    Node* back = front ? list.m_pTail : nullptr;
    while (front && back) {
      if (front == back) {
        turn(*(front->*slot));
        break;
      }
      std::swap(front->*slot, back->*slot);
      turn(*(front->*slot));
      turn(*(back->*slot));
      if (front->pNext == back) break;
      front = front->pNext;
      back = back->pPrev;
    }
  }

  template <class List, class Node, class Payload>
  static void DeleteAll(List& list, Payload* Node::*slot) {
    Node* node = list.m_Anchor.pNext;
    while (node) {
      Node* next = node->pNext;
      delete (node->*slot);
      delete node;
      node = next;
    }
    Reset(list);
  }
};
