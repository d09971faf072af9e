#include "engine/named_object.h"

#include <cstring>

NamedObject::NamedObject(int id_, const char* name_) : id(id_) {
  std::memset(name, 0, sizeof name);
  if (name_) {
    // Longer names keep their first kNameSize - 1 characters.
    std::size_t n = 0;
    while (n < kNameSize - 1 && name_[n] != '\0') ++n;
    std::memcpy(name, name_, n);
  }
}

int NamedObject::equals(const NamedObject& other) const {
  if (id != other.id) return 0;
  if (name[0] == '\0' || other.name[0] == '\0') return 0;
  return std::strcmp(name, other.name) == 0 ? 1 : 0;
}

int NamedObject::notEquals(const NamedObject& other) const {
  return 1 - equals(other);
}
