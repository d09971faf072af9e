/*
 * Checks how named objects compare and how the list that holds them behaves while it is being
 * walked and changed. The list keeps one cursor, which first, next, last and find move and which
 * remove and insertBefore use when given a null position. Past either a finished walk or a failed
 * search the cursor rests on a sentinel, from where next starts again at the first element. The
 * list destroys what it still holds, whereas a removed element belongs to the caller.
 */
#include "engine/object_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/named_object.h"

namespace {

// Records its destruction in a shared log.
class Tracked : public NamedObject {
 public:
  Tracked(int id_, const char* name_, std::vector<std::string>* log)
      : NamedObject(id_, name_), log_(log) {}
  ~Tracked() override {
    // The base class is destroyed after this body, so name can still be read here. The log must
    // outlive the object.
    if (log_) log_->push_back(name);
  }

 private:
  std::vector<std::string>* log_;
};

// Moves the list's own cursor and leaves it on the sentinel, so it must not be called in the
// middle of another walk.
std::vector<std::string> traverse(ObjectList& list) {
  std::vector<std::string> names;
  for (NamedObject* o = list.first(); o; o = list.next()) names.push_back(o->name);
  return names;
}

}  // namespace

TEST(NamedObject, EqualityNeedsSameIdAndNonEmptyEqualNames) {
  NamedObject a(3, "GO_SHIP"), b(3, "GO_SHIP"), c(4, "GO_SHIP"), d(3, "GO_shIP");
  NamedObject e(3, ""), f(3, ""), g(3, nullptr);
  EXPECT_EQ(a.equals(b), 1);
  EXPECT_EQ(a.notEquals(b), 0);
  EXPECT_EQ(a.equals(c), 0);
  EXPECT_EQ(a.equals(d), 0);  // case matters
  EXPECT_EQ(e.equals(f), 0);  // empty names never match
  EXPECT_EQ(e.notEquals(f), 1);
  EXPECT_EQ(e.equals(g), 0);
  EXPECT_EQ(a.getId(), 3);
  EXPECT_EQ(a.reservedHookA(7), 0);
  EXPECT_EQ(a.reservedHookB(7), 0);
}

TEST(NamedObject, LongNameKeepsFirst255Characters) {
  const std::string longName(300, 'x');
  NamedObject o(0, longName.c_str());
  EXPECT_EQ(std::string(o.name), std::string(255, 'x'));
  EXPECT_EQ(o.name[255], '\0');
  // The temporary string dies at the end of this statement, so the check below also shows that the
  // object holds its own copy of the name.
  NamedObject exact(0, std::string(255, 'y').c_str());
  EXPECT_EQ(std::string(exact.name).size(), 255u);
}

TEST(ObjectList, EmptyListTraversal) {
  ObjectList list;
  EXPECT_TRUE(list.valid());
  EXPECT_EQ(list.first(), nullptr);
  EXPECT_EQ(list.next(), nullptr);
  EXPECT_EQ(list.next(), nullptr);
  EXPECT_EQ(list.last(), nullptr);
  EXPECT_EQ(list.remove(nullptr), nullptr);  // cursor on the sentinel
  EXPECT_EQ(list.append(nullptr), nullptr);
  EXPECT_EQ(list.insertBefore(nullptr, nullptr), nullptr);
  EXPECT_EQ(list.find(nullptr), nullptr);
}

TEST(ObjectList, NextAfterEndStartsAgain) {
  ObjectList list;
  NamedObject* a = list.append(new NamedObject(0, "a"));
  list.append(new NamedObject(0, "b"));
  // last also moves the cursor, which is why the following next finds the end.
  EXPECT_EQ(list.last()->name, std::string("b"));
  EXPECT_EQ(list.next(), nullptr);
  EXPECT_EQ(list.next(), a);
}

TEST(ObjectList, RemovingCurrentElementContinuesWithItsSuccessor) {
  ObjectList list;
  auto* a = list.append(new NamedObject(0, "a"));
  auto* b = list.append(new NamedObject(0, "b"));
  auto* c = list.append(new NamedObject(0, "c"));
  ASSERT_EQ(list.first(), a);
  ASSERT_EQ(list.next(), b);
  // remove returns the predecessor and steps the cursor back onto it, so the next call reaches c
  // and skips nothing.
  EXPECT_EQ(list.remove(b), a);
  EXPECT_EQ(list.next(), c);
  // Unlinking does not destroy the element, so the test has to.
  delete b;

  // Removing the first element (through the cursor) returns null and the
  // traversal goes on with the new first one.
  ASSERT_EQ(list.first(), a);
  EXPECT_EQ(list.remove(nullptr), nullptr);
  EXPECT_EQ(list.next(), c);
  EXPECT_EQ(list.next(), nullptr);
  delete a;
  EXPECT_EQ(traverse(list), std::vector<std::string>{"c"});
}

TEST(ObjectList, RemoveOfUnlinkedElementChangesNothing) {
  ObjectList list;
  auto* a = list.append(new NamedObject(0, "a"));
  list.append(new NamedObject(0, "b"));
  // Lives on the stack and must never be linked, since the list would delete it.
  NamedObject stranger(0, "x");
  list.first();
  EXPECT_EQ(list.remove(&stranger), nullptr);
  // The cursor is on the sentinel now: next gives the first element again.
  EXPECT_EQ(list.next(), a);
  EXPECT_EQ(traverse(list), (std::vector<std::string>{"a", "b"}));
}

TEST(ObjectList, InsertBeforeAndAppendDuringTraversal) {
  ObjectList list;
  list.append(new NamedObject(0, "a"));
  auto* b = list.append(new NamedObject(0, "b"));
  NamedObject stranger(0, "s");
  list.insertBefore(new NamedObject(0, "x"), b);
  // A position that is not in the list puts the new element at the end.
  list.insertBefore(new NamedObject(0, "end"), &stranger);
  EXPECT_EQ(traverse(list), (std::vector<std::string>{"a", "x", "b", "end"}));

  // During a traversal: an element appended is reached, one inserted before
  // the cursor is not; the cursor stays where it was.
  std::vector<std::string> seen;
  for (NamedObject* o = list.first(); o; o = list.next()) {
    seen.push_back(o->name);
    if (o == b) {
      list.append(new NamedObject(0, "late"));
      // The null position means the cursor, which is on b, so "early" lands between x and b,
      // already behind the walk.
      list.insertBefore(new NamedObject(0, "early"), nullptr);
    }
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "x", "b", "end", "late"}));
  EXPECT_EQ(traverse(list), (std::vector<std::string>{"a", "x", "early", "b", "end", "late"}));
}

TEST(ObjectList, FindMovesCursor) {
  ObjectList list;
  list.append(new NamedObject(0, "a"));
  auto* b = list.append(new NamedObject(0, "b"));
  auto* c = list.append(new NamedObject(0, "c"));
  NamedObject stranger(0, "s");
  EXPECT_EQ(list.find(b), b);
  EXPECT_EQ(list.next(), c);
  // A failed find does not restore the cursor: it leaves c for the sentinel, and next gives "a".
  EXPECT_EQ(list.find(&stranger), nullptr);
  EXPECT_EQ(list.next()->name, std::string("a"));
}

TEST(ObjectList, DestructorDestroysElementsInListOrder) {
  // Declared outside the block because the elements write to it while the list is being destroyed.
  std::vector<std::string> log;
  {
    ObjectList list;
    list.append(new Tracked(0, "one", &log));
    list.append(new Tracked(0, "two", &log));
    list.insertBefore(new Tracked(0, "zero", &log), list.first());
  }
  EXPECT_EQ(log, (std::vector<std::string>{"zero", "one", "two"}));
}
