/*
 * Publishes signed releases into a folder, serves that folder to the code under test and spoils
 * chosen replies on demand. Answer runs on the server's threads while a test sets faults and reads
 * the request log, so the faults, the log, the last headers and the stop flag are shared under one
 * mutex. One condition variable serves two waits: a test waiting for requests and a stalled reply
 * waiting for the shutdown.
 */
#include "content/UpdateTesting.h"

#include <chrono>

#include "packer/ReleasePublisher.h"
#include "platform/core/TempDirectory.h"

namespace quorvel::updatetest {

// The endpoint is built from folder_ because the parameter has been moved from by then. This
// relies on folder_ being declared before endpoint_, as members are initialized in that order.
UpdateFeedServer::UpdateFeedServer(fs::path folder)
    : folder_(std::move(folder)), endpoint_(folder_), server_(certificates) {
    fs::create_directories(folder_);
    // The handler keeps a pointer to this object, so the object must stay where it is while the
    // server runs.
    server_.OnHttp([this](const testserver::HttpRequest& request) { return Answer(request); });
}

UpdateFeedServer::~UpdateFeedServer() {
    // The lock is released when this body ends, before the members are destroyed. A stalled Answer
    // can then take the mutex again and return while server_ shuts down.
    std::lock_guard lock(mutex_);
    stopping_ = true;
    changed_.notify_all();
}

std::string UpdateFeedServer::Authority() const {
    return "localhost:" + std::to_string(server_.Port());
}

std::string UpdateFeedServer::DownloadRoot() const {
    return MobileAndroidUpdates::DownloadRootOf(Authority());
}

std::string UpdateFeedServer::TrustText() const {
    return testserver::UpdateEndpoint::Trust(TestKeyId, key.PublicKeyBase64Url());
}

MobileAndroidUpdates::Release UpdateFeedServer::Publish(std::int32_t versionCode, std::size_t bytes,
                                                        std::string_view signer, std::string_view version, char seed) {
    std::string content(bytes, seed);
    // Repeats seven characters starting at the seed, such as abcdefgabc for 'a'. Equal size and
    // seed give equal content, so a test that needs a different digest changes one of them.
    for (std::size_t i = 0; i < bytes; ++i) content[i] = static_cast<char>(seed + i % 7);
    // Placed beside the served folder, not in it, so the source file itself cannot be downloaded.
    const fs::path source = folder_.parent_path() / ("package-" + std::to_string(versionCode) + ".apk");
    TempDirectory::Write(source, content);
    const std::string payload = ReleasePublisher::Publish(
        {source, versionCode, std::string(version), std::string(signer)}, folder_, TestKeyId, key);
    return MobileAndroidUpdates::Release::Read(payload);
}

std::string UpdateFeedServer::Feed() const {
    return TempDirectory::Read(folder_ / MobileAndroidUpdates::FeedFile);
}

// Replaces only the feed. No package is written, so one that the payload names must already be in
// the folder if it is to be served.
std::string UpdateFeedServer::ServePayload(const Json& payload) {
    const std::string envelope = SignEnvelope(payload.dump(), TestKeyId, key);
    TempDirectory::Write(folder_ / MobileAndroidUpdates::FeedFile, envelope);
    return envelope;
}

Json UpdateFeedServer::PayloadOf(const MobileAndroidUpdates::Release& release) {
    // The source path stays empty because size and digest are taken from the release.
    return Json::parse(ReleasePublisher::Payload({{}, release.versionCode, release.version, release.signerSha256},
                                                 release.bytes, release.sha256));
}

fs::path UpdateFeedServer::PackageFile(const MobileAndroidUpdates::Release& release) const {
    return folder_ / release.Address("");
}

void UpdateFeedServer::SetFault(const std::string& relative, Fault fault) {
    std::lock_guard lock(mutex_);
    faults_[relative] = std::move(fault);
}

void UpdateFeedServer::ClearFaults() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

std::vector<std::string> UpdateFeedServer::Requests() {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::map<std::string, std::string> UpdateFeedServer::LastHeaders() {
    std::lock_guard lock(mutex_);
    return lastHeaders_;
}

void UpdateFeedServer::ClearRequests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
}

bool UpdateFeedServer::AwaitRequests(std::size_t count) {
    std::unique_lock lock(mutex_);
    // The condition is checked before waiting, so requests that came before the call count too,
    // back to the last ClearRequests.
    return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return requests_.size() >= count; });
}

testserver::HttpReply UpdateFeedServer::Answer(const testserver::HttpRequest& request) {
    // Faults and logged requests use the path without the prefix: "/downloads/a" becomes "a".
    const std::string relative = request.target.substr(testserver::UpdateEndpoint::Prefix.size());
    Fault fault;
    {
        std::unique_lock lock(mutex_);
        // Logged before a fault is applied, so refused and stalled requests are counted as well.
        requests_.push_back(relative);
        lastHeaders_ = request.headers;
        changed_.notify_all();
        if (const auto found = faults_.find(relative); found != faults_.end()) fault = found->second;
        // Waiting releases the mutex, so the test and other requests go on meanwhile. The fault
        // was copied, so ClearFaults does not free a request that already stalls.
        if (fault.stall) changed_.wait(lock, [this] { return stopping_; });
    }
    if (fault.status != 200) return testserver::HttpReply{fault.status, {}, "no", false};
    auto reply = endpoint_.Serve(request).value_or(testserver::HttpReply{});
    reply.cutAfter = fault.cutAfter;
    if (fault.chunkedEnd) {
        // Only ever shortens: with a limit of 40 a body of 100 bytes becomes 40, while a limit of
        // 200 leaves it at 100. Without the minimum, resize would fill up with zero bytes.
        reply.body.resize(std::min(reply.body.size(), *fault.chunkedEnd));
        reply.chunked = true;
    }
    if (!fault.appended.empty()) {
        // Comes after the shortening, so both faults together give a cut body followed by the
        // added text.
        reply.body += fault.appended;
        reply.chunked = true;
    }
    return reply;
}

}  // namespace quorvel::updatetest
