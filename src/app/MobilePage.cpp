#include "app/MobilePage.h"

#include "app/MobileLanguage.h"

namespace quorvel {

void MobilePage::SetNotice(const std::string& message, const std::optional<std::string>& french) {
    if (french) {
        LocalizedNotice = std::pair(message, *french);
        noticeText_ = MobileLanguage::Text(message, *french);
    } else {
        LocalizedNotice.reset();
        noticeText_ = message;
    }
}

void MobilePage::RefreshLanguage() {
    if (LocalizedNotice) {
        auto pair = *LocalizedNotice;
        SetNotice(pair.first, pair.second);
    }
}

}  // namespace quorvel
