// Wave output on one SDL audio device: a play cuts off the sound that is
// playing and starts the new wave, converted once to the device's format.
// The cut-off sound is not stopped dead: it fades out over a few milliseconds
// before the new one starts, because a jump from a loud sample to silence is
// heard as a click. Without a device everything is silent.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class SdlAudio {
 public:
  // How long a cut-off sound takes to fade out.
  static constexpr int kFadeMs = 4;

  SdlAudio() = default;
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Opens the device; false (and silence from then on) when there is none.
  bool open();
  void play(const std::uint8_t* wav, std::size_t size);
  void stop();

 private:
  // A wave being played: its samples in the device's format and how far in.
  struct Voice {
    const std::vector<std::int16_t>* samples = nullptr;
    std::size_t next = 0;
    bool active() const { return samples && next < samples->size(); }
  };

  // The wave in the device's format; empty when it cannot be decoded.
  const std::vector<std::int16_t>& converted(const std::uint8_t* wav, std::size_t size);
  // Starts the fade of what is playing and makes `next` the wave after it.
  void cutTo(const std::vector<std::int16_t>* next);

  static void SDLCALL fill(void* self, Uint8* stream, int len);
  void fill(std::int16_t* out, std::size_t count);

  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec spec_{};
  std::unordered_map<const std::uint8_t*, std::vector<std::int16_t>> cache_;

  // Shared with the device's thread; changed only with the device locked.
  Voice playing_;
  Voice fading_;
  int fadeLeft_ = 0;    // sample frames of the fade still to play
  int fadeFrames_ = 0;  // its whole length at the device's rate
};
