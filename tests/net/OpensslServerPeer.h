#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/PeerFolder.h"
#include "testserver/PeerProcess.h"
#include "testserver/TestCertificates.h"

namespace quorvel::nettest {

// `openssl s_server` on a free loopback port with the given chain, answering every request with its status page
// (-www). `options` go on its command line as they are (protocol versions, cipher strings, -msg). The chain and
// its key sit in a temporary folder, removed at the end.
class OpensslServerPeer {
public:
    OpensslServerPeer(const testserver::TestCertificates& certificates, const std::vector<std::string>& options);

    std::uint16_t Port() const { return port_; }
    // scheme://host:port path
    std::string Url(const std::string& scheme, const std::string& host, const std::string& path) const;
    // Reads its output until a line contains `text`; that line, or nothing when it ends or the time passes.
    std::optional<std::string> WaitForLine(const std::string& text);

private:
    PeerFolder folder_{"s_server"};
    std::unique_ptr<testserver::PeerProcess> process_;
    std::uint16_t port_ = 0;
};

}  // namespace quorvel::nettest
