/*
 * Links elements into a ring closed by a sentinel whose element is null, so linking needs no
 * special case at the ends and a walk past either end yields null. All traversals share one
 * cursor: first, last, next, find and remove move it, so calling them inside a loop redirects that
 * loop.
 */
#include "engine/object_list.h"

#include <new>

ObjectList::ObjectList() {
  sentinel_ = new (std::nothrow) Node{nullptr, nullptr, nullptr};
  if (!sentinel_) return;  // a list without a sentinel stays empty for good
  sentinel_->prev = sentinel_;
  sentinel_->next = sentinel_;
  cursor_ = sentinel_;
  valid_ = 1;
}

ObjectList::~ObjectList() {
  if (!valid_) return;
  Node* node = sentinel_->next;
  while (node != sentinel_) {
    // Read before the node is deleted. An element's destructor must not walk this list, as earlier
    // nodes are already gone.
    Node* following = node->next;
    delete node->element;
    delete node;
    node = following;
  }
  delete sentinel_;
}

// Matches by address, not by equals. Callers check valid_ first, because this dereferences the
// sentinel.
ObjectList::Node* ObjectList::nodeOf(NamedObject* obj) const {
  for (Node* node = sentinel_->next; node != sentinel_; node = node->next) {
    if (node->element == obj) return node;
  }
  return nullptr;
}

NamedObject* ObjectList::first() {
  if (!valid_) return nullptr;
  cursor_ = sentinel_->next;
  return cursor_->element;
}

NamedObject* ObjectList::last() {
  if (!valid_) return nullptr;
  cursor_ = sentinel_->prev;
  return cursor_->element;
}

NamedObject* ObjectList::next() {
  if (!valid_) return nullptr;
  // From the sentinel this wraps round to the first element, so a loop must stop at the first
  // null.
  cursor_ = cursor_->next;
  return cursor_->element;
}

NamedObject* ObjectList::append(NamedObject* obj) {
  if (!valid_ || !obj) return nullptr;
  // Duplicates are not detected: an object appended twice would be deleted twice by the
  // destructor.
  Node* node = new (std::nothrow) Node{sentinel_->prev, sentinel_, obj};
  if (!node) return nullptr;
  sentinel_->prev->next = node;
  sentinel_->prev = node;
  return obj;
}

NamedObject* ObjectList::insertBefore(NamedObject* obj, NamedObject* before) {
  if (!valid_ || !obj) return nullptr;
  Node* at = nullptr;
  if (before) {
    at = nodeOf(before);
    if (!at) at = sentinel_;  // not in the list: the end
  } else {
    // With the cursor on the sentinel, this inserts at the end.
    at = cursor_;
  }
  Node* node = new (std::nothrow) Node{at->prev, at, obj};
  if (!node) return nullptr;
  at->prev->next = node;
  at->prev = node;
  return obj;
}

NamedObject* ObjectList::find(NamedObject* obj) {
  if (!valid_ || !obj) return nullptr;
  Node* node = nodeOf(obj);
  cursor_ = node ? node : sentinel_;
  return node ? obj : nullptr;
}

NamedObject* ObjectList::remove(NamedObject* obj) {
  if (!valid_) return nullptr;
  if (obj) find(obj);  // the cursor lands on obj's node, or on the sentinel
  Node* node = cursor_;
  if (node == sentinel_) return nullptr;
  Node* before = node->prev;
  before->next = node->next;
  node->next->prev = before;
  delete node;
  // In A, B, C, removing B returns A and next() then gives C; removing A returns null and next()
  // gives B.
  cursor_ = before;
  return before->element;
}

void emptyList(ObjectList& list) {
  while (NamedObject* obj = list.first()) {
    // Unlinked before deletion, so the list never holds a dangling element.
    list.remove(obj);
    delete obj;
  }
}
