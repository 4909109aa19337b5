// A session recording (session_recording.h) played in a window at the pace
// it was recorded at. Native builds only: the page never replays.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/console/backend.h"

namespace platform {

// `inner` showing the program, with the inputs taken from `inputs` at the
// pace they were recorded at; the dialogs answered as they were. Once the
// inputs run out, `inner`'s own take over.
std::unique_ptr<Backend> make_paced_replay_backend(std::unique_ptr<Backend> inner,
                                                   std::vector<std::uint8_t> inputs);

}  // namespace platform
