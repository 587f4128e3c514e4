#pragma once
// Host shared memory: float blocks by name. The same name gives the same memory; a new block
// is zero-filled. Blocks live as long as the engine, so modules may keep their addresses.
#include <cstddef>
#include <map>
#include <memory>
#include <string>

namespace vorlane::host {

class SharedTables {
public:
    struct Result {
        float* data = nullptr;  // null: an existing block of that name is too small
        bool is_new = false;
    };
    Result allocate(const std::string& name, std::size_t float_count);
    std::size_t size(const std::string& name) const;  // 0 when there is no such block

private:
    struct Block {
        std::unique_ptr<float[]> data;
        std::size_t count = 0;
    };
    std::map<std::string, Block> blocks_;
};

}  // namespace vorlane::host
