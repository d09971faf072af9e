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
  want.callback = nullptr;  // queued, not pulled
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &spec_,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (!device_) {
    std::fprintf(stderr, "kembrik: no sound (%s)\n", SDL_GetError());
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

const std::vector<std::uint8_t>& SdlAudio::converted(const std::uint8_t* wav, std::size_t size) {
  auto found = cache_.find(wav);
  if (found != cache_.end()) return found->second;
  std::vector<std::uint8_t>& out = cache_[wav];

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
      work.resize(need ? static_cast<std::size_t>(cvt.len_cvt) : length);
      out = std::move(work);
    }
  }
  SDL_FreeWAV(samples);
  return out;
}

void SdlAudio::play(const std::uint8_t* wav, std::size_t size) {
  if (!device_) return;
  SDL_ClearQueuedAudio(device_);
  if (!wav || size == 0) return;
  const std::vector<std::uint8_t>& pcm = converted(wav, size);
  if (!pcm.empty()) SDL_QueueAudio(device_, pcm.data(), static_cast<Uint32>(pcm.size()));
}

void SdlAudio::stop() {
  if (device_) SDL_ClearQueuedAudio(device_);
}
