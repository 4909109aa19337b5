// Names of files and folders as the host spells them: what the editor needs
// to find its picture files and to name the folders it looked in. Natively
// std::filesystem's (posix/posix_folder_names.cpp); the page's file system
// has plain names that these read without it (browser/browser_file_system.cpp).
#pragma once

#include <optional>
#include <string>

namespace platform {

// Whether `path` names an entry of any kind, a link that leads nowhere too.
bool has_entry(const std::string& path);

// `name` in `folder` (a name of its own when `folder` is empty).
std::string name_in(const std::string& folder, const std::string& name);

// The folder part of `path`: empty for a name alone.
std::string parent_folder(const std::string& path);

// `path` with its "." and ".." parts resolved as names, no link followed.
std::string lexically_normal(const std::string& path);

// `folder` (empty: the current one) as an absolute, normal name without a
// separator at its end, as a message names it; nullopt when the host cannot
// tell.
std::optional<std::string> absolute_folder_name(const std::string& folder);

// A new folder that only this user may enter, named `prefix` and six
// random characters, in $TMPDIR when that is an absolute name, else in
// /tmp: its absolute name, or nullopt with errno telling why.
std::optional<std::string> make_private_folder(const std::string& prefix);

// The file of the running program; empty when it is unknown.
std::string running_program();

// Whether the host's names part their folders with a backslash too
// (Windows), which a name shown to the user then keeps as it is.
bool backslash_separates();

// The part of `path` after its last separator.
std::string last_name_part(const std::string& path);

// The folder where the editor keeps what it could not keep elsewhere:
// $XDG_STATE_HOME/roundedit or ~/.local/state/roundedit on POSIX (a
// relative XDG_STATE_HOME ignored, as the XDG rules ask),
// %LOCALAPPDATA%\roundedit on Windows; nullopt with the reason in `why`.
std::optional<std::string> state_folder(std::string& why);
// Makes `folder` and the folders above it that are missing, private to the
// user as state folders are.
void make_private_folders(const std::string& folder);
// The entries of `folder` on the disk itself (a new name is on the disk
// only once its folder is).
void sync_folder(const std::string& folder);
// Every file written in the file system of `folder` on the disk itself;
// false with errno set when that failed.
bool sync_files_in(const std::string& folder);
// Removes the file `path`, errno kept.
void remove_file(const std::string& path);

}  // namespace platform
