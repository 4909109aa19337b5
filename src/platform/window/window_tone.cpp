/*
 * Plays a square wave through an SDL audio device that is opened at the first tone. start() and
 * stop() set an atomic frequency and resume or pause the device, while fill() reads that frequency
 * on the audio thread and makes the samples. close_device() gives up only the device, which the
 * next start() opens again; shut_down() also releases the audio subsystem and the ALSA library.
 */
#include "platform/window/window_tone.h"

namespace platform {
namespace {

// ALSA writes its complaints about a machine without a sound card to standard
// error; without a device the editor is meant to stay silent.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void ignore_alsa_error(const char*, int, const char*, int, const char*, ...) {}

// Returns the library handle, to be unloaded once SDL's audio has quit.
void* quieten_alsa() {
  void* alsa = SDL_LoadObject("libasound.so.2");
  if (!alsa) return nullptr;
  if (auto set = reinterpret_cast<SetAlsaErrorHandler>(
          SDL_LoadFunction(alsa, "snd_lib_error_set_handler"))) {
    set(&ignore_alsa_error);
  }
  return alsa;
}

}  // namespace

void SquareWave::start(unsigned freq_hz) {
  if (!open_device()) return;
  // Set before the device resumes, so that the first buffer already has the new pitch.
  freq_hz_.store(freq_hz);
  SDL_PauseAudioDevice(device_, 0);
}

void SquareWave::stop() {
  if (!device_) return;
  freq_hz_.store(0);
  SDL_PauseAudioDevice(device_, 1);
}

void SquareWave::close_device() {
  if (!device_) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
}

void SquareWave::shut_down() {
  close_device();
  if (subsystem_up_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystem_up_ = false;
  if (alsa_) SDL_UnloadObject(alsa_);
  alsa_ = nullptr;
  // A failed open may be tried again after a shutdown.
  unavailable_ = false;
}

bool SquareWave::open_device() {
  if (device_) return true;
  if (unavailable_) return false;
  if (!subsystem_up_) {
    if (!alsa_) alsa_ = quieten_alsa();
    subsystem_up_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = kRate_hz;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = kBufferSamples;
  wanted.callback = &SquareWave::fill;
  wanted.userdata = this;
  SDL_AudioSpec got{};
  if (subsystem_up_) {
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  }
  if (!device_) {
    // Remembered, so that later tones do not repeat the failed attempt.
    unavailable_ = true;
    return false;
  }
  // SDL may choose another rate than the one asked for, and fill() needs the real one to keep the
  // pitch.
  rate_hz_ = got.freq;
  return true;
}

void SDLCALL SquareWave::fill(void* userdata, Uint8* stream, int len) {
  auto& wave = *static_cast<SquareWave*>(userdata);
  const unsigned freq_hz = wave.freq_hz_.load();
  auto* samples = reinterpret_cast<std::int16_t*>(stream);
  const int count = len / static_cast<int>(sizeof(std::int16_t));
  // Periods per sample: 1000 Hz at 48000 gives 1/48, so 24 samples high, then 24 low.
  const double step = static_cast<double>(freq_hz) / wave.rate_hz_;
  for (int i = 0; i < count; ++i) {
    samples[i] = freq_hz == 0 ? 0 : (wave.phase_ < 0.5 ? kAmplitude : -kAmplitude);
    wave.phase_ += step;
    if (wave.phase_ >= 1.0) wave.phase_ -= 1.0;
  }
}

}  // namespace platform
