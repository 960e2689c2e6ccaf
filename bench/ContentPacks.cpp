// Content pack figures on a 256 MiB pack: hashing on the CPU pool's code path beside the sha256sum command, and
// the client's peak memory while it downloads and installs the pack from the stand-in server over loopback TLS
// (the server runs as its own process, so only the client's memory is measured).
#include <benchmark/benchmark.h>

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
#include "testserver/PeerProcess.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t PackBytes = std::size_t{256} << 20;

const fs::path& Scratch() {
    static const fs::path folder = [] {
        auto path = fs::temp_directory_path() / ("quorvel-content-bench-" + std::to_string(::getpid()));
        fs::create_directories(path);
        std::atexit([] { fs::remove_all(Scratch()); });
        return path;
    }();
    return folder;
}

// 256 MiB of random bytes (nothing to compress), written once per run.
const fs::path& BigFile() {
    static const fs::path file = [] {
        const auto path = Scratch() / "source/big/Quorvel/Maps/Big.bytes";
        fs::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        ByteVector chunk(1 << 20);
        for (std::size_t written = 0; written < PackBytes; written += chunk.size()) {
            Crypto::RandomBytes(chunk);
            out.write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
        }
        return path;
    }();
    return file;
}

void Sha256File(benchmark::State& state) {
    const auto& file = BigFile();
    for (auto _ : state) benchmark::DoNotOptimize(Crypto::Sha256File(file));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * PackBytes));
}
BENCHMARK(Sha256File)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

void Sha256sumCommand(benchmark::State& state) {
    const std::string command = "sha256sum '" + BigFile().string() + "' > /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("sha256sum failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * PackBytes));
}
BENCHMARK(Sha256sumCommand)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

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

void DownloadPack(benchmark::State& state) {
    BigFile();
    const fs::path root = Scratch() / "root.pem", overlay = Scratch() / "overlay";
    const auto server = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "tools/testserver/testserver";
    // The stand-in serves until its standard input (ours) closes: give it one that stays open while we run.
    int keepOpen[2];
    if (::pipe(keepOpen) != 0 || ::dup2(keepOpen[0], STDIN_FILENO) < 0) {
        state.SkipWithError("no pipe for the stand-in's input");
        return;
    }
    testserver::PeerProcess process({server.string(), "--root-certificate", root.string(), "--content",
                                     (Scratch() / "source").string(), "--overlay", overlay.string()});
    if (!process.WaitFor("testserver listening", std::chrono::minutes(5))) {
        state.SkipWithError("the stand-in server did not start");
        return;
    }
    std::ifstream rootFile(root);
    const std::string rootPem{std::istreambuf_iterator<char>(rootFile), {}};

    SteadyClock clock;
    MainLoop loop(clock);
    NetworkThread network;
    MobileTransport transport(
        network, TransportSettings{.apiHost = "backend.invalid", .extraTrustAnchors = {rootPem}, .systemTrust = false});
    MobileContentTransportSource source(transport);
    Files::SetDataDirectory(Scratch() / "data");

    std::int64_t growthKiB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(Scratch() / "data");
        Assets resources;
        resources.Mount(overlay, Assets::MountPosition::Back);
        MobileContentAssets::Attach({&resources, &source, "Linux"});
        ResetPeak();
        const std::int64_t before = StatusKiB("VmRSS:");
        state.ResumeTiming();

        bool done = false;
        std::exception_ptr failure;
        boost::asio::co_spawn(loop.Context(), MobileContentAssets::Install("en", {}), [&](std::exception_ptr error) {
            failure = error;
            done = true;
        });
        while (!done) {
            loop.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }

        state.PauseTiming();
        growthKiB = std::max(growthKiB, StatusKiB("VmHWM:") - before);
        MobileContentAssets::Attach({});
        if (failure) {
            try {
                std::rethrow_exception(failure);
            } catch (const std::exception& error) {
                state.SkipWithError(error.what());
            }
            break;
        }
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * PackBytes));
    state.counters["peak_growth_MiB"] = static_cast<double>(growthKiB) / 1024.0;
}
BENCHMARK(DownloadPack)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
}  // namespace quorvel
