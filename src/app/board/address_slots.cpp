/*
 * Counts open connections per address under one mutex; each slot's destructor gives its count
 * back.
 */
#include "app/board/address_slots.h"

std::unique_ptr<AddressSlots::Slot> AddressSlots::take(const std::string& address) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    int& open = open_[address];
    if (open >= perAddress_) return nullptr;
    ++open;
  }
  return std::make_unique<Slot>(shared_from_this(), address);
}

void AddressSlots::giveBack(const std::string& address) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto it = open_.find(address);
  // An address leaves the map with its last slot.
  if (it != open_.end() && --it->second <= 0) open_.erase(it);
}
