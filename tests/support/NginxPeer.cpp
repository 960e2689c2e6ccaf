/*
 * Runs a real nginx on a loopback port as a TLS peer for tests. The constructor first fills the
 * temporary folder with the certificate chain, the key and the files to serve, then writes a
 * config from the template for each port it tries. The process is kept only once its port accepts
 * a connection, so a constructed peer is ready for requests to Url.
 */
#include "support/NginxPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace quorvel {
namespace {

sockaddr_in Loopback(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Binding to port 0 lets the kernel pick an unused port, which getsockname reads back. The socket
// is closed again so that nginx can bind the same number.
std::uint16_t FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(0);
    socklen_t size = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), size);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    return ntohs(address.sin_port);
}

bool Accepts(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(port);
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

}  // namespace

NginxPeer::NginxPeer(const testserver::TestCertificates& certificates,
                     const std::map<std::string, std::string>& files) {
    folder_.Write("chain.pem", certificates.ChainPem());
    folder_.Write("leaf.key", certificates.leafKeyPem, true);
    // Writing a file does not create its parent folder, so www must exist before the loop below.
    std::filesystem::create_directory(folder_.Path() / "www");
    for (const auto& [name, content] : files) folder_.Write("www/" + name, content);

    std::ifstream templateFile(testserver::SourceDirectory() + "/tests/peers/nginx.conf.in");
    std::stringstream text;
    text << templateFile.rdbuf();
    std::string config = text.str();
    // A template that cannot be opened also reads as empty text, so this one check covers both
    // cases.
    if (config.empty()) throw std::runtime_error("tests/peers/nginx.conf.in not found");

    // A port found free may be taken before nginx binds it; a few tries settle that.
    for (int attempt = 0; attempt < 5 && !process_; ++attempt) {
        port_ = FreePort();
        std::string filled = config;
        for (const auto& [key, value] : {std::pair<std::string, std::string>{"@PREFIX@", folder_.Path().string()},
                                         {"@PORT@", std::to_string(port_)}}) {
            // The search starts again from the beginning after each replacement, so a value must
            // not contain its own key, or the loop would not end.
            for (auto at = filled.find(key); at != std::string::npos; at = filled.find(key)) {
                filled.replace(at, key.size(), value);
            }
        }
        const auto configFile = folder_.Write("nginx.conf", filled);
        auto process = std::make_unique<testserver::PeerProcess>(std::vector<std::string>{
            "nginx", "-p", folder_.Path().string(), "-c", configFile.string(), "-e", "stderr"});
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The wait ends when the port accepts, after ten seconds, or as soon as the process has
        // ended, so a failed bind moves on to the next port quickly.
        while (!Accepts(port_) && std::chrono::steady_clock::now() < giveUp &&
               !process->Wait(std::chrono::milliseconds(0))) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (Accepts(port_)) process_ = std::move(process);
    }
    if (!process_) throw std::runtime_error("nginx did not start");
}

std::string NginxPeer::Url(const std::string& host, const std::string& path) const {
    return "https://" + host + ":" + std::to_string(port_) + path;
}

}  // namespace quorvel
