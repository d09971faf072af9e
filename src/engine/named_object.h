// The common base of everything kept in an ObjectList: modes, art and game
// objects. An id whose meaning each subclass chooses, and a short name.
#pragma once

class NamedObject {
 public:
  static constexpr int kNameSize = 256;  // at most 255 characters and a NUL

  NamedObject(int id, const char* name);
  virtual ~NamedObject() = default;
  // 1 when both ids match and both names are non-empty and equal byte for byte.
  virtual int equals(const NamedObject& other) const;
  virtual int notEquals(const NamedObject& other) const;  // 1 - equals, through the vtable
  // Two spare slots, so that every class built on this one keeps its own
  // operations at the same places in the virtual table when a per-object
  // hook is added here later. Nothing overrides or calls them; both return 0.
  virtual int reservedHookA(int) { return 0; }
  virtual int reservedHookB(int) { return 0; }

  int getId() const { return id; }

  int id;
  char name[kNameSize];
};
