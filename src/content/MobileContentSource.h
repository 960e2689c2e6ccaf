#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "content/MobileContentSideFile.h"
#include "platform/async/Task.h"

namespace quorvel {

// Where the content update fetches the signed manifest and the packs from: the HTTPS transport in the client,
// a local stand-in in tests.
class MobileContentSource {
public:
    virtual ~MobileContentSource() = default;

    // The signed envelope at `address`, its bytes as served (at most MobileContentAssets::MaxManifestBytes). Throws
    // IoError("Could not check for game file updates.") when the server answers with another status than 200, and
    // the transport's errors.
    virtual Task<std::string> DownloadManifest(std::string address) = 0;
    // Streams the pack at `address` into `output`, at most `limit` bytes, and returns the count copied. `progress`
    // receives the running count on the caller's executor. Throws IoError("The game content download was
    // interrupted.") when the server answers with another status than 200, and the transport's errors.
    virtual Task<std::uint64_t> DownloadPack(std::string address, MobileContentSideFile& output, std::uint64_t limit,
                                             std::function<void(std::uint64_t)> progress) = 0;
};

}  // namespace quorvel
