#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <new>
#include <string>
#include <string_view>

#include "platform/core/SecretText.h"

namespace quorvel {
namespace {

// Short enough to live in the string's inline buffer, so its bytes stay inside the object that held it.
constexpr std::string_view Password = "hunter22";
constexpr std::string_view Tail = "unter22";  // the first character is overwritten by any clear

bool Holds(const void* at, std::size_t size) {
    const auto* bytes = static_cast<const char*>(at);
    return std::search(bytes, bytes + size, Tail.begin(), Tail.end()) != bytes + size;
}
template <class T>
bool Holds(const T& object) {
    return Holds(&object, sizeof(T));
}

TEST(SecretTextTest, NoCharactersStayWhereTheSecretWas) {
    std::string source(Password);
    ASSERT_TRUE(Holds(source)) << "the test needs the inline buffer";
    alignas(SecretText) std::byte storage[sizeof(SecretText)];
    auto* secret = new (storage) SecretText(std::move(source));
    EXPECT_FALSE(Holds(source)) << "the string it was taken from";
    EXPECT_EQ(secret->Value(), Password);

    SecretText copy(*secret);
    SecretText moved(std::move(copy));
    EXPECT_FALSE(Holds(copy)) << "a secret moved from";
    EXPECT_EQ(moved.Value(), Password);
    moved.Wipe();
    EXPECT_TRUE(moved.Empty());
    EXPECT_FALSE(Holds(moved)) << "a secret wiped early";

    secret->~SecretText();
    EXPECT_FALSE(Holds(storage, sizeof(storage))) << "a secret destroyed";
}

}  // namespace
}  // namespace quorvel
