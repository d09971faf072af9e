/*
 * Stores an id with a bounded name and compares objects by both; an unnamed object equals nothing,
 * not even itself.
 */
#include "engine/named_object.h"

#include <cstring>

#include "engine/text_utils.h"

NamedObject::NamedObject(int id_, const char* name_) : id(id_) {
  // A null name therefore ends up as the empty string.
  std::memset(name, 0, sizeof name);
  // Longer names keep their first kNameSize - 1 characters.
  if (name_) copyBounded(name_, kNameSize, name, kNameSize);
}

int NamedObject::equals(const NamedObject& other) const {
  if (id != other.id) return 0;
  if (name[0] == '\0' || other.name[0] == '\0') return 0;
  return std::strcmp(name, other.name) == 0 ? 1 : 0;
}

int NamedObject::notEquals(const NamedObject& other) const {
  return 1 - equals(other);
}
