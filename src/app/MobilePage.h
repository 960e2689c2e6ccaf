#pragma once

#include <optional>
#include <string>
#include <utility>

namespace quorvel {

// The root page: page switching, the safe-area surface and the status notice line whose English/French pair
// follows language switches. The element tree joins with the UI kit; the notice it shows is kept here.
class MobilePage {
public:
    std::optional<std::pair<std::string, std::string>> LocalizedNotice;

    // The status line: a pair follows language switches, a single text stays as it is.
    void SetNotice(const std::string& message, const std::optional<std::string>& french = std::nullopt);
    void RefreshLanguage();
    const std::string& NoticeText() const { return noticeText_; }

private:
    std::string noticeText_;
};

}  // namespace quorvel
