// The speaker as an SDL audio device that plays a square wave.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>

namespace platform {

// The device is opened on the first tone, so a run that never beeps never
// loads the audio stack; without any device the program stays silent.
class SquareWave {
 public:
  SquareWave() = default;
  SquareWave(const SquareWave&) = delete;
  SquareWave& operator=(const SquareWave&) = delete;
  ~SquareWave() { shut_down(); }

  void start(unsigned freq_hz);
  void stop();
  // An open device streams silence while paused; closing it after a quiet
  // spell keeps an idle editor from waking up.
  bool is_idle_but_open() const { return device_ != 0 && freq_hz_.load() == 0; }
  void close_device();
  void shut_down();

 private:
  static constexpr int kRate_hz = 48000;
  // Small buffers, because the alert beep's tones last only 10 ms each.
  static constexpr Uint16 kBufferSamples = 256;
  static constexpr std::int16_t kAmplitude = 6000;

  bool open_device();
  // Runs on SDL's audio thread.
  static void SDLCALL fill(void* userdata, Uint8* stream, int len);

  SDL_AudioDeviceID device_ = 0;
  void* alsa_ = nullptr;
  bool subsystem_up_ = false;
  bool unavailable_ = false;
  int rate_hz_ = kRate_hz;
  std::atomic<unsigned> freq_hz_{0};
  double phase_ = 0.0;  // of the wave, in periods; audio thread only
};

}  // namespace platform
