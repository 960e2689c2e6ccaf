/*
 * Writes the certificates to a folder, starts `openssl s_server` on them and learns the port from
 * its output. The constructor returns once the peer listens, so Url() and Port() are valid from
 * then on.
 */
#include "OpensslServerPeer.h"

#include <stdexcept>

namespace quorvel::nettest {

OpensslServerPeer::OpensslServerPeer(const testserver::TestCertificates& certificates,
                                     const std::vector<std::string>& options) {
    const auto leaf = folder_.Write("leaf.pem", certificates.leafPem);
    const auto intermediate = folder_.Write("intermediate.pem", certificates.intermediatePem);
    const auto key = folder_.Write("leaf.key", certificates.leafKeyPem, true);

    // Port 0 lets the system pick a free one, so peers do not collide.
    std::vector<std::string> arguments = {"openssl",     "s_server", "-accept",    "127.0.0.1:0", "-cert",
                                          leaf.string(), "-key",     key.string(), "-cert_chain", intermediate.string(),
                                          "-www"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    process_ = std::make_unique<testserver::PeerProcess>(arguments);
    // "ACCEPT 127.0.0.1:<port>" once it listens.
    const auto listening = process_->WaitFor("ACCEPT ");
    // No line at all and a line without a colon both end up as npos, and so in the same exception.
    const auto colon = listening ? listening->rfind(':') : std::string::npos;
    if (colon == std::string::npos) throw std::runtime_error("openssl s_server did not start");
    port_ = static_cast<std::uint16_t>(std::stoi(listening->substr(colon + 1)));
}

std::string OpensslServerPeer::Url(const std::string& scheme, const std::string& host, const std::string& path) const {
    return scheme + "://" + host + ":" + std::to_string(port_) + path;
}

std::optional<std::string> OpensslServerPeer::WaitForLine(const std::string& text) {
    // Lines without the text are dropped, so a later call cannot find them again.
    while (auto line = process_->ReadLine()) {
        if (line->find(text) != std::string::npos) return line;
    }
    return std::nullopt;
}

}  // namespace quorvel::nettest
