/*
 * Plays an account service from memory: registration, mailed codes, sign-in, sessions and tickets
 * for the game login. Handle takes the lock, records the request and lets State::Route pick a
 * handler; the handlers work on State's maps and rely on that lock being held. Tokens and codes
 * are looked up or compared by digest, and all expiry times are seconds of the injected clock.
 * Accounts and Restore carry the accounts out and back in, while sessions, codes and tickets last
 * only as long as the object.
 */
#include "testserver/AccountBackend.h"

#include <openssl/crypto.h>
#include <cstdio>
#include <ctime>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/Crypto.h"
#include "platform/core/Text.h"

namespace quorvel::testserver {
namespace {

using Json = nlohmann::json;

constexpr std::string_view ApiBase = "/api/v1";

// Holds the digest of the mailed digits, so a code can be checked but not read back from here.
struct Code {
    std::string digest;
    double expires = 0;
};

struct GameAccount {
    std::int32_t id = 0;
    std::string name;
};

// Two salts live side by side. `salt` and the four parameters below it go to the client, which
// derives its key with them; `keySalt` and `keyHash` serve only to check that key and stay out of
// the replies.
struct Account {
    std::string username;
    std::string email;
    std::string keySalt;  // hexadecimal, the backend's own
    std::string keyHash;  // KeyHash of the client key under keySalt
    std::string salt;
    std::int32_t memoryKiB = 0;
    std::int32_t iterations = 0;
    std::int32_t parallelism = 0;
    std::int32_t kdfVersion = 0;
    bool verified = false;
    std::vector<GameAccount> games;
    // Times of failed attempts. Wrong keys and wrong mailed codes share this list, so they count
    // together towards the limit.
    std::vector<double> failures;
    std::optional<Code> verifyCode;
    std::optional<Code> resetCode;
    // Minus infinity, so the resend interval cannot hold back an account that has not been mailed.
    double lastMailAt = -std::numeric_limits<double>::infinity();
};

// Carries both digests, so that ending a session by its access digest can also find the matching
// refresh entry.
struct SessionRecord {
    std::string email;
    std::string accessDigest;
    std::string refreshDigest;
    double accessExpires = 0;
    double refreshExpires = 0;
};

struct Ticket {
    std::string email;
    std::int32_t gameAccountId = 0;
    std::string username;
    double expires = 0;
};

std::string Digest(std::string_view secret) {
    return Text::Hex(Crypto::Sha256(secret));
}

std::string RandomToken() {
    return Crypto::Base64UrlEncode(Crypto::RandomBytes(32));
}

// Changes ASCII letters only, whatever the locale; other bytes stay as they are. It makes the keys
// of the maps that go by e-mail, so each lookup there has to pass through it or use an already
// lowered address.
std::string Lower(std::string text) {
    for (auto& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

HttpReply Status(int status) {
    return HttpReply{status, {}, {}};
}

HttpReply JsonReply(int status, const Json& body) {
    return HttpReply{status, {{"Content-Type", "application/json; charset=utf-8"}}, body.dump()};
}

// A request body's fields; every accessor answers nothing for a missing or mistyped field.
class Body {
public:
    // Parsing with exceptions off yields a discarded value for bad input. That, and valid JSON
    // that is not an object, such as a list, is turned into null, so Valid() is false and the
    // accessors find nothing.
    explicit Body(const std::string& text) : json_(Json::parse(text, nullptr, false)) {
        if (json_.is_discarded() || !json_.is_object()) json_ = Json();
    }
    bool Valid() const { return json_.is_object(); }
    std::optional<std::string> Text(const char* key) const {
        const auto found = json_.find(key);
        if (found == json_.end() || !found->is_string()) return std::nullopt;
        return found->get<std::string>();
    }
    std::optional<std::int32_t> Int(const char* key) const {
        const auto found = json_.find(key);
        if (found == json_.end() || !found->is_number_integer()) return std::nullopt;
        // Read as 64 bits and checked before narrowing: 4294967297 would otherwise turn into 1.
        const auto value = found->get<std::int64_t>();
        if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
            return std::nullopt;
        }
        return static_cast<std::int32_t>(value);
    }

private:
    Json json_;
};

bool IsLowerHex(std::string_view text) {
    // Empty text passes too, so the caller has to check the length itself, as ReadCredential does.
    return text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// A rough test of form only: `a@b` passes, while `@b`, `a@` and an address with a space do not.
bool IsEmail(std::string_view text) {
    const auto at = text.find('@');
    return at != std::string_view::npos && at > 0 && at + 1 < text.size() && text.size() <= 254 &&
           text.find_first_of(" \t\r\n") == std::string_view::npos;
}

bool IsUsername(std::string_view text) {
    if (text.size() < 3 || text.size() > 24) return false;
    for (const char c : text) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// The credential part of a registration or reset: a 64-digit key and parameters the client would accept.
struct Credential {
    std::string key;
    std::string salt;
    std::int32_t memoryKiB = 0;
    std::int32_t iterations = 0;
    std::int32_t parallelism = 0;
    std::int32_t kdfVersion = 0;
};

// All or nothing: one missing, mistyped or out-of-range field rejects the whole credential, so
// Apply gets only complete ones.
std::optional<Credential> ReadCredential(const Body& body) {
    Credential c;
    const auto key = body.Text("clientKey");
    const auto salt = body.Text("salt");
    const auto memory = body.Int("memoryKiB");
    const auto iterations = body.Int("iterations");
    const auto parallelism = body.Int("parallelism");
    const auto kdfVersion = body.Int("kdfVersion");
    if (!key || !salt || !memory || !iterations || !parallelism || !kdfVersion) return std::nullopt;
    if (key->size() != 64 || !IsLowerHex(*key)) return std::nullopt;
    if (salt->size() < 32 || salt->size() > 64 || !Text::ParseHex(*salt)) return std::nullopt;
    // Has to come before the memory check, which multiplies by the parallelism and relies on it
    // being small and positive.
    if (*parallelism < 1 || *parallelism > 16 || *iterations < 1 || *iterations > 16) return std::nullopt;
    // Argon2 needs at least 8 KiB for each lane, so a parallelism of 4 asks for 32 or more. The
    // upper bound is 256 MiB.
    if (*memory < 8 * *parallelism || *memory > 262144 || *kdfVersion <= 0) return std::nullopt;
    c.key = *key;
    c.salt = *salt;
    c.memoryKiB = *memory;
    c.iterations = *iterations;
    c.parallelism = *parallelism;
    c.kdfVersion = *kdfVersion;
    return c;
}

// Argon2id of a client key under the backend's salt for it. The key is itself derived from the password with the
// costs the client was given and has 256 bits, so one light pass suffices: the hash only keeps a stolen store from
// being a list of keys that sign in.
std::string KeyHash(std::string_view key, std::string_view keySalt) {
    const std::optional<std::vector<std::uint8_t>> salt = Text::ParseHex(keySalt);
    // An empty result means that no hash could be made; Argon2 asks for a salt of at least 8
    // bytes. KeyMatches depends on this value.
    if (!salt || salt->size() < 8) return {};
    Crypto::Argon2idInput input;
    input.password = std::span(reinterpret_cast<const std::uint8_t*>(key.data()), key.size());
    input.salt = *salt;
    input.iterations = 1;
    input.memoryKiB = 1024;
    return Text::Hex(Crypto::Argon2id(input));
}

bool KeyMatches(const Account& account, std::string_view key) {
    const std::string hash = KeyHash(key, account.keySalt);
    // The empty check keeps an account with an unusable salt and an empty stored hash from
    // matching every key. The lengths must agree before the comparison, which reads that many
    // bytes from both and takes the same time wherever they differ.
    return !hash.empty() && hash.size() == account.keyHash.size() &&
           CRYPTO_memcmp(hash.data(), account.keyHash.data(), hash.size()) == 0;
}

void Apply(Account& account, const Credential& credential) {
    // A new salt for each credential, set before the next line hashes with it. In the other order
    // the stored hash would belong to the old salt and the right key would fail.
    account.keySalt = Text::Hex(Crypto::RandomBytes(16));
    account.keyHash = KeyHash(credential.key, account.keySalt);
    account.salt = credential.salt;
    account.memoryKiB = credential.memoryKiB;
    account.iterations = credential.iterations;
    account.parallelism = credential.parallelism;
    account.kdfVersion = credential.kdfVersion;
}

}  // namespace

struct AccountBackend::State {
    State(const Clock& clock, Settings settings) : clock(clock), settings(settings) {}

    // A reference, so the clock passed in has to outlive the backend.
    const Clock& clock;
    const Settings settings;
    // Drawn once per State: an unknown address gets the same made-up salt on each request while
    // this object lives.
    const std::string unknownSaltSecret = RandomToken();
    // Guards everything below. The methods of State do not lock; AccountBackend's public methods
    // do. As the mutex is not recursive, nothing in State may call those.
    mutable std::mutex mutex;
    std::map<std::string, Account> accounts;          // by lower-case e-mail
    std::map<std::string, SessionRecord> sessions;    // by access digest
    // Changes together with `sessions`: Refresh looks up the access digest found here with at(),
    // which would throw for a session that is gone.
    std::map<std::string, std::string> refreshIndex;  // refresh digest -> access digest
    std::map<std::string, Ticket> tickets;            // by token digest
    std::map<std::string, std::string> mailbox;       // last code mailed, by lower-case e-mail
    std::map<std::string, std::string> overrides;     // parameters handed out, by lower-case e-mail
    std::vector<HttpRequest> received;
    std::int32_t nextGameAccountId = 1;
    std::uint64_t revision = 0;  // of what the store keeps: accounts, their keys and game accounts

    double Now() const { return clock.Now(); }

    bool RateLimited(Account& account) {
        // Only failures inside the window count, so the block lifts by itself. With a limit of 5
        // and a window of 60 s, five failures at seconds 0 to 4 block the account until just after
        // second 60.
        const double since = Now() - settings.attemptWindowSeconds;
        std::erase_if(account.failures, [since](double at) { return at < since; });
        return static_cast<int>(account.failures.size()) >= settings.maxFailedAttempts;
    }

    std::string MailCode(Account& account, std::optional<Code>& slot) {
        char digits[8];
        std::uint32_t random = 0;
        Crypto::RandomBytes(std::span(reinterpret_cast<std::uint8_t*>(&random), sizeof random));
        // Leading zeros are kept, so 42 is mailed as 000042; six digits and the terminator fit the
        // array.
        std::snprintf(digits, sizeof digits, "%06u", random % 1000000u);
        // Overwrites the slot, so an earlier code for the same purpose stops working.
        slot = Code{Digest(digits), Now() + settings.emailCodeSeconds};
        account.lastMailAt = Now();
        mailbox[account.email] = digits;
        // Runs with the lock held, so the callback must not call back into the backend, or it
        // would deadlock.
        if (settings.mailed) settings.mailed(account.email, digits);
        return digits;
    }

    // Checks a mailed code, counting a wrong one against the account. Empty on success, else the reply.
    std::optional<HttpReply> CheckCode(Account& account, std::optional<Code>& slot, const std::string& code) {
        // The limit comes first, so even the right code is refused while the account is blocked
        // and guessing cannot go on.
        if (RateLimited(account)) return Status(429);
        if (!slot || slot->expires <= Now()) return Status(410);
        if (Digest(code) != slot->digest) {
            account.failures.push_back(Now());
            return Status(400);
        }
        // A code works once. Success also wipes the earlier failures.
        slot.reset();
        account.failures.clear();
        return std::nullopt;
    }

    HttpReply NewSession(const std::string& email) {
        const std::string access = RandomToken();
        const std::string refresh = RandomToken();
        SessionRecord record{email, Digest(access), Digest(refresh), Now() + settings.accessTokenSeconds,
                             Now() + settings.refreshTokenSeconds};
        // Must precede the next line, which moves the record away. The plain tokens leave in the
        // reply only; the maps keep their digests.
        refreshIndex[record.refreshDigest] = record.accessDigest;
        sessions[record.accessDigest] = std::move(record);
        return JsonReply(200, {{"accessToken", access}, {"refreshToken", refresh}});
    }

    void EndSession(const std::string& accessDigest) {
        const auto found = sessions.find(accessDigest);
        if (found == sessions.end()) return;
        refreshIndex.erase(found->second.refreshDigest);
        sessions.erase(found);
    }

    void EndAllSessions(const std::string& email) {
        // Digests are gathered first because EndSession erases from the map, which would
        // invalidate the iterator of a loop still running over it.
        std::vector<std::string> ended;
        for (const auto& [digest, record] : sessions) {
            if (record.email == email) ended.push_back(digest);
        }
        for (const auto& digest : ended) EndSession(digest);
    }

    // The signed-in account of a request with a current access token.
    Account* Bearer(const HttpRequest& request, std::string* accessDigest = nullptr) {
        const auto header = request.headers.find("authorization");
        if (header == request.headers.end() || !header->second.starts_with("Bearer ")) return nullptr;
        const std::string digest = Digest(std::string_view(header->second).substr(7));
        const auto found = sessions.find(digest);
        // An expired session is refused but left in the map, since its refresh token may still be
        // good for a new one.
        if (found == sessions.end() || found->second.accessExpires <= Now()) return nullptr;
        if (accessDigest) *accessDigest = digest;
        const auto account = accounts.find(found->second.email);
        // Points into the map, whose nodes do not move, so it stays valid while other accounts are
        // added. Use it only under the lock.
        return account == accounts.end() ? nullptr : &account->second;
    }

    // Accepts an absent address and answers null, so handlers can pass a body field straight in.
    Account* Find(const std::optional<std::string>& email) {
        if (!email) return nullptr;
        const auto found = accounts.find(Lower(*email));
        return found == accounts.end() ? nullptr : &found->second;
    }

    HttpReply PasswordParameters(const Body& body) {
        const auto email = body.Text("username");
        if (!email) return Status(400);
        const std::string key = Lower(*email);
        // An override wins even for an address with an account and is sent as it stands, so it
        // need not be valid parameters or even JSON.
        if (const auto found = overrides.find(key); found != overrides.end()) {
            return HttpReply{200, {{"Content-Type", "application/json"}}, found->second};
        }
        // Version 19 is Argon2's 0x13. The 32 key bytes are the 64 hexadecimal digits that
        // ReadCredential asks for.
        Json reply = {{"schemaVersion", 1}, {"algorithm", "argon2id"}, {"version", 19}, {"keyLength", 32}};
        if (const Account* account = Find(email)) {
            reply["salt"] = account->salt;
            reply["memoryKiB"] = account->memoryKiB;
            reply["iterations"] = account->iterations;
            reply["parallelism"] = account->parallelism;
            reply["kdfVersion"] = account->kdfVersion;
        } else {
            // An unknown address gets a stable made-up salt, so the reply does not tell who has an account.
            reply["salt"] = Digest(unknownSaltSecret + key).substr(0, 32);
            // The salt above is cut to 32 digits, 16 bytes, which also fits the range accepted at
            // registration.
            reply["memoryKiB"] = settings.memoryKiB;
            reply["iterations"] = settings.iterations;
            reply["parallelism"] = settings.parallelism;
            reply["kdfVersion"] = settings.kdfVersion;
        }
        return JsonReply(200, reply);
    }

    HttpReply SignIn(const Body& body) {
        const auto key = body.Text("clientKey");
        Account* account = Find(body.Text("username"));
        if (!key) return Status(400);
        if (!account) return Status(401);
        // Checked before the key, so a blocked account costs no Argon2 run and is refused even
        // with the right key.
        if (RateLimited(*account)) return Status(429);
        if (!KeyMatches(*account, *key)) {
            account->failures.push_back(Now());
            return Status(401);
        }
        account->failures.clear();
        // Comes after the key check, so only someone with the right key learns that the address is
        // still unconfirmed.
        if (!account->verified) return Status(403);
        return NewSession(account->email);
    }

    HttpReply Register(const Body& body) {
        const auto username = body.Text("username");
        const auto email = body.Text("email");
        const auto credential = ReadCredential(body);
        if (!username || !email || !credential || !IsUsername(*username) || !IsEmail(*email)) return Status(400);
        const std::string key = Lower(*email);
        if (accounts.contains(key)) return Status(409);
        // The map is keyed by e-mail, so user names need a scan. Case is ignored: with `Anna`
        // taken, `anna` gets 409. Unconfirmed accounts hold their name as well.
        for (const auto& [_, other] : accounts) {
            if (Lower(other.username) == Lower(*username)) return Status(409);
        }
        Account account;
        account.username = *username;
        account.email = key;
        Apply(account, *credential);
        // `stored` refers to the entry in the map. The code must be written there, because the
        // local `account` has been moved from.
        auto& stored = accounts[key] = std::move(account);
        ++revision;
        MailCode(stored, stored.verifyCode);
        return Status(202);
    }

    HttpReply Verify(const Body& body) {
        const auto code = body.Text("code");
        Account* account = Find(body.Text("email"));
        if (!code || !account) return Status(400);
        if (account->verified) return Status(409);
        // On success the code has been used up, so the steps after this line must not fail and
        // leave the account unconfirmed.
        if (auto refused = CheckCode(*account, account->verifyCode, *code)) return *refused;
        account->verified = true;
        // The first game account comes into being here, not at registration, and takes over the
        // user name.
        account->games.push_back({nextGameAccountId++, account->username});
        ++revision;
        return NewSession(account->email);
    }

    // Mails a fresh code when the address has something to confirm; the reply never tells whether it did.
    HttpReply Remail(const Body& body, bool reset) {
        const auto email = body.Text("email");
        if (!email) return Status(400);
        Account* account = Find(email);
        // A reset goes to any known account, a confirmation only to one not yet verified. An
        // unknown address is answered as if mail had been sent.
        if (!account || (!reset && account->verified)) return Status(202);
        // Both kinds of mail share one timestamp, so a confirmation just sent also delays a reset.
        if (Now() - account->lastMailAt < settings.resendIntervalSeconds) return Status(429);
        MailCode(*account, reset ? account->resetCode : account->verifyCode);
        return Status(202);
    }

    HttpReply ConfirmReset(const Body& body) {
        const auto code = body.Text("code");
        Account* account = Find(body.Text("email"));
        const auto credential = ReadCredential(body);
        // The new credential is validated before CheckCode, so a malformed one does not use up the
        // mailed code.
        if (!code || !account || !credential) return Status(400);
        if (auto refused = CheckCode(*account, account->resetCode, *code)) return *refused;
        Apply(*account, *credential);
        ++revision;
        // Whoever was signed in under the old password is put out. The reply carries no tokens, so
        // the user signs in again with the new key.
        EndAllSessions(account->email);
        return Status(204);
    }

    HttpReply Refresh(const Body& body) {
        const auto token = body.Text("refreshToken");
        if (!token) return Status(400);
        const auto found = refreshIndex.find(Digest(*token));
        if (found == refreshIndex.end()) return Status(401);
        // A copy, because EndSession destroys the record and its fields are still needed
        // afterwards.
        const SessionRecord record = sessions.at(found->second);
        // Ends the old session before looking at the expiry. A refresh token therefore works once,
        // its access token dies with it, and an expired session is cleared away too.
        EndSession(record.accessDigest);
        if (record.refreshExpires <= Now()) return Status(401);
        return NewSession(record.email);
    }

    HttpReply SignOut(const HttpRequest& request) {
        std::string digest;
        // Needs a current access token: an expired one gets 401 and its session stays.
        if (!Bearer(request, &digest)) return Status(401);
        EndSession(digest);
        return Status(204);
    }

    HttpReply GameAccounts(const HttpRequest& request) {
        const Account* account = Bearer(request);
        if (!account) return Status(401);
        Json list = Json::array();
        for (const auto& game : account->games) list.push_back({{"id", game.id}, {"username", game.name}});
        return JsonReply(200, {{"accounts", list}});
    }

    HttpReply GameTicket(const HttpRequest& request, const Body& body) {
        const Account* account = Bearer(request);
        if (!account) return Status(401);
        const auto id = body.Int("gameAccountId");
        if (!id) return Status(400);
        for (const auto& game : account->games) {
            // Searches only the caller's own game accounts, so an id that belongs to someone else
            // ends in the same 403 as one that does not exist.
            if (game.id != *id) continue;
            const std::string token = RandomToken();
            const double expires = Now() + settings.ticketSeconds;
            // Keeps the game account's name with the ticket, because RedeemTicket compares it with
            // the name given at the game login.
            tickets[Digest(token)] = Ticket{account->email, game.id, game.name, expires};
            return JsonReply(200, {{"username", game.name}, {"token", token}, {"expiresAt", WallClock(expires)}});
        }
        return Status(403);
    }

    std::string WallClock(double at) const {
        // The clock counts seconds from `settings.epoch`: with an epoch at midnight UTC, 90
        // becomes 00:01:30 that day.
        const auto when = settings.epoch + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                               std::chrono::duration<double>(at));
        const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
        std::tm utc{};
        gmtime_r(&seconds, &utc);
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S+00:00", &utc);
        return text;
    }

    HttpReply Route(const HttpRequest& request) {
        std::string_view path = request.target;
        // Without a `?` find gives npos and substr keeps the whole target.
        path = path.substr(0, path.find('?'));
        if (!path.starts_with(ApiBase)) return Status(404);
        path.remove_prefix(ApiBase.size());
        const Body body(request.body);
        const bool post = request.method == "POST";
        // Answers 400 for a body that is not a JSON object before the handler runs. For a game
        // ticket this comes before the token check, so a bad body gives 400 even without a valid
        // token.
        const auto needsBody = [&](auto handler) { return body.Valid() ? handler() : Status(400); };
        if (path == "/password-parameters" && post) return needsBody([&] { return PasswordParameters(body); });
        if (path == "/sessions" && post) return needsBody([&] { return SignIn(body); });
        if (path == "/sessions/refresh" && post) return needsBody([&] { return Refresh(body); });
        if (path == "/sessions/current" && request.method == "DELETE") return SignOut(request);
        if (path == "/accounts" && post) return needsBody([&] { return Register(body); });
        if (path == "/accounts/verify" && post) return needsBody([&] { return Verify(body); });
        if (path == "/accounts/resend" && post) return needsBody([&] { return Remail(body, false); });
        if (path == "/password-resets" && post) return needsBody([&] { return Remail(body, true); });
        if (path == "/password-resets/confirm" && post) return needsBody([&] { return ConfirmReset(body); });
        if (path == "/game-accounts" && request.method == "GET") return GameAccounts(request);
        if (path == "/game-login-tickets" && post) return needsBody([&] { return GameTicket(request, body); });
        // A known path with the wrong method ends here as well and gets 404, not 405.
        return Status(404);
    }
};

AccountBackend::AccountBackend(const Clock& clock, Settings settings)
    : state_(std::make_unique<State>(clock, settings)) {}

AccountBackend::~AccountBackend() = default;

HttpReply AccountBackend::Handle(const HttpRequest& request) {
    bool changed = false;
    HttpReply reply;
    {
        const std::lock_guard lock(state_->mutex);
        // Recorded before routing, so refused and unknown requests are kept too.
        state_->received.push_back(request);
        const std::uint64_t before = state_->revision;
        reply = state_->Route(request);
        // A handler that alters stored account data has to raise `revision`, or the change goes
        // unreported.
        changed = state_->revision != before;
    }
    // Called after the lock is released, so the callback may call Accounts() to save them; under
    // the lock that would deadlock.
    if (changed && state_->settings.changed) state_->settings.changed();
    return reply;
}

std::vector<StoredAccount> AccountBackend::Accounts() const {
    const std::lock_guard lock(state_->mutex);
    std::vector<StoredAccount> stored;
    for (const auto& [email, a] : state_->accounts) {
        // Filled by position, so the order has to follow the fields of StoredAccount. Codes and
        // failure times are left out and start empty after a Restore.
        StoredAccount s{a.username,    a.email,      a.verified, a.salt,    a.memoryKiB, a.iterations,
                        a.parallelism, a.kdfVersion, a.keySalt,  a.keyHash, {}};
        for (const GameAccount& game : a.games) s.games.push_back({game.id, game.name});
        stored.push_back(std::move(s));
    }
    return stored;
}

void AccountBackend::Restore(const std::vector<StoredAccount>& accounts) {
    const std::lock_guard lock(state_->mutex);
    for (const StoredAccount& s : accounts) {
        Account& a = state_->accounts[Lower(s.email)];
        // Replaces an account already held under that address, with its pending codes. Accounts
        // not in the list stay.
        a = Account{};
        a.username = s.username;
        a.email = Lower(s.email);
        a.keySalt = s.keySalt;
        a.keyHash = s.keyHash;
        a.salt = s.salt;
        a.memoryKiB = s.memoryKiB;
        a.iterations = s.iterations;
        a.parallelism = s.parallelism;
        a.kdfVersion = s.kdfVersion;
        a.verified = s.verified;
        for (const StoredGameAccount& game : s.games) {
            a.games.push_back({game.id, game.name});
            // Keeps new ids clear of restored ones: after ids 1 and 7 the next is 8.
            state_->nextGameAccountId = std::max(state_->nextGameAccountId, game.id + 1);
        }
    }
}

std::optional<AccountBackend::TicketOwner> AccountBackend::RedeemTicket(const std::string& username,
                                                                        const std::string& token) {
    const std::lock_guard lock(state_->mutex);
    const auto found = state_->tickets.find(Digest(token));
    if (found == state_->tickets.end()) return std::nullopt;
    // Copied because the entry is erased before its fields are compared.
    const Ticket ticket = found->second;
    // Erased before the checks, so a ticket allows one attempt: a wrong user name spends it as
    // surely as success does.
    state_->tickets.erase(found);
    if (ticket.expires <= state_->Now() || ticket.username != username) return std::nullopt;
    return TicketOwner{ticket.email, ticket.gameAccountId, ticket.username};
}

std::vector<HttpRequest> AccountBackend::Received() const {
    const std::lock_guard lock(state_->mutex);
    return state_->received;
}

// The last code stays readable here after it has been used or has expired; only a newer mail to
// the address replaces it.
std::optional<std::string> AccountBackend::LastMailedCode(const std::string& email) const {
    const std::lock_guard lock(state_->mutex);
    const auto found = state_->mailbox.find(Lower(email));
    if (found == state_->mailbox.end()) return std::nullopt;
    return found->second;
}

std::int32_t AccountBackend::AddGameAccount(const std::string& email, const std::string& name) {
    const std::lock_guard lock(state_->mutex);
    // Throws std::out_of_range for an unknown address, so the account has to exist first.
    auto& account = state_->accounts.at(Lower(email));
    account.games.push_back({state_->nextGameAccountId++, name});
    return account.games.back().id;
}

void AccountBackend::OverrideParameters(const std::string& email, const std::string& json) {
    const std::lock_guard lock(state_->mutex);
    // A later call for the same address replaces the text. The address need not belong to an
    // account.
    state_->overrides[Lower(email)] = json;
}

}  // namespace quorvel::testserver
