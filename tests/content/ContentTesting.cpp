/*
 * Runs content installs against a scripted server folder, either copied in-process or served over
 * loopback TLS. Tests publish packs into the folder, set faults in the shared script, run Install
 * on the main loop and then look at the loaded texts and the cache on disk. Both ways of serving
 * log requests and look up faults by the same relative path. The content assets are attached
 * process-wide with raw pointers into the fixture, so they are detached before what they point to
 * goes away.
 */
#include "content/ContentTesting.h"

#include <fstream>

#include "net/MobileTransport.h"
#include "platform/core/Errors.h"
#include "platform/core/Files.h"

namespace quorvel::contenttest {
namespace {

// Both sizes come from the transport, so the in-process copy keeps its rhythm if they change.
constexpr std::size_t Chunk = MobileTransport::CopyBufferBytes;
constexpr std::uint64_t ProgressStep = MobileTransport::ProgressStepBytes;

void WriteFile(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    TempDirectory::Write(path, bytes);
}

}  // namespace

void ServerScript::Record(const std::string& relative) {
    std::lock_guard lock(mutex_);
    requests_.push_back(relative);
}

// Returns a copy made under the lock, so the caller can go through it while further requests are
// recorded.
std::vector<std::string> ServerScript::Requests() {
    std::lock_guard lock(mutex_);
    return requests_;
}

void ServerScript::ClearRequests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
}

// A path without an entry gets a default Fault: status 200 and no early end.
Fault ServerScript::FaultFor(const std::string& relative) {
    std::lock_guard lock(mutex_);
    const auto found = faults.find(relative);
    return found == faults.end() ? Fault{} : found->second;
}

// Does more than strip the prefix: it logs the request and may end the run. A foreign address is
// refused before it is logged, so it does not show up in Requests. A request that kills is logged
// first.
std::string FolderSource::Relative(const std::string& address) {
    if (!address.starts_with(ServerBase)) throw IoError("Could not connect securely to the server.");
    const std::string relative = address.substr(ServerBase.size());
    script_.Record(relative);
    if (script_.killBefore == relative) {
        // The hook runs before the throw, while the disk is still as the dying process would leave
        // it.
        if (script_.onKill) script_.onKill();
        throw SimulatedKill{};
    }
    return relative;
}

// As a coroutine it throws into whoever awaits it, not at the call. A missing file fails just like
// a bad status. Of a Fault only the status counts here; the two cut-offs apply to packs.
Task<std::string> FolderSource::DownloadManifest(std::string address) {
    const std::string relative = Relative(address);
    if (script_.FaultFor(relative).status != 200 || !fs::exists(root_ / relative))
        throw IoError(std::string(MobileContentAssets::CheckFailedMessage));
    co_return TempDirectory::Read(root_ / relative);
}

Task<std::uint64_t> FolderSource::DownloadPack(std::string address, MobileContentSideFile& output, std::uint64_t limit,
                                               std::function<void(std::uint64_t)> progress) {
    const std::string relative = Relative(address);
    const Fault fault = script_.FaultFor(relative);
    if (fault.status != 200 || !fs::exists(root_ / relative))
        throw IoError(std::string(MobileContentAssets::InterruptedMessage));
    std::string body = TempDirectory::Read(root_ / relative);
    // Cutting comes before the limit check, so a body shortened to the limit is accepted. The min
    // keeps resize from padding a short body with zero bytes.
    if (fault.truncateAt) body.resize(std::min<std::size_t>(body.size(), *fault.truncateAt));
    // As the transport copies: refused before reading when announced too long, in pieces of its copy buffer,
    // progress every 512 KiB and at the end.
    if (body.size() > limit) throw InvalidDataError("The server response exceeded its size limit.");
    std::uint64_t total = 0, reported = 0;
    while (total < body.size()) {
        const std::size_t count = std::min<std::size_t>(Chunk, body.size() - total);
        // With pieces of 100 bytes, a body of 400 and stopAfter 250, two pieces are appended
        // whole; the third would reach 300, so only 50 bytes of it are written before the kill.
        // Earlier passes keep total at or below stopAfter, so the subtraction cannot wrap. A
        // stopAfter equal to the body's length lets the download finish.
        if (fault.stopAfter && total + count > *fault.stopAfter) {
            output.Append(Crypto::AsBytes(std::string_view(body).substr(total, *fault.stopAfter - total)));
            if (script_.onKill) script_.onKill();
            throw SimulatedKill{};
        }
        output.Append(Crypto::AsBytes(std::string_view(body).substr(total, count)));
        total += count;
        // The assignment passes the total on and remembers it, so the next report waits for
        // another full step from here.
        if (progress && total - reported >= ProgressStep) progress(reported = total);
    }
    // Reports the remainder only if there is one: a body ending exactly on a report is not
    // reported twice, and an empty body reports nothing.
    if (progress && total > reported) progress(total);
    co_return total;
}

// The transport's initializer uses the network thread and the root certificate, which works
// because both members are declared before it. With system trust off, only the root made for this
// rig is accepted. The handler keeps references to the rig and the script, so the script must
// outlive the rig.
TlsRig::TlsRig(const fs::path& root, ServerScript& script)
    : endpoint(root),
      transport(network,
                TransportSettings{
                    .apiHost = "backend.invalid", .extraTrustAnchors = {certificates.rootPem}, .systemTrust = false}) {
    server.OnHttp([this, &script](const testserver::HttpRequest& request) {
        // Dropping the endpoint's prefix gives the same keys as the folder source uses, so one
        // script fits both.
        const std::string relative = request.target.substr(testserver::ContentEndpoint::Prefix.size());
        script.Record(relative);
        const Fault fault = script.FaultFor(relative);
        // A scripted error is answered without consulting the endpoint, whether or not the file
        // exists.
        if (fault.status != 200) return testserver::HttpReply{fault.status, {}, "no", false};
        auto reply = endpoint.Serve(request).value_or(testserver::HttpReply{});
        if (fault.truncateAt) {
            // Sent chunked, so the early end is a proper end of a shorter body.
            reply.body.resize(std::min<std::size_t>(reply.body.size(), *fault.truncateAt));
            reply.chunked = true;
        }
        return reply;
    });
}

// The built-in folder has to exist before Restart, which mounts it.
ContentTest::ContentTest() {
    Files::SetDataDirectory(dataDirectory);
    fs::create_directories(builtIn / "Quorvel");
    fs::create_directories(server);
    Restart();
}

// Detaching comes first because the assets hold raw pointers to the resources and the source, and
// the TLS source dies with the rig. The data directory is reset so that the next test does not
// inherit a deleted folder.
ContentTest::~ContentTest() {
    MobileContentAssets::Attach({});
    tls.reset();
    Files::SetDataDirectory({});
}

void ContentTest::ServeOverTls() {
    // The rig must exist before the bootstrap is written: both the manifest address and the source
    // chosen by Restart depend on it.
    tls = std::make_unique<TlsRig>(server, script);
    WriteBootstrap();
}

std::string ContentTest::ManifestAddress() const {
    return tls ? tls->server.HttpsUrl(testserver::ContentEndpoint::ManifestPath)
               : std::string(ServerBase) + "manifest.json";
}

void ContentTest::WriteBootstrap(bool requiresPacks, std::string manifestAddress) {
    const Json bootstrap = {{"Manifest", manifestAddress.empty() ? ManifestAddress() : manifestAddress},
                            {"KeyId", TestKeyId},
                            {"PublicKey", key.PublicKeyBase64Url()},
                            {"RequiresPacks", requiresPacks}};
    WriteFile(builtIn / "Quorvel/Content/updater.json", bootstrap.dump());
    Restart();  // the resources cache what they read
}

std::string ContentTest::Publish(std::int64_t generation, const std::vector<PackContent>& packs) {
    // Static, so each pack gets a source folder of its own; a pack published again never picks up
    // files left from its earlier generation.
    static int counter = 0;
    ContentPublisher::Manifest manifest{std::string(TestPlatform), std::string(TestEngineVersion), generation, {}};
    for (const auto& pack : packs) {
        const fs::path folder = temp.path() / "sources" / std::to_string(counter++);
        for (const auto& [path, bytes] : pack.files) WriteFile(folder / path, bytes);
        manifest.packs.push_back({folder, pack.file, pack.locale, pack.dependencies});
    }
    ContentPublisher::Publish(manifest, server, TestKeyId, key);
    return TempDirectory::Read(server / ContentPublisher::ManifestFile);
}

// The key and its id are those WriteBootstrap names, so the signature matches even when the
// payload is nonsense.
std::string ContentTest::ServeManifest(const Json& payload) {
    const std::string envelope = SignEnvelope(payload.dump(), TestKeyId, key);
    TempDirectory::Write(server / ContentPublisher::ManifestFile, envelope);
    return envelope;
}

// Undoes the envelope without checking its signature: the payload field is base64url text holding
// JSON. A test can alter the result and hand it to ServeManifest to be signed again.
Json ContentTest::ServedPayload() const {
    const auto envelope = Json::parse(TempDirectory::Read(server / ContentPublisher::ManifestFile));
    const auto payload = Crypto::Base64UrlDecode(envelope["payload"].get<std::string>());
    return Json::parse(std::string(payload.begin(), payload.end()));
}

// Starts the install on the loop's own executor and turns the loop until it is done. Progress
// texts are appended to those of earlier installs, not cleared.
std::exception_ptr ContentTest::Install(const std::string& language) {
    auto outcome = asynctest::Start(loop.Context().get_executor(), [this, language]() -> Task<void> {
        co_await MobileContentAssets::Install(language, [this](const std::string& text) { progress.push_back(text); });
    });
    EXPECT_TRUE(asynctest::PollUntil(loop, [&] { return outcome->done.load(); }));
    return outcome->failure;
}

std::string ContentTest::InstallFailure(const std::string& language) {
    return Describe(Install(language));
}

void ContentTest::Restart() {
    // Detached before the old resources are destroyed by the assignment below, since they may
    // still be attached.
    MobileContentAssets::Attach({});
    resources = std::make_unique<Assets>();
    EXPECT_TRUE(resources->Mount(builtIn, Assets::MountPosition::Back));
    // The two sources are different classes, so one branch needs the cast to give the conditional
    // a common type.
    MobileContentSource* source = tls ? static_cast<MobileContentSource*>(&tls->source) : &folderSource;
    MobileContentAssets::Attach({resources.get(), source, std::string(TestPlatform), std::string(TestEngineVersion)});
}

std::string ContentTest::LoadText(std::string_view path) {
    auto text = MobileContentAssets::Load(path, AssetType::Text);
    // The marker keeps a missing text apart from an empty one.
    return text ? *text : "<none>";
}

std::string ContentTest::ActiveText() const {
    const auto path = MobileContentAssets::CacheDirectory() / MobileContentAssets::ActiveFile;
    return fs::exists(path) ? TempDirectory::Read(path) : "<none>";
}

// Looks at one level only and keys by file name, so two snapshots can be compared directly. A
// cache not yet created gives an empty map.
std::map<std::string, std::string> ContentTest::CacheFiles() const {
    std::map<std::string, std::string> files;
    const auto cache = MobileContentAssets::CacheDirectory();
    if (!fs::exists(cache)) return files;
    for (const auto& item : fs::directory_iterator(cache))
        files[item.path().filename().string()] = item.is_directory() ? "<folder>" : TempDirectory::Read(item.path());
    return files;
}

// The version ends every text, so a test can tell which generation it reads: "v1" gives "greeting
// shared v1" and "bonjour v1". The greeting sits in all three packs under one path, and both
// language packs depend on the shared one.
std::vector<PackContent> StandardPacks(std::string_view version) {
    const std::string v(version);
    return {
        {"shared.bundle",
         "",
         {{"Quorvel/Maps/12.txt", "map 12 " + v},
          {"Quorvel/Audio/SndInfo.txt", "sound table " + v},
          {"Quorvel/Texts/Greeting.txt", "greeting shared " + v},
          {"Quorvel/Actors/Gear-0-0-Body.bytes", "body " + v},
          {"Quorvel/Actors/Morph-2-0.bytes", "morph " + v}}},
        {"fr.bundle", "fr", {{"Quorvel/Texts/Greeting.txt", "bonjour " + v}}, {"shared.bundle"}},
        {"en.bundle", "en", {{"Quorvel/Texts/Greeting.txt", "hello " + v}}, {"shared.bundle"}},
    };
}

// Gives one string to compare, such as "invalid data: The server response exceeded its size
// limit." Null is handled first because rethrowing a null pointer is undefined. Handlers are tried
// in order, so std::exception stays last; SimulatedKill does not derive from it and needs its own.
std::string Describe(std::exception_ptr failure) {
    if (!failure) return "none";
    try {
        std::rethrow_exception(failure);
    } catch (const InvalidDataError& error) {
        return std::string("invalid data: ") + error.what();
    } catch (const FormatError& error) {
        return std::string("format: ") + error.what();
    } catch (const IoError& error) {
        return std::string("I/O: ") + error.what();
    } catch (const SimulatedKill&) {
        return "killed";
    } catch (const std::exception& error) {
        return std::string("other: ") + error.what();
    }
}

}  // namespace quorvel::contenttest
