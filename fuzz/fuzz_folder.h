#pragma once
// A private scratch folder for one fuzz process, removed when the process ends: the targets
// write their inputs there as files, so that the readers see them as the programs would. It lies
// in memory (/dev/shm, a tmpfs) where the system has one: an input written to a disk's file
// system costs more than most readers spend on it (truncations, block discards).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "host/outputs/temporary_folder.h"

namespace vorlane::fuzz {

class ScratchFolder {
public:
    explicit ScratchFolder(const char* name) : folder_(std::string("vorlane-fuzz-") + name, error_, parent()) {
        if (error_) {
            std::fprintf(stderr, "mkdtemp: %s\n", error_.message().c_str());
            std::abort();
        }
    }

    const std::filesystem::path& path() const { return folder_.path(); }

private:
    static std::filesystem::path parent() {
        std::error_code error;
        if (std::filesystem::is_directory("/dev/shm", error)) return "/dev/shm";
        return std::filesystem::temp_directory_path();
    }

    std::error_code error_;  // declared before the folder, so that it is there when the folder is made
    vorlane::host::TemporaryFolder folder_;
};

// Replaces the file at `path` with `size` bytes; aborts when the scratch folder fails us, since
// the reader under test would then see something other than the input.
// With `length` above `size`, the file is made that long with zeros after the data (without
// writing them), so that small inputs can stand for files of any length.
inline void writeFile(const std::filesystem::path& path, const uint8_t* data, std::size_t size,
                      std::size_t length = 0) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    bool written = file != nullptr && (size == 0 || std::fwrite(data, 1, size, file) == size);
    if (written && length > size)
        written = std::fflush(file) == 0 && ::ftruncate(::fileno(file), static_cast<off_t>(length)) == 0;
    if (file == nullptr || std::fclose(file) != 0 || !written) {
        std::perror(path.c_str());
        std::abort();
    }
}

}  // namespace vorlane::fuzz
