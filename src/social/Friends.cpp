#include "social/Friends.h"

#include "app/MobileApp.h"

namespace quorvel {

void Friends::CloseFriendsWindow() {
    selectedContact.reset();
    friendsRows.reset();
    friendsTabs = {};
    app_.mentorship.mentorCandidate.reset();
    app_.mentorship.mentorSearching = false;
}

void Friends::ResetFriendsWindow() {
    friendContacts.clear();
    blockedContacts.clear();
}

}  // namespace quorvel
