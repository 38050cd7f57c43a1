// CSpanIndex: a bounding-volume tree over the XY boxes of a set of spans,
// so that the offset engine meets only the spans near a given one instead
// of every span of a long contour. Items are numbered as given to Build; a
// box may grow afterwards (a span split into parts whose ends moved by the
// intersection tolerance), and the tree boxes above it grow with it.
#pragma once

#include <vector>

class C3dPoint;
class CLinkList;
class CSpan;
struct CLinkNode;

struct SpanBox {
  double x0 = 0.0;
  double y0 = 0.0;
  double x1 = -1.0;
  double y1 = -1.0;

  static SpanBox At(double x, double y) { return SpanBox{x, y, x, y}; }
  void Add(double x, double y) {
    x0 = x < x0 ? x : x0;
    y0 = y < y0 ? y : y0;
    x1 = x1 < x ? x : x1;
    y1 = y1 < y ? y : y1;
  }
  void Add(const SpanBox& b) {
    x0 = b.x0 < x0 ? b.x0 : x0;
    y0 = b.y0 < y0 ? b.y0 : y0;
    x1 = x1 < b.x1 ? b.x1 : x1;
    y1 = y1 < b.y1 ? b.y1 : y1;
  }
  void Grow(double by) {
    x0 -= by;
    y0 -= by;
    x1 += by;
    y1 += by;
  }
};

// The XY box of a span (arcs with their axis extremes).
SpanBox BoxOfSpan(const CSpan& span);
// The boxes put in the order of from (box i becomes the one that was at
// from[i], a permutation of the places), or back from it (the box at i goes
// to from[i]): in place, each cycle walked once.
void PermuteBoxes(std::vector<SpanBox>& boxes, const std::vector<int>& from);
void UnpermuteBoxes(std::vector<SpanBox>& boxes, const std::vector<int>& from);
// Whether the box holds the point (x, y), its sides included.
inline bool BoxHolds(const SpanBox& b, double x, double y) { return b.x0 <= x && x <= b.x1 && b.y0 <= y && y <= b.y1; }
// Distance between two boxes not above reach (0 for touching boxes).
inline bool BoxesWithin(const SpanBox& a, const SpanBox& b, double reach) {
  double dx = a.x0 - b.x1;
  if (b.x0 - a.x1 > dx) dx = b.x0 - a.x1;
  if (!(dx > 0.0)) dx = 0.0;
  double dy = a.y0 - b.y1;
  if (b.y0 - a.y1 > dy) dy = b.y0 - a.y1;
  if (!(dy > 0.0)) dy = 0.0;
  return dx * dx + dy * dy <= reach * reach;
}

class CSpanIndex {
 public:
  void Build(std::vector<SpanBox> boxes);
  // Enlarges item's box to hold box.
  void Grow(int item, const SpanBox& box);
  // Appends to out every item whose box lies within reach of box.
  void Query(const SpanBox& box, double reach, std::vector<int>& out) const;
  // Appends to out every item whose box passes test; test(b) must hold for
  // every box b that holds a box passing it (nearness tests do).
  template <class Test>
  void QueryIf(const Test& test, std::vector<int>& out) const;
  // Calls visit(item) for every item whose box passes test until visit
  // returns false; false when it did.
  template <class Test, class Visit>
  bool VisitIf(const Test& test, const Visit& visit) const;
  int GetCount() const { return static_cast<int>(m_boxes.size()); }

 private:
  struct Node {
    SpanBox box;
    int parent = -1;
    int left = -1;  // children; -1 for a leaf
    int right = -1;
    int first = 0;  // leaf: its items in m_order
    int count = 0;
  };
  int BuildNode(int parent, int first, int count);

  std::vector<SpanBox> m_boxes;
  std::vector<int> m_order;   // items, grouped by leaf
  std::vector<int> m_leafOf;  // item -> its leaf node
  std::vector<Node> m_nodes;
};

template <class Test, class Visit>
bool CSpanIndex::VisitIf(const Test& test, const Visit& visit) const {
  if (m_nodes.empty()) return true;
  int stack[128];
  int top = 0;
  stack[top++] = 0;
  while (top > 0) {
    const Node& node = m_nodes[stack[--top]];
    if (!test(node.box)) continue;
    if (node.left < 0) {
      for (int i = node.first; i < node.first + node.count; ++i) {
        if (test(m_boxes[m_order[i]]) && !visit(m_order[i])) return false;
      }
      continue;
    }
    stack[top++] = node.left;
    stack[top++] = node.right;
  }
  return true;
}

template <class Test>
void CSpanIndex::QueryIf(const Test& test, std::vector<int>& out) const {
  VisitIf(test, [&](int item) {
    out.push_back(item);
    return true;
  });
}

// The choice of the nearest piece start, piece by piece in list order: a
// piece of contour id wins when its distance is not above the best so far,
// and ends the search when it lies within nearStop; a piece of another
// contour wins only when strictly nearer.
struct CNearestStart {
  CNearestStart(int id, double nearStop, double far) : id(id), nearStop(nearStop), best(far) {}
  // False when the search ends here.
  bool Visit(CLinkNode* node, double distance);

  int id;
  double nearStop;
  double best;
  CLinkNode* found = nullptr;
};

// The largest coordinate the searches hold as a float (the chaining's
// starts, the outline's discs), far inside a float's range so that what
// they add for its rounding stays a number; beyond it they ask every piece
// or span there.
inline constexpr double kFloatHeld = 1e30;

// The starts of the pieces of a pass list while they are chained, so that
// the nearest start is found without walking the whole list: a grid of
// cells over the starts, each cell holding the pieces that start in it
// (pieces taken out leave their cells when a search next passes). While
// one lives it is the list's index (CPassStarts::For); the chaining removes
// every piece it takes from the list from the index too. The list gains no
// pieces meanwhile.
class CPassStarts {
 public:
  explicit CPassStarts(const CLinkList& list);
  ~CPassStarts();
  CPassStarts(const CPassStarts&) = delete;
  CPassStarts& operator=(const CPassStarts&) = delete;

  void Remove(const CLinkNode* node);
  // Leaves in walk the piece that walking the whole list in its order with
  // it would choose.
  void FindNearest(const C3dPoint& point, CNearestStart& walk) const;
  // The index of list, or null.
  static const CPassStarts* For(const CLinkList& list);

 private:
  // The cell of a coordinate along x (y), kept inside the grid.
  int Column(double x) const;
  int Row(double y) const;
  // Calls visit(item) for the pieces left in the cells of columns c0 ... c1
  // and rows r0 ... r1; taken pieces leave those cells on the way.
  template <class Visit>
  void VisitCells(int c0, int c1, int r0, int r1, const Visit& visit) const;
  // A start as a float (half the room of a double); not a number where a
  // float cannot hold it.
  struct Start {
    float x, y;
  };
  bool m_bUnheld = false;  // some start held as no number: one cell
  // Set m_lone from the starts: among them sorted by x, or through the
  // grid's cells.
  void FindLone();
  void FindLoneInCells();
  bool NearStarts(int a, int b) const;

  const CLinkList& m_list;
  CPassStarts* m_pOuter;
  std::vector<CLinkNode*> m_nodes;  // in list order
  std::vector<Start> m_starts;      // the start of each
  std::vector<char> m_alive;
  // Starts farther than kLone along x or y from every other start: the
  // walk from such a start to the nearest one meets no other piece.
  static constexpr double kLone = 1e-4;
  // The cells are looked through for lone starts from this many kLone wide;
  // a cell's starts each against each up to this many, else by x.
  static constexpr double kLoneCell = 16.0;
  static constexpr int kFewInCell = 16;
  std::vector<char> m_lone;
  int m_nAlive = 0;
  mutable int m_nFound = 0;         // the item found last, taken next as a rule
  double m_x0 = 0.0;                // the grid: lower left corner, cell size
  double m_y0 = 0.0;
  double m_cell = 1.0;
  int m_nColumns = 1;
  int m_nRows = 1;
  std::vector<int> m_cellStart;     // cell k holds m_cellItems[start[k] ... end[k])
  mutable std::vector<int> m_cellEnd;
  mutable std::vector<int> m_cellItems;
  mutable std::vector<int> m_hits;
};

// Offset pieces are split and checked through the index. Tests switch to the
// plain search over every pair of spans to compare the two; nothing else
// should.
void SetPlainOffsetSearch(bool bPlain);
bool IsPlainOffsetSearch();
