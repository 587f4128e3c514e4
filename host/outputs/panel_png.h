#pragma once
// A panel drawn into a fresh image of its size and saved as a PNG file.
#include <filesystem>
#include <string>

#include "host/engine/instance.h"

namespace vorlane::host {

// Paints the panel of `instance` into a `width` x `height` image on black and writes it to
// `path`. Throws HostError when the panel fails to paint or the file cannot be written (naming
// it as `shown`, the output the path stands for).
void writePanelPng(Instance& instance, int width, int height, const std::filesystem::path& path,
                   const std::string& shown);

}  // namespace vorlane::host
