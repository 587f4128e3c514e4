#include "host/output_files.h"

#include "host/host_error.h"

namespace vorlane::host {

std::filesystem::path PendingFiles::reserve(const std::filesystem::path& target) {
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        throw HostError("output folder \"" + folder.string() + "\" (for \"" + target.string() + "\") does not exist");
    if (std::filesystem::is_directory(target, error)) throw HostError("output \"" + target.string() + "\" is a folder");
    for (const vorlane::PendingFile& other : files_)
        if (std::filesystem::path(other.target()) == target)
            throw HostError("output \"" + target.string() + "\" is named twice");
    vorlane::PendingFile file = vorlane::PendingFile::create(target.string(), error);
    if (!file) throw HostError("cannot write \"" + target.string() + "\": " + error.message());
    file.closeStream();  // the writers open it by name
    files_.push_back(std::move(file));
    return files_.back().temporaryPath();
}

void PendingFiles::commit() {
    for (vorlane::PendingFile& file : files_) {
        const std::string target = file.target();
        if (const std::error_code error = file.commit())
            throw HostError("cannot write \"" + target + "\": " + error.message());
    }
    files_.clear();
}

WavWriter::WavWriter(const std::filesystem::path& path, int channels, int sample_rate)
    : channels_(channels), path_(path) {
    SF_INFO format{};
    format.samplerate = sample_rate;
    format.channels = channels;
    format.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    file_ = sf_open(path.c_str(), SFM_WRITE, &format);
    if (file_ == nullptr) throw HostError("cannot write \"" + path.string() + "\": " + sf_strerror(nullptr));
}

WavWriter::~WavWriter() {
    if (file_ != nullptr) sf_close(file_);
}

void WavWriter::write(const std::vector<const float*>& channels, int count) {
    interleaved_.resize(static_cast<std::size_t>(count) * static_cast<std::size_t>(channels_));
    for (int i = 0; i < count; ++i)
        for (int c = 0; c < channels_; ++c)
            interleaved_[static_cast<std::size_t>(i * channels_ + c)] = channels[static_cast<std::size_t>(c)][i];
    if (sf_writef_float(file_, interleaved_.data(), count) != count)
        throw HostError("cannot write \"" + path_.string() + "\": " + sf_strerror(file_));
}

void WavWriter::close() {
    if (file_ == nullptr) return;
    const int result = sf_close(file_);
    file_ = nullptr;
    if (result != 0) throw HostError("cannot finish \"" + path_.string() + "\"");
}

}  // namespace vorlane::host
