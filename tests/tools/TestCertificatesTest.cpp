/*
 * Generates certificate chains and has OpenSSL verify the leaf as a TLS client would: for a host
 * name and with a single root trusted. Verify returns OpenSSL's error code, so a test can tell a
 * wrong host from other failures.
 */
#include "testserver/TestCertificates.h"

#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <memory>

namespace quorvel::testserver {
namespace {

std::unique_ptr<X509, decltype(&X509_free)> Parse(const std::string& pem) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
    return {PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr), X509_free};
}

// Verifies the leaf for `host` with `anchor` as the only trusted certificate and the intermediate as given.
int Verify(const TestCertificates& chain, const std::string& anchorPem, const char* host) {
    auto anchor = Parse(anchorPem);
    auto intermediate = Parse(chain.intermediatePem);
    auto leaf = Parse(chain.leafPem);
    std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)> store(X509_STORE_new(), X509_STORE_free);
    // The store takes its own reference, so anchor still releases the one it holds.
    X509_STORE_add_cert(store.get(), anchor.get());
    // Frees the stack but not its certificates: sk_X509_push takes no reference, and intermediate
    // remains the owner. Freeing the elements here too would release it twice.
    const auto freeStack = [](STACK_OF(X509) * stack) { sk_X509_free(stack); };
    std::unique_ptr<STACK_OF(X509), decltype(freeStack)> untrusted(sk_X509_new_null(), freeStack);
    sk_X509_push(untrusted.get(), intermediate.get());
    std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)> context(X509_STORE_CTX_new(), X509_STORE_CTX_free);
    X509_STORE_CTX_init(context.get(), store.get(), leaf.get(), untrusted.get());
    // Host and purpose have to be set before X509_verify_cert, which checks them along with the
    // chain.
    X509_VERIFY_PARAM_set1_host(X509_STORE_CTX_get0_param(context.get()), host, 0);
    X509_VERIFY_PARAM_set_purpose(X509_STORE_CTX_get0_param(context.get()), X509_PURPOSE_SSL_SERVER);
    X509_verify_cert(context.get());
    // Read from the context because the call's return value does not tell which check failed.
    return X509_STORE_CTX_get_error(context.get());
}

TEST(TestCertificates, LeafVerifiesForLocalhostThroughTheIntermediate) {
    const auto chain = TestCertificates::Generate();
    EXPECT_EQ(Verify(chain, chain.rootPem, "localhost"), X509_V_OK);
    EXPECT_EQ(Verify(chain, chain.rootPem, "example.org"), X509_V_ERR_HOSTNAME_MISMATCH);
}

TEST(TestCertificates, AnotherChainsRootDoesNotVouchForIt) {
    const auto chain = TestCertificates::Generate("First");
    const auto other = TestCertificates::Generate("Second");
    EXPECT_NE(Verify(chain, other.rootPem, "localhost"), X509_V_OK);
    EXPECT_NE(chain.rootDer, other.rootDer);
}

}  // namespace
}  // namespace quorvel::testserver
