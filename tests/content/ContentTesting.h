#pragma once

// The content packs' test bench: a temporary data directory and built-in resources, a content server folder
// published with the packer's library and signed with a key made for the test, and a local source that serves
// it with faults on demand.

#include <gtest/gtest.h>

#include <boost/asio/awaitable.hpp>
#include <boost/asio/co_spawn.hpp>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "content/MobileContentAssets.h"
#include "content/MobileContentSource.h"
#include "content/MobileContentTransportSource.h"
#include "net/MobileTransport.h"
#include "packer/ContentPublisher.h"
#include "packer/SigningKey.h"
#include "platform/assets/Assets.h"
#include "platform/async/AsyncTesting.h"
#include "platform/async/MainLoop.h"
#include "platform/async/NetworkThread.h"
#include "platform/core/Clock.h"
#include "platform/core/TempDirectory.h"
#include "testserver/ContentEndpoint.h"
#include "testserver/TestCertificates.h"
#include "testserver/TestServer.h"

namespace quorvel::contenttest {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr std::string_view TestPlatform = "Linux";
constexpr std::string_view TestEngineVersion = "test-engine-1";
constexpr std::string_view TestKeyId = "content-test";
constexpr std::string_view ServerBase = "https://content.test/mobile/";

// What the server does wrong for one object (a path relative to the server folder).
struct Fault {
    int status = 200;                         // another status fails as the transport's callers report it
    std::optional<std::uint64_t> truncateAt;  // the body ends early
    std::optional<std::uint64_t> stopAfter;   // the process "dies" after this many bytes of the body
};

// Thrown to model the process being killed: nothing the content update catches.
struct SimulatedKill {};

// What was asked of the server and what it does wrong, shared by both ways of serving.
struct ServerScript {
    std::map<std::string, Fault> faults;    // by path relative to the server folder
    std::optional<std::string> killBefore;  // relative path whose request "kills" the process (local only)
    std::function<void()> onKill;           // runs just before a SimulatedKill is thrown (to copy the disk)

    void Record(const std::string& relative);
    std::vector<std::string> Requests();
    void ClearRequests();
    Fault FaultFor(const std::string& relative);

private:
    std::mutex mutex_;
    std::vector<std::string> requests_;
};

// Serves ServerBase from a folder in-process, copying bodies the way the transport does.
class FolderSource : public MobileContentSource {
public:
    FolderSource(fs::path root, ServerScript& script) : root_(std::move(root)), script_(script) {}

    Task<std::string> DownloadManifest(std::string address) override;
    Task<std::uint64_t> DownloadPack(std::string address, MobileContentSideFile& output, std::uint64_t limit,
                                     std::function<void(std::uint64_t)> progress) override;

private:
    std::string Relative(const std::string& address);
    fs::path root_;
    ServerScript& script_;
};

// The same folder behind the stand-in's content endpoint over loopback TLS, fetched by the client's transport.
struct TlsRig {
    TlsRig(const fs::path& root, ServerScript& script);

    testserver::TestCertificates certificates = testserver::TestCertificates::Generate("Content");
    testserver::TestServer server{certificates};
    testserver::ContentEndpoint endpoint;
    NetworkThread network;
    MobileTransport transport;
    MobileContentTransportSource source{transport};
};

// A pack as the tests describe it: files by "Quorvel/..." path.
struct PackContent {
    std::string file;
    std::string locale;
    std::map<std::string, std::string> files;
    std::vector<std::string> dependencies = {};
};

class ContentTest : public ::testing::Test {
protected:
    ContentTest();
    ~ContentTest() override;

    // From now on the server is the stand-in over loopback TLS (the bootstrap is rewritten to point at it).
    void ServeOverTls();
    std::string ManifestAddress() const;
    // Writes the bootstrap resource. An empty address leaves the server's.
    void WriteBootstrap(bool requiresPacks = false, std::string manifestAddress = "");
    // Publishes packs as the server's current manifest of that generation; returns the envelope text.
    std::string Publish(std::int64_t generation, const std::vector<PackContent>& packs);
    // Signs a payload as the server's manifest (for hand-made, possibly broken manifests).
    std::string ServeManifest(const Json& payload);
    Json ServedPayload() const;

    // Runs Install to its end on the main loop; the failure, or null.
    std::exception_ptr Install(const std::string& language);
    // Install that must fail: its kind and message ("invalid data", "format", "I/O", other: the type).
    std::string InstallFailure(const std::string& language);
    // As after a restart: nothing active, nothing opened, the same disk.
    void Restart();

    std::string LoadText(std::string_view path);
    std::string ActiveText() const;
    // The cache folder's files and their bytes ("<folder>" for a folder).
    std::map<std::string, std::string> CacheFiles() const;

    TempDirectory temp;
    fs::path dataDirectory = temp.path() / "data";
    fs::path builtIn = temp.path() / "resources";
    fs::path server = temp.path() / "server";
    SigningKey key = SigningKey::Generate();
    ServerScript script;
    FolderSource folderSource{server, script};
    std::unique_ptr<TlsRig> tls;
    std::unique_ptr<Assets> resources;
    ManualClock clock;
    MainLoop loop{clock};
    std::vector<std::string> progress;
    asynctest::CapturedLog log{LogLevel::Warning};
};

// The usual content: a shared pack with maps and sound table, a French and an English pack.
std::vector<PackContent> StandardPacks(std::string_view version);

std::string Describe(std::exception_ptr failure);

}  // namespace quorvel::contenttest
