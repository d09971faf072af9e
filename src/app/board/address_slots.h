// Connections open at once from each client address, so that one client
// holding connections idle cannot take every descriptor the server has (a
// read timeout closes an idle one, but not before many have piled up).
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

class AddressSlots : public std::enable_shared_from_this<AddressSlots> {
 public:
  explicit AddressSlots(int perAddress) : perAddress_(perAddress) {}

  // Held by a connection while it is open; gives its slot back when released.
  class Slot {
   public:
    Slot(std::shared_ptr<AddressSlots> owner, std::string address)
        : owner_(std::move(owner)), address_(std::move(address)) {}
    ~Slot() { owner_->giveBack(address_); }
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

   private:
    std::shared_ptr<AddressSlots> owner_;
    std::string address_;
  };

  // A slot for one more connection from address, or null when it has its
  // share open already.
  std::unique_ptr<Slot> take(const std::string& address);

 private:
  void giveBack(const std::string& address);

  const int perAddress_;
  std::mutex mutex_;
  std::unordered_map<std::string, int> open_;
};
