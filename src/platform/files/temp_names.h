// The temporary names a save gives the new file beside its target, the same
// on every host that replaces files.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// A save takes the first of these names of its target that no other live
// save holds; so many saves of one name at once are not met in practice
// (six editors saving one round hard use three).
inline constexpr int kTempSlots = 16;

// The start of every temporary name a save of `base` uses: short whatever
// `base` is, so it always fits where `base` fits, and telling which target
// it was for. The names are the prefix and a slot number from 0 up; a save
// looks up only these names of its own target, never the whole folder, so
// it costs the same in a folder of any size, and takes over what a killed
// save of `base` left in the slots it tries.
std::string temp_prefix(std::string_view base);

}  // namespace platform
