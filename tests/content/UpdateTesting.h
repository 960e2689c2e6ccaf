#pragma once

// The self-update's test bench: the stand-in's update feed over loopback TLS on "localhost" (the backend host,
// so its pinned keys apply), releases published with the packer's library and signed with a key made for the
// test, and faults on demand.

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "content/MobileAndroidUpdates.h"
#include "packer/SigningKey.h"
#include "testserver/TestCertificates.h"
#include "testserver/TestServer.h"
#include "testserver/UpdateEndpoint.h"

namespace quorvel::updatetest {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr std::string_view TestKeyId = "android-release-test";
// The signing certificate digests of the installed app and of some other app.
constexpr std::string_view Signer = "5d1c0e6f3b2a49887766554433221100ffeeddccbbaa99887766554433221100";
constexpr std::string_view OtherSigner = "0000000000000000000000000000000000000000000000000000000000000001";

// What the stand-in does wrong for the requests of one path below "/downloads/".
struct Fault {
    int status = 200;
    std::optional<std::size_t> cutAfter = std::nullopt;    // the connection drops after this many body bytes
    std::optional<std::size_t> chunkedEnd = std::nullopt;  // the body ends properly after that many, chunked
    std::string appended = {};                             // sent after the body, chunked (no length announced)
    bool stall = false;                                    // no reply until the server goes
};

class UpdateFeedServer {
public:
    // Serves `folder` as the download root.
    explicit UpdateFeedServer(fs::path folder);
    // Lets stalled requests go first: the server waits for its connections.
    ~UpdateFeedServer();

    // "localhost:<port>", and "https://localhost:<port>/downloads/".
    std::string Authority() const;
    std::string DownloadRoot() const;
    // The trust resource text for this key.
    std::string TrustText() const;

    // A package of `bytes` bytes (deterministic for its seed) published as that release; returns the release.
    MobileAndroidUpdates::Release Publish(std::int32_t versionCode, std::size_t bytes, std::string_view signer = Signer,
                                          std::string_view version = "2.1.0", char seed = 'a');
    // The feed text the last Publish or ServePayload wrote.
    std::string Feed() const;
    // Signs a hand-made payload as the feed (for releases the packer would not publish).
    std::string ServePayload(const Json& payload);
    static Json PayloadOf(const MobileAndroidUpdates::Release& release);
    fs::path PackageFile(const MobileAndroidUpdates::Release& release) const;

    void SetFault(const std::string& relative, Fault fault);
    void ClearFaults();
    // Targets of the requests that reached the server, and the headers of the last one.
    std::vector<std::string> Requests();
    std::map<std::string, std::string> LastHeaders();
    void ClearRequests();
    // True once `count` requests have arrived, within a real-time bound.
    bool AwaitRequests(std::size_t count);

    testserver::TestCertificates certificates = testserver::TestCertificates::Generate("Update");
    SigningKey key = SigningKey::Generate();

private:
    testserver::HttpReply Answer(const testserver::HttpRequest& request);

    fs::path folder_;
    testserver::UpdateEndpoint endpoint_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, Fault> faults_;
    std::vector<std::string> requests_;
    std::map<std::string, std::string> lastHeaders_;
    bool stopping_ = false;
    testserver::TestServer server_;  // last: its threads stop before what they use goes
};

}  // namespace quorvel::updatetest
