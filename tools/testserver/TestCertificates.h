#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorvel::testserver {

// A certificate chain made fresh for one test run: root -> intermediate -> leaf, the leaf for "localhost" and
// 127.0.0.1. The private keys exist only in memory (callers that must hand one to another program write it to a
// temporary file of their own and remove it).
struct TestCertificates {
    // `name` goes into the subjects, so that two chains are told apart in failures.
    static TestCertificates Generate(const std::string& name = "Quorvel Test");

    std::string ChainPem() const { return leafPem + intermediatePem; }  // what a server presents

    std::string rootPem;
    std::string intermediatePem;
    std::string leafPem;
    std::string leafKeyPem;
    std::vector<std::uint8_t> rootDer;
    std::vector<std::uint8_t> intermediateDer;
    std::vector<std::uint8_t> leafDer;
};

}  // namespace quorvel::testserver
