#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "support/PeerFolder.h"
#include "testserver/PeerProcess.h"
#include "testserver/TestCertificates.h"

namespace quorvel {

// nginx serving TLS on a free loopback port with the given chain, from a temporary folder that also holds the
// files to serve (name -> content). The folder, the key in it included, is removed at the end.
class NginxPeer {
public:
    NginxPeer(const testserver::TestCertificates& certificates, const std::map<std::string, std::string>& files);

    std::uint16_t Port() const { return port_; }
    std::string Url(const std::string& host, const std::string& path) const;
    // The folder nginx serves, for files too large to be handed over as text.
    std::filesystem::path Root() const { return folder_.Path() / "www"; }

private:
    PeerFolder folder_{"nginx"};
    std::uint16_t port_ = 0;
    std::unique_ptr<testserver::PeerProcess> process_;
};

}  // namespace quorvel
