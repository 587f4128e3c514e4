#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when it goes
// (the host's scratch folder, named "vorlane-test-…" unless a test names its own prefix).
#include <string>

#include "host/outputs/temporary_folder.h"

namespace vorlane::test {

class TempFolder : public host::TemporaryFolder {
public:
    explicit TempFolder(const std::string& prefix = "vorlane-test") : TemporaryFolder(prefix) {}
};

}  // namespace vorlane::test
