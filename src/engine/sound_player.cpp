#include "engine/sound_player.h"

#include "platform/services.h"

void SoundPlayer::play(SoundId sound) {
  const SoundRule& rule = soundRule(sound);
  play(rule.sound, rule.priority, rule.minDurationMs);
}

void SoundPlayer::play(int soundId, int priority, int minDurationMs) {
  if (!soundEnabled) return;
  if (priority < currentPriority && busyUntil > services().timeGetTime()) return;
  // A missing wave still goes to the backend, which then only stops the
  // sound playing; the request counts as started all the same.
  const WaveResource* wave = findWave(soundId);
  services().playWave(soundId, wave ? wave->data : nullptr, wave ? wave->size : 0);
  currentPriority = priority;
  busyUntil = services().timeGetTime() + static_cast<std::uint32_t>(minDurationMs);
}

void SoundPlayer::stop() {
  services().stopWave();
  busyUntil = services().timeGetTime();
}

void SoundPlayer::reset() {
  const SoundPlayer fresh;
  currentPriority = fresh.currentPriority;
  busyUntil = fresh.busyUntil;
  soundEnabled = fresh.soundEnabled;
}
