// The stand-in server as a program, for running the client against it by hand: prints its port, writes the
// root certificate of its freshly made chain to the given file (so the client can trust it), and serves until
// its standard input closes.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "testserver/GameEndpoint.h"
#include "testserver/TestServer.h"

int main(int argc, char** argv) {
    using namespace quorvel::testserver;
    std::uint16_t port = 0;
    std::string rootOut;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--port") port = static_cast<std::uint16_t>(std::atoi(argv[i + 1]));
        if (flag == "--root-certificate") rootOut = argv[i + 1];
    }
    const auto certificates = TestCertificates::Generate();
    if (!rootOut.empty()) std::ofstream(rootOut) << certificates.rootPem;
    TestServer server(certificates, port);
    server.OnWebSocket(ServeEchoGame);
    std::printf("testserver listening on 127.0.0.1:%u\n", static_cast<unsigned>(server.Port()));
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return 0;
}
