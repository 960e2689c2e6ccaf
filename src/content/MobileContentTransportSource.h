#pragma once

#include "content/MobileContentSource.h"

namespace quorvel {

class MobileTransport;

// The content update's downloads through the client's HTTPS transport: one GET each, with the deadlines the
// content update gives (15 s for the manifest, 300 s for a pack, each covering the request and the body).
class MobileContentTransportSource final : public MobileContentSource {
public:
    explicit MobileContentTransportSource(MobileTransport& transport) : transport_(transport) {}

    Task<std::string> DownloadManifest(std::string address) override;
    Task<std::uint64_t> DownloadPack(std::string address, MobileContentSideFile& output, std::uint64_t limit,
                                     std::function<void(std::uint64_t)> progress) override;

private:
    MobileTransport& transport_;
};

}  // namespace quorvel
