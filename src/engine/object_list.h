// The one container of the game: an owning circular doubly linked list with a
// sentinel node and a single built-in cursor through which every traversal
// runs (element = first(); then element = next() until null). remove() leaves
// the cursor on the node before the removed one, so a traversal may remove its
// current element and go on with next(). Elements appended during a traversal
// are reached by it later; one inserted before the cursor is not. Also
// emptyList, which deletes every element.
#pragma once

#include "engine/named_object.h"

class ObjectList {
 public:
  ObjectList();
  virtual ~ObjectList();  // destroys every element still linked, first to last
  ObjectList(const ObjectList&) = delete;
  ObjectList& operator=(const ObjectList&) = delete;

  NamedObject* first();
  NamedObject* last();
  NamedObject* next();
  NamedObject* append(NamedObject* obj);
  // Before the node of `before`; before the cursor's node when `before` is null;
  // at the end when `before` is not in the list. The cursor does not move.
  NamedObject* insertBefore(NamedObject* obj, NamedObject* before);
  NamedObject* find(NamedObject* obj);
  // Unlinks obj's node (the cursor's node when obj is null) without destroying
  // obj; returns the element before it (null if it was the first).
  NamedObject* remove(NamedObject* obj);

  bool valid() const { return valid_ != 0; }

 private:
  struct Node {
    Node* prev;
    Node* next;
    NamedObject* element;
  };
  Node* nodeOf(NamedObject* obj) const;

  Node* sentinel_ = nullptr;
  Node* cursor_ = nullptr;
  int valid_ = 0;
};

// Removes and deletes every object of the list.
void emptyList(ObjectList& list);
