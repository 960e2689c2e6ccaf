// The Android release document, its remembered copy and the package download, against the stand-in's update feed
// over loopback TLS on the pinned backend host.
#include "content/MobileAndroidUpdates.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <boost/asio/awaitable.hpp>
#include <functional>

#include "content/ContentTesting.h"
#include "content/UpdateTesting.h"
#include "platform/async/CancellationSource.h"
#include "platform/core/Errors.h"
#include "platform/core/Files.h"
#include "platform/core/Text.h"
#include "support/FakeAndroidBridge.h"

namespace quorvel::updatetest {
namespace {

using contenttest::Describe;
using Release = MobileAndroidUpdates::Release;

// Has the form the record demands, 64 lower-case hex digits, and belongs to no package. The tests
// that use it read records and addresses and download nothing.
constexpr std::string_view PackageHash = "abababababababababababababababababababababababababababababababab";

// The valid starting point for the record tests: a case changes a single field of this payload, so
// its refusal can be traced to that field.
Json ValidPayload() {
    return UpdateFeedServer::PayloadOf(Release{121, "2.1.0", 1000, std::string(PackageHash), std::string(Signer)});
}

// The fixture joins a real transport to a local feed server, while time for the main loop comes
// from a manual clock. The flows run as coroutines on that loop, which the test thread polls
// itself, so a deadline passes just when a test moves the clock.
class AndroidUpdatesTest : public testing::Test {
protected:
    AndroidUpdatesTest() {
        // The data directory is a process-wide setting, and the path of the remembered release
        // follows from it. It is set before anything is read or written, and the destructor resets
        // it so that later tests don't inherit a temporary folder.
        Files::SetDataDirectory(dataDirectory);
        WriteTrust(feed.TrustText());
        const std::string pins = feed.certificates.intermediatePem;
        // Pins the feed's intermediate certificate. The root is trusted separately through the
        // transport's settings, and a connection has to satisfy both.
        transport.LoadPins(std::vector<std::uint8_t>(pins.begin(), pins.end()));
    }
    ~AndroidUpdatesTest() override { Files::SetDataDirectory({}); }

    // The built-in trust resource; none when empty.
    void WriteTrust(const std::string& text) {
        const fs::path file = builtIn / "Quorvel/Content/android-updater.json";
        fs::create_directories(file.parent_path());
        // The old file goes first, so that empty text really leaves no resource instead of the
        // previous one.
        fs::remove(file);
        if (!text.empty()) TempDirectory::Write(file, text);
        // Builds and mounts a new asset store on each call. Updates() passes on whichever store is
        // current, so a change of trust has to come before the updates object is made.
        resources = std::make_unique<Assets>();
        resources->Mount(builtIn, Assets::MountPosition::Back);
    }
    MobileAndroidUpdates Updates() { return MobileAndroidUpdates(*resources, transport, bridge, feed.DownloadRoot()); }

    // Runs the flow on the main loop to its end; its failure, or null. `eachPoll` runs before every poll.
    std::exception_ptr RunFlow(std::function<Task<void>()> flow, const std::function<void()>& eachPoll = {}) {
        auto outcome = asynctest::Start(loop.Context().get_executor(), std::move(flow));
        EXPECT_TRUE(asynctest::RepeatUntil(
            [&] {
                // The hook comes before the poll, so a timer made due by moving the clock can run
                // in that same round.
                if (eachPoll) eachPoll();
                loop.Poll();
            },
            [&] { return outcome->done.load(); }));
        return outcome->failure;
    }
    // Moves the clock on once the server has a request, so a stalled reply meets its deadline.
    std::function<void()> ClockAfterRequest(double step) {
        // Time stands still until the server has seen a request, so connecting cannot use up the
        // deadline. At 0.5 seconds a poll, a 4-second limit is reached after 8 polls; at 60
        // seconds, 20 minutes take 20. The request list must be cleared before a run, or an older
        // entry would start the clock too early.
        return [this, step] {
            if (!feed.Requests().empty()) clock.Advance(step);
        };
    }

    std::optional<Release> Check(std::int64_t installedCode, std::string_view signer,
                                 const std::function<void()>& eachPoll = {}) {
        std::optional<Release> result;
        const auto failure = RunFlow(
            [&]() -> Task<void> {
                // Lives in the coroutine's frame, so the object outlasts the suspended call made
                // on it.
                const MobileAndroidUpdates updates = Updates();
                result = co_await updates.Check(installedCode, std::string(signer), lifetime.Token());
            },
            eachPoll);
        // A check is expected to absorb feed failures itself: an exception that escapes fails the
        // test, even where the feed is broken on purpose.
        EXPECT_EQ(Describe(failure), "none");
        return result;
    }
    // Gives the failure as text, "none" on success, and adds the reported byte counts to the
    // shared progress list. A test that compares the progress has to clear that list first.
    std::string Download(const Release& release, const std::function<void()>& eachPoll = {}) {
        return Describe(RunFlow(
            [&]() -> Task<void> {
                const MobileAndroidUpdates updates = Updates();
                std::function<void(std::uint64_t)> report = [this](std::uint64_t n) { progress.push_back(n); };
                co_await updates.Download(release, destination, std::move(report), lifetime.Token());
            },
            eachPoll));
    }

    // Turns a missing file into a visible marker, so that absence and content can be compared in a
    // single expectation.
    static std::string ReadText(const fs::path& file) {
        return fs::exists(file) ? TempDirectory::Read(file) : "<none>";
    }
    std::string Remembered() const { return ReadText(MobileAndroidUpdates::CachePath()); }
    std::vector<std::string> LogTexts() const {
        std::vector<std::string> texts;
        for (const auto& line : log.lines) texts.push_back(line.text);
        return texts;
    }

    // Comes first because the paths and the feed below are derived from it. Members are destroyed
    // in reverse order, so the folder also outlasts everything that uses it.
    TempDirectory temp;
    fs::path dataDirectory = temp.path() / "data";
    fs::path builtIn = temp.path() / "resources";
    fs::path destination = dataDirectory / "quorvel.apk";
    UpdateFeedServer feed{temp.path() / "feed"};
    ManualClock clock;
    // Takes its time from the manual clock declared just above, which must therefore exist first
    // and be destroyed later.
    MainLoop loop{clock};
    NetworkThread network;
    // Trusts the feed's own root and, with system trust off, none of the machine's. It is declared
    // after the feed and the network thread because its settings take from one and it runs on the
    // other.
    MobileTransport transport{
        network, TransportSettings{
                     .apiHost = "localhost", .extraTrustAnchors = {feed.certificates.rootPem}, .systemTrust = false}};
    FakeAndroidBridge bridge;
    std::unique_ptr<Assets> resources;
    CancellationSource lifetime;
    std::vector<std::uint64_t> progress;
    // Captures warnings and anything more severe, so an empty list means that nothing at that
    // level was logged.
    asynctest::CapturedLog log{LogLevel::Warning};
};

// Every rule of the release record and of its envelope, each broken once from a valid release.
TEST_F(AndroidUpdatesTest, AReleaseSignedByTheTrustedKeyVerifiesAndEveryRuleRefusesWithItsText) {
    const std::string invalid = "invalid data: The Android release manifest is invalid.";
    const std::string astral = "\xF0\x9F\x9A\x80";  // one character, two UTF-16 units
    std::string astral32, astral33;
    for (int i = 0; i < 32; ++i) astral32 += astral;
    // Shows which unit the version limit counts. 32 of these characters are 64 UTF-16 units and
    // 128 bytes and pass; 33 are 66 units and fail, though 33 characters would be well under 64.
    astral33 = astral32 + astral;
    struct Case {
        std::string name;
        std::function<void(Json&)> payload;
        std::string expected;
    };
    // Two kinds of refusal are told apart: a value of the wrong JSON type is a format error, a
    // readable value that breaks a rule is invalid data. VersionCode 2147483648 does not fit its
    // 32-bit integer and fails as format, while the same number in Bytes can be read and then
    // fails the size rule. A null payload counts as invalid, an array as a format error.
    const std::vector<Case> cases = {
        {"valid", [](Json&) {}, "none"},
        {"Format in another case", [](Json& p) { p["Format"] = "Quorvel-Android-APK-1"; }, invalid},
        {"Format missing", [](Json& p) { p.erase("Format"); }, invalid},
        {"another package", [](Json& p) { p["Package"] = "com.quorvelqel.mobile.beta"; }, invalid},
        {"VersionCode 0", [](Json& p) { p["VersionCode"] = 0; }, invalid},
        {"VersionCode negative", [](Json& p) { p["VersionCode"] = -121; }, invalid},
        {"VersionCode over 32 bits", [](Json& p) { p["VersionCode"] = 2147483648LL; },
         "format: The JSON value of \"VersionCode\" is not a 32-bit integer."},
        {"VersionCode as text", [](Json& p) { p["VersionCode"] = "121"; },
         "format: The JSON value of \"VersionCode\" is not a 32-bit integer."},
        {"Version empty", [](Json& p) { p["Version"] = ""; }, invalid},
        {"Version blank", [](Json& p) { p["Version"] = " \t\u3000"; }, invalid},
        {"Version missing", [](Json& p) { p.erase("Version"); }, invalid},
        {"Version of 64 characters", [](Json& p) { p["Version"] = std::string(64, '9'); }, "none"},
        {"Version of 65 characters", [](Json& p) { p["Version"] = std::string(65, '9'); }, invalid},
        {"Version of 64 UTF-16 units", [&](Json& p) { p["Version"] = astral32; }, "none"},
        {"Version of 66 UTF-16 units", [&](Json& p) { p["Version"] = astral33; }, invalid},
        {"Bytes 0", [](Json& p) { p["Bytes"] = 0; }, invalid},
        {"Bytes 1", [](Json& p) { p["Bytes"] = 1; }, "none"},
        {"Bytes 2,147,483,647", [](Json& p) { p["Bytes"] = 2147483647LL; }, "none"},
        {"Bytes 2,147,483,648", [](Json& p) { p["Bytes"] = 2147483648LL; }, invalid},
        {"Sha256 in upper case", [](Json& p) { p["Sha256"] = std::string(64, 'A'); }, invalid},
        {"Sha256 of 63 digits", [](Json& p) { p["Sha256"] = std::string(63, 'a'); }, invalid},
        {"Sha256 not hex", [](Json& p) { p["Sha256"] = std::string(63, 'a') + "g"; }, invalid},
        {"SignerSha256 in upper case", [](Json& p) { p["SignerSha256"] = std::string(64, 'F'); }, invalid},
        {"SignerSha256 missing", [](Json& p) { p.erase("SignerSha256"); }, invalid},
        {"payload null", [](Json& p) { p = nullptr; }, invalid},
        {"payload an array", [](Json& p) { p = Json::array(); }, "format: The JSON value is not an object."},
    };
    const MobileReleaseTrust trust{std::string(TestKeyId), feed.key.PublicKeyBase64Url()};
    // Turns success and failure alike into text, so a table entry can expect either. On success it
    // also checks the signer, which the accepted cases leave unchanged.
    const auto read = [&](const std::string& envelope, const MobileReleaseTrust& anchor) {
        try {
            const Release release = MobileAndroidUpdates::ReadRelease(envelope, anchor);
            EXPECT_EQ(release.signerSha256, Signer);
            return std::string("none");
        } catch (...) {
            return Describe(std::current_exception());
        }
    };
    for (const auto& c : cases) {
        Json payload = ValidPayload();
        c.payload(payload);
        // The payload is signed after the change, with the trusted key. The signature therefore
        // holds, and what refuses the release is the rule under test.
        EXPECT_EQ(read(SignEnvelope(payload.dump(), TestKeyId, feed.key), trust), c.expected) << c.name;
    }

    const std::string payload = ValidPayload().dump();
    const std::string signature = "invalid data: The manifest signature is invalid.";
    const std::string unknown = "invalid data: The manifest uses an unknown signing key.";
    // The right key id with a freshly generated key fails at the signature. The next two fail
    // earlier, at the id: ids are compared with their case, and a blank trusted id matches nothing
    // even beside the right public key.
    EXPECT_EQ(read(SignEnvelope(payload, TestKeyId, SigningKey::Generate()), trust), signature);
    EXPECT_EQ(read(SignEnvelope(payload, "Android-Release-Test", feed.key), trust), unknown);
    EXPECT_EQ(read(SignEnvelope(payload, TestKeyId, feed.key), {std::string(" "), trust.publicKey}), unknown);
    Json tampered = Json::parse(SignEnvelope(payload, TestKeyId, feed.key));
    // The same values with different white space. The envelope keeps the signature made over the
    // compact text, so a reader that parsed the payload and wrote it out again before verifying
    // could let this through.
    std::string reformatted = ValidPayload().dump(2);
    tampered["payload"] = Crypto::Base64UrlEncode(Crypto::AsBytes(reformatted));
    EXPECT_EQ(read(tampered.dump(), trust), signature) << "the signature covers the exact payload bytes";
    EXPECT_THAT(read("not json", trust), testing::StartsWith("format: "));

    const Release release = MobileAndroidUpdates::ReadRelease(SignEnvelope(payload, TestKeyId, feed.key), trust);
    EXPECT_EQ(release.versionCode, 121);
    EXPECT_EQ(release.version, "2.1.0");
    EXPECT_EQ(release.bytes, 1000);
    EXPECT_EQ(release.sha256, PackageHash);
    // The address is the root followed by android/, the version code, a hyphen, the hash and .apk.
    // Name and content are tied together, so two packages with the same version code still get
    // different addresses.
    EXPECT_EQ(release.Address("https://localhost:8443/downloads/"),
              "https://localhost:8443/downloads/android/121-" + std::string(PackageHash) + ".apk");
    EXPECT_EQ(Updates().FeedAddress(), feed.DownloadRoot() + "quorvel-mobile-update.json");
}

TEST_F(AndroidUpdatesTest, TheRememberedReleaseIsReadWithinItsLimitAndAnyFaultReadsAsNone) {
    const MobileReleaseTrust trust{std::string(TestKeyId), feed.key.PublicKeyBase64Url()};
    const std::string envelope = SignEnvelope(ValidPayload().dump(), TestKeyId, feed.key);
    // Trailing spaces leave the JSON and its signature valid, so size alone decides between 16384
    // and 16385 bytes. The size asked for must not be below the envelope's own, or the unsigned
    // subtraction would wrap to a huge count.
    const auto padded = [&](std::size_t size) { return envelope + std::string(size - envelope.size(), ' '); };
    const fs::path file = MobileAndroidUpdates::CachePath();
    struct Case {
        std::string name;
        std::function<void()> write;
        bool read;
    };
    const std::vector<Case> cases = {
        {"missing", [] {}, false},
        {"valid", [&] { TempDirectory::Write(file, envelope); }, true},
        {"16384 bytes", [&] { TempDirectory::Write(file, padded(16384)); }, true},
        {"16385 bytes", [&] { TempDirectory::Write(file, padded(16385)); }, false},
        {"signed by another key",
         [&] { TempDirectory::Write(file, SignEnvelope(ValidPayload().dump(), TestKeyId, SigningKey::Generate())); },
         false},
        {"not JSON", [&] { TempDirectory::Write(file, "{"); }, false},
        {"a folder", [&] { fs::create_directories(file); }, false},
    };
    for (const auto& c : cases) {
        // Clears the whole folder for each case, since one of them leaves a directory where the
        // file belongs. It is created again because the cases write straight into it.
        fs::remove_all(dataDirectory);
        fs::create_directories(dataDirectory);
        c.write();
        // A fault of whatever kind listed above comes back as an empty result, not as an
        // exception, so a damaged copy cannot stop the check that reads it.
        const auto release = MobileAndroidUpdates::ReadCachedRelease(file, trust);
        EXPECT_EQ(release.has_value(), c.read) << c.name;
        if (release) {
            EXPECT_EQ(release->versionCode, 121) << c.name;
        }
    }
}

TEST_F(AndroidUpdatesTest, RememberingReplacesThroughThePartFileAndAFailureIsOnlyLogged) {
    const fs::path file = MobileAndroidUpdates::CachePath();
    fs::path side = file;
    side += ".part";
    MobileAndroidUpdates::RememberRelease(file, "first");
    MobileAndroidUpdates::RememberRelease(file, "second");
    EXPECT_EQ(ReadText(file), "second");
    EXPECT_FALSE(fs::exists(side));
    EXPECT_TRUE(log.lines.empty());

    // A folder with something in it stands where the side file would go, so the side file cannot
    // be written. The copy already in place, "second", must survive, and the one trace of the
    // failure is a log entry naming the exception's type.
    fs::create_directories(side / "in-the-way");
    MobileAndroidUpdates::RememberRelease(file, "third");
    EXPECT_EQ(ReadText(file), "second");
    EXPECT_EQ(LogTexts(), std::vector<std::string>{"Could not cache the required Android release: quorvel::IoError"});
}

TEST_F(AndroidUpdatesTest, AStoredPackageMatchesOnlyWithItsExactSizeAndHash) {
    const std::string bytes = "the package";
    const Release release{121, "2.1.0", static_cast<std::int64_t>(bytes.size()), Text::Hex(Crypto::Sha256(bytes)),
                          std::string(Signer)};
    fs::create_directories(dataDirectory);
    // Folds three outcomes into one text: a failure is described and takes precedence, otherwise
    // the answer is a match or a difference. This keeps a cancelled comparison from looking like a
    // package that differs.
    const auto matches = [&](CancellationToken token = {}) {
        bool result = false;
        const auto failure = RunFlow(
            [&]() -> Task<void> { result = co_await MobileAndroidUpdates::Matches(release, destination, token); });
        return failure ? Describe(failure) : result ? "matches" : "differs";
    };
    EXPECT_EQ(matches(), "differs") << "missing";
    TempDirectory::Write(destination, bytes);
    EXPECT_EQ(matches(), "matches");
    // The replacement is also 11 bytes long, so the size agrees and the hash has to find the
    // difference. The next one is 12 bytes and can be refused by size.
    TempDirectory::Write(destination, "THE package");
    EXPECT_EQ(matches(), "differs") << "same size, other bytes";
    TempDirectory::Write(destination, bytes + "!");
    EXPECT_EQ(matches(), "differs") << "longer";
    // The matching bytes go back first, so that the result below can come from the cancellation
    // and not from the file.
    TempDirectory::Write(destination, bytes);
    CancellationSource cancelled;
    cancelled.Cancel();
    EXPECT_EQ(matches(cancelled.Token()), "other: The operation was cancelled.") << "the hash stops on cancellation";
}

// The check's outcomes (Part edge cases among them): what it returns, what it remembers, what it logs.
TEST_F(AndroidUpdatesTest, TheCheckOffersOnlyANewerReleaseOfTheInstalledSignerAndKeepsInsisting) {
    const std::string untouched = "<untouched>";
    struct Case {
        std::string name;
        std::int64_t installed;
        std::string_view signer;
        std::function<void()> setUp;  // publishes the feed, writes the remembered release, sets faults
        std::optional<std::int32_t> offered;
        std::string remembered;  // "<feed>": the feed's text; untouched: as set up
        std::vector<std::string> logged = {};
        bool advanceClock = false;
    };
    // A remembered release signed with other white space than the feed's, so that a rewrite of the file shows.
    const auto remember = [&](std::int32_t code, std::string_view signer = Signer) {
        const Json payload = UpdateFeedServer::PayloadOf(feed.Publish(code, 1000, signer));
        Files::ReplaceAtomically(MobileAndroidUpdates::CachePath(), SignEnvelope(payload.dump(4), TestKeyId, feed.key));
    };
    const std::string unavailable = "Android update feed unavailable: ";
    // The rules behind the table: an offer needs a code above the installed one and the installed
    // signer, and the higher of remembered and fed releases wins, so a feed rolled back from 122
    // to 121 still offers 122. A usable remembered release stays in force when the feed fails. A
    // 404 is accepted silently, while a timeout, an oversized, invalid or wrongly signed document,
    // or a cut reply is logged.
    const std::vector<Case> cases = {
        {"a newer release from the installed signer", 120, Signer, [&] { feed.Publish(121, 1000); }, 121, "<feed>"},
        {"the installed version code again", 120, Signer, [&] { feed.Publish(120, 1000); }, std::nullopt, "<none>"},
        {"another signer", 120, Signer, [&] { feed.Publish(121, 1000, OtherSigner); }, std::nullopt, "<none>"},
        {"remembered 121, the feed times out after 4 s",
         120,
         Signer,
         [&] {
             remember(121);
             feed.SetFault("quorvel-mobile-update.json", {.stall = true});
         },
         121,
         untouched,
         {unavailable + "quorvel::IoError"},
         true},
        {"remembered 121, the feed offers 121 again", 120, Signer,
         [&] {
             remember(121);
             // The same version code again must not rewrite the file. The remembered copy has
             // indented JSON, so a rewrite from the feed would change its text.
             feed.Publish(121, 1000);
         },
         121, untouched},
        {"remembered 121, the feed offers 122", 120, Signer,
         [&] {
             remember(121);
             feed.Publish(122, 1000);
         },
         122, "<feed>"},
        {"remembered 122, the feed rolls back to 121", 120, Signer,
         [&] {
             remember(122);
             feed.Publish(121, 1000);
         },
         122, untouched},
        {"121 installed since it was remembered", 121, Signer,
         [&] {
             // Once 121 is installed, the remembered 121 is no longer newer and is not offered,
             // but the file stays as it was.
             remember(121);
             feed.Publish(121, 1000);
         },
         std::nullopt, untouched},
        {"remembered from another signer", 120, Signer,
         [&] {
             remember(121, OtherSigner);
             feed.SetFault("quorvel-mobile-update.json", {.status = 404});
         },
         std::nullopt, untouched},
        {"the feed answers 404", 120, Signer,
         [&] {
             remember(121);
             feed.SetFault("quorvel-mobile-update.json", {.status = 404});
         },
         121, untouched},
        {"the feed is larger than 16384 bytes",
         120,
         Signer,
         [&] {
             remember(121);
             feed.Publish(122, 1000);
             Json envelope = Json::parse(feed.Feed());
             // The padding lies outside the signed payload, so the signature remains good and
             // release 122 would be acceptable by its content. Its size is what refuses it, and
             // the remembered 121 is offered instead.
             envelope["padding"] = std::string(16384, 'x');
             TempDirectory::Write(temp.path() / "feed/quorvel-mobile-update.json", envelope.dump());
         },
         121,
         untouched,
         {unavailable + "quorvel::InvalidDataError"}},
        {"the feed's release is invalid",
         120,
         Signer,
         [&] {
             Json payload = UpdateFeedServer::PayloadOf(feed.Publish(121, 1000));
             // The payload is otherwise a proper release, so it is the size rule of the record
             // that refuses it. With nothing remembered there is nothing to offer, and nothing is
             // stored.
             payload["Bytes"] = 0;
             feed.ServePayload(payload);
         },
         std::nullopt,
         "<none>",
         {unavailable + "quorvel::InvalidDataError"}},
        {"the feed is signed by another key",
         120,
         Signer,
         [&] {
             remember(121);
             const Json payload = UpdateFeedServer::PayloadOf(feed.Publish(122, 1000));
             TempDirectory::Write(temp.path() / "feed/quorvel-mobile-update.json",
                                  SignEnvelope(payload.dump(), TestKeyId, SigningKey::Generate()));
         },
         121,
         untouched,
         {unavailable + "quorvel::InvalidDataError"}},
        {"the feed is cut short",
         120,
         Signer,
         [&] {
             feed.Publish(121, 1000);
             feed.SetFault("quorvel-mobile-update.json", {.cutAfter = 40});
         },
         std::nullopt,
         "<none>",
         {unavailable + "quorvel::IoError"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dataDirectory);
        feed.ClearFaults();
        c.setUp();
        // Taken after the set-up, which may have written a remembered release, and before the
        // check, which may replace it.
        const std::string before = Remembered();
        // The set-up's traces are removed here: the clock hook starts at the first recorded
        // request, and both the requests and the log are compared as whole lists.
        feed.ClearRequests();
        log.lines.clear();
        const auto offered = Check(c.installed, c.signer, c.advanceClock ? ClockAfterRequest(0.5) : nullptr);
        EXPECT_EQ(offered ? std::optional(offered->versionCode) : std::nullopt, c.offered);
        EXPECT_EQ(Remembered(), c.remembered == untouched  ? before
                                : c.remembered == "<feed>" ? feed.Feed()
                                                           : c.remembered);
        EXPECT_EQ(LogTexts(), c.logged);
        // Exactly one request, whatever the outcome: a failed feed is not tried again within a
        // check, and the package itself is not fetched.
        EXPECT_EQ(feed.Requests(), std::vector<std::string>{"quorvel-mobile-update.json"});
        // Asks caches on the way to revalidate, so that an old copy of the feed does not hide a
        // newer release.
        EXPECT_EQ(feed.LastHeaders()["cache-control"], "no-cache");
    }
}

// The package download: only a complete package of the signed size and hash is moved into place; every other
// outcome leaves nothing at the destination (a stale file there is gone too) and no side file.
TEST_F(AndroidUpdatesTest, OnlyACompleteMatchingPackageIsInstalledAtTheDestination) {
    constexpr std::size_t Size = 1200000;  // progress every 512 KiB, and at the end
    const Release published = feed.Publish(121, Size);
    const std::string package = TempDirectory::Read(feed.PackageFile(published));
    // With an empty root the address is the package's path within the feed, the same key under
    // which faults are set and requests recorded.
    const std::string object = published.Address("");
    fs::path side = destination;
    side += ".part";

    struct Case {
        std::string name;
        std::function<void(Release&)> setUp;
        std::string expected;
        bool advanceClock = false;
    };
    // The cases stop at different stages. A 404 or a length other than the signed one is refused
    // with the same text. A reply cut at 600,000 bytes is an interrupted response, but one that
    // ends properly there passes the transport and is caught by counting. One byte too many breaks
    // the size limit, and a single changed bit at the right length is left for the hash.
    const std::vector<Case> cases = {
        {"not found", [&](Release&) { feed.SetFault(object, {.status = 404}); },
         "I/O: The APK could not be downloaded."},
        {"another announced length", [&](Release& r) { r.bytes += 1; }, "I/O: The APK could not be downloaded."},
        {"cut short", [&](Release&) { feed.SetFault(object, {.cutAfter = Size / 2}); },
         "I/O: The server response was interrupted."},
        {"ended early", [&](Release&) { feed.SetFault(object, {.chunkedEnd = Size / 2}); },
         "invalid data: The APK download was incomplete."},
        {"longer than signed", [&](Release&) { feed.SetFault(object, {.appended = "!"}); },
         "invalid data: The server response exceeded its size limit."},
        {"another hash",
         [&](Release&) {
             std::string changed = package;
             changed[Size / 3] ^= 0x01;
             TempDirectory::Write(feed.PackageFile(published), changed);
         },
         "invalid data: The APK does not match the signed release."},
        {"no reply within 20 minutes", [&](Release&) { feed.SetFault(object, {.stall = true}); },
         "I/O: Could not connect securely to the server.", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        feed.ClearFaults();
        // Restores the package each time, because the hash case overwrites it in the feed.
        TempDirectory::Write(feed.PackageFile(published), package);
        fs::create_directories(dataDirectory);
        // An older file is put in place so that its absence afterwards proves the failed download
        // removed it, rather than that nothing was ever there.
        TempDirectory::Write(destination, "a stale package");
        // A copy, since one case alters the release it asks for and the others need the published
        // one.
        Release release = published;
        c.setUp(release);
        feed.ClearRequests();
        EXPECT_EQ(Download(release, c.advanceClock ? ClockAfterRequest(60) : nullptr), c.expected);
        EXPECT_FALSE(fs::exists(destination));
        EXPECT_FALSE(fs::exists(side));
        EXPECT_EQ(feed.Requests(), std::vector<std::string>{object});
    }

    feed.ClearFaults();
    TempDirectory::Write(feed.PackageFile(published), package);
    feed.ClearRequests();
    // The failed downloads may have reported progress of their own, which must not mix with the
    // sequence checked below.
    progress.clear();
    EXPECT_EQ(Download(published), "none");
    EXPECT_EQ(ReadText(destination), package);
    EXPECT_FALSE(fs::exists(side));
    // Reports come at 512 KiB, 524288 bytes, at twice that, 1048576, and at the end, 1200000,
    // which is not a multiple of the step.
    EXPECT_EQ(progress, (std::vector<std::uint64_t>{524288, 1048576, Size}));

    // Stored and matching: nothing is fetched. Stored but different: fetched again.
    feed.ClearRequests();
    EXPECT_EQ(Download(published), "none");
    EXPECT_TRUE(feed.Requests().empty());
    std::string other = package;
    // One bit changes and the length stays the same, so the stored file has to be hashed to learn
    // that it must be fetched again.
    other[0] ^= 0x01;
    TempDirectory::Write(destination, other);
    EXPECT_EQ(Download(published), "none");
    EXPECT_EQ(ReadText(destination), package);
    EXPECT_EQ(feed.Requests(), std::vector<std::string>{object});
}

TEST_F(AndroidUpdatesTest, WithoutTheTrustResourceNothingIsChecked) {
    WriteTrust("");
    // The feed does offer a newer release, so the missing trust resource is what explains the
    // empty result. No request goes out at all: without a key to verify it, the document is not
    // even fetched.
    feed.Publish(121, 1000);
    EXPECT_EQ(Check(120, Signer), std::nullopt);
    EXPECT_TRUE(feed.Requests().empty());
    EXPECT_EQ(Remembered(), "<none>");
}

}  // namespace
}  // namespace quorvel::updatetest
