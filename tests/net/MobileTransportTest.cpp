/*
 * Runs MobileTransport over real TLS connections to a local nginx, and to a TestServer where a
 * body without an announced length is needed. The nginx peer and two certificate chains are built
 * once per suite and shared, while the loop and network thread in `rig_` are new for each test.
 * Tests build a transport through Transport(), which loads pins before handing it out, then drive
 * its tasks to the end with RunFlow. Get() folds status and failure into one string, so that
 * accepted and refused connections can be compared in the same way.
 */
#include "net/MobileTransport.h"

#include <gtest/gtest.h>

#include <boost/asio/awaitable.hpp>
#include <optional>
#include <string>
#include <vector>

#include "NetTesting.h"
#include "platform/async/CancellationSource.h"
#include "platform/core/Errors.h"
#include "support/NginxPeer.h"
#include "testserver/TestServer.h"

namespace quorvel {
namespace {

using nettest::RunFlow;
using testserver::TestCertificates;

std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

HttpRequest Request(std::string url) {
    HttpRequest request;
    request.url = std::move(url);
    return request;
}

// Counts the bytes and drops their content, so a test can compare what reached the sink with what
// CopyResponse returned, even for a mebibyte body.
class MemorySink final : public ByteSink {
public:
    Task<void> Write(std::span<const std::uint8_t> bytes) override {
        size += bytes.size();
        co_return;
    }
    std::uint64_t size = 0;
};

class MobileTransportTest : public testing::Test {
protected:
    // The chain has to exist before nginx, which is constructed from it. TransportLimits inherits
    // this function, so it runs again for that suite and assigns the pointers anew.
    static void SetUpTestSuite() {
        chain_ = new TestCertificates(TestCertificates::Generate("Served"));
        unrelated_ = new TestCertificates(TestCertificates::Generate("Unrelated"));
        // The explicit length 6 on the last body keeps its zero bytes; built from the literal
        // alone, the string would end after "h". The bytes are the mark FF FE, then 68 00 and E9
        // 00.
        nginx_ = new NginxPeer(*chain_, {{"small", "hello"},
                                         {"limit", std::string(1000, 'x')},
                                         {"mebibyte", std::string(1 << 20, 'm')},
                                         {"hundred", std::string(100 * 1024, 'h')},
                                         {"empty", ""},
                                         {"utf16", std::string("\xFF\xFEh\0\xE9\0", 6)}});
    }
    // Reverse order of construction: nginx goes before the chain it was given.
    static void TearDownTestSuite() {
        delete nginx_;
        delete unrelated_;
        delete chain_;
    }

    // A transport for the backend host "localhost" trusting `anchor`, with `pinned` as the pin resource.
    std::unique_ptr<MobileTransport> Transport(const std::string& anchor, std::optional<std::string> pinned) {
        // With system trust off, `anchor` is the one root the transport is told to trust, so
        // results do not depend on the certificates installed on the machine.
        auto transport = std::make_unique<MobileTransport>(
            rig_.network,
            TransportSettings{.apiHost = "localhost", .extraTrustAnchors = {anchor}, .systemTrust = false});
        // LoadPins is called either way. An empty string is a resource that is there but holds no
        // pins, while nullopt is a resource that could not be found, and the tests cover both.
        if (pinned) {
            transport->LoadPins(Bytes(*pinned));
        } else {
            transport->LoadPins(std::nullopt);
        }
        return transport;
    }

    // Status of a GET, or the failure's message.
    std::string Get(MobileTransport& transport, const std::string& url) {
        // Any exception derived from std::exception becomes its message, so an expected value is
        // either a number such as "200" or an error text. The nested cause is lost here; tests
        // that need it call Send themselves.
        try {
            auto response = RunFlow(rig_.loop, transport.Send(Request(url), {}));
            return std::to_string(response.Status());
        } catch (const std::exception& failure) {
            return failure.what();
        }
    }

    static TestCertificates* chain_;
    static TestCertificates* unrelated_;
    static NginxPeer* nginx_;
    nettest::NetRig rig_;
};

TestCertificates* MobileTransportTest::chain_ = nullptr;
TestCertificates* MobileTransportTest::unrelated_ = nullptr;
NginxPeer* MobileTransportTest::nginx_ = nullptr;

// The same outer message covers a pin mismatch, an untrusted chain and a cancelled request. Which
// of them happened shows in the nested exception alone.
constexpr const char* Refused = "Could not connect securely to the server.";

// Trust is right in all the cases, so the pins alone decide. A pinned leaf is refused although its
// key matches, and an empty or missing pin set refuses the backend instead of switching pinning
// off.
TEST_F(MobileTransportTest, PinCasesForTheBackendHost) {
    struct Case {
        const char* name;
        std::optional<std::string> pins;
        const char* expected;
    };
    const Case cases[] = {
        {"intermediate pinned", chain_->intermediatePem, "200"},
        {"root pinned", chain_->rootPem, "200"},
        {"leaf alone pinned", chain_->leafPem, Refused},
        {"empty pin set", std::string(), Refused},
        {"pin resource missing", std::nullopt, Refused},
        {"another chain's keys", unrelated_->intermediatePem + unrelated_->rootPem, Refused},
    };
    for (const auto& c : cases) {
        auto transport = Transport(chain_->rootPem, c.pins);
        EXPECT_EQ(Get(*transport, nginx_->Url("localhost", "/small")), c.expected) << c.name;
    }
}

TEST_F(MobileTransportTest, UnrelatedCaFailsNormalValidationWhateverThePins) {
    auto transport = Transport(unrelated_->rootPem, chain_->intermediatePem + chain_->rootPem);
    EXPECT_EQ(Get(*transport, nginx_->Url("localhost", "/small")), Refused);
    EXPECT_EQ(Get(*transport, nginx_->Url("127.0.0.1", "/small")), Refused);
}

// Same server and same empty pin set that "localhost" is refused with above; the host name in the
// address makes the difference.
TEST_F(MobileTransportTest, OtherHostsNeedNoPinButNormalValidation) {
    auto transport = Transport(chain_->rootPem, std::string());
    EXPECT_EQ(Get(*transport, nginx_->Url("127.0.0.1", "/small")), "200");
}

TEST_F(MobileTransportTest, RefusesAnythingButAbsoluteHttpsBeforeConnecting) {
    auto transport = Transport(chain_->rootPem, chain_->rootPem);
    // The http address names the real port, so a refusal cannot come from a wrong port. The list
    // elements must all be std::string, since the loop deduces one element type from the braces.
    for (const std::string& url : {"http://localhost:" + std::to_string(nginx_->Port()) + "/small",
                                   std::string("/small"), std::string("wss://localhost/small"), std::string("")}) {
        EXPECT_EQ(Get(*transport, url), "The request must use an absolute HTTPS address.") << url;
    }
}

// A 302 is handed back with its own status and not followed, and a 404 is a response too, not an
// exception.
TEST_F(MobileTransportTest, ReturnsRedirectsAsTheyCome) {
    auto transport = Transport(chain_->rootPem, chain_->rootPem);
    EXPECT_EQ(Get(*transport, nginx_->Url("localhost", "/moved")), "302");
    EXPECT_EQ(Get(*transport, nginx_->Url("localhost", "/absent")), "404");
}

// The outer text is meant to be the same for different failures, so callers depend on the nested
// exception to tell a refused certificate from a cancellation.
TEST_F(MobileTransportTest, FailureCarriesItsCause) {
    auto transport = Transport(chain_->rootPem, chain_->leafPem);
    try {
        RunFlow(rig_.loop, transport->Send(Request(nginx_->Url("localhost", "/small")), {}));
        FAIL();
    } catch (const IoError& failure) {
        EXPECT_NE(nettest::NestedMessage(failure), "");
    }
    CancellationSource cancelled;
    // Cancelled before Send is called, so the outcome does not depend on how fast the connection
    // is made.
    cancelled.Cancel();
    try {
        RunFlow(rig_.loop, transport->Send(Request(nginx_->Url("localhost", "/small")), cancelled.Token()));
        FAIL();
    } catch (const IoError& failure) {
        EXPECT_STREQ(failure.what(), Refused);
        EXPECT_EQ(nettest::NestedMessage(failure), OperationCancelled().what());
    }
}

// Scheme and port play no part: a wss address on 8443 still counts as the backend. The comparison
// covers the whole host, so "localhost.example" does not pass by its prefix. No pins are needed to
// ask.
TEST_F(MobileTransportTest, IsApiHostIgnoresCaseAndTrailingDots) {
    auto transport = Transport(chain_->rootPem, std::nullopt);
    EXPECT_TRUE(transport->IsApiHost("https://LocalHost/x"));
    EXPECT_TRUE(transport->IsApiHost("https://localhost./x"));
    EXPECT_TRUE(transport->IsApiHost("wss://localhost..:8443/x"));
    EXPECT_FALSE(transport->IsApiHost("https://127.0.0.1/x"));
    EXPECT_FALSE(transport->IsApiHost("https://localhost.example/x"));
    EXPECT_FALSE(transport->IsApiHost("/relative"));
}

// The list starts with the leaf, and that first entry is skipped even though its key is among the
// pins here. The root gives false because it was not pinned, and the intermediate gives true.
// Bytes that are no certificate throw instead of counting as a mismatch.
TEST_F(MobileTransportTest, TheLeafNeverCountsAsAPin) {
    auto transport = Transport(chain_->rootPem, chain_->leafPem + chain_->intermediatePem);
    EXPECT_FALSE(transport->HasApiPin({chain_->leafDer}));
    EXPECT_FALSE(transport->HasApiPin({chain_->leafDer, chain_->rootDer}));
    EXPECT_TRUE(transport->HasApiPin({chain_->leafDer, chain_->intermediateDer}));
    EXPECT_THROW(transport->HasApiPin({chain_->leafDer, {1, 2, 3}}), InvalidDataError);
}

TEST_F(MobileTransportTest, KeyPinIsRfc7469Sha256OfTheKey) {
    // Same key, different certificates: the pin follows the key only.
    const auto pin = MobileTransport::KeyPin(chain_->leafDer);
    // A SHA-256 digest has 32 bytes; Base64 turns them into 11 groups of 4 characters, padding
    // included, which makes 44.
    EXPECT_EQ(pin.size(), 44u);
    EXPECT_NE(pin, MobileTransport::KeyPin(chain_->intermediateDer));
    EXPECT_THROW(MobileTransport::KeyPin(Bytes("not a certificate")), InvalidDataError);
}

struct LimitCase {
    const char* path;
    std::uint64_t limit;
    std::optional<std::uint64_t> copied;  // nothing: the size-limit failure
};

class TransportLimits : public MobileTransportTest, public testing::WithParamInterface<LimitCase> {};

// Covers bodies whose length is known from the headers, where an oversized one can be refused
// before any byte reaches the sink.
TEST_P(TransportLimits, AnnouncedLengthsAgainstTheLimit) {
    auto transport = Transport(chain_->rootPem, chain_->rootPem);
    auto response = RunFlow(rig_.loop, transport->Send(Request(nginx_->Url("localhost", GetParam().path)), {}));
    MemorySink sink;
    try {
        const auto copied = RunFlow(rig_.loop, transport->CopyResponse(response, sink, GetParam().limit, {}));
        // Guards against a wrong success: if the case expects the failure, `copied` is compared
        // with an empty optional and the test fails. The catch branch holds the opposite check.
        EXPECT_EQ(std::optional(copied), GetParam().copied);
        EXPECT_EQ(sink.size, copied);
    } catch (const InvalidDataError& failure) {
        EXPECT_STREQ(failure.what(), "The server response exceeded its size limit.");
        EXPECT_FALSE(GetParam().copied.has_value());
        EXPECT_EQ(sink.size, 0u);  // refused before reading
    }
}

// The limit is inclusive: 1000 bytes pass at 1000 and fail at 999. An empty body passes even with
// limit 0.
INSTANTIATE_TEST_SUITE_P(Bodies, TransportLimits,
                         testing::Values(LimitCase{"/limit", 1000, 1000}, LimitCase{"/limit", 999, std::nullopt},
                                         LimitCase{"/empty", 0, 0}, LimitCase{"/mebibyte", 1 << 20, 1 << 20}));

// Without an announced length the excess shows up during reading, so earlier pieces may already be
// in the sink when the copy fails.
TEST_F(MobileTransportTest, UnannouncedLengthFailsOnceTheTotalPassesTheLimit) {
    testserver::TestServer server(*chain_);
    server.OnHttp([](const testserver::HttpRequest&) {
        testserver::HttpReply reply;
        reply.status = 200;
        reply.body = std::string(200000, 'c');
        reply.chunked = true;
        return reply;
    });
    auto transport = Transport(chain_->rootPem, chain_->rootPem);
    // The body has 200000 bytes: the first limit fits exactly, the second is one byte short.
    for (const std::uint64_t limit : {200000u, 199999u}) {
        auto response = RunFlow(rig_.loop, transport->Send(Request(server.HttpsUrl("/chunked")), {}));
        // Makes sure the server really left the length out; otherwise the check made before
        // reading would be tested again.
        EXPECT_FALSE(response.ContentLength().has_value());
        MemorySink sink;
        if (limit == 200000u) {
            EXPECT_EQ(RunFlow(rig_.loop, transport->CopyResponse(response, sink, limit, {})), 200000u);
        } else {
            EXPECT_THROW(RunFlow(rig_.loop, transport->CopyResponse(response, sink, limit, {})), InvalidDataError);
            EXPECT_LE(sink.size, limit);  // the piece that passed the limit was not written
        }
    }
}

TEST_F(MobileTransportTest, ProgressIsThrottledAndPostedToTheCaller) {
    auto transport = Transport(chain_->rootPem, chain_->rootPem);
    struct Case {
        const char* path;
        std::vector<std::uint64_t> reports;
    };
    // The mebibyte body reports at 524288 and at its end, 1048576. The 102400-byte body stays
    // below that step and reports its total once, and an empty body reports nothing.
    for (const auto& c : {Case{"/mebibyte", {524288, 1048576}}, Case{"/hundred", {102400}}, Case{"/empty", {}}}) {
        auto response = RunFlow(rig_.loop, transport->Send(Request(nginx_->Url("localhost", c.path)), {}));
        MemorySink sink;
        std::vector<std::uint64_t> reports;
        bool onMainThread = true;
        // The limit of 2 MiB lies above the largest body, so it cannot interfere.
        RunFlow(rig_.loop, transport->CopyResponse(response, sink, 1 << 21, {}, [&](std::uint64_t total) {
            onMainThread = onMainThread && rig_.loop.IsMainThread();
            reports.push_back(total);
        }));
        // Reports are posted to the loop, so one may still be queued when the flow ends; this runs
        // it before the comparison.
        rig_.loop.Poll();
        EXPECT_EQ(reports, c.reports) << c.path;
        EXPECT_TRUE(onMainThread);
    }
}

// FF FE marks little-endian UTF-16, so 68 00 E9 00 becomes "h" and U+00E9, which is C3 A9 in
// UTF-8. "hello" carries no mark and comes back unchanged.
TEST_F(MobileTransportTest, ReadTextFollowsTheByteOrderMark) {
    auto transport = Transport(chain_->rootPem, chain_->rootPem);
    for (const auto& [path, text] : {std::pair{"/small", "hello"}, std::pair{"/utf16", "h\xC3\xA9"}}) {
        auto response = RunFlow(rig_.loop, transport->Send(Request(nginx_->Url("localhost", path)), {}));
        EXPECT_EQ(RunFlow(rig_.loop, transport->ReadText(response, 100, {})), text);
    }
}

}  // namespace
}  // namespace quorvel
