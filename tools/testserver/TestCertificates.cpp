/*
 * Builds a three-level P-256 certificate chain in memory with OpenSSL and hands it out as PEM and
 * DER. Generate calls Issue from the top down, because each certificate is signed with the key of
 * the one above and takes its issuer name from it. The OpenSSL objects live in owning pointers
 * until Generate returns; only the encoded copies and the leaf's private key leave it. Check turns
 * failed OpenSSL calls into std::runtime_error.
 */
#include "testserver/TestCertificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

namespace quorvel::testserver {
namespace {

// One deleter for the four OpenSSL types, chosen by overload, so that the owning pointers also
// free on the path where Check throws.
struct Free {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
    void operator()(X509* cert) const { X509_free(cert); }
    void operator()(BIO* bio) const { BIO_free(bio); }
    void operator()(X509_EXTENSION* extension) const { X509_EXTENSION_free(extension); }
};
using Key = std::unique_ptr<EVP_PKEY, Free>;
using Cert = std::unique_ptr<X509, Free>;

void Check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test certificates: ") + what);
}

struct Issued {
    Key key;
    Cert cert;
};

// A null `issuer` makes a self-signed certificate. Each extension is a "name=value" line in
// OpenSSL's configuration syntax and must contain an '='.
Issued Issue(const std::string& commonName, const Issued* issuer, const std::vector<std::string>& extensions) {
    Issued made{Key(EVP_EC_gen("P-256")), Cert(X509_new())};
    Check(made.key && made.cert, "key generation");
    X509* cert = made.cert.get();
    Check(X509_set_version(cert, X509_VERSION_3), "version");
    unsigned char serial[16];
    Check(RAND_bytes(serial, sizeof serial) == 1, "serial");
    // Clearing the top bit (0xFF becomes 0x7F) keeps the number positive in DER without a 17th
    // padding byte.
    serial[0] &= 0x7F;
    std::unique_ptr<BIGNUM, decltype(&BN_free)> number(BN_bin2bn(serial, sizeof serial, nullptr), BN_free);
    Check(number && BN_to_ASN1_INTEGER(number.get(), X509_get_serialNumber(cert)), "serial");
    // Valid from an hour ago, which tolerates a peer whose clock runs slightly behind, until 86400
    // * 30 = 2,592,000 seconds (30 days) from now.
    Check(X509_gmtime_adj(X509_getm_notBefore(cert), -3600) && X509_gmtime_adj(X509_getm_notAfter(cert), 86400 * 30),
          "validity");
    X509_NAME* subject = X509_get_subject_name(cert);
    Check(X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_UTF8,
                                     reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0),
          "subject");
    // A root is its own issuer, so its subject has to be filled in before it is copied as the
    // issuer name.
    X509* issuerCert = issuer ? issuer->cert.get() : cert;
    Check(X509_set_issuer_name(cert, X509_get_subject_name(issuerCert)), "issuer");
    Check(X509_set_pubkey(cert, made.key.get()), "public key");

    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The context lets "subjectKeyIdentifier=hash" read this certificate's public key, set above,
    // and "authorityKeyIdentifier=keyid" read the issuer's key identifier, which the issuer must
    // therefore carry.
    X509V3_set_ctx(&context, issuerCert, cert, nullptr, nullptr, 0);
    for (const auto& line : extensions) {
        const auto equals = line.find('=');
        const std::string name = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        std::unique_ptr<X509_EXTENSION, Free> extension(
            X509V3_EXT_conf(nullptr, &context, name.c_str(), value.c_str()));
        // X509_add_ext stores a copy, so the local pointer still frees its own.
        Check(extension && X509_add_ext(cert, extension.get(), -1), "extension");
    }
    // Signed last, since the signature covers every field set above; the call returns the
    // signature's size, or 0 on failure.
    Check(X509_sign(cert, issuer ? issuer->key.get() : made.key.get(), EVP_sha256()) > 0, "signature");
    return made;
}

std::string Pem(X509* cert) {
    std::unique_ptr<BIO, Free> bio(BIO_new(BIO_s_mem()));
    Check(bio && PEM_write_bio_X509(bio.get(), cert), "PEM");
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    // The bytes belong to the BIO, so they are copied out before it is freed.
    return std::string(data, static_cast<std::size_t>(size));
}

std::string Pem(EVP_PKEY* key) {
    std::unique_ptr<BIO, Free> bio(BIO_new(BIO_s_mem()));
    // No cipher and no passphrase: the key is written unencrypted.
    Check(bio && PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr), "key PEM");
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(size));
}

std::vector<std::uint8_t> Der(X509* cert) {
    const int size = i2d_X509(cert, nullptr);
    Check(size > 0, "DER");
    std::vector<std::uint8_t> der(static_cast<std::size_t>(size));
    // i2d_X509 advances the pointer it is given past the written bytes, hence a separate variable;
    // the earlier call with null only measured the length.
    unsigned char* out = der.data();
    i2d_X509(cert, &out);
    return der;
}

}  // namespace

TestCertificates TestCertificates::Generate(const std::string& name) {
    const Issued root = Issue(
        name + " Root", nullptr,
        {"basicConstraints=critical,CA:TRUE", "keyUsage=critical,keyCertSign,cRLSign", "subjectKeyIdentifier=hash"});
    // "pathlen:0" allows leaf certificates below this one but no further CA.
    const Issued intermediate =
        Issue(name + " Intermediate", &root,
              {"basicConstraints=critical,CA:TRUE,pathlen:0", "keyUsage=critical,keyCertSign,cRLSign",
               "subjectKeyIdentifier=hash", "authorityKeyIdentifier=keyid"});
    const Issued leaf = Issue(
        "localhost", &intermediate,
        {"basicConstraints=critical,CA:FALSE", "keyUsage=critical,digitalSignature", "extendedKeyUsage=serverAuth",
         "subjectAltName=DNS:localhost,IP:127.0.0.1", "subjectKeyIdentifier=hash", "authorityKeyIdentifier=keyid"});
    TestCertificates made;
    made.rootPem = Pem(root.cert.get());
    made.intermediatePem = Pem(intermediate.cert.get());
    made.leafPem = Pem(leaf.cert.get());
    made.leafKeyPem = Pem(leaf.key.get());
    made.rootDer = Der(root.cert.get());
    made.intermediateDer = Der(intermediate.cert.get());
    made.leafDer = Der(leaf.cert.get());
    return made;
}

}  // namespace quorvel::testserver
