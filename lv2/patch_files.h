#pragma once
// A patch and the files it names, copied into one folder so that the copy plays the same
// wherever the folder goes (a saved LV2 state): the patch file itself, its data root, and every
// text among its modules' pin values that names a file or folder beside the patch (a wave set's
// data file brings its whole folder, the wave files lie below it; MIDI files, WAV files). Only
// names relative to the patch's folder and inside it are copied, keeping their places, so the
// copied patch needs no change; absolute names stay as they are.
#include <filesystem>

namespace vorlane::lv2 {

// Copies into `folder` (made if missing); returns the copied patch file. Throws HostError.
std::filesystem::path copyPatchFiles(const std::filesystem::path& patch, const std::filesystem::path& folder);

}  // namespace vorlane::lv2
