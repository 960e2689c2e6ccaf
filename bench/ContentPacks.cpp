// Installing a 256 MiB content pack from nginx over loopback TLS, beside curl fetching the same pack from the same
// server to a file in the same folder, in turn within each round. The install is the client's whole way to an
// installed pack: the signed manifest, then the pack downloaded, hashed as it is written, flushed behind the download
// and once more at its end, and moved into place. curl's file is made as durable: written beside its place, flushed to
// the disk once curl has ended, and moved into place; curl_flush_s is that flush's share of curl_s. Beside the times,
// the client's peak memory growth while it installs (nginx and curl are processes of their own).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <boost/asio/awaitable.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/io_context.hpp>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "content/MobileContentAssets.h"
#include "content/MobileContentTransportSource.h"
#include "net/MobileTransport.h"
#include "platform/assets/Assets.h"
#include "platform/async/MainLoop.h"
#include "platform/async/NetworkThread.h"
#include "platform/core/Clock.h"
#include "platform/core/Crypto.h"
#include "platform/core/Files.h"
#include "support/NginxPeer.h"
#include "testserver/ContentEndpoint.h"
#include "testserver/PeerProcess.h"
#include "testserver/TestCertificates.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using Seconds = std::chrono::duration<double>;

constexpr std::size_t PackBytes = std::size_t{256} << 20;

fs::path MakeScratch() {
    auto path = fs::temp_directory_path() / ("quorvel-content-bench-" + std::to_string(::getpid()));
    fs::create_directories(path);
    return path;
}

// nginx serving one published pack of 256 MiB of random bytes (nothing to compress) under "/content/", and the
// resource overlay whose bootstrap points the client at it.
struct Stand {
    Stand() {
        const auto big = scratch / "source/big/Quorvel/Maps/Big.bytes";
        fs::create_directories(big.parent_path());
        std::ofstream out(big, std::ios::binary);
        ByteVector chunk(1 << 20);
        for (std::size_t written = 0; written < PackBytes; written += chunk.size()) {
            Crypto::RandomBytes(chunk);
            out.write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
        }
        out.close();
        testserver::ContentEndpoint(nginx.Root() / "content")
            .PublishLocal(scratch / "source", scratch / "overlay", nginx.Url("localhost", "/content/manifest.json"),
                          "Linux");
        fs::remove_all(scratch / "source");
        for (const auto& entry : fs::directory_iterator(nginx.Root() / "content/objects")) {
            packPath = "/content/objects/" + entry.path().filename().string();
        }
        std::ofstream(scratch / "root.pem") << chain.rootPem;
    }
    ~Stand() {
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
    }

    fs::path scratch = MakeScratch();
    testserver::TestCertificates chain = testserver::TestCertificates::Generate();
    NginxPeer nginx{chain, {}};
    std::string packPath;
};

std::int64_t StatusKiB(std::string_view field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field)) return std::stoll(line.substr(field.size()));
    }
    return -1;
}

// Resets the process's peak resident size to its current size.
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct Client {
    explicit Client(const Stand& stand)
        : transport(network, TransportSettings{.apiHost = "backend.invalid",
                                               .extraTrustAnchors = {stand.chain.rootPem},
                                               .systemTrust = false}) {}
    SteadyClock clock;
    MainLoop loop{clock};
    NetworkThread network;
    MobileTransport transport;
    MobileContentTransportSource source{transport};
};

struct Install {
    Seconds elapsed;
    std::int64_t peakGrowthKiB;
};

// A first install into an empty content cache.
Install ClientInstall(Client& client, const Stand& stand) {
    const fs::path data = stand.scratch / "data";
    fs::remove_all(data);
    Files::SetDataDirectory(data);
    Assets resources;
    resources.Mount(stand.scratch / "overlay", Assets::MountPosition::Back);
    MobileContentAssets::Attach({&resources, &client.source, "Linux"});
    ResetPeak();
    const std::int64_t before = StatusKiB("VmRSS:");

    const auto start = std::chrono::steady_clock::now();
    bool done = false;
    std::exception_ptr failure;
    boost::asio::co_spawn(client.loop.Context(), MobileContentAssets::Install("en", {}), [&](std::exception_ptr error) {
        failure = error;
        done = true;
    });
    while (!done) {
        client.loop.Poll();
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    const Install install{std::chrono::steady_clock::now() - start, StatusKiB("VmHWM:") - before};
    MobileContentAssets::Attach({});
    if (failure) std::rethrow_exception(failure);
    if (!fs::exists(MobileContentAssets::CacheDirectory() / "active.json")) throw std::runtime_error("not installed");
    return install;
}

struct Fetch {
    Seconds elapsed;
    Seconds flushing;
};

void Flush(const fs::path& file) {
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
    const bool flushed = descriptor >= 0 && ::fsync(descriptor) == 0;
    if (descriptor >= 0) ::close(descriptor);
    if (!flushed) throw std::runtime_error("cannot flush curl's file");
}

Fetch CurlFetch(const Stand& stand) {
    const fs::path side = stand.scratch / "curl.bundle.tmp";
    const fs::path file = stand.scratch / "curl.bundle";
    const auto start = std::chrono::steady_clock::now();
    testserver::PeerProcess curl({"curl", "--silent", "--fail", "--cacert", (stand.scratch / "root.pem").string(),
                                  "--output", side.string(), stand.nginx.Url("localhost", stand.packPath)});
    const auto status = curl.Wait(std::chrono::seconds(120));
    if (status != 0) throw std::runtime_error("curl did not fetch the pack");
    const auto fetched = std::chrono::steady_clock::now();
    Flush(side);
    const auto flushed = std::chrono::steady_clock::now();
    fs::rename(side, file);
    const Fetch fetch{std::chrono::steady_clock::now() - start, flushed - fetched};
    const bool whole = fs::file_size(file) > PackBytes;
    fs::remove(file);
    if (!whole) throw std::runtime_error("curl did not fetch the whole pack");
    return fetch;
}

// One round: the client's install, then curl's fetch, so that their ratio is taken within the round.
void BM_InstallRound(benchmark::State& state) {
    static Stand stand;
    Client client(stand);
    for (auto _ : state) {
        try {
            const Install install = ClientInstall(client, stand);
            const Fetch curl = CurlFetch(stand);
            state.SetIterationTime(install.elapsed.count());
            state.counters["client_s"] = install.elapsed.count();
            state.counters["curl_s"] = curl.elapsed.count();
            state.counters["curl_flush_s"] = curl.flushing.count();
            state.counters["client_over_curl"] = install.elapsed.count() / curl.elapsed.count();
            state.counters["peak_growth_MiB"] = static_cast<double>(install.peakGrowthKiB) / 1024.0;
        } catch (const std::exception& failure) {
            state.SkipWithError(failure.what());
            break;
        }
    }
}
BENCHMARK(BM_InstallRound)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(7);

}  // namespace
}  // namespace quorvel
