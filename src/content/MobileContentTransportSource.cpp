/*
 * Fetches the manifest and the packs through the HTTP transport, giving each download one deadline
 * for both request and body. A status other than 200 is turned into an IoError before the body is
 * read, so an error page never passes for content.
 */
#include "content/MobileContentTransportSource.h"

#include <boost/asio/awaitable.hpp>

#include "content/MobileContentAssets.h"
#include "net/MobileTransport.h"
#include "platform/async/CancellationSource.h"
#include "platform/core/Errors.h"

namespace quorvel {
namespace {

HttpRequest Get(std::string address) {
    HttpRequest request;
    request.url = std::move(address);
    return request;
}

}  // namespace

Task<std::string> MobileContentTransportSource::DownloadManifest(std::string address) {
    // Started before the request and shared by both awaits: if the reply takes 5 of the 15
    // seconds, 10 are left for the body.
    CancellationSource deadline;
    deadline.CancelAfter(MobileContentAssets::ManifestDeadlineSeconds);
    HttpRequest request = Get(std::move(address));
    // The manifest says whether anything changed: a cached copy on the way would defeat it.
    request.headers.emplace_back("Cache-Control", "no-cache");
    HttpResponse response = co_await transport_.Send(std::move(request), deadline.Token());
    if (response.Status() != 200) throw IoError(std::string(MobileContentAssets::CheckFailedMessage));
    co_return co_await transport_.ReadBytes(response, MobileContentAssets::MaxManifestBytes, deadline.Token());
}

Task<std::uint64_t> MobileContentTransportSource::DownloadPack(std::string address, MobileContentSideFile& output,
                                                               std::uint64_t limit,
                                                               std::function<void(std::uint64_t)> progress) {
    CancellationSource deadline;
    deadline.CancelAfter(MobileContentAssets::PackDeadlineSeconds);
    HttpResponse response = co_await transport_.Send(Get(std::move(address)), deadline.Token());
    if (response.Status() != 200) throw IoError(std::string(MobileContentAssets::InterruptedMessage));
    // The count goes back uncompared and `output` is left unfinished: calling Finish and checking
    // size and hash fall to the caller.
    co_return co_await transport_.CopyResponse(response, output, limit, deadline.Token(), std::move(progress));
}

}  // namespace quorvel
