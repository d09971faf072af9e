// The registry, the multimedia timer and PlaySound.
#include <windows.h>

#include <mmsystem.h>

#include <cstring>

#include "platform/win32/win32_api.h"

namespace win32 {

std::uint32_t timeGetTime() {
  // The leading :: picks the system's function; without it this one would call itself. The count
  // wraps to 0 after about 49.7 days, so compare times by unsigned subtraction.
  return ::timeGetTime();
}

// The system's default tick is about 15.6 ms, and a wait ends on a tick: a
// frame 34 ms after the last would start 47 ms after it.
constexpr UINT kTimerPeriodMs = 1;

void beginFineTimer() {
  timeBeginPeriod(kTimerPeriodMs);
}

void endFineTimer() {
  timeEndPeriod(kTimerPeriodMs);
}

bool readRegistryString(const char* subKey, const char* valueName, char* buffer,
                        std::size_t bufferSize) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, subKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
    return false;
  // Whatever the value's type, its bytes are read as the text: only a value
  // that is not there or does not fit the area fails.
  char value[1024] = {};
  DWORD size = sizeof value;
  const LONG status =
      RegQueryValueExA(key, valueName, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS) return false;
  value[sizeof value - 1] = '\0';  // at most 1023 characters, as a full area stored no terminator
  const std::size_t length = std::strlen(value);
  if (bufferSize == 0) return false;
  const std::size_t n = length < bufferSize - 1 ? length : bufferSize - 1;
  std::memcpy(buffer, value, n);
  buffer[n] = '\0';
  return true;
}

bool writeRegistryString(const char* subKey, const char* valueName, const char* text) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return false;
  // The size of a REG_SZ value counts its terminator, hence the + 1.
  const LONG status = RegSetValueExA(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                                     static_cast<DWORD>(std::strlen(text) + 1));
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

void playWave(int id, const std::uint8_t* wav, std::size_t size) {
  // SND_NODEFAULT keeps the system's default sound from playing when the wave cannot be found.
  const DWORD quiet = SND_ASYNC | SND_NODEFAULT;
  HMODULE self = GetModuleHandleA(nullptr);
  if (FindResourceA(self, MAKEINTRESOURCEA(id), "WAVE")) {
    PlaySoundA(MAKEINTRESOURCEA(id), self, SND_RESOURCE | quiet);
  } else if (wav && size) {
    // Playback goes on after this returns, so the caller must keep the bytes alive and unchanged
    // until the sound ends or is stopped.
    PlaySoundA(reinterpret_cast<LPCSTR>(wav), nullptr, SND_MEMORY | quiet);
  } else {
    PlaySoundA(nullptr, nullptr, 0);
  }
}

void stopWave() {
  PlaySoundA(nullptr, nullptr, 0);
}

}  // namespace win32
