// A session recording: everything the program reads, as it reads it, in the
// byte form of input_codes.h (with the time between inputs), after a start
// text that the program's shell writes (its version, its pictures, its
// start round). Played back, the same inputs reach the program: the headless
// mode takes the recording as its key script, skipping the pauses; a window
// plays it at the recorded pace (paced_replay.h).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/console/backend.h"
#include "platform/files/file.h"

namespace platform {

// `inner` as it is, with each input it gives, each close request and each
// dialog's answer written to `recording` (the file `name`) at once, after
// `start`. A write that fails (a full disk, the file size limit) is told
// once on standard error, the session goes on unrecorded from there, and
// the end says that the recording is incomplete; the exit status is the
// session's.
std::unique_ptr<Backend> make_recording_backend(std::unique_ptr<Backend> inner, File recording,
                                                const std::string& name, std::string_view start);

}  // namespace platform
