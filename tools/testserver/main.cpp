// The stand-in server as a program, for running the client against it by hand: prints its port, writes the
// root certificate of its freshly made chain to the given file (so the client can trust it), and serves until
// its standard input closes. It serves the account backend, the login endpoint and the game channels with their
// character lobby; the codes the backend would mail are printed. With --content DIR it also serves content packs
// built from the pack folders of DIR (signed with a key made at start), writes the matching bootstrap into the
// resource overlay --overlay DIR, and prints every content request it answers. With --update-package FILE it
// also serves that file as a required Android release (--update-version-code N, default 2; --update-version
// NAME, default "2.0-local"; --update-signer SHA256, the signer the release names), signed with another key made
// at start, and writes the release trust anchor into the overlay. Each line read from standard input is a notice
// command (GameNotices: "question TEXT", "dialog TEXT", "announce SECONDS NAME", ...) or a scene command
// (GameScenes: "story ID", "weather KIND [night]") sent to every character in the world within a quarter of a
// second, as are the monsters' moves and the rest of what the world does. With --store FILE the accounts and
// characters are kept in FILE (StoredWorldFile): those of the last run are there again, and every change is
// written back; --store-fresh FILE does the same but starts empty.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "net/GameProtocolLogin.h"
#include "platform/core/Clock.h"
#include "testserver/AccountBackend.h"
#include "testserver/ContentEndpoint.h"
#include "testserver/GameLobby.h"
#include "testserver/LoginEndpoint.h"
#include "testserver/StoredWorldFile.h"
#include "testserver/TestServer.h"
#include "testserver/UpdateEndpoint.h"

int main(int argc, char** argv) {
    using namespace quorvel::testserver;
    std::uint16_t port = 0;
    std::string rootOut;
    std::string contentSource;
    std::string overlay;
    std::string contentPlatform = "Linux";
    std::string updatePackage;
    std::int32_t updateVersionCode = 2;
    std::string updateVersion = "2.0-local";
    std::string updateSigner;
    std::string store;
    bool freshStore = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--port") port = static_cast<std::uint16_t>(std::atoi(argv[i + 1]));
        if (flag == "--root-certificate") rootOut = argv[i + 1];
        if (flag == "--content") contentSource = argv[i + 1];
        if (flag == "--overlay") overlay = argv[i + 1];
        if (flag == "--content-platform") contentPlatform = argv[i + 1];
        if (flag == "--update-package") updatePackage = argv[i + 1];
        if (flag == "--update-version-code") updateVersionCode = std::atoi(argv[i + 1]);
        if (flag == "--update-version") updateVersion = argv[i + 1];
        if (flag == "--update-signer") updateSigner = argv[i + 1];
        if (flag == "--store" || flag == "--store-fresh") {
            store = argv[i + 1];
            freshStore = flag == "--store-fresh";
        }
    }
    const auto certificates = TestCertificates::Generate();
    if (!rootOut.empty()) std::ofstream(rootOut) << certificates.rootPem;
    const quorvel::SteadyClock clock;
    // Set once the backend and the lobby exist; the backend's callback reaches it through this.
    std::function<void()> saveStore;
    AccountBackend::Settings settings;
    settings.changed = [&saveStore] {
        if (saveStore) saveStore();
    };
    settings.epoch = std::chrono::system_clock::now();
    settings.mailed = [](const std::string& email, const std::string& code) {
        std::printf("mail to %s: code %s\n", email.c_str(), code.c_str());
        std::fflush(stdout);
    };
    AccountBackend backend(clock, settings);
    GameLobby lobby;
    // Monsters move, and the rest of the world goes on, for a player standing still too.
    lobby.SetPushInterval(0.25);
    std::unique_ptr<StoredWorldFile> stored;
    if (!store.empty()) {
        stored = std::make_unique<StoredWorldFile>(store, backend, lobby);
        std::printf("%s\n", stored->Open(freshStore).c_str());
        saveStore = [&stored] { stored->Save(); };
        lobby.OnCharactersChanged(saveStore);
    }
    LoginSettings login;
    login.accepted = std::bind_front(&GameLobby::OpenSession, &lobby);
    TestServer server(certificates, port);
    const auto published =
        std::filesystem::temp_directory_path() / ("quorvel-content-" + std::to_string(server.Port()));
    std::unique_ptr<ContentEndpoint> content;
    if (!contentSource.empty() && !overlay.empty()) {
        content = std::make_unique<ContentEndpoint>(published);
        content->PublishLocal(contentSource, overlay, server.HttpsUrl(ContentEndpoint::ManifestPath), contentPlatform);
    }
    const auto releases = std::filesystem::temp_directory_path() / ("quorvel-update-" + std::to_string(server.Port()));
    std::unique_ptr<UpdateEndpoint> update;
    if (!updatePackage.empty() && !overlay.empty()) {
        update = std::make_unique<UpdateEndpoint>(releases);
        update->PublishLocal(updatePackage, overlay, updateVersionCode, updateVersion, updateSigner);
    }
    server.OnHttp([&backend, &content, &update](const HttpRequest& request) {
        const char* what = "content";
        std::optional<HttpReply> reply = content ? content->Serve(request) : std::nullopt;
        if (!reply && update) {
            what = "update";
            reply = update->Serve(request);
        }
        if (!reply) return backend.Handle(request);
        std::printf("%s: %s %s %d\n", what, request.method.c_str(), request.target.c_str(), reply->status);
        std::fflush(stdout);
        return *reply;
    });
    server.OnWebSocket([&](WebSocketSession& session) {
        if (session.Path() == quorvel::GameProtocol::LoginPath) {
            ServeLogin(session, backend, login);
        } else {
            lobby.Serve(session);
        }
    });
    std::printf("testserver listening on 127.0.0.1:%u\n", static_cast<unsigned>(server.Port()));
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
        std::printf("%s\n", lobby.Command(line).c_str());
        std::fflush(stdout);
    }
    std::filesystem::remove_all(published);
    std::filesystem::remove_all(releases);
    return 0;
}
