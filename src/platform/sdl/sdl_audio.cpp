#include "platform/sdl/sdl_audio.h"

#include <cstdio>
#include <cstring>

SdlAudio::~SdlAudio() {
  if (device_) SDL_CloseAudioDevice(device_);
}

bool SdlAudio::open() {
  if (device_) return true;
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "kembrik: no sound (%s)\n", SDL_GetError());
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = 22050;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  // Pulled by our own callback rather than queued, so that a cut can fade
  // out the samples already on their way instead of dropping them.
  want.callback = &SdlAudio::fill;
  want.userdata = this;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &spec_,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (!device_) {
    std::fprintf(stderr, "kembrik: no sound (%s)\n", SDL_GetError());
    return false;
  }
  fadeFrames_ = spec_.freq * kFadeMs / 1000;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

const std::vector<std::int16_t>& SdlAudio::converted(const std::uint8_t* wav, std::size_t size) {
  auto found = cache_.find(wav);
  if (found != cache_.end()) return found->second;
  std::vector<std::int16_t>& out = cache_[wav];

  SDL_AudioSpec waveSpec{};
  Uint8* samples = nullptr;
  Uint32 length = 0;
  SDL_RWops* rw = SDL_RWFromConstMem(wav, static_cast<int>(size));
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &waveSpec, &samples, &length)) {
    std::fprintf(stderr, "kembrik: unreadable wave (%s)\n", SDL_GetError());
    return out;
  }
  SDL_AudioCVT cvt;
  int need = SDL_BuildAudioCVT(&cvt, waveSpec.format, waveSpec.channels, waveSpec.freq,
                               spec_.format, spec_.channels, spec_.freq);
  if (need < 0) {
    std::fprintf(stderr, "kembrik: unplayable wave (%s)\n", SDL_GetError());
  } else {
    std::vector<std::uint8_t> work(static_cast<std::size_t>(length) * (need ? cvt.len_mult : 1));
    std::memcpy(work.data(), samples, length);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (need == 0 || SDL_ConvertAudio(&cvt) == 0) {
      const std::size_t bytes = need ? static_cast<std::size_t>(cvt.len_cvt) : length;
      // Whole sample frames only, so every channel of the last one is there.
      const std::size_t frameBytes = sizeof(std::int16_t) * spec_.channels;
      out.resize(bytes / frameBytes * spec_.channels);
      std::memcpy(out.data(), work.data(), out.size() * sizeof(std::int16_t));
    }
  }
  SDL_FreeWAV(samples);
  return out;
}

void SdlAudio::cutTo(const std::vector<std::int16_t>* next) {
  SDL_LockAudioDevice(device_);
  // A wave that has not started yet (it waits for a fade) is simply replaced;
  // only one that is sounding needs fading. A fade under way goes on.
  if (fadeLeft_ == 0 && playing_.active() && playing_.next > 0) {
    fading_ = playing_;
    fadeLeft_ = fadeFrames_;
  }
  playing_ = Voice{next, 0};
  SDL_UnlockAudioDevice(device_);
}

void SdlAudio::play(const std::uint8_t* wav, std::size_t size) {
  if (!device_) return;
  const std::vector<std::int16_t>* next = nullptr;
  if (wav && size > 0) {
    const std::vector<std::int16_t>& pcm = converted(wav, size);
    if (!pcm.empty()) next = &pcm;
  }
  cutTo(next);
}

void SdlAudio::stop() {
  if (device_) cutTo(nullptr);
}

void SDLCALL SdlAudio::fill(void* self, Uint8* stream, int len) {
  static_cast<SdlAudio*>(self)->fill(reinterpret_cast<std::int16_t*>(stream),
                                     static_cast<std::size_t>(len) / sizeof(std::int16_t));
}

// Runs on the device's thread, with the device locked.
void SdlAudio::fill(std::int16_t* out, std::size_t count) {
  const std::size_t channels = spec_.channels;
  std::size_t i = 0;
  // The fade: each frame of the old wave scaled down in even steps to zero,
  // then the new wave from its first sample, untouched.
  while (fadeLeft_ > 0 && i + channels <= count) {
    for (std::size_t c = 0; c < channels; ++c) {
      const int s = fading_.active() ? (*fading_.samples)[fading_.next++] : 0;
      out[i++] = static_cast<std::int16_t>(s * fadeLeft_ / (fadeFrames_ + 1));
    }
    --fadeLeft_;
  }
  while (i < count && playing_.active()) out[i++] = (*playing_.samples)[playing_.next++];
  if (i < count) std::memset(out + i, 0, (count - i) * sizeof(std::int16_t));
}
