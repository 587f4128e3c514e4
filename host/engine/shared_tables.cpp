/*
 * Hands out named float blocks: the first request for a name makes the block, later ones find it
 * again.
 */
#include "host/engine/shared_tables.h"

namespace vorlane::host {

SharedTables::Result SharedTables::allocate(const std::string& name, std::size_t float_count) {
    auto found = blocks_.find(name);
    if (found != blocks_.end()) {
        // A block never grows, because its address may be in use: with 1024 floats there, 512
        // succeeds and 2048 gives null.
        if (float_count > found->second.count) return {nullptr, false};
        return {found->second.data.get(), false};
    }
    Block block;
    block.data = std::make_unique<float[]>(float_count);  // value-initialised: zeros
    block.count = float_count;
    float* data = block.data.get();
    blocks_.emplace(name, std::move(block));
    return {data, true};
}

std::size_t SharedTables::size(const std::string& name) const {
    auto found = blocks_.find(name);
    return found == blocks_.end() ? 0 : found->second.count;
}

}  // namespace vorlane::host
