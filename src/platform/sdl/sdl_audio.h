// Wave output on one SDL audio device: a play cuts off the sound that is
// playing by clearing the device's queue and queueing the new wave, converted
// once to the device's format. Without a device everything is silent.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class SdlAudio {
 public:
  SdlAudio() = default;
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Opens the device; false (and silence from then on) when there is none.
  bool open();
  void play(const std::uint8_t* wav, std::size_t size);
  void stop();

 private:
  // The wave in the device's format; empty when it cannot be decoded.
  const std::vector<std::uint8_t>& converted(const std::uint8_t* wav, std::size_t size);

  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec spec_{};
  std::unordered_map<const std::uint8_t*, std::vector<std::uint8_t>> cache_;
};
